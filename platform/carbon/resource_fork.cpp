#include "platform/carbon/resource_fork.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "platform/carbon/apple_double.h"
#include "platform/carbon/big_endian.h"
#include "platform/carbon/file_bytes.h"

namespace platform::carbon {
namespace {

// Layout of the classic resource map. The fork starts with a 16-byte header
// (data offset, map offset, data length, map length) inside a 256-byte block;
// the map repeats the header, then holds reserved fields, the map attributes,
// the offsets of the type list and the name list, the type list (count - 1,
// then 8 bytes a type) followed by the reference lists (12 bytes a resource)
// and the name list (Pascal strings).
constexpr std::size_t forkHeaderSize = 16;
constexpr std::size_t headerBlockSize = 256;
constexpr std::size_t mapAttributesAt = 22;
constexpr std::size_t typeListOffsetAt = 24;
constexpr std::size_t nameListOffsetAt = 26;
constexpr std::size_t mapFixedSize = 28;
constexpr std::size_t typeEntrySize = 8;
constexpr std::size_t referenceEntrySize = 12;
constexpr std::uint16_t noName = 0xFFFF;
constexpr std::uint32_t maxDataOffset = 0xFFFFFF;  // reference lists hold 24 bits
constexpr std::size_t maxNameBytes = 255;

struct Span {
  std::uint64_t offset;
  std::uint64_t length;
  bool fitsIn(std::uint64_t size) const { return offset <= size && length <= size - offset; }
};

// Reads one resource's reference entry; false when anything it points at lies
// outside the map or the data.
bool readReference(std::span<const std::uint8_t> map, std::span<const std::uint8_t> data,
                   std::size_t nameListOffset, std::size_t at, Resource& resource,
                   std::uint64_t& dataBytesUsed) {
  using namespace big_endian;
  resource.id = static_cast<std::int16_t>(read16(map, at));
  const std::uint16_t nameOffset = read16(map, at + 2);
  resource.attributes = map[at + 4];
  const std::uint32_t dataOffset = read24(map, at + 5);

  // A name that runs past the map is dropped on its own: some writers get the
  // name list's length wrong, and the resource itself is still sound.
  if (nameOffset != noName) {
    const std::uint64_t nameAt = std::uint64_t(nameListOffset) + nameOffset;
    if (nameAt < map.size() && Span{nameAt + 1, map[nameAt]}.fitsIn(map.size()))
      resource.name.assign(reinterpret_cast<const char*>(map.data()) + nameAt + 1, map[nameAt]);
  }

  if (!Span{dataOffset, 4}.fitsIn(data.size())) return false;
  const std::uint32_t length = read32(data, dataOffset);
  if (!Span{std::uint64_t(dataOffset) + 4, length}.fitsIn(data.size())) return false;
  // Resources of a sound fork never share bytes, so their lengths together
  // cannot exceed the data: this also bounds what a hostile map can make us
  // copy by pointing many references at one large resource.
  dataBytesUsed += 4 + std::uint64_t(length);
  if (dataBytesUsed > data.size()) return false;
  auto begin = data.begin() + dataOffset + 4;
  resource.data.assign(begin, begin + length);
  return true;
}

Status parseMap(std::span<const std::uint8_t> map, std::span<const std::uint8_t> data,
                ResourceFork& out) {
  using namespace big_endian;
  if (map.size() < mapFixedSize) return Status::mapReadError;
  const std::size_t typeListOffset = read16(map, typeListOffsetAt);
  const std::size_t nameListOffset = read16(map, nameListOffsetAt);
  if (!Span{typeListOffset, 2}.fitsIn(map.size())) return Status::mapReadError;
  const std::size_t typeCount = (read16(map, typeListOffset) + 1u) & 0xFFFFu;
  if (!Span{typeListOffset + 2, std::uint64_t(typeCount) * typeEntrySize}.fitsIn(map.size()))
    return Status::mapReadError;

  out.setMapAttributes(read16(map, mapAttributesAt));
  std::uint64_t referencesTotal = 0;
  std::uint64_t dataBytesUsed = 0;
  for (std::size_t t = 0; t < typeCount; ++t) {
    const std::size_t typeAt = typeListOffset + 2 + t * typeEntrySize;
    const FourCharCode type = read32(map, typeAt);
    const std::size_t count = read16(map, typeAt + 4) + 1u;
    const std::uint64_t listAt = std::uint64_t(typeListOffset) + read16(map, typeAt + 6);
    // Every reference needs its own 12 bytes of map; counting them all
    // against the map's size refuses lists that overlap to inflate counts.
    referencesTotal += count;
    if (referencesTotal * referenceEntrySize > map.size()) return Status::mapReadError;
    if (!Span{listAt, std::uint64_t(count) * referenceEntrySize}.fitsIn(map.size()))
      return Status::mapReadError;
    for (std::size_t r = 0; r < count; ++r) {
      Resource resource;
      resource.type = type;
      if (!readReference(map, data, nameListOffset, listAt + r * referenceEntrySize, resource,
                         dataBytesUsed))
        return Status::mapReadError;
      // add refuses a second resource with the same type and ID.
      if (out.add(std::move(resource)) != Status::ok) return Status::mapReadError;
    }
  }
  return Status::ok;
}

bool nameFits(const Resource& resource) { return resource.name.size() <= maxNameBytes; }

// The sidecar ("._" + name) holds either an AppleDouble file or, as some
// tools on this system write it, the bare resource fork itself.
bool isBareFork(std::span<const std::uint8_t> sidecar) {
  return sidecar.size() < 4 || big_endian::read32(sidecar, 0) != AppleDouble::magic;
}

// The sidecar's bytes; resourceFileNotFound when there is no sidecar.
Status readSidecarBytes(const std::filesystem::path& file, std::vector<std::uint8_t>& out) {
  Status status = file_bytes::readAll(appleDoublePath(file), AppleDouble::maxBytes, out);
  return status == Status::fileNotFound ? Status::resourceFileNotFound : status;
}

// The resource fork's bytes out of a sidecar of either form.
Status forkInSidecar(std::vector<std::uint8_t> sidecar, std::vector<std::uint8_t>& fork) {
  if (isBareFork(sidecar)) {
    if (sidecar.empty()) return Status::resourceFileNotFound;
    fork = std::move(sidecar);
    return Status::ok;
  }
  AppleDouble parsed;
  if (Status status = AppleDouble::parse(sidecar, parsed); status != Status::ok) return status;
  AppleDouble::Entry* entry = parsed.find(AppleDouble::resourceForkEntry);
  if (entry == nullptr || entry->bytes.empty()) return Status::resourceFileNotFound;
  fork = std::move(entry->bytes);
  return Status::ok;
}

}  // namespace

Status ResourceFork::parse(std::span<const std::uint8_t> bytes, ResourceFork& out) {
  using namespace big_endian;
  out = ResourceFork();
  if (bytes.size() < forkHeaderSize) return Status::mapReadError;
  const Span data{read32(bytes, 0), read32(bytes, 8)};
  const Span map{read32(bytes, 4), read32(bytes, 12)};
  if (!data.fitsIn(bytes.size()) || !map.fitsIn(bytes.size())) return Status::mapReadError;

  ResourceFork parsed;
  Status status = parseMap(bytes.subspan(map.offset, map.length),
                           bytes.subspan(data.offset, data.length), parsed);
  if (status != Status::ok) return status;
  out = std::move(parsed);
  return Status::ok;
}

Status ResourceFork::serialize(std::vector<std::uint8_t>& out) const {
  using namespace big_endian;
  out.clear();
  const std::vector<FourCharCode> typeOrder = types();
  if (typeOrder.size() > 0x10000) return Status::addResourceFailed;

  std::vector<std::uint8_t> data;
  std::vector<std::uint8_t> references;
  std::vector<std::uint8_t> names;
  std::vector<std::uint8_t> typeList;
  put16(typeList, static_cast<std::uint16_t>(typeOrder.size() - 1));  // 0xFFFF when empty

  const std::size_t referencesStart = 2 + typeOrder.size() * typeEntrySize;
  for (FourCharCode type : typeOrder) {
    const std::size_t count = this->count(type);
    const std::size_t listOffset = referencesStart + references.size();
    if (count > 0x10000 || listOffset > 0xFFFF) return Status::addResourceFailed;
    put32(typeList, type);
    put16(typeList, static_cast<std::uint16_t>(count - 1));
    put16(typeList, static_cast<std::uint16_t>(listOffset));
    for (const Resource& resource : resources_) {
      if (resource.type != type) continue;
      if (data.size() > maxDataOffset || resource.data.size() > 0xFFFFFFFFu ||
          names.size() >= noName)
        return Status::addResourceFailed;
      put16(references, static_cast<std::uint16_t>(resource.id));
      if (resource.name.empty()) {
        put16(references, noName);
      } else {
        put16(references, static_cast<std::uint16_t>(names.size()));
        names.push_back(static_cast<std::uint8_t>(resource.name.size()));
        names.insert(names.end(), resource.name.begin(), resource.name.end());
      }
      references.push_back(resource.attributes);
      put24(references, static_cast<std::uint32_t>(data.size()));
      put32(references, 0);  // handle, meaningful only in memory
      put32(data, static_cast<std::uint32_t>(resource.data.size()));
      data.insert(data.end(), resource.data.begin(), resource.data.end());
    }
  }

  const std::uint64_t nameListOffset = mapFixedSize + typeList.size() + references.size();
  const std::uint64_t mapLength = nameListOffset + names.size();
  const std::uint64_t mapOffset = headerBlockSize + data.size();
  if (nameListOffset > 0xFFFF || mapOffset + mapLength > 0xFFFFFFFFu)
    return Status::addResourceFailed;

  std::vector<std::uint8_t> header;
  put32(header, static_cast<std::uint32_t>(headerBlockSize));
  put32(header, static_cast<std::uint32_t>(mapOffset));
  put32(header, static_cast<std::uint32_t>(data.size()));
  put32(header, static_cast<std::uint32_t>(mapLength));

  out.reserve(static_cast<std::size_t>(mapOffset + mapLength));
  out.insert(out.end(), header.begin(), header.end());
  out.resize(headerBlockSize, 0);
  out.insert(out.end(), data.begin(), data.end());
  out.insert(out.end(), header.begin(), header.end());
  put32(out, 0);  // next map, in memory only
  put16(out, 0);  // file reference, in memory only
  put16(out, mapAttributes_);
  put16(out, static_cast<std::uint16_t>(mapFixedSize));
  put16(out, static_cast<std::uint16_t>(nameListOffset));
  out.insert(out.end(), typeList.begin(), typeList.end());
  out.insert(out.end(), references.begin(), references.end());
  out.insert(out.end(), names.begin(), names.end());
  return Status::ok;
}

Status ResourceFork::load(const std::filesystem::path& file, ResourceFork& out) {
  out = ResourceFork();
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return statusFromErrno(errno);
  std::vector<std::uint8_t> sidecar;
  Status status = readSidecarBytes(file, sidecar);
  if (status != Status::ok) return status;
  std::vector<std::uint8_t> fork;
  if (Status found = forkInSidecar(std::move(sidecar), fork); found != Status::ok) return found;
  return parse(fork, out);
}

Status ResourceFork::save(const std::filesystem::path& file) const {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return statusFromErrno(errno);
  std::vector<std::uint8_t> existing;
  Status status = readSidecarBytes(file, existing);
  AppleDouble sidecar;
  ResourceFork bare;
  if (status == Status::ok) {
    // A sidecar we cannot read is not overwritten: it may hold what we
    // cannot rebuild. A sound bare fork is rewritten in the AppleDouble
    // form, which holds all of it.
    const bool readable = isBareFork(existing) ? parse(existing, bare) == Status::ok
                                               : AppleDouble::parse(existing, sidecar) == Status::ok;
    if (!readable) return Status::mapReadError;
  } else if (status != Status::resourceFileNotFound) {
    return status;
  }
  if (sidecar.entries.empty()) {
    // A new sidecar carries empty Finder info first, as other writers do.
    sidecar.findOrAdd(AppleDouble::finderInfoEntry).bytes.assign(AppleDouble::finderInfoSize, 0);
  }
  std::vector<std::uint8_t> bytes;
  if (Status encoded = serialize(bytes); encoded != Status::ok) return encoded;
  sidecar.findOrAdd(AppleDouble::resourceForkEntry).bytes = std::move(bytes);
  return writeAppleDouble(file, sidecar);
}

bool ResourceFork::exists(const std::filesystem::path& file) {
  std::vector<std::uint8_t> sidecar, fork;
  return readSidecarBytes(file, sidecar) == Status::ok &&
         forkInSidecar(std::move(sidecar), fork) == Status::ok;
}

std::size_t ResourceFork::count(FourCharCode type) const {
  return static_cast<std::size_t>(std::count_if(
      resources_.begin(), resources_.end(), [type](const Resource& r) { return r.type == type; }));
}

std::vector<FourCharCode> ResourceFork::types() const {
  std::vector<FourCharCode> order;
  for (const Resource& resource : resources_)
    if (std::find(order.begin(), order.end(), resource.type) == order.end())
      order.push_back(resource.type);
  return order;
}

std::vector<std::int16_t> ResourceFork::ids(FourCharCode type) const {
  std::vector<std::int16_t> found;
  for (const Resource& resource : resources_)
    if (resource.type == type) found.push_back(resource.id);
  return found;
}

const Resource* ResourceFork::find(FourCharCode type, std::int16_t id) const {
  auto found = std::find_if(resources_.begin(), resources_.end(), [&](const Resource& r) {
    return r.type == type && r.id == id;
  });
  return found == resources_.end() ? nullptr : &*found;
}

Status ResourceFork::get(FourCharCode type, std::int16_t id,
                         std::vector<std::uint8_t>& data) const {
  const Resource* resource = find(type, id);
  if (resource == nullptr) return Status::resourceNotFound;
  data = resource->data;
  return Status::ok;
}

Status ResourceFork::add(Resource resource) {
  if (!nameFits(resource)) return Status::paramError;
  if (find(resource.type, resource.id) != nullptr) return Status::addResourceFailed;
  resources_.push_back(std::move(resource));
  return Status::ok;
}

Status ResourceFork::replace(Resource resource) {
  if (!nameFits(resource)) return Status::paramError;
  auto existing = std::find_if(resources_.begin(), resources_.end(), [&](const Resource& r) {
    return r.type == resource.type && r.id == resource.id;
  });
  if (existing != resources_.end()) {
    *existing = std::move(resource);
    return Status::ok;
  }
  resources_.push_back(std::move(resource));
  return Status::ok;
}

Status ResourceFork::remove(FourCharCode type, std::int16_t id) {
  auto found = std::find_if(resources_.begin(), resources_.end(), [&](const Resource& r) {
    return r.type == type && r.id == id;
  });
  if (found == resources_.end()) return Status::resourceNotFound;
  resources_.erase(found);
  return Status::ok;
}

}  // namespace platform::carbon
