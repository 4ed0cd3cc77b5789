#include "platform/audiounit/editor_messages.h"

#include <lv2/atom/atom.h>

#include <cmath>
#include <cstring>
#include <map>

#include "platform/audiounit/atom_urids.h"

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

// The names an Atom frame gives its atom's URIDs, and where its atom lies.
struct NamedAtom {
  std::map<std::uint32_t, std::string> names;
  const std::uint8_t* atom = nullptr;
  std::size_t atomSize = 0;
};

std::uint32_t wordAt(const std::uint8_t* bytes) {
  std::uint32_t value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

// Reads the names before the atom; why they are refused, empty when sound.
std::string readNames(const std::uint8_t* body, std::size_t size, NamedAtom* named) {
  if (size < 4) return "an atom frame without its count of names";
  const std::uint32_t count = wordAt(body);
  std::size_t at = 4;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (size - at < 8) return "an atom frame whose names are cut short";
    const std::uint32_t urid = wordAt(body + at);
    const std::uint32_t length = wordAt(body + at + 4);
    at += 8;
    if (size - at < length) return "an atom frame whose names are cut short";
    const char* text = reinterpret_cast<const char*>(body + at);
    if (urid == 0) return "an atom frame naming URID 0";
    if (length == 0 || std::memchr(text, '\0', length)) return "an atom frame with an empty or broken URI";
    if (!named->names.emplace(urid, std::string(text, length)).second)
      return "an atom frame naming URID " + std::to_string(urid) + " twice";
    at += length;
  }
  named->atom = body + at;
  named->atomSize = size - at;
  return {};
}

// Walks the named atom, handing `each` every URID's place and name; why the
// atom is refused, empty when it is sound.
std::string walkNamed(const NamedAtom& named,
                      const std::function<std::string(std::size_t offset, const std::string& uri)>& each) {
  const auto layoutOf = [&named](std::uint32_t urid) {
    const auto it = named.names.find(urid);
    return it == named.names.end() ? AtomLayout::Opaque : atomLayoutOf(it->second.c_str());
  };
  const auto visit = [&](std::size_t offset, std::uint32_t urid) -> std::string {
    const auto it = named.names.find(urid);
    if (it == named.names.end()) return "an atom holding URID " + std::to_string(urid) + ", which its frame does not name";
    return each ? each(offset, it->second) : std::string();
  };
  if (named.atomSize < sizeof(LV2_Atom)) return "an atom frame without a whole atom";
  return visitAtomUrids(named.atom, named.atomSize, layoutOf, visit);
}

std::string atomFrameProblem(const std::uint8_t* body, std::size_t size) {
  NamedAtom named;
  std::string problem = readNames(body, size, &named);
  return problem.empty() ? walkNamed(named, nullptr) : problem;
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
    case EditorMessageType::Atom: return atomFrameProblem(body, header.bodySize);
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

std::vector<std::uint8_t> encodeAtom(std::uint32_t port, const void* atom, std::uint32_t size,
                                     const UridToUri& unmap, std::string* error) {
  const auto refuse = [error](std::string why) {
    if (error) *error = std::move(why);
    return std::vector<std::uint8_t>{};
  };
  if (!atom || size < sizeof(LV2_Atom)) return refuse("no whole atom");
  if (size > kEditorMessageMostBytes) return refuse("an atom of " + std::to_string(size) + " bytes");
  const auto* bytes = static_cast<const std::uint8_t*>(atom);
  std::map<std::uint32_t, const char*> names;
  std::vector<std::uint32_t> order;  // as they first lie, for a frame the same every time
  const auto layoutOf = [&unmap](std::uint32_t urid) { return atomLayoutOf(unmap(urid)); };
  const auto visit = [&](std::size_t, std::uint32_t urid) -> std::string {
    if (names.count(urid)) return {};
    const char* uri = unmap(urid);
    if (!uri || !*uri) return "an atom holding URID " + std::to_string(urid) + ", which names no URI";
    names.emplace(urid, uri);
    order.push_back(urid);
    return {};
  };
  if (std::string problem = visitAtomUrids(bytes, size, layoutOf, visit); !problem.empty()) return refuse(problem);
  std::uint64_t bodyBytes = 4 + std::uint64_t{size};
  for (const auto& [urid, uri] : names) bodyBytes += 8 + std::strlen(uri);
  if (bodyBytes > kEditorMessageMostBytes)
    return refuse("an atom of " + std::to_string(bodyBytes) + " bytes with the names of its URIDs");
  std::vector<std::uint8_t> body;
  body.reserve(bodyBytes);
  const auto putWord = [&body](std::uint32_t value) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
    body.insert(body.end(), p, p + sizeof value);
  };
  putWord(static_cast<std::uint32_t>(order.size()));
  for (std::uint32_t urid : order) {
    const char* uri = names[urid];
    const auto length = static_cast<std::uint32_t>(std::strlen(uri));
    putWord(urid);
    putWord(length);
    body.insert(body.end(), uri, uri + length);
  }
  body.insert(body.end(), bytes, bytes + size);
  return frame(EditorMessageType::Atom, port, body.data(), static_cast<std::uint32_t>(body.size()));
}

std::vector<std::uint8_t> decodeAtom(const EditorMessage& message, const UriToUrid& map) {
  if (message.type != EditorMessageType::Atom) return {};
  NamedAtom named;
  if (!readNames(message.body.data(), message.body.size(), &named).empty()) return {};
  std::vector<std::uint8_t> atom(named.atom, named.atom + named.atomSize);
  std::map<std::string, std::uint32_t> mapped;
  const auto renumber = [&](std::size_t offset, const std::string& uri) -> std::string {
    auto it = mapped.find(uri);
    if (it == mapped.end()) it = mapped.emplace(uri, map(uri.c_str())).first;
    if (it->second == 0) return "no number for " + uri;
    std::memcpy(atom.data() + offset, &it->second, sizeof it->second);
    return {};
  };
  return walkNamed(named, renumber).empty() ? atom : std::vector<std::uint8_t>{};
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
