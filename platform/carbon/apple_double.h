#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "platform/carbon/errors.h"

namespace platform::carbon {

// The contents of an AppleDouble file, the sidecar ("._" + name, in the same
// folder) that carries a file's Finder info and resource fork on volumes
// without forks. Layout: magic 0x00051607, version 0x00020000, 16 filler
// bytes, a 16-bit entry count, then 12-byte entry descriptors (id, offset,
// length, all big-endian) pointing at the entries' bytes.
struct AppleDouble {
  static constexpr std::uint32_t magic = 0x00051607;
  static constexpr std::uint32_t version = 0x00020000;
  static constexpr std::uint32_t resourceForkEntry = 2;
  static constexpr std::uint32_t finderInfoEntry = 9;
  static constexpr std::size_t finderInfoSize = 32;
  // Larger sidecars are refused, so a damaged one never makes us allocate without bound.
  static constexpr std::size_t maxBytes = 256u << 20;

  struct Entry {
    std::uint32_t id = 0;
    std::vector<std::uint8_t> bytes;
  };

  // Every entry in file order, the two we use included. Entries we do not
  // use are kept so that writing the sidecar back loses nothing.
  std::vector<Entry> entries;
  // The 16 filler bytes, kept as read.
  std::array<std::uint8_t, 16> filler{};

  // nullptr when the entry is absent.
  const Entry* find(std::uint32_t id) const;
  Entry* find(std::uint32_t id);
  // The entry with that id, added (empty) at the end when absent.
  Entry& findOrAdd(std::uint32_t id);

  // Decodes a sidecar. Every descriptor is checked against the bytes given;
  // mapReadError for a wrong magic or version, a truncated header, entries
  // out of range or overlapping the descriptors, or duplicate ids.
  static Status parse(std::span<const std::uint8_t> bytes, AppleDouble& out);
  // Encodes the header, the descriptors and the entries, in entry order.
  std::vector<std::uint8_t> serialize() const;
};

// The sidecar path of a file: "._" + name in the same folder.
std::filesystem::path appleDoublePath(const std::filesystem::path& file);

// Reads the sidecar of a file. fileNotFound when there is none.
Status readAppleDouble(const std::filesystem::path& file, AppleDouble& out);
// Writes the sidecar of a file through a temporary file renamed over the old
// one, so that a failure keeps the previous sidecar.
Status writeAppleDouble(const std::filesystem::path& file, const AppleDouble& sidecar);

}  // namespace platform::carbon
