// The messages a plug-in editor's helper process sends: the stream is fed in
// pieces whose lengths the input's first byte chooses; every message answered
// is sound (a finite control value, a whole atom, a notice without a body),
// and the same stream fed whole answers the same messages. Every atom read
// can be numbered in a map of this process's, and travels on from there and
// back again unchanged.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/audiounit/editor_messages.h"

namespace au = platform::audiounit;

namespace {

// A process's URI numbers, starting at `first`.
class UriMap {
 public:
  explicit UriMap(std::uint32_t first) : next_(first) {}
  std::uint32_t map(const char* uri) {
    auto [it, added] = numbers_.emplace(uri, next_);
    if (added) names_[next_++] = uri;
    return it->second;
  }
  const char* unmap(std::uint32_t urid) const {
    const auto it = names_.find(urid);
    return it == names_.end() ? nullptr : it->second.c_str();
  }

 private:
  std::uint32_t next_;
  std::map<std::string, std::uint32_t> numbers_;
  std::map<std::uint32_t, std::string> names_;
};

// The atom in `from`'s numbers framed, read and numbered in `to`'s.
std::vector<std::uint8_t> passOn(const std::vector<std::uint8_t>& atom, const UriMap& from, UriMap& to) {
  const auto frame = au::encodeAtom(
      0, atom.data(), static_cast<std::uint32_t>(atom.size()), [&from](std::uint32_t u) { return from.unmap(u); });
  fuzz::Require(!frame.empty(), "an atom read can be framed again");
  au::EditorMessageReader reader;
  reader.feed(frame.data(), frame.size());
  const auto message = reader.next();
  fuzz::Require(message.has_value(), "a framed atom is read");
  return au::decodeAtom(*message, [&to](const char* uri) { return to.map(uri); });
}

void requireAtomTravels(const au::EditorMessage& m) {
  UriMap here(1), there(1000);
  const auto atom = au::decodeAtom(m, [&here](const char* uri) { return here.map(uri); });
  fuzz::Require(!atom.empty() && atom.size() <= m.body.size(), "an atom read is numbered here");
  const auto atomThere = passOn(atom, here, there);
  fuzz::Require(atomThere.size() == atom.size(), "an atom keeps its size in other numbers");
  fuzz::Require(passOn(atomThere, there, here) == atom, "an atom comes back unchanged");
}

std::vector<au::EditorMessage> drain(au::EditorMessageReader& reader) {
  std::vector<au::EditorMessage> messages;
  while (auto message = reader.next()) messages.push_back(std::move(*message));
  return messages;
}

void requireSound(const au::EditorMessage& m) {
  switch (m.type) {
    case au::EditorMessageType::ControlValue:
      fuzz::Require(m.body.size() == sizeof(float) && std::isfinite(m.controlValue()), "a finite control value");
      break;
    case au::EditorMessageType::Atom: requireAtomTravels(m); break;
    case au::EditorMessageType::Shown:
    case au::EditorMessageType::Closed: fuzz::Require(m.body.empty(), "a notice has no body"); break;
    default: fuzz::Require(false, "a known message type");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = 1 + data[0] % 16;
  ++data;
  --size;
  au::EditorMessageReader inPieces, whole;
  std::vector<au::EditorMessage> fromPieces;
  for (std::size_t at = 0; at < size; at += piece) {
    inPieces.feed(data + at, std::min(piece, size - at));
    for (auto& m : drain(inPieces)) fromPieces.push_back(std::move(m));
  }
  whole.feed(data, size);
  const std::vector<au::EditorMessage> fromWhole = drain(whole);
  fuzz::Require(fromPieces.size() == fromWhole.size(), "pieces and the whole give as many messages");
  for (std::size_t i = 0; i < fromWhole.size(); ++i) {
    requireSound(fromWhole[i]);
    fuzz::Require(fromPieces[i].type == fromWhole[i].type && fromPieces[i].port == fromWhole[i].port &&
                      fromPieces[i].body == fromWhole[i].body,
                  "pieces and the whole give the same messages");
  }
  fuzz::Require(inPieces.failed() == whole.failed(), "pieces and the whole refuse alike");
  return 0;
}
