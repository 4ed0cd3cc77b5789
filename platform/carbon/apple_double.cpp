#include "platform/carbon/apple_double.h"

#include <algorithm>

#include "platform/carbon/big_endian.h"
#include "platform/carbon/file_bytes.h"

namespace platform::carbon {
namespace {

constexpr std::size_t headerSize = 4 + 4 + 16 + 2;
constexpr std::size_t descriptorSize = 12;

// A sidecar holds a resource fork (at most a little over 16 MiB of data in
// the classic map format) and a few small entries; anything far larger is
// not a sidecar we wrote or can use, and is refused before it is read.
constexpr std::size_t maxSidecarBytes = AppleDouble::maxBytes;

}  // namespace

const AppleDouble::Entry* AppleDouble::find(std::uint32_t id) const {
  auto found = std::find_if(entries.begin(), entries.end(),
                            [id](const Entry& entry) { return entry.id == id; });
  return found == entries.end() ? nullptr : &*found;
}

AppleDouble::Entry* AppleDouble::find(std::uint32_t id) {
  return const_cast<Entry*>(static_cast<const AppleDouble&>(*this).find(id));
}

AppleDouble::Entry& AppleDouble::findOrAdd(std::uint32_t id) {
  if (Entry* entry = find(id)) return *entry;
  entries.push_back(Entry{id, {}});
  return entries.back();
}

Status AppleDouble::parse(std::span<const std::uint8_t> bytes, AppleDouble& out) {
  using namespace big_endian;
  out = AppleDouble();
  if (bytes.size() < headerSize) return Status::mapReadError;
  if (read32(bytes, 0) != magic || read32(bytes, 4) != version) return Status::mapReadError;
  const std::size_t count = read16(bytes, 24);
  const std::size_t entriesStart = headerSize + count * descriptorSize;
  if (entriesStart > bytes.size()) return Status::mapReadError;

  AppleDouble parsed;
  std::copy_n(bytes.begin() + 8, parsed.filler.size(), parsed.filler.begin());
  parsed.entries.reserve(count);
  std::uint64_t entryBytes = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = headerSize + i * descriptorSize;
    const std::uint32_t id = read32(bytes, at);
    const std::uint64_t offset = read32(bytes, at + 4);
    const std::uint64_t length = read32(bytes, at + 8);
    if (length > 0 && (offset < entriesStart || offset + length > bytes.size()))
      return Status::mapReadError;
    // Entries never share bytes; counting them all against the bytes that
    // exist keeps descriptors that point at one region many times from
    // making us copy it without bound.
    entryBytes += length;
    if (entryBytes > bytes.size() - entriesStart) return Status::mapReadError;
    if (parsed.find(id) != nullptr) return Status::mapReadError;
    auto begin = bytes.begin() + static_cast<std::ptrdiff_t>(length > 0 ? offset : 0);
    parsed.entries.push_back(
        Entry{id, std::vector<std::uint8_t>(begin, begin + static_cast<std::ptrdiff_t>(length))});
  }
  out = std::move(parsed);
  return Status::ok;
}

std::vector<std::uint8_t> AppleDouble::serialize() const {
  using namespace big_endian;
  std::vector<std::uint8_t> out;
  put32(out, magic);
  put32(out, version);
  out.insert(out.end(), filler.begin(), filler.end());
  put16(out, static_cast<std::uint16_t>(entries.size()));
  std::uint32_t offset = static_cast<std::uint32_t>(headerSize + entries.size() * descriptorSize);
  for (const Entry& entry : entries) {
    put32(out, entry.id);
    put32(out, offset);
    put32(out, static_cast<std::uint32_t>(entry.bytes.size()));
    offset += static_cast<std::uint32_t>(entry.bytes.size());
  }
  for (const Entry& entry : entries) out.insert(out.end(), entry.bytes.begin(), entry.bytes.end());
  return out;
}

std::filesystem::path appleDoublePath(const std::filesystem::path& file) {
  std::filesystem::path normal = file.lexically_normal();
  if (normal.filename().empty()) normal = normal.parent_path();
  return normal.parent_path() / ("._" + normal.filename().string());
}

Status readAppleDouble(const std::filesystem::path& file, AppleDouble& out) {
  out = AppleDouble();
  std::vector<std::uint8_t> bytes;
  if (Status status = file_bytes::readAll(appleDoublePath(file), maxSidecarBytes, bytes);
      status != Status::ok)
    return status;
  return AppleDouble::parse(bytes, out);
}

Status writeAppleDouble(const std::filesystem::path& file, const AppleDouble& sidecar) {
  if (sidecar.entries.size() > 0xFFFF) return Status::paramError;
  std::uint64_t total = headerSize + sidecar.entries.size() * descriptorSize;
  for (const AppleDouble::Entry& entry : sidecar.entries) total += entry.bytes.size();
  if (total > maxSidecarBytes) return Status::paramError;
  std::vector<std::uint8_t> bytes = sidecar.serialize();
  return file_bytes::replaceAtomically(appleDoublePath(file), bytes);
}

}  // namespace platform::carbon
