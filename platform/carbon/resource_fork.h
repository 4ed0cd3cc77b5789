#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "platform/carbon/errors.h"
#include "platform/carbon/four_char_code.h"

namespace platform::carbon {

// One resource: typed, numbered bytes with an optional name.
struct Resource {
  FourCharCode type = 0;
  std::int16_t id = 0;
  // Raw name bytes (at most 255); empty means no name.
  std::string name;
  // The resource's attribute byte, kept as stored.
  std::uint8_t attributes = 0;
  std::vector<std::uint8_t> data;
};

// A resource fork held in memory, in the classic resource map format when
// stored. Resources keep their order of addition; types keep the order in
// which they first appear. The bytes of every resource are kept exactly as
// stored: byte order is the business of the code that knows the type.
//
// On disk the fork lives in the file's AppleDouble sidecar ("._" + name in
// the same folder), beside the Finder info; load and save keep every other
// part of the sidecar as it was.
class ResourceFork {
 public:
  // Reads the fork of a file. fileNotFound when the file itself is missing,
  // resourceFileNotFound when it has no resource fork (no sidecar, or a
  // sidecar without one), mapReadError when the sidecar or the map is damaged.
  static Status load(const std::filesystem::path& file, ResourceFork& out);
  // Writes the fork into the file's sidecar, creating the sidecar when it is
  // missing. The sidecar is replaced atomically, so a failure keeps the old one.
  Status save(const std::filesystem::path& file) const;
  // Whether the file has a non-empty resource fork.
  static bool exists(const std::filesystem::path& file);

  // Decodes the bytes of a resource fork. Every offset, length and count is
  // checked against the bytes given; mapReadError for any damage (out is
  // left empty then).
  static Status parse(std::span<const std::uint8_t> bytes, ResourceFork& out);
  // Encodes the fork. addResourceFailed when it does not fit the format
  // (resource data beyond 16 MiB, a map beyond 64 KiB).
  Status serialize(std::vector<std::uint8_t>& out) const;

  const std::vector<Resource>& resources() const { return resources_; }
  bool empty() const { return resources_.empty(); }
  std::size_t count() const { return resources_.size(); }
  std::size_t count(FourCharCode type) const;
  // The types present, in the order they first appear.
  std::vector<FourCharCode> types() const;
  // The IDs of one type, in order.
  std::vector<std::int16_t> ids(FourCharCode type) const;

  // nullptr when there is no such resource.
  const Resource* find(FourCharCode type, std::int16_t id) const;
  // resourceNotFound when missing; data is left unchanged then.
  Status get(FourCharCode type, std::int16_t id, std::vector<std::uint8_t>& data) const;

  // Adds a new resource. addResourceFailed when one with that type and ID
  // exists already; paramError for a name longer than 255 bytes.
  Status add(Resource resource);
  // Adds the resource, or replaces the one with the same type and ID (which
  // keeps its place in the order).
  Status replace(Resource resource);
  // resourceNotFound when there is no such resource.
  Status remove(FourCharCode type, std::int16_t id);

  // The map's attribute field, kept as stored.
  std::uint16_t mapAttributes() const { return mapAttributes_; }
  void setMapAttributes(std::uint16_t attributes) { mapAttributes_ = attributes; }

 private:
  std::vector<Resource> resources_;
  std::uint16_t mapAttributes_ = 0;
};

}  // namespace platform::carbon
