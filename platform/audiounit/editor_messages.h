#pragma once
// The messages between the program and the helper process that shows a
// plug-in's own editor in a window of its own: the editor's control changes
// and atoms go to the program, the plug-in's control values and atoms go to
// the editor. They travel over a pipe as frames of a fixed header (type,
// port, body size; host byte order, both ends run on one machine) and a
// body. The helper is outside code that may crash or write garbage, so the
// reader takes nothing it cannot check.
//
// The two processes number URIs apart, so an atom travels with the names of
// its numbers: the body of an Atom frame is
//   uint32 count, then count entries of { uint32 URID, uint32 length, the
//   URI's length bytes (no terminator) }, then the atom (header and body),
// where the entries name every nonzero URID the atom holds (see
// atom_urids.h), in the sender's numbering. The receiver maps the names with
// its own map and writes its numbers in their places. Each frame names its
// own URIDs: no state is kept between frames, so a frame refused or lost
// leaves the next one whole, at the cost of a few URIs per message.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform::audiounit {

enum class EditorMessageType : std::uint32_t {
  ControlValue = 1,  // body: one finite float
  Atom = 2,          // body: the names of the atom's URIDs, then the atom
  Shown = 3,         // the editor's window is open; no body
  Closed = 4,        // the user closed the editor's window; no body
};

struct EditorMessage {
  EditorMessageType type;
  std::uint32_t port = 0;
  std::vector<std::uint8_t> body{};
  // The value of a ControlValue message.
  float controlValue() const;
};

// The largest body a frame carries: what an atom port's queue holds.
constexpr std::uint32_t kEditorMessageMostBytes = 1 << 20;

// One process's URI numbers (what its URID map and unmap features answer);
// 0 and null stand for failure.
using UriToUrid = std::function<std::uint32_t(const char* uri)>;
using UridToUri = std::function<const char*(std::uint32_t urid)>;

std::vector<std::uint8_t> encodeControlValue(std::uint32_t port, float value);
// Frames the atom (header and body, `size` bytes) for `port` with the names
// `unmap` gives its URIDs. Empty, with the reason in `error` when given, when
// it is no whole atom, is malformed inside, holds a URID `unmap` does not
// name, or would make a frame larger than kEditorMessageMostBytes.
std::vector<std::uint8_t> encodeAtom(std::uint32_t port, const void* atom, std::uint32_t size,
                                     const UridToUri& unmap, std::string* error = nullptr);
// The atom of an Atom message the reader answered, in the numbers of `map`.
// Empty when the message holds no sound atom or `map` fails a name.
std::vector<std::uint8_t> decodeAtom(const EditorMessage& message, const UriToUrid& map);
std::vector<std::uint8_t> encodeNotice(EditorMessageType type);

// Takes the bytes of the stream as they arrive, in pieces of any size, and
// answers the whole messages in them. A malformed frame stops the reader for
// good: a stream cannot be resynchronised, and the peer is no longer trusted.
class EditorMessageReader {
 public:
  void feed(const void* bytes, std::size_t size);
  // The next whole message, or nothing until more bytes arrive (or after a
  // malformed frame).
  std::optional<EditorMessage> next();
  bool failed() const { return !error_.empty(); }
  // Why the stream was refused; empty while it is sound.
  const std::string& error() const { return error_; }

 private:
  std::vector<std::uint8_t> pending_;
  std::size_t read_ = 0;
  std::string error_;
};

}  // namespace platform::audiounit
