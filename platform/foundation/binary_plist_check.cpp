#include "platform/foundation/binary_plist_check.h"

#include "platform/foundation/property_list.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace platform::foundation {

namespace {

constexpr std::size_t kHeaderBytes = 8;
constexpr std::size_t kTrailerBytes = 32;
constexpr std::string_view kMagic = "bplist00";

// Limits on what the decoded tree may grow to. Objects may be referenced
// more than once, and the decoder copies each reference, so a small file
// could otherwise unfold into gigabytes.
constexpr std::uint64_t kMaxDecodedNodes = 4'000'000;
constexpr std::uint64_t kMaxDecodedBytes = kMaxPropertyListBytes;

enum : std::uint8_t { kUnvisited, kInProgress, kDone };

struct DecodedCost {
  std::uint64_t nodes = 0;
  std::uint64_t bytes = 0;

  void add(const DecodedCost& other) {
    nodes = saturatingAdd(nodes, other.nodes);
    bytes = saturatingAdd(bytes, other.bytes);
  }
  static std::uint64_t saturatingAdd(std::uint64_t a, std::uint64_t b) {
    return a > UINT64_MAX - b ? UINT64_MAX : a + b;
  }
};

class BinaryChecker {
 public:
  explicit BinaryChecker(std::string_view bytes) : bytes_(bytes) {}

  bool run(std::string& error) {
    const bool ok = readTrailer() && readOffsetTable() && checkObject(topObject_, 0);
    if (!ok) error = error_;
    return ok;
  }

 private:
  bool fail(std::string message) {
    error_ = "damaged binary property list: " + std::move(message);
    return false;
  }

  std::uint8_t byteAt(std::size_t pos) const { return static_cast<std::uint8_t>(bytes_[pos]); }

  std::uint64_t readBigEndian(std::size_t pos, std::size_t width) const {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) value = (value << 8) | byteAt(pos + i);
    return value;
  }

  // True when `length` bytes from `pos` lie before the trailer.
  bool fits(std::size_t pos, std::uint64_t length) const { return pos <= objectsEnd_ && length <= objectsEnd_ - pos; }

  bool readTrailer() {
    if (bytes_.size() < kHeaderBytes + 1 + kTrailerBytes) return fail("too short");
    if (bytes_.substr(0, kMagic.size()) != kMagic) return fail("unknown header");
    objectsEnd_ = bytes_.size() - kTrailerBytes;
    const std::size_t trailer = objectsEnd_;
    offsetWidth_ = byteAt(trailer + 6);
    refWidth_ = byteAt(trailer + 7);
    objectCount_ = readBigEndian(trailer + 8, 8);
    topObject_ = readBigEndian(trailer + 16, 8);
    const std::uint64_t tableOffset = readBigEndian(trailer + 24, 8);
    if (offsetWidth_ < 1 || offsetWidth_ > 8) return fail("bad offset size");
    if (refWidth_ < 1 || refWidth_ > 8) return fail("bad reference size");
    if (objectCount_ == 0) return fail("no objects");
    if (topObject_ >= objectCount_) return fail("top object out of range");
    if (tableOffset < kHeaderBytes || tableOffset > objectsEnd_) return fail("offset table out of range");
    if (objectCount_ > (objectsEnd_ - tableOffset) / offsetWidth_) return fail("offset table truncated");
    tableOffset_ = static_cast<std::size_t>(tableOffset);
    return true;
  }

  bool readOffsetTable() {
    offsets_.resize(static_cast<std::size_t>(objectCount_));
    for (std::size_t i = 0; i < offsets_.size(); ++i) {
      const std::uint64_t offset = readBigEndian(tableOffset_ + i * offsetWidth_, offsetWidth_);
      if (offset < kHeaderBytes || offset >= objectsEnd_) return fail("object offset out of range");
      offsets_[i] = static_cast<std::size_t>(offset);
    }
    state_.assign(offsets_.size(), kUnvisited);
    cost_.assign(offsets_.size(), DecodedCost{});
    return true;
  }

