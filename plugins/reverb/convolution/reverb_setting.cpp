#include "plugins/reverb/convolution/reverb_setting.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kMakerCode = 0x42525354;    // 'BRST'
constexpr uint32_t kSettingTag = 0x50505354;   // 'PPST'
constexpr long kHeaderSize = 24;
constexpr long kFileRecord = 24, kSource = 96, kFirstValues = 100, kSeed = 324, kFirstStored = 328;
constexpr long kFirstBlockBytes = 552;  // end of the stored first block
constexpr long kPath = 1576, kPathBytes = 255, kPathEnd = 1832;
constexpr long kSecondValues = 1580, kSecondStored = 1664;
constexpr long kPreDelay = 3, kStartPosition = 49;

uint32_t Swap32(uint32_t v) { return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24); }
uint16_t Swap16(uint16_t v) { return static_cast<uint16_t>((v >> 8) | (v << 8)); }

template <typename T>
void Put(uint8_t* out, long offset, T value) {
    std::memcpy(out + offset, &value, sizeof value);
}

// Reads within the given bytes only, in the record's byte order.
class Reader {
public:
    Reader(const uint8_t* data, long size, bool foreign) : data_(data), size_(size), foreign_(foreign) {}
    bool Has(long offset, long bytes) const { return offset >= 0 && bytes >= 0 && offset + bytes <= size_; }
    uint32_t Word(long offset) const {
        uint32_t v;
        std::memcpy(&v, data_ + offset, 4);
        return foreign_ ? Swap32(v) : v;
    }
    uint16_t Half(long offset) const {
        uint16_t v;
        std::memcpy(&v, data_ + offset, 2);
        return foreign_ ? Swap16(v) : v;
    }
    float Float(long offset) const {
        const uint32_t bits = Word(offset);
        float f;
        std::memcpy(&f, &bits, 4);
        return f;
    }
    const uint8_t* At(long offset) const { return data_ + offset; }

private:
    const uint8_t* data_;
    long size_;
    bool foreign_;
};

void ReadBlock(const Reader& in, long base, long first, long end, std::array<float, kSecondBlockEnd>& values) {
    for (long k = first; k < end; ++k) values[k] = in.Float(base + 4 * k);
}

}  // namespace

std::string SReverbSetting::FileName() const {
    const size_t length = std::min<size_t>(pascalName[0], pascalName.size() - 1);
    return std::string(reinterpret_cast<const char*>(pascalName.data()) + 1, length);
}

void WriteReverbSetting(const SReverbSetting& s, uint8_t* out) {
    std::memset(out, 0, kReverbSettingSize);
    Put<int32_t>(out, 0, kReverbSettingSize);
    Put<int16_t>(out, 4, kReverbSettingVersion);
    out[6] = 0;
    out[7] = static_cast<uint8_t>(s.subId & 0x7F);
    Put<int32_t>(out, 8, kReverbValueCount);
    Put<uint32_t>(out, 12, kMakerCode);
    Put<uint32_t>(out, 16, kSettingTag);
    Put<int32_t>(out, 20, kReverbPlugInId);
    Put<int16_t>(out, kFileRecord, s.volume);
    Put<int32_t>(out, kFileRecord + 2, s.folder);
    std::memcpy(out + kFileRecord + 6, s.pascalName.data(), s.pascalName.size());
    Put<int32_t>(out, kSource, s.source);
    for (long k = 1; k < kFirstBlockEnd; ++k) {
        Put<float>(out, kFirstValues + 4 * k, s.values[k]);
        Put<float>(out, kFirstStored + 4 * k, s.stored[k]);
    }
    Put<int32_t>(out, kSeed, s.seed);
    // A path that does not fit is left out rather than cut: a cut path
    // would name another file.
    if (s.volume != kNoVolume && !s.path.empty() && s.path.size() < static_cast<size_t>(kPathBytes) &&
        s.path.find('\0') == std::string::npos)
        std::memcpy(out + kPath, s.path.data(), s.path.size());
    for (long k = kSecondBlockStart; k < kSecondBlockEnd; ++k) {
        Put<float>(out, kSecondValues + 4 * k, s.values[k]);
        Put<float>(out, kSecondStored + 4 * k, s.stored[k]);
    }
}

std::optional<SReverbSetting> ReadReverbSetting(const void* data, long size) {
    if (!data || size < kHeaderSize) return std::nullopt;
    const auto* bytes = static_cast<const uint8_t*>(data);
    uint32_t id;
    std::memcpy(&id, bytes + 20, 4);
    const bool foreign = id == Swap32(kReverbPlugInId);
    Reader header(bytes, size, foreign);
    if (header.Word(16) != kSettingTag || header.Word(20) != static_cast<uint32_t>(kReverbPlugInId)) return std::nullopt;

    // Only the bytes both given and claimed by the record are read.
    const long claimed = static_cast<long>(header.Word(0));
    const long extent = claimed > 0 ? std::min(size, claimed) : 0;
    const Reader in(bytes, extent, foreign);
    SReverbSetting s;
    s.version = static_cast<int16_t>(in.Half(4));
    s.subId = bytes[7];
    s.valueCount = static_cast<int32_t>(in.Word(8));
    const long needed = s.version >= 1 ? kFirstBlockBytes : kFirstStored;
    if (s.version < 0 || !in.Has(0, needed)) return std::nullopt;

    s.volume = static_cast<int16_t>(in.Half(kFileRecord));
    s.folder = static_cast<int32_t>(in.Word(kFileRecord + 2));
    std::memcpy(s.pascalName.data(), in.At(kFileRecord + 6), s.pascalName.size());
    s.source = static_cast<int32_t>(in.Word(kSource));
    s.seed = static_cast<int32_t>(in.Word(kSeed));
    ReadBlock(in, kFirstValues, 1, s.PresentValues(), s.values);
    if (s.version >= 1) ReadBlock(in, kFirstStored, 1, kFirstBlockEnd, s.stored);
    if (s.HasSecondBlock()) {
        if (!in.Has(0, kReverbSettingSize)) return std::nullopt;
        ReadBlock(in, kSecondValues, kSecondBlockStart, kSecondBlockEnd, s.values);
        ReadBlock(in, kSecondStored, kSecondBlockStart, kSecondBlockEnd, s.stored);
    }
    if (s.volume != kNoVolume && in.Has(kPath, kPathBytes)) {
        const char* path = reinterpret_cast<const char*>(in.At(kPath));
        const size_t length = strnlen(path, kPathBytes);
        if (length < static_cast<size_t>(kPathBytes)) s.path.assign(path, length);
    }
    if (s.version <= 1) {
        const float preDelay = s.values[kPreDelay];
        s.values[kStartPosition] = 0.0f;
        if (preDelay < 0.0f) {
            s.values[kStartPosition] = preDelay;
            s.values[kPreDelay] = 0.0f;
        }
    }
    return s;
}
