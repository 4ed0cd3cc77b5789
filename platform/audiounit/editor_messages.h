#pragma once
// The messages between the program and the helper process that shows a
// plug-in's own editor in a window of its own: the editor's control changes
// and atoms go to the program, the plug-in's control values and atoms go to
// the editor. They travel over a pipe as frames of a fixed header (type,
// port, body size; host byte order, both ends run on one machine) and a
// body. The helper is outside code that may crash or write garbage, so the
// reader takes nothing it cannot check.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::audiounit {

enum class EditorMessageType : std::uint32_t {
  ControlValue = 1,  // body: one finite float
  Atom = 2,          // body: an atom's header and its body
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

std::vector<std::uint8_t> encodeControlValue(std::uint32_t port, float value);
// Empty when `atom` is no whole atom of `size` bytes or is too large.
std::vector<std::uint8_t> encodeAtom(std::uint32_t port, const void* atom, std::uint32_t size);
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