  // Reads the element count of a data, string, array or dictionary object
  // whose marker is at `pos`; moves `pos` to the first element.
  bool readCount(std::size_t& pos, std::uint64_t& count) {
    const std::uint8_t low = byteAt(pos) & 0x0F;
    pos += 1;
    if (low != 0x0F) {
      count = low;
      return true;
    }
    if (!fits(pos, 1)) return fail("count truncated");
    const std::uint8_t marker = byteAt(pos);
    if ((marker & 0xF0) != 0x10 || (marker & 0x0F) > 3) return fail("bad count");
    const std::size_t width = std::size_t{1} << (marker & 0x0F);
    pos += 1;
    if (!fits(pos, width)) return fail("count truncated");
    count = readBigEndian(pos, width);
    pos += width;
    return true;
  }

  bool readReference(std::size_t pos, std::uint64_t& index) {
    index = readBigEndian(pos, refWidth_);
    if (index >= objectCount_) return fail("object reference out of range");
    return true;
  }

  bool isStringObject(std::uint64_t index) const {
    const std::uint8_t type = byteAt(offsets_[static_cast<std::size_t>(index)]) >> 4;
    return type == 0x5 || type == 0x6;
  }

  // A key is a C string to the decoder: a NUL inside it would break it.
  bool keyHasNul(std::uint64_t index) {
    std::size_t pos = offsets_[static_cast<std::size_t>(index)];
    const bool utf16 = (byteAt(pos) >> 4) == 0x6;
    std::uint64_t count = 0;
    if (!readCount(pos, count)) return true;
    const std::uint64_t length = utf16 ? count * 2 : count;
    for (std::uint64_t i = 0; i < length; i += utf16 ? 2 : 1)
      if (byteAt(pos + i) == 0 && (!utf16 || byteAt(pos + i + 1) == 0)) return true;
    return false;
  }

  bool checkObject(std::uint64_t index, int depth) {
    const auto slot = static_cast<std::size_t>(index);
    if (state_[slot] == kDone) return true;
    if (state_[slot] == kInProgress) return fail("an object contains itself");
    if (depth > kMaxPlistDepth) return fail("nested too deeply");
    state_[slot] = kInProgress;
    DecodedCost cost{1, 0};
    if (!checkObjectBody(offsets_[slot], depth, cost)) return false;
    if (cost.nodes > kMaxDecodedNodes || cost.bytes > kMaxDecodedBytes) return fail("decodes to more than the size limit");
    cost_[slot] = cost;
    state_[slot] = kDone;
    return true;
  }

  bool checkObjectBody(std::size_t pos, int depth, DecodedCost& cost) {
    const std::uint8_t marker = byteAt(pos);
    const std::uint8_t low = marker & 0x0F;
    switch (marker >> 4) {
      case 0x0:
        if (marker == 0x08 || marker == 0x09) return true;
        return fail("unsupported null or fill object");
      case 0x1:
        return checkInteger(pos, low);
      case 0x2:
        if (low != 2 && low != 3) return fail("bad real size");
        return fits(pos + 1, std::size_t{1} << low) || fail("real truncated");
      case 0x3:
        return checkDate(pos, marker);
      case 0x4:
      case 0x5:
        return checkBytes(pos, cost);
      case 0x6:
        return checkUtf16(pos, cost);
      case 0xA:
        return checkArray(pos, depth, cost);
      case 0xD:
        return checkDictionary(pos, depth, cost);
      default:
        return fail("unsupported object type");
    }
  }

  bool checkInteger(std::size_t pos, std::uint8_t low) {
    if (low > 4) return fail("bad integer size");
    const std::size_t width = std::size_t{1} << low;
    if (!fits(pos + 1, width)) return fail("integer truncated");
    if (width == 16) {
      // A 128-bit integer is kept only when it fits in 64 bits.
      const std::uint64_t high = readBigEndian(pos + 1, 8);
      const bool negative = (byteAt(pos + 9) & 0x80) != 0;
      if (high != (negative ? UINT64_MAX : 0)) return fail("integer does not fit in 64 bits");
    }
    return true;
  }

