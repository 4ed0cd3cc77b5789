#pragma once
// The binary setting record of a built-in plug-in: a 24-byte header, one
// float per parameter and optional tagged chunks, all in the writing
// machine's byte order unless the header's marker says otherwise. Plus the
// two cursors with which plug-ins write and read their chunks.

#include <cstdint>

constexpr uint32_t MakeFourCharCode(char a, char b, char c, char d) {
    return (static_cast<uint32_t>(static_cast<unsigned char>(a)) << 24) |
           (static_cast<uint32_t>(static_cast<unsigned char>(b)) << 16) |
           (static_cast<uint32_t>(static_cast<unsigned char>(c)) << 8) | static_cast<unsigned char>(d);
}

constexpr uint32_t kSettingMakerCode = MakeFourCharCode('B', 'R', 'S', 'T');
constexpr uint32_t kSettingTag = MakeFourCharCode('P', 'P', 'S', 'T');
constexpr uint16_t kSettingVersion = 1;
constexpr long kSettingHeaderSize = 24;
constexpr long kSettingMaxSize = 0x100000;
constexpr long kChunkHeaderSize = 8;

struct TSettingHeader {
    uint32_t totalLength;
    uint16_t version;
    uint8_t byteOrderMarker;  // non-zero: the record is in the opposite byte order
    uint8_t subId;
    int32_t count;            // value slots, slot 0 included
    uint32_t makerCode;
    uint32_t tag;
    int32_t plugInId;
};
static_assert(sizeof(TSettingHeader) == kSettingHeaderSize);

// The header as stored (no byte swapping); the record needs no alignment.
TSettingHeader ReadSettingHeader(const void* record);
void WriteSettingHeader(void* record, const TSettingHeader& header);
// The header of a foreign-order record in this machine's order, marker
// flipped.
void SwapSettingHeaderBytes(void* dst, const void* src);
// Byte-swaps `words` 32-bit words from src into dst (which may be src).
void SwapSettingWords(void* dst, const void* src, long words);

// Whether `size` bytes hold a record as a whole: at least a header and at
// most kSettingMaxSize, with the maker's code and a total length of exactly
// `size` in the order its marker names. Anything else is refused before a
// plug-in reads a value.
bool IsWholeSettingRecord(const void* data, long size);

// The value in slot `slot` of a record in this machine's order; the caller
// has checked that the record holds that slot.
float SettingSlotValue(const void* record, long slot);

// Whether a stored value matches the current one within `tolerance`,
// relative to the larger magnitude or absolute; a value that is no number
// matches nothing.
bool SettingValueWithinTolerance(float current, float stored, float tolerance);

// Whether an area of chunks can be walked to its end: every chunk has a
// whole header and a length of at least that header, in whole words, inside
// the area. Readers check this before they take anything from a record, so
// a damaged record is refused whole.
bool SettingChunksAreSound(const void* area, long size);

// Writes tagged chunks into a caller's buffer.
class TSettingChunkWriter {
public:
    // A buffer is required (GSysMemoryException for null).
    TSettingChunkWriter(void* buffer, long size);
    // Starts a chunk of `size` bytes, its 8-byte header included; false and
    // nothing written when it does not fit or is no whole number of words.
    bool BeginChunk(uint32_t tag, unsigned long size);
    void WriteLong(int32_t value);
    void WriteFloat(float value);
    // Copy only when the whole run fits in the current chunk; return the
    // count copied (0 otherwise).
    long WriteLongs(const void* source, long count);
    long WriteBytes(const void* source, long bytes);

private:
    unsigned char* start_;
    long size_;
    unsigned char* chunkEnd_;
    unsigned char* cursor_ = nullptr;
};

// Finds and reads tagged chunks in an area of a setting record. A chunk
// shorter than its header, longer than what remains or not a whole number of
// 32-bit words ends the scan.
class TSettingChunkReader {
public:
    TSettingChunkReader(const void* area, long size, bool flag);
    void Rewind();
    bool FindNext(uint32_t tag, const void** data, unsigned long* size);
    bool HasNext(uint32_t tag) { return FindNext(tag, nullptr, nullptr); }
    bool FindChunk(uint32_t tag, const void** data, unsigned long* size);
    bool HasChunk(uint32_t tag) { return FindChunk(tag, nullptr, nullptr); }
    // The next word of the open chunk; 0 when none is open or it is used up.
    int32_t ReadLong();
    float ReadFloat();
    long ReadLongs(void* destination, long count);
    long ReadBytes(void* destination, long bytes);
    const void* GetReadPointer() const { return read_; }
    bool GetFlag() const { return flag_; }

private:
    const unsigned char* start_;
    long size_;
    bool flag_;
    const unsigned char* scan_;
    const unsigned char* read_ = nullptr;
    const unsigned char* readEnd_ = nullptr;
};
