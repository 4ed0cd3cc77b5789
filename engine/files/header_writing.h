#pragma once
// Byte building and file creation shared by the header writers.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace header_writing {

struct Bytes {
  std::vector<uint8_t> data;
  void Text(const char* four) {
    for (int i = 0; i < 4; ++i) data.push_back(static_cast<uint8_t>(four[i]));
  }
  void Raw(const uint8_t* bytes, size_t n) {
    for (size_t i = 0; i < n; ++i) data.push_back(bytes[i]);
  }
  void U16(uint16_t v, bool bigEndian) { Put(v, 2, bigEndian); }
  void U32(uint32_t v, bool bigEndian) { Put(v, 4, bigEndian); }
  void Put(uint64_t v, int n, bool bigEndian) {
    for (int i = 0; i < n; ++i) {
      const int shift = bigEndian ? 8 * (n - 1 - i) : 8 * i;
      data.push_back(static_cast<uint8_t>(v >> shift));
    }
  }
};

// Creates (or empties) the file, writes the header followed by dataBytes of
// silence, and cuts the file there.
bool WriteNewFile(const std::filesystem::path& path, const Bytes& header, uint64_t dataBytes);

}  // namespace header_writing