  bool checkDate(std::size_t pos, std::uint8_t marker) {
    if (marker != 0x33) return fail("bad date size");
    if (!fits(pos + 1, 8)) return fail("date truncated");
    const std::uint64_t raw = readBigEndian(pos + 1, 8);
    double seconds;
    std::memcpy(&seconds, &raw, sizeof seconds);
    if (!std::isfinite(seconds) || seconds <= static_cast<double>(kMinPlistDateSeconds) - 1.0 ||
        seconds >= static_cast<double>(kMaxPlistDateSeconds) + 1.0)
      return fail("date out of range");
    return true;
  }

  bool checkBytes(std::size_t pos, DecodedCost& cost) {
    std::uint64_t count = 0;
    if (!readCount(pos, count)) return false;
    if (!fits(pos, count)) return fail("data or string truncated");
    cost.bytes = DecodedCost::saturatingAdd(cost.bytes, count);
    return true;
  }

  bool checkUtf16(std::size_t pos, DecodedCost& cost) {
    std::uint64_t units = 0;
    if (!readCount(pos, units)) return false;
    if (units > objectsEnd_ / 2 || !fits(pos, units * 2)) return fail("string truncated");
    for (std::uint64_t i = 0; i < units; ++i) {
      const auto unit = static_cast<std::uint16_t>(readBigEndian(pos + 2 * i, 2));
      if (unit >= 0xDC00 && unit <= 0xDFFF) return fail("unpaired UTF-16 surrogate");
      if (unit >= 0xD800 && unit <= 0xDBFF) {
        if (i + 1 == units) return fail("unpaired UTF-16 surrogate");
        const auto next = static_cast<std::uint16_t>(readBigEndian(pos + 2 * (i + 1), 2));
        if (next < 0xDC00 || next > 0xDFFF) return fail("unpaired UTF-16 surrogate");
        ++i;
      }
    }
    cost.bytes = DecodedCost::saturatingAdd(cost.bytes, units * 3);
    return true;
  }

  bool checkReferences(std::size_t pos, std::uint64_t count, int depth, DecodedCost& cost, bool keys) {
    for (std::uint64_t i = 0; i < count; ++i) {
      std::uint64_t child = 0;
      if (!readReference(pos + i * refWidth_, child)) return false;
      if (keys && !isStringObject(child)) return fail("dictionary key is not a string");
      if (!checkObject(child, depth + 1)) return false;
      if (keys && keyHasNul(child)) return fail("dictionary key contains a NUL character");
      cost.add(cost_[static_cast<std::size_t>(child)]);
      if (cost.nodes > kMaxDecodedNodes || cost.bytes > kMaxDecodedBytes)
        return fail("decodes to more than the size limit");
    }
    return true;
  }

  bool checkArray(std::size_t pos, int depth, DecodedCost& cost) {
    std::uint64_t count = 0;
    if (!readCount(pos, count)) return false;
    if (count > objectsEnd_ / refWidth_ || !fits(pos, count * refWidth_)) return fail("array truncated");
    return checkReferences(pos, count, depth, cost, false);
  }

  bool checkDictionary(std::size_t pos, int depth, DecodedCost& cost) {
    std::uint64_t count = 0;
    if (!readCount(pos, count)) return false;
    if (count > objectsEnd_ / (2 * refWidth_) || !fits(pos, 2 * count * refWidth_)) return fail("dictionary truncated");
    return checkReferences(pos, count, depth, cost, true) &&
           checkReferences(pos + count * refWidth_, count, depth, cost, false);
  }

  std::string_view bytes_;
  std::string error_;
  std::size_t objectsEnd_ = 0;
  std::size_t tableOffset_ = 0;
  std::size_t offsetWidth_ = 0;
  std::size_t refWidth_ = 0;
  std::uint64_t objectCount_ = 0;
  std::uint64_t topObject_ = 0;
  std::vector<std::size_t> offsets_;
  std::vector<std::uint8_t> state_;
  std::vector<DecodedCost> cost_;
};

}  // namespace

bool checkBinaryPropertyList(std::string_view bytes, std::string& error) {
  return BinaryChecker(bytes).run(error);
}

}  // namespace platform::foundation
