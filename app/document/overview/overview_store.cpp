#include "app/document/overview/overview_store.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "platform/carbon/big_endian.h"
#include "platform/carbon/folders.h"
#include "platform/foundation/atomic_file.h"

namespace be = platform::carbon::big_endian;
using platform::carbon::FourCharCode;
using platform::carbon::Resource;
using platform::carbon::ResourceFork;

namespace {

// A resource map cannot address more than 16 MiB of data; anything larger is
// no cache file of ours and is not read into memory.
constexpr std::uintmax_t kMaxStoreBytes = (std::uintmax_t{1} << 24) + (std::uintmax_t{1} << 16) + 256;
constexpr int64_t kClassicToUnixSeconds = 2082844800;  // 1904-01-01 to 1970-01-01

}  // namespace

std::optional<SvOverviewHeader> SvDecodeOverviewHeader(std::span<const uint8_t> bytes) {
    if (bytes.size() < kSvOverviewHeaderSize) return std::nullopt;
    SvOverviewHeader header;
    header.signature = be::read32(bytes, 0);
    if (header.signature != kSvOverviewSignature) return std::nullopt;
    header.modificationStamp = be::read32(bytes, 4);
    header.audioLength = static_cast<int64_t>(be::read64(bytes, 8));
    header.baseMagnification = static_cast<int32_t>(be::read32(bytes, 16));
    header.bufferLength = static_cast<int64_t>(be::read64(bytes, 20));
    header.validLength = static_cast<int64_t>(be::read64(bytes, 28));
    header.peakOffset = static_cast<int64_t>(be::read64(bytes, 36));
    header.peakValue = static_cast<int32_t>(be::read32(bytes, 44));
    return header;
}

std::vector<uint8_t> SvEncodeOverviewHeader(const SvOverviewHeader& header) {
    std::vector<uint8_t> out;
    out.reserve(kSvOverviewHeaderSize);
    be::put32(out, header.signature);
    be::put32(out, header.modificationStamp);
    be::put64(out, static_cast<uint64_t>(header.audioLength));
    be::put32(out, static_cast<uint32_t>(header.baseMagnification));
    be::put64(out, static_cast<uint64_t>(header.bufferLength));
    be::put64(out, static_cast<uint64_t>(header.validLength));
    be::put64(out, static_cast<uint64_t>(header.peakOffset));
    be::put32(out, static_cast<uint32_t>(header.peakValue));
    return out;
}

void SvDecodeOverviewValues(std::span<const uint8_t> bytes, int16_t* out) {
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) out[i / 2] = static_cast<int16_t>(be::read16(bytes, i));
}

std::vector<uint8_t> SvEncodeOverviewValues(const int16_t* values, int64_t count) {
    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(std::max<int64_t>(count, 0)) * 2);
    for (int64_t i = 0; i < count; ++i) be::put16(out, static_cast<uint16_t>(values[i]));
    return out;
}

bool SvAddResource(ResourceFork& fork, const void* data, int64_t length, FourCharCode type, int16_t id) {
    if (length <= 0 || data == nullptr) return false;
    Resource resource;
    resource.type = type;
    resource.id = id;
    const auto* bytes = static_cast<const uint8_t*>(data);
    resource.data.assign(bytes, bytes + length);
    return platform::carbon::succeeded(fork.replace(std::move(resource)));
}

int64_t SvReadResourceIntoBuffer(const ResourceFork& fork, FourCharCode type, int16_t id, void* buffer,
                                 int64_t length) {
    const Resource* resource = fork.find(type, id);
    if (resource == nullptr || length <= 0 || resource->data.empty()) return 0;
    const int64_t count = std::min<int64_t>(length, static_cast<int64_t>(resource->data.size()));
    std::memcpy(buffer, resource->data.data(), static_cast<size_t>(count));
    return count;
}

bool SvReadResourceExactly(const ResourceFork& fork, void* buffer, int64_t expected, FourCharCode type, int16_t id) {
    const Resource* resource = fork.find(type, id);
    if (resource == nullptr || expected < 0 || static_cast<int64_t>(resource->data.size()) != expected) return false;
    std::memcpy(buffer, resource->data.data(), resource->data.size());
    return true;
}

void SvRemoveResource(ResourceFork& fork, FourCharCode type, int16_t id) { (void)fork.remove(type, id); }

std::optional<std::filesystem::path> SvOverviewCacheFolder(bool create) {
    if (!create) {
        const auto user = platform::carbon::userCacheFolder();
        if (!user) return std::nullopt;
        return *user / "senvola" / "overviews";
    }
    const auto program = platform::carbon::applicationCacheFolder();
    if (!program) return std::nullopt;
    const std::filesystem::path folder = *program / "overviews";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder, ec)) return std::nullopt;
    return folder;
}

std::optional<std::filesystem::path> SvOverviewCachePath(const std::string& diskFilePath, bool createFolder) {
    struct stat info {};
    if (diskFilePath.empty() || ::stat(diskFilePath.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    const auto folder = SvOverviewCacheFolder(createFolder);
    if (!folder) return std::nullopt;
    // Numbers only: nothing of the user's file name reaches the cache path.
    return *folder / (std::to_string(static_cast<unsigned long long>(info.st_dev)) + "-" +
                      std::to_string(static_cast<unsigned long long>(info.st_ino)) + ".pek");
}

std::optional<ResourceFork> SvParseOverviewStore(std::span<const uint8_t> bytes) {
    if (bytes.size() > kMaxStoreBytes) return std::nullopt;
    ResourceFork fork;
    if (!platform::carbon::succeeded(ResourceFork::parse(bytes, fork))) return std::nullopt;
    for (const Resource& resource : fork.resources())
        if (resource.type != kSvOverviewResourceType) return std::nullopt;
    return fork;
}

std::optional<ResourceFork> SvLoadOverviewStore(const std::string& diskFilePath) {
    const auto path = SvOverviewCachePath(diskFilePath, false);
    if (!path) return std::nullopt;
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(*path, ec);
    if (ec || size > kMaxStoreBytes || !std::filesystem::is_regular_file(*path, ec)) return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        return std::nullopt;
    return SvParseOverviewStore(bytes);
}

bool SvSaveOverviewStore(const std::string& diskFilePath, const ResourceFork& fork) {
    const auto path = SvOverviewCachePath(diskFilePath, true);
    if (!path) return false;
    std::vector<uint8_t> bytes;
    if (!platform::carbon::succeeded(fork.serialize(bytes))) return false;
    return platform::foundation::writeFileAtomically(
        *path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

uint32_t SvClassicSecondsFromUnixNs(int64_t unixNs) {
    const int64_t seconds = unixNs / 1000000000 + kClassicToUnixSeconds;
    return static_cast<uint32_t>(seconds);
}
