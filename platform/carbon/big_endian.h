#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Big-endian reading and writing for the file layer's own formats. Readers
// take a position that the caller has already checked against the size.
namespace platform::carbon::big_endian {

inline std::uint16_t read16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>((bytes[at] << 8) | bytes[at + 1]);
}

inline std::uint32_t read24(std::span<const std::uint8_t> bytes, std::size_t at) {
  return (std::uint32_t(bytes[at]) << 16) | (std::uint32_t(bytes[at + 1]) << 8) | bytes[at + 2];
}

inline std::uint32_t read32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return (std::uint32_t(bytes[at]) << 24) | (std::uint32_t(bytes[at + 1]) << 16) |
         (std::uint32_t(bytes[at + 2]) << 8) | bytes[at + 3];
}

inline std::uint64_t read64(std::span<const std::uint8_t> bytes, std::size_t at) {
  return (std::uint64_t(read32(bytes, at)) << 32) | read32(bytes, at + 4);
}

inline void put(std::vector<std::uint8_t>& out, std::uint64_t value, int byteCount) {
  for (int shift = 8 * (byteCount - 1); shift >= 0; shift -= 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

inline void put16(std::vector<std::uint8_t>& out, std::uint16_t value) { put(out, value, 2); }
inline void put24(std::vector<std::uint8_t>& out, std::uint32_t value) { put(out, value, 3); }
inline void put32(std::vector<std::uint8_t>& out, std::uint32_t value) { put(out, value, 4); }
inline void put64(std::vector<std::uint8_t>& out, std::uint64_t value) { put(out, value, 8); }

// Overwrites four bytes at a position already inside out.
inline void patch32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

}  // namespace platform::carbon::big_endian
