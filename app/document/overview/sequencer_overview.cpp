// Finding and decoding a sequencer's waveform overview.

#include "app/document/overview/sequencer_overview.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/carbon/big_endian.h"
#include "platform/carbon/finder_info.h"
#include "platform/carbon/resource_fork.h"

namespace {

namespace carbon = platform::carbon;

constexpr carbon::FourCharCode kOverviewCode = carbon::fourCharCode("CXWV");
constexpr int16_t kOverviewResourceId = 128;
constexpr int64_t kFramesPerValue = 147;
constexpr int64_t kFramesPerEntry = 256;
constexpr size_t kOverviewHeaderSize = 8;

// A data fork read at given positions; short reads fail.
class ForkReader {
public:
    explicit ForkReader(const std::string& path) : m_in(path, std::ios::binary) {
        std::error_code ec;
        const auto size = std::filesystem::file_size(path, ec);
        m_size = ec ? 0 : static_cast<int64_t>(size);
    }
    bool isOpen() const { return m_in.is_open(); }
    int64_t size() const { return m_size; }
    bool read(int64_t at, uint8_t* out, int64_t count) {
        if (at < 0 || count < 0 || count > m_size || at > m_size - count) return false;
        m_in.clear();
        m_in.seekg(at);
        m_in.read(reinterpret_cast<char*>(out), count);
        return m_in.gcount() == count;
    }

private:
    std::ifstream m_in;
    int64_t m_size = 0;
};

struct ChunkHeader {
    uint32_t code = 0;
    int64_t size = 0;
};

class ChunkWalk {
public:
    ChunkWalk(ForkReader& fork, bool littleEndian) : m_fork(fork), m_littleEndian(littleEndian) {}

    bool readHeader(int64_t at, ChunkHeader& out) {
        uint8_t bytes[8];
        if (!m_fork.read(at, bytes, 8)) return false;
        out.code = carbon::big_endian::read32(bytes, 0);
        const uint32_t raw = m_littleEndian ? (uint32_t(bytes[4]) | uint32_t(bytes[5]) << 8 |
                                               uint32_t(bytes[6]) << 16 | uint32_t(bytes[7]) << 24)
                                            : carbon::big_endian::read32(bytes, 4);
        out.size = m_littleEndian ? int64_t{raw} : int64_t{static_cast<int32_t>(raw)};
        return true;
    }

    // The next header's position after the chunk at `at`; the end of the
    // file when the size is negative, the position lies beyond the end or
    // the next header cannot be read. A zero pad byte after an odd-sized
    // chunk is stepped over.
    int64_t nextHeader(int64_t at, const ChunkHeader& current, ChunkHeader& next) {
        const int64_t end = m_fork.size();
        if (at == 0) return readHeader(12, next) ? 12 : end;
        if (current.size < 0) return end;
        int64_t position = at + 8 + current.size;
        if (position > end || !readHeader(position, next)) return end;
        if ((current.size & 1) != 0 && (next.code >> 24) == 0) {
            ++position;
            if (!readHeader(position, next)) return end;
        }
        return position;
    }

private:
    ForkReader& m_fork;
    bool m_littleEndian;
};

uint32_t swapped(uint32_t value) {
    return (value >> 24) | ((value >> 8) & 0xFF00) | ((value << 8) & 0xFF0000) | (value << 24);
}

std::optional<SvSequencerOverview> overviewFromBytes(std::span<const uint8_t> bytes, bool littleEndian) {
    if (bytes.size() < kOverviewHeaderSize) return std::nullopt;
    SvSequencerOverview overview;
    overview.length = carbon::big_endian::read32(bytes, 0);
    overview.timeStamp = carbon::big_endian::read32(bytes, 4);
    if (littleEndian) {
        overview.length = swapped(overview.length);
        overview.timeStamp = swapped(overview.timeStamp);
    }
    overview.entries.assign(bytes.begin() + kOverviewHeaderSize, bytes.end());
    return overview;
}

// The largest overview there can be: two bytes for every 256 frames of a
// 32-bit frame count.
constexpr int64_t kMaxOverviewBytes = kOverviewHeaderSize + 2 * ((int64_t{1} << 32) / kFramesPerEntry);

std::optional<std::vector<uint8_t>> wholeFile(const std::string& path) {
    ForkReader fork(path);
    if (!fork.isOpen() || fork.size() > kMaxOverviewBytes) return std::nullopt;
    std::vector<uint8_t> bytes(static_cast<size_t>(fork.size()));
    if (!bytes.empty() && !fork.read(0, bytes.data(), fork.size())) return std::nullopt;
    return bytes;
}

int16_t upperValue(int8_t upper) { return static_cast<int16_t>(std::min(32767, -upper * 256)); }
int16_t lowerValue(int8_t lower) { return static_cast<int16_t>(lower * 256); }

}  // namespace

carbon::FourCharCode SvChunkFormOf(std::span<const uint8_t> first16) {
    if (first16.size() < 16) return 0;
    auto matches = [&](const char* pattern) {
        for (size_t i = 0; i < 16; ++i)
            if (pattern[i] != 0 && static_cast<uint8_t>(pattern[i]) != first16[i]) return false;
        return true;
    };
    static const char kAiff[16] = {'F', 'O', 'R', 'M', 0, 0, 0, 0, 'A', 'I', 'F', 0, 0, 0, 0, 0};
    static const char kWave[16] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 0, 0, 0, 0};
    static const char kRex2[16] = {'C', 'A', 'T', 0, 0, 0, 0, 0, 'R', 'E', 'X', '2', 'H', 'E', 'A', 'D'};
    if (matches(kAiff)) return carbon::fourCharCode("AIFF");
    if (matches(kWave)) return carbon::fourCharCode("WAVE");
    if (matches(kRex2)) return carbon::fourCharCode("REX2");
    return 0;
}

