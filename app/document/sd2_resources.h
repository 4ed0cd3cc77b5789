#pragma once
// The region list ('ddRL' 1000) and marker list ('sdML' 1000) that a Sound
// Designer II file keeps in its resource fork: reading them, sharing the
// markers out over the regions, and the region list written after a bounce.
// The bytes are outside data: every length and count is checked against
// what is present, and a damaged list is refused as a whole.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/carbon/four_char_code.h"

struct SvFSSpec;

inline constexpr platform::carbon::FourCharCode kSvSd2RegionListType = platform::carbon::fourCharCode("ddRL");
inline constexpr platform::carbon::FourCharCode kSvSd2MarkerListType = platform::carbon::fourCharCode("sdML");
inline constexpr int16_t kSvSd2ResourceId = 1000;

struct SvSd2Marker {
    std::string m_text;
    int32_t m_position = 0;  // frames from the file's first frame
    int16_t MarkerID = 0;
    uint16_t MarkerType = 0;
    int32_t m_outlineIndex = 0;  // 1-based among the accepted markers

    int64_t positionTime() const { return m_position; }
};

struct SvSd2Region {
    int64_t m_prevTime = 0;  // stop of the previous accepted region
    int64_t m_startTime = 0;
    int64_t m_stopTime = 0;  // first frame after the region
    std::string m_sd2RegionName;
    std::vector<SvSd2Marker> m_sd2RgnMarkers;
    int32_t m_outlineIndex = 0;  // 1-based among the accepted regions; 0 for the whole file
    bool m_importMarkersAsTracks = false;

    // The gap after the previous region; 0 when the regions touch or overlap.
    int64_t prevLength() const { return m_startTime > m_prevTime ? m_startTime - m_prevTime : 0; }
};

enum class SvSd2ListStatus {
    ok,
    damaged,  // the list is refused; nothing of it is used
};

// The accepted regions of a 'ddRL' resource: an 18-byte header (1, 12, 56)
// then 56-byte records. A record is accepted when 0 <= start < stop and its
// name fits; a header that does not match or a size that is no whole
// number of records is damage.
SvSd2ListStatus SvReadSd2Regions(std::span<const uint8_t> bytes, std::vector<SvSd2Region>& out);

// The accepted markers (types 1 and 2, position 0 or more) of an 'sdML'
// resource. A version other than 1 or a count of 0 or less gives none; a
// negative text length or a marker that runs past the end is damage.
SvSd2ListStatus SvReadSd2Markers(std::span<const uint8_t> bytes, std::vector<SvSd2Marker>& out);

// Gives each region the markers with start <= position < stop, in order.
void SvSortSd2MarkersByRegion(std::vector<SvSd2Region>& regions, const std::vector<SvSd2Marker>& markers);

// The 130-byte region list of a bounced file: two records over the whole
// length, the second named after the file (cut to 31 bytes at a character
// boundary). Empty when the length is not in 1 ... 2^31 - 1.
std::vector<uint8_t> SvSd2RegionResourceBytes(const std::string& fileName, int64_t lengthFrames);

// Stores that list as 'ddRL' 1000 in the file's resource fork, creating the
// fork when missing. False when the fork could not be opened or written.
bool SvWriteSd2RegionResource(const SvFSSpec& spec, int64_t lengthFrames);
