#pragma once
// The stored form of a waveform overview: resources of type 'peK!' (a 48-byte
// header as 999, channel values as 1000 to 1006, all big-endian) kept in a
// resource map of our own in the program's cache folder, one cache file per
// disk file, named after the disk file's device and inode. The user's audio
// file and its folder are never written. A cache file is outside data: every
// size and count is checked, and anything that does not fit is ignored so
// that the overview is built again.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "platform/carbon/four_char_code.h"
#include "platform/carbon/resource_fork.h"

inline constexpr platform::carbon::FourCharCode kSvOverviewResourceType = platform::carbon::fourCharCode("peK!");
inline constexpr platform::carbon::FourCharCode kSvOverviewSignature = platform::carbon::fourCharCode("Pek0");
inline constexpr int16_t kSvOverviewHeaderId = 999;
inline constexpr int16_t kSvOverviewMonoId = 1000;         // the one channel a disk file carries
inline constexpr int16_t kSvOverviewFirstChannelId = 1001;  // channel i of an interleaved file: 1001 + i
inline constexpr size_t kSvOverviewHeaderSize = 48;

struct SvOverviewHeader {
    uint32_t signature = kSvOverviewSignature;
    uint32_t modificationStamp = 0;  // classic seconds of the first disk file
    int64_t audioLength = 0;         // frames
    int32_t baseMagnification = 0;
    int64_t bufferLength = 0;  // values per channel
    int64_t validLength = 0;   // values computed
    int64_t peakOffset = -1;
    int32_t peakValue = 1;
};

// Decoding refuses data shorter than the header and a wrong signature.
std::optional<SvOverviewHeader> SvDecodeOverviewHeader(std::span<const uint8_t> bytes);
std::vector<uint8_t> SvEncodeOverviewHeader(const SvOverviewHeader& header);
// Values are 16-bit big-endian; a trailing odd byte is ignored.
void SvDecodeOverviewValues(std::span<const uint8_t> bytes, int16_t* out);
std::vector<uint8_t> SvEncodeOverviewValues(const int16_t* values, int64_t count);

// Resource routines over a resource map held in memory.
// Adds a copy of the bytes as a resource with an empty name, replacing one of
// that type and id; false for an empty or negative length.
bool SvAddResource(platform::carbon::ResourceFork& fork, const void* data, int64_t length,
                   platform::carbon::FourCharCode type, int16_t id);
// Copies at most `length` bytes of the resource: the bytes copied, 0 when the
// resource is missing or either size is 0.
int64_t SvReadResourceIntoBuffer(const platform::carbon::ResourceFork& fork, platform::carbon::FourCharCode type,
                                 int16_t id, void* buffer, int64_t length);
// Copies the resource only when its size is exactly `expected`.
bool SvReadResourceExactly(const platform::carbon::ResourceFork& fork, void* buffer, int64_t expected,
                           platform::carbon::FourCharCode type, int16_t id);
void SvRemoveResource(platform::carbon::ResourceFork& fork, platform::carbon::FourCharCode type, int16_t id);

// The cache folder of overviews ("overviews" in the program's cache folder);
// created when `create` is set. Nothing when it cannot be found or made.
std::optional<std::filesystem::path> SvOverviewCacheFolder(bool create);
// The cache file of a disk file, from its device and inode; nothing when the
// disk file cannot be examined.
std::optional<std::filesystem::path> SvOverviewCachePath(const std::string& diskFilePath, bool createFolder);

// Parses the bytes of a cache file (the fuzzing entry point of this reader).
// Nothing for a damaged map, for a cache file beyond the size limit, or for
// one holding anything but overview resources.
std::optional<platform::carbon::ResourceFork> SvParseOverviewStore(std::span<const uint8_t> bytes);
// The stored overview of a disk file; nothing when there is none or it is
// damaged.
std::optional<platform::carbon::ResourceFork> SvLoadOverviewStore(const std::string& diskFilePath);
// Writes the map as the disk file's cache file, replacing the old one
// atomically; false on any failure.
bool SvSaveOverviewStore(const std::string& diskFilePath, const platform::carbon::ResourceFork& fork);

// Classic seconds (since 1 January 1904) of a time in nanoseconds since 1970.
uint32_t SvClassicSecondsFromUnixNs(int64_t unixNs);
