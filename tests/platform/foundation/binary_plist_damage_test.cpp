// Damaged and hostile binary property lists are refused with a message,
// never a crash, a hang or a huge allocation (this suite also runs under
// ASan and UBSan).

#include "platform/foundation/property_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace platform::foundation;

std::string bigEndian(std::uint64_t value, int width) {
  std::string out;
  for (int i = width - 1; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  return out;
}

// Lays out a binary property list ("bplist00", the objects in order, the
// offset table, the 32-byte trailer) from the raw encodings of its objects.
std::string binaryPlist(const std::vector<std::string>& objects, int refWidth = 1, std::uint64_t top = 0) {
  std::string bytes = "bplist00";
  std::vector<std::uint64_t> offsets;
  for (const auto& object : objects) {
    offsets.push_back(bytes.size());
    bytes += object;
  }
  const std::uint64_t tableOffset = bytes.size();
  const int offsetWidth = 4;
  for (const auto offset : offsets) bytes += bigEndian(offset, offsetWidth);
  bytes += std::string(6, '\0');
  bytes += static_cast<char>(offsetWidth);
  bytes += static_cast<char>(refWidth);
  bytes += bigEndian(objects.size(), 8) + bigEndian(top, 8) + bigEndian(tableOffset, 8);
  return bytes;
}

std::string marker(int byte) { return std::string(1, static_cast<char>(byte)); }

// An array of `count` references (one byte each) to the given objects.
std::string array(std::initializer_list<int> references) {
  std::string out = marker(0xA0 | static_cast<int>(references.size()));
  for (const int reference : references) out += static_cast<char>(reference);
  return out;
}

// A valid list built by the same helper, so that the refusals below are
// known to come from the damage and not from the layout.
TEST(BinaryPlist, HandBuiltListIsRead) {
  const std::string bytes = binaryPlist({array({1, 2, 3}), marker(0x09), marker(0x52) + "ab",
                                         marker(0xD1) + "\x04\x05", marker(0x51) + "k", marker(0x10) + "\x2A"});
  std::string error;
  const auto value = parsePropertyList(bytes, &error);
  ASSERT_TRUE(value) << error;
  EXPECT_EQ(*value, PropertyList(PlistArray{true, "ab", PlistDictionary{{"k", 42}}}));
}

std::string chainOfArrays(int depth) {
  std::vector<std::string> objects;
  for (int i = 0; i < depth; ++i) objects.push_back(marker(0xA1) + bigEndian(i + 1, 2));
  objects.push_back(marker(0x09));
  return binaryPlist(objects, 2);
}

// Each array holds the next one twice: 2^40 values once unfolded.
std::string exponentialArrays(int levels) {
  std::vector<std::string> objects;
  for (int i = 0; i < levels; ++i) objects.push_back(array({i + 1, i + 1}));
  objects.push_back(marker(0x51) + "x");
  return binaryPlist(objects);
}

std::string withTrailerField(std::string bytes, std::size_t fromEnd, const std::string& field) {
  bytes.replace(bytes.size() - fromEnd, field.size(), field);
  return bytes;
}

struct DamageCase {
  const char* name;
  std::string bytes;
};

std::vector<DamageCase> damageCases() {
  const std::string valid = binaryPlist({array({1}), marker(0x09)});
  return {
      {"header only", "bplist00"},
      {"other version", "bplist15" + valid.substr(8)},
      {"truncated trailer", valid.substr(0, valid.size() - 5)},
      {"offset table beyond the end", withTrailerField(valid, 8, bigEndian(0xFFFFFFF0, 8))},
      {"offset table inside the header", withTrailerField(valid, 8, bigEndian(2, 8))},
      {"object count beyond the table", withTrailerField(valid, 24, bigEndian(UINT64_MAX / 2, 8))},
      {"no objects", withTrailerField(valid, 24, bigEndian(0, 8))},
      {"top object out of range", withTrailerField(valid, 16, bigEndian(7, 8))},
      {"offset width zero", withTrailerField(valid, 26, marker(0))},
      {"reference width nine", withTrailerField(valid, 25, marker(9))},
      {"object offset beyond the end", binaryPlist({marker(0x09)}).replace(9, 4, bigEndian(0x7FFFFFFF, 4))},
      {"reference out of range", binaryPlist({array({9})})},
      {"array contains itself", binaryPlist({array({0})})},
      {"cycle through two arrays", binaryPlist({array({1}), array({0})})},
      {"huge array count", binaryPlist({marker(0xAF) + marker(0x13) + bigEndian(UINT64_MAX, 8)})},
      {"huge data count", binaryPlist({marker(0x4F) + marker(0x13) + bigEndian(1ULL << 62, 8)})},
      {"huge UTF-16 count", binaryPlist({marker(0x6F) + marker(0x13) + bigEndian(1ULL << 63, 8)})},
      {"huge dictionary count", binaryPlist({marker(0xDF) + marker(0x12) + bigEndian(0x7FFFFFFF, 4)})},
      {"count marker not an integer", binaryPlist({marker(0x5F) + marker(0x23) + "abc"})},
      {"string runs past the objects", binaryPlist({marker(0x5E) + "short"})},
      {"integer truncated", binaryPlist({marker(0x13) + "\x01\x02"})},
      {"integer beyond 64 bits", binaryPlist({marker(0x14) + bigEndian(1, 8) + bigEndian(0, 8)})},
      {"real of odd size", binaryPlist({marker(0x21) + std::string(2, '\0')})},
      {"date not a number", binaryPlist({marker(0x33) + bigEndian(0x7FF8000000000000ULL, 8)})},
      {"date out of range", binaryPlist({marker(0x33) + bigEndian(0x43E0000000000000ULL, 8)})},
      {"unpaired surrogate", binaryPlist({marker(0x61) + std::string("\xD8\x00", 2)})},
      {"low surrogate first", binaryPlist({marker(0x62) + std::string("\xDC\x00\xD8\x00", 4)})},
      {"dictionary key not a string", binaryPlist({marker(0xD1) + "\x01\x01", marker(0x10) + "\x01"})},
      {"NUL inside a key", binaryPlist({marker(0xD1) + "\x01\x02", marker(0x52) + std::string("a\0", 2), marker(0x09)})},
      {"NUL inside a UTF-16 key",
       binaryPlist({marker(0xD1) + "\x01\x02", marker(0x61) + std::string(2, '\0'), marker(0x09)})},
      {"null object", binaryPlist({marker(0x00)})},
      {"UID object", binaryPlist({marker(0x80) + "\x01"})},
      {"set object", binaryPlist({marker(0xC0)})},
      {"unknown marker", binaryPlist({marker(0xF0)})},
      {"nested too deeply", chainOfArrays(600)},
      {"unfolds exponentially", exponentialArrays(40)},
  };
}

TEST(BinaryPlist, RefusesDamagedLists) {
  for (const auto& c : damageCases()) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(parsePropertyList(c.bytes, &error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(BinaryPlist, ReadsNestingUpToTheLimit) {
  std::string error;
  EXPECT_TRUE(parsePropertyList(chainOfArrays(400), &error)) << error;
  EXPECT_TRUE(parsePropertyList(exponentialArrays(10), &error)) << error;
}

TEST(BinaryPlist, EveryTruncationIsRefused) {
  const std::string whole = binaryPlist({marker(0xD2) + "\x01\x02\x03\x04", marker(0x51) + "a", marker(0x51) + "b",
                                         marker(0x4A) + "0123456789", array({1})});
  ASSERT_TRUE(parsePropertyList(whole));
  for (std::size_t length = 0; length < whole.size(); ++length)
    EXPECT_FALSE(parsePropertyList(whole.substr(0, length))) << "length " << length;
}

TEST(BinaryPlist, SurvivesEverySingleByteChange) {
  // Not every change is damage (a changed character is still a string), but
  // none may crash; ASan and UBSan see to what "crash" means.
  const std::string whole =
      binaryPlist({marker(0xD2) + "\x01\x02\x03\x04", marker(0x51) + "a", marker(0x51) + "b",
                   marker(0x62) + std::string("\x00\x41\x00\xE9", 4), array({5, 6}), marker(0x33) + bigEndian(0x41D0000000000000ULL, 8),
                   marker(0x23) + bigEndian(0x3FF0000000000000ULL, 8)});
  ASSERT_TRUE(parsePropertyList(whole));
  for (std::size_t pos = 0; pos < whole.size(); ++pos) {
    for (const int byte : {0x00, 0x01, 0x0F, 0x7F, 0x80, 0xAF, 0xFF}) {
      std::string damaged = whole;
      damaged[pos] = static_cast<char>(byte);
      std::string error;
      if (!parsePropertyList(damaged, &error)) {
        EXPECT_FALSE(error.empty());
      }
    }
  }
}

}  // namespace
