#include "platform/audiounit/atom_urids.h"

#include <lv2/atom/atom.h>

#include <cstring>

namespace platform::audiounit {

namespace {

constexpr std::size_t kHeaderBytes = sizeof(LV2_Atom);
// An object's or a property's key and context, a sequence's unit and pad, a
// vector's child size and type, a literal's datatype and language: two words.
constexpr std::size_t kTwoWords = 8;
constexpr std::size_t kEventTimeBytes = 8;

std::size_t padded(std::size_t bytes) { return (bytes + 7) & ~std::size_t{7}; }

class Walk {
 public:
  Walk(const std::uint8_t* bytes, const AtomLayoutOf& layoutOf, const UridVisit& visit)
      : bytes_(bytes), layoutOf_(layoutOf), visit_(visit) {}

  // The atom whose header is at `at`, within a container that ends at `end`;
  // `*used` receives its size with its header.
  std::string atom(std::size_t at, std::size_t end, int depth, std::size_t* used) {
    if (depth > kAtomMostDepth) return "atoms nested more than " + std::to_string(kAtomMostDepth) + " deep";
    if (end - at < kHeaderBytes) return "an atom cut short in its header";
    const std::uint32_t size = word(at);
    const std::uint32_t type = word(at + 4);
    if (end - at - kHeaderBytes < size) return "an atom of " + std::to_string(size) + " bytes that runs past its container";
    *used = kHeaderBytes + size;
    if (std::string problem = urid(at + 4); !problem.empty()) return problem;
    return body(type == 0 ? AtomLayout::Opaque : layoutOf_(type), at + kHeaderBytes, at + *used, depth);
  }

 private:
  std::uint32_t word(std::size_t at) const {
    std::uint32_t value;
    std::memcpy(&value, bytes_ + at, sizeof value);
    return value;
  }

  std::string urid(std::size_t at) {
    const std::uint32_t value = word(at);
    return value == 0 ? std::string() : visit_(at, value);
  }

  std::string twoUrids(std::size_t at) {
    if (std::string problem = urid(at); !problem.empty()) return problem;
    return urid(at + 4);
  }

  std::string body(AtomLayout layout, std::size_t at, std::size_t end, int depth) {
    const std::size_t size = end - at;
    switch (layout) {
      case AtomLayout::Opaque: return {};
      case AtomLayout::Urid: return size == 4 ? urid(at) : "a URID atom of " + std::to_string(size) + " bytes";
      case AtomLayout::Literal: return size >= kTwoWords ? twoUrids(at) : "a literal shorter than its header";
      case AtomLayout::Property: {
        std::size_t used = 0;
        return property(at, end, depth, &used);
      }
      case AtomLayout::Object:
      case AtomLayout::Blank: {
        if (size < kTwoWords) return "an object shorter than its header";
        // A blank object's id is a label of the message's own, not a URID.
        std::string problem = layout == AtomLayout::Blank ? urid(at + 4) : twoUrids(at);
        for (std::size_t p = at + kTwoWords; problem.empty() && p < end;) {
          std::size_t used = 0;
          problem = property(p, end, depth, &used);
          p += padded(used);
        }
        return problem;
      }
      case AtomLayout::Tuple: return atoms(at, end, 0, depth);
      case AtomLayout::Sequence:
        if (size < kTwoWords) return "a sequence shorter than its header";
        if (std::string problem = urid(at); !problem.empty()) return problem;
        return atoms(at + kTwoWords, end, kEventTimeBytes, depth);
      case AtomLayout::Vector: return vector(at, end);
    }
    return {};
  }

  // A key, a context and a value atom.
  std::string property(std::size_t at, std::size_t end, int depth, std::size_t* used) {
    if (end - at < kTwoWords + kHeaderBytes) return "a property cut short in its header";
    if (std::string problem = twoUrids(at); !problem.empty()) return problem;
    std::size_t valueBytes = 0;
    std::string problem = atom(at + kTwoWords, end, depth + 1, &valueBytes);
    *used = kTwoWords + valueBytes;
    return problem;
  }

  // Atoms one after another, each after `prefix` bytes (an event's time),
  // each padded to 8 bytes.
  std::string atoms(std::size_t at, std::size_t end, std::size_t prefix, int depth) {
    while (at < end) {
      if (end - at < prefix) return "an event cut short in its time";
      std::size_t used = 0;
      if (std::string problem = atom(at + prefix, end, depth + 1, &used); !problem.empty()) return problem;
      at += padded(prefix + used);
    }
    return {};
  }

  // Children of one fixed size without headers: only a vector of URIDs holds
  // URIDs, and a vector of atoms that have a layout of their own is no vector.
  std::string vector(std::size_t at, std::size_t end) {
    if (end - at < kTwoWords) return "a vector shorter than its header";
    const std::uint32_t childSize = word(at);
    const std::uint32_t childType = word(at + 4);
    if (std::string problem = urid(at + 4); !problem.empty()) return problem;
    const AtomLayout childLayout = childType == 0 ? AtomLayout::Opaque : layoutOf_(childType);
    if (childLayout == AtomLayout::Opaque) return {};
    if (childLayout != AtomLayout::Urid) return "a vector of atoms that have no fixed size";
    if (childSize != 4 || (end - at - kTwoWords) % 4 != 0) return "a vector of URIDs whose children are not 4 bytes";
    for (std::size_t child = at + kTwoWords; child < end; child += 4)
      if (std::string problem = urid(child); !problem.empty()) return problem;
    return {};
  }

  const std::uint8_t* bytes_;
  const AtomLayoutOf& layoutOf_;
  const UridVisit& visit_;
};

}  // namespace

AtomLayout atomLayoutOf(const char* uri) {
  if (!uri) return AtomLayout::Opaque;
  static const struct {
    const char* uri;
    AtomLayout layout;
  } kLayouts[] = {
      {LV2_ATOM__Object, AtomLayout::Object},     {LV2_ATOM__Resource, AtomLayout::Object},
      {LV2_ATOM__Blank, AtomLayout::Blank},       {LV2_ATOM__Tuple, AtomLayout::Tuple},
      {LV2_ATOM__Sequence, AtomLayout::Sequence}, {LV2_ATOM__Vector, AtomLayout::Vector},
      {LV2_ATOM__URID, AtomLayout::Urid},         {LV2_ATOM__Literal, AtomLayout::Literal},
      {LV2_ATOM__Property, AtomLayout::Property},
  };
  for (const auto& entry : kLayouts)
    if (std::strcmp(uri, entry.uri) == 0) return entry.layout;
  return AtomLayout::Opaque;
}

std::string visitAtomUrids(const std::uint8_t* bytes, std::size_t size, const AtomLayoutOf& layoutOf,
                           const UridVisit& visit) {
  if (!bytes) return "no atom";
  Walk walk(bytes, layoutOf, visit);
  std::size_t used = 0;
  std::string problem = walk.atom(0, size, 0, &used);
  if (problem.empty() && used != size) return "an atom whose size does not match its frame";
  return problem;
}

}  // namespace platform::audiounit
