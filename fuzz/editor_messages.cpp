// The messages a plug-in editor's helper process sends: the stream is fed in
// pieces whose lengths the input's first byte chooses; every message answered
// is sound (a finite control value, a whole atom, a notice without a body),
// and the same stream fed whole answers the same messages.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/audiounit/editor_messages.h"

namespace au = platform::audiounit;

namespace {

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
    case au::EditorMessageType::Atom: {
      fuzz::Require(m.body.size() >= 8, "an atom has its header");
      std::uint32_t atomSize;
      std::memcpy(&atomSize, m.body.data(), sizeof atomSize);
      fuzz::Require(8 + std::uint64_t{atomSize} == m.body.size(), "an atom fills its frame");
      break;
    }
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
