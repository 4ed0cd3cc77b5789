// Reading and writing the region and marker lists of Sound Designer II files.

#include "app/document/sd2_resources.h"

#include <cstdio>
#include <limits>

#include "app/document/files/resource_files.h"
#include "platform/carbon/big_endian.h"
#include "platform/foundation/string_tables.h"

namespace {

namespace be = platform::carbon::big_endian;

constexpr size_t kRegionHeaderSize = 18;
constexpr size_t kRegionRecordSize = 56;
constexpr size_t kRegionNameOffset = 24;
constexpr size_t kMaxRegionNameBytes = 31;
constexpr size_t kMarkerListHeaderSize = 8;
constexpr size_t kMarkerHeaderSize = 20;
constexpr size_t kMaxMarkerTextBytes = 255;

int16_t readS16(std::span<const uint8_t> bytes, size_t at) { return static_cast<int16_t>(be::read16(bytes, at)); }
int32_t readS32(std::span<const uint8_t> bytes, size_t at) { return static_cast<int32_t>(be::read32(bytes, at)); }

// "(Untitled SDII Region %d)" and its marker twin, with the outline number.
std::string untitledName(const char* key, int32_t number) {
    std::string format = platform::foundation::localizedString(key, platform::foundation::kStrNavigation);
    const auto at = format.find("%d");
    if (at != std::string::npos) format.replace(at, 2, std::to_string(number));
    return format;
}

std::string textFromBytes(std::span<const uint8_t> bytes) { return std::string(bytes.begin(), bytes.end()); }

bool regionHeaderIsValid(std::span<const uint8_t> bytes) {
    if (bytes.size() < kRegionHeaderSize + kRegionRecordSize) return false;
    if ((bytes.size() - kRegionHeaderSize) % kRegionRecordSize != 0) return false;
    return readS16(bytes, 0) == 1 && readS32(bytes, 2) == 12 && readS32(bytes, 6) == static_cast<int32_t>(kRegionRecordSize);
}

// Cuts UTF-8 text to at most maxBytes without splitting a character.
std::string cutUtf8(const std::string& text, size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    size_t end = maxBytes;
    while (end > 0 && (static_cast<uint8_t>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

}  // namespace

SvSd2ListStatus SvReadSd2Regions(std::span<const uint8_t> bytes, std::vector<SvSd2Region>& out) {
    out.clear();
    if (!regionHeaderIsValid(bytes)) return SvSd2ListStatus::damaged;
    const size_t recordCount = (bytes.size() - kRegionHeaderSize) / kRegionRecordSize;
    int64_t prevStop = 0;
    for (size_t i = 0; i < recordCount; ++i) {
        const auto record = bytes.subspan(kRegionHeaderSize + i * kRegionRecordSize, kRegionRecordSize);
        const int32_t start = readS32(record, 4);
        const int32_t stop = readS32(record, 8);
        const size_t nameLength = record[kRegionNameOffset];
        if (start < 0 || start >= stop || nameLength > kMaxRegionNameBytes) continue;
        SvSd2Region region;
        region.m_outlineIndex = static_cast<int32_t>(out.size() + 1);
        region.m_prevTime = prevStop;
        region.m_startTime = start;
        region.m_stopTime = stop;
        region.m_sd2RegionName = nameLength > 0 ? textFromBytes(record.subspan(kRegionNameOffset + 1, nameLength))
                                                : untitledName("(Untitled SDII Region %d)", region.m_outlineIndex);
        prevStop = stop;
        out.push_back(std::move(region));
    }
    return SvSd2ListStatus::ok;
}

SvSd2ListStatus SvReadSd2Markers(std::span<const uint8_t> bytes, std::vector<SvSd2Marker>& out) {
    out.clear();
    if (bytes.size() < kMarkerListHeaderSize) return SvSd2ListStatus::damaged;
    const int16_t count = readS16(bytes, 6);
    if (readS16(bytes, 0) != 1 || count <= 0) return SvSd2ListStatus::ok;
    std::vector<SvSd2Marker> markers;
    size_t at = kMarkerListHeaderSize;
    for (int16_t i = 0; i < count; ++i) {
        if (bytes.size() - at < kMarkerHeaderSize) return SvSd2ListStatus::damaged;
        const auto header = bytes.subspan(at, kMarkerHeaderSize);
        const int32_t textLength = readS32(header, 16);
        if (textLength < 0 || static_cast<size_t>(textLength) > bytes.size() - at - kMarkerHeaderSize)
            return SvSd2ListStatus::damaged;
        const uint16_t type = be::read16(header, 0);
        const int32_t position = readS32(header, 4);
        if ((type == 1 || type == 2) && position >= 0) {
            SvSd2Marker marker;
            marker.m_outlineIndex = static_cast<int32_t>(markers.size() + 1);
            marker.m_position = position;
            marker.MarkerID = readS16(header, 14);
            marker.MarkerType = type;
            const size_t shown = std::min<size_t>(static_cast<size_t>(textLength), kMaxMarkerTextBytes);
            marker.m_text = shown > 0 ? textFromBytes(bytes.subspan(at + kMarkerHeaderSize, shown))
                                      : untitledName("(Untitled SDII Marker %d)", marker.m_outlineIndex);
            markers.push_back(std::move(marker));
        }
        at += kMarkerHeaderSize + static_cast<size_t>(textLength);
    }
    out = std::move(markers);
    return SvSd2ListStatus::ok;
}

void SvSortSd2MarkersByRegion(std::vector<SvSd2Region>& regions, const std::vector<SvSd2Marker>& markers) {
    for (auto& region : regions) {
        region.m_sd2RgnMarkers.clear();
        for (const auto& marker : markers)
            if (marker.positionTime() >= region.m_startTime && marker.positionTime() < region.m_stopTime)
                region.m_sd2RgnMarkers.push_back(marker);
    }
}

std::vector<uint8_t> SvSd2RegionResourceBytes(const std::string& fileName, int64_t lengthFrames) {
    std::vector<uint8_t> out;
    if (lengthFrames <= 0 || lengthFrames > std::numeric_limits<int32_t>::max()) return out;
    be::put16(out, 1);
    be::put32(out, 12);
    be::put32(out, kRegionRecordSize);
    be::put32(out, 0);
    be::put32(out, 0);
    const std::string name = cutUtf8(fileName, kMaxRegionNameBytes);
    for (uint32_t number = 0; number < 2; ++number) {
        const size_t recordStart = out.size();
        be::put32(out, number);
        be::put32(out, 0);
        be::put32(out, static_cast<uint32_t>(lengthFrames));
        for (int unused = 0; unused < 3; ++unused) be::put32(out, 0);
        if (number == 1) {
            out.push_back(static_cast<uint8_t>(name.size()));
            out.insert(out.end(), name.begin(), name.end());
        }
        out.resize(recordStart + kRegionRecordSize, 0);
    }
    return out;
}

bool SvWriteSd2RegionResource(const SvFSSpec& spec, int64_t lengthFrames) {
    auto fork = SvOpenResourceFork(spec, true);
    if (!fork) return false;
    auto bytes = SvSd2RegionResourceBytes(spec.name, lengthFrames);
    if (bytes.empty()) return true;
    platform::carbon::Resource resource;
    resource.type = kSvSd2RegionListType;
    resource.id = kSvSd2ResourceId;
    resource.data = std::move(bytes);
    if (!platform::carbon::succeeded(fork->fork().replace(std::move(resource)))) return false;
    return fork->save();
}