int SvFindChunk(const std::string& path, carbon::FourCharCode finderType, uint32_t code, SvChunkData& out) {
    out = SvChunkData{};
    ForkReader fork(path);
    if (!fork.isOpen()) return -1;
    uint8_t first16[16];
    if (!fork.read(0, first16, 16) || SvChunkFormOf(first16) == 0) return -2;
    ChunkWalk walk(fork, finderType == carbon::fourCharCode("WAVE"));
    ChunkHeader form;
    if (!walk.readHeader(0, form)) return -3;
    const int64_t end = form.size >= 0 ? std::min(form.size + 8, fork.size()) : fork.size();
    ChunkHeader current;
    if (!walk.readHeader(12, current)) return -3;
    int64_t position = 12;
    int found = 0;
    while (position < end) {
        ChunkHeader next;
        const int64_t nextPosition = walk.nextHeader(position, current, next);
        if (nextPosition <= position && nextPosition < end) break;
        if (code == 0 || current.code == code) {
            SvChunkData chunk;
            chunk.mID = code == 0 ? 0 : current.code;
            chunk.ckFilePos = position;
            chunk.nextCkFilePos = nextPosition;
            if (code != 0) {
                // A damaged match refuses the file: nothing found earlier is handed out either.
                if (current.size < 0 || current.size > end - position - 8) {
                    out = SvChunkData{};
                    return -5;
                }
                chunk.mData.resize(static_cast<size_t>(current.size));
                if (!chunk.mData.empty() && !fork.read(position + 8, chunk.mData.data(), current.size)) {
                    out = SvChunkData{};
                    return -5;
                }
                found = 1;
            }
            out = std::move(chunk);
        }
        position = nextPosition;
        current = next;
    }
    return found;
}

std::optional<SvSequencerOverview> SvLoadSequencerOverview(const std::string& path) {
    carbon::TypeAndCreator codes;
    if (!carbon::succeeded(carbon::getTypeAndCreator(path, codes))) codes = {};
    ForkReader fork(path);
    const bool opened = fork.isOpen();
    const bool chunkType = codes.type == carbon::fourCharCode("WAVE") || codes.type == carbon::fourCharCode("AIFF") ||
                           codes.type == carbon::fourCharCode("caff");
    if (opened && chunkType) {
        SvChunkData chunk;
        if (SvFindChunk(path, codes.type, kOverviewCode, chunk) == 1)
            return overviewFromBytes(chunk.mData, codes.type == carbon::fourCharCode("WAVE"));
    } else {
        uint8_t first16[16];
        const bool chunkBased = opened && fork.read(0, first16, 16) && SvChunkFormOf(first16) != 0;
        if (!chunkBased && codes.type != carbon::fourCharCode("Sd2f")) {
            const std::string sidePath = std::filesystem::path(path).replace_extension("ovw").string();
            if (std::filesystem::is_regular_file(sidePath)) {
                const auto bytes = wholeFile(sidePath);
                return bytes ? overviewFromBytes(*bytes, false) : std::nullopt;
            }
        }
    }
    carbon::ResourceFork resources;
    if (!carbon::succeeded(carbon::ResourceFork::load(path, resources))) return std::nullopt;
    const auto* resource = resources.find(kOverviewCode, kOverviewResourceId);
    if (resource == nullptr) return std::nullopt;
    return overviewFromBytes(resource->data, false);
}

void SvDecodeSequencerOverview(const SvSequencerOverview& overview, int16_t* buffer0, int16_t* buffer1,
                               int64_t bufferLength) {
    if (buffer0 == nullptr || bufferLength <= 0) return;
    const int64_t entryCount = static_cast<int64_t>(overview.entries.size() / 2);
    for (int64_t k = 0; k < bufferLength; ++k) {
        const int64_t entry = kFramesPerValue * k / kFramesPerEntry;
        const bool present = (k + 1) * kFramesPerValue <= int64_t{overview.length} && entry < entryCount;
        const auto lower = present ? static_cast<int8_t>(overview.entries[2 * entry]) : int8_t{0};
        const auto upper = present ? static_cast<int8_t>(overview.entries[2 * entry + 1]) : int8_t{0};
        buffer0[k] = present ? upperValue(upper) : 0;
        if (buffer1 != nullptr) buffer1[k] = present ? lowerValue(lower) : 0;
    }
}

void SvImportSequencerOverview(const std::string& path0, const std::string& path1, int16_t* buffer0,
                               int16_t* buffer1, int64_t bufferLength) {
    if (buffer0 == nullptr) return;
    if (path1.empty()) {
        if (auto overview = SvLoadSequencerOverview(path0)) SvDecodeSequencerOverview(*overview, buffer0, nullptr, bufferLength);
        return;
    }
    if (buffer1 == nullptr) return;
    auto left = SvLoadSequencerOverview(path0);
    if (!left) return;
    if (path1 != path0) {
        const auto right = SvLoadSequencerOverview(path1);
        if (!right) return;
        if (right->length == left->length) {
            const size_t entries = std::min<size_t>({static_cast<size_t>(left->length / kFramesPerEntry), left->entries.size() / 2,
                                                     right->entries.size() / 2});
            for (size_t i = 0; i < entries; ++i)
                left->entries[2 * i] = static_cast<uint8_t>(-static_cast<int8_t>(right->entries[2 * i + 1]));
        }
    }
    SvDecodeSequencerOverview(*left, buffer0, buffer1, bufferLength);
}
