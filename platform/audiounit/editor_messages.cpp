#include "platform/audiounit/editor_messages.h"

#include <lv2/atom/atom.h>

#include <cmath>
#include <cstring>

namespace platform::audiounit {

namespace {

struct FrameHeader {
  std::uint32_t type;
  std::uint32_t port;
  std::uint32_t bodySize;
};
static_assert(sizeof(FrameHeader) == 12);

std::vector<std::uint8_t> frame(EditorMessageType type, std::uint32_t port, const void* body, std::uint32_t size) {
  const FrameHeader header{static_cast<std::uint32_t>(type), port, size};
  std::vector<std::uint8_t> bytes(sizeof header + size);
  std::memcpy(bytes.data(), &header, sizeof header);
  if (size > 0) std::memcpy(bytes.data() + sizeof header, body, size);
  return bytes;
}

bool isWholeAtom(const void* atom, std::uint32_t size) {
  if (!atom || size < sizeof(LV2_Atom) || size > kEditorMessageMostBytes) return false;
  LV2_Atom header;
  std::memcpy(&header, atom, sizeof header);
  return sizeof(LV2_Atom) + std::uint64_t{header.size} == size;
}

// Why a frame with this header and body is refused; empty when it is sound.
std::string frameProblem(const FrameHeader& header, const std::uint8_t* body) {
  switch (static_cast<EditorMessageType>(header.type)) {
    case EditorMessageType::ControlValue: {
      if (header.bodySize != sizeof(float)) return "a control value of " + std::to_string(header.bodySize) + " bytes";
      float value;
      std::memcpy(&value, body, sizeof value);
      return std::isfinite(value) ? "" : "a control value that is no finite number";
    }
    case EditorMessageType::Atom:
      return isWholeAtom(body, header.bodySize) ? "" : "an atom whose size does not match its frame";
    case EditorMessageType::Shown:
    case EditorMessageType::Closed:
      return header.bodySize == 0 ? "" : "a notice with a body";
  }
  return "a message of unknown type " + std::to_string(header.type);
}

}  // namespace

float EditorMessage::controlValue() const {
  float value = 0.0f;
  if (body.size() == sizeof value) std::memcpy(&value, body.data(), sizeof value);
  return value;
}

std::vector<std::uint8_t> encodeControlValue(std::uint32_t port, float value) {
  return frame(EditorMessageType::ControlValue, port, &value, sizeof value);
}

std::vector<std::uint8_t> encodeAtom(std::uint32_t port, const void* atom, std::uint32_t size) {
  if (!isWholeAtom(atom, size)) return {};
  return frame(EditorMessageType::Atom, port, atom, size);
}

std::vector<std::uint8_t> encodeNotice(EditorMessageType type) { return frame(type, 0, nullptr, 0); }

void EditorMessageReader::feed(const void* bytes, std::size_t size) {
  if (failed() || size == 0) return;
  // What was read is dropped before the buffer grows, so it holds at most one
  // frame and the piece that arrived.
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(read_));
  read_ = 0;
  const auto* p = static_cast<const std::uint8_t*>(bytes);
  pending_.insert(pending_.end(), p, p + size);
}

std::optional<EditorMessage> EditorMessageReader::next() {
  if (failed() || pending_.size() - read_ < sizeof(FrameHeader)) return std::nullopt;
  FrameHeader header;
  std::memcpy(&header, pending_.data() + read_, sizeof header);
  if (header.bodySize > kEditorMessageMostBytes) {
    error_ = "a frame of " + std::to_string(header.bodySize) + " bytes";
    return std::nullopt;
  }
  if (pending_.size() - read_ - sizeof header < header.bodySize) return std::nullopt;
  const std::uint8_t* body = pending_.data() + read_ + sizeof header;
  if (std::string problem = frameProblem(header, body); !problem.empty()) {
    error_ = std::move(problem);
    return std::nullopt;
  }
  EditorMessage message{static_cast<EditorMessageType>(header.type), header.port,
                        std::vector<std::uint8_t>(body, body + header.bodySize)};
  read_ += sizeof header + header.bodySize;
  return message;
}

}  // namespace platform::audiounit
