#include "plugin-framework/setting_data.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "toolkit/foundation/exceptions.h"

namespace {

uint32_t LoadWord(const unsigned char* p) {
    uint32_t value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

void StoreWord(unsigned char* p, uint32_t value) { std::memcpy(p, &value, sizeof value); }

}  // namespace

TSettingHeader ReadSettingHeader(const void* record) {
    TSettingHeader header;
    std::memcpy(&header, record, sizeof header);
    return header;
}

bool IsWholeSettingRecord(const void* data, long size) {
    if (data == nullptr || size < kSettingHeaderSize || size > kSettingMaxSize) return false;
    const TSettingHeader header = ReadSettingHeader(data);
    if (header.byteOrderMarker != 0)
        return __builtin_bswap32(header.makerCode) == kSettingMakerCode &&
               __builtin_bswap32(header.totalLength) == static_cast<uint32_t>(size);
    return header.makerCode == kSettingMakerCode && header.totalLength == static_cast<uint32_t>(size);
}

void WriteSettingHeader(void* record, const TSettingHeader& header) { std::memcpy(record, &header, sizeof header); }

void SwapSettingHeaderBytes(void* dst, const void* src) {
    TSettingHeader header = ReadSettingHeader(src);
    header.totalLength = __builtin_bswap32(header.totalLength);
    header.version = __builtin_bswap16(header.version);
    header.count = static_cast<int32_t>(__builtin_bswap32(static_cast<uint32_t>(header.count)));
    header.makerCode = __builtin_bswap32(header.makerCode);
    header.tag = __builtin_bswap32(header.tag);
    header.plugInId = static_cast<int32_t>(__builtin_bswap32(static_cast<uint32_t>(header.plugInId)));
    header.byteOrderMarker = static_cast<uint8_t>(1 - header.byteOrderMarker);
    WriteSettingHeader(dst, header);
}

void SwapSettingWords(void* dst, const void* src, long words) {
    auto* out = static_cast<unsigned char*>(dst);
    const auto* in = static_cast<const unsigned char*>(src);
    for (long i = 0; i < words; ++i) StoreWord(out + 4 * i, __builtin_bswap32(LoadWord(in + 4 * i)));
}

// ---- Writer ----

TSettingChunkWriter::TSettingChunkWriter(void* buffer, long size)
    : start_(static_cast<unsigned char*>(GCheckAlloc(buffer))), size_(size < 0 ? 0 : size), chunkEnd_(start_) {}

bool TSettingChunkWriter::BeginChunk(uint32_t tag, unsigned long size) {
    const long used = static_cast<long>(chunkEnd_ - start_);
    if (size < static_cast<unsigned long>(kChunkHeaderSize) || size % 4 != 0) return false;
    if (size > static_cast<unsigned long>(size_ - used)) return false;
    unsigned char* chunk = chunkEnd_;
    chunkEnd_ = chunk + size;
    StoreWord(chunk, tag);
    StoreWord(chunk + 4, static_cast<uint32_t>(size));
    cursor_ = chunk + kChunkHeaderSize;
    return true;
}

void TSettingChunkWriter::WriteLong(int32_t value) { WriteBytes(&value, sizeof value); }

void TSettingChunkWriter::WriteFloat(float value) { WriteBytes(&value, sizeof value); }

long TSettingChunkWriter::WriteLongs(const void* source, long count) {
    if (count < 0 || count > (kSettingMaxSize / 4)) return 0;
    return WriteBytes(source, count * 4) ? count : 0;
}

long TSettingChunkWriter::WriteBytes(const void* source, long bytes) {
    if (cursor_ == nullptr || source == nullptr || bytes < 0 || bytes > chunkEnd_ - cursor_) return 0;
    std::memcpy(cursor_, source, static_cast<size_t>(bytes));
    cursor_ += bytes;
    return bytes;
}

// ---- Reader ----

TSettingChunkReader::TSettingChunkReader(const void* area, long size, bool flag)
    : start_(static_cast<const unsigned char*>(area)),
      size_(area && size > 0 ? size : 0),
      flag_(flag),
      scan_(start_) {}

void TSettingChunkReader::Rewind() {
    scan_ = start_;
    read_ = readEnd_ = nullptr;
}

bool TSettingChunkReader::FindNext(uint32_t tag, const void** data, unsigned long* size) {
    read_ = readEnd_ = nullptr;
    const unsigned char* end = start_ + size_;
    while (scan_ && end - scan_ >= kChunkHeaderSize) {
        const uint32_t chunkTag = LoadWord(scan_);
        const int64_t chunkSize = static_cast<int32_t>(LoadWord(scan_ + 4));
        if (chunkSize < kChunkHeaderSize || chunkSize > end - scan_ || chunkSize % 4 != 0) break;
        const unsigned char* chunk = scan_;
        scan_ += chunkSize;
        if (chunkTag == tag) {
            if (data) *data = chunk + kChunkHeaderSize;
            if (size) *size = static_cast<unsigned long>(chunkSize);
            read_ = chunk + kChunkHeaderSize;
            readEnd_ = scan_;
            return true;
        }
    }
    if (data) *data = nullptr;
    if (size) *size = 0;
    return false;
}

bool TSettingChunkReader::FindChunk(uint32_t tag, const void** data, unsigned long* size) {
    Rewind();
    return FindNext(tag, data, size);
}

int32_t TSettingChunkReader::ReadLong() {
    int32_t value = 0;
    ReadBytes(&value, sizeof value);
    return value;
}

float TSettingChunkReader::ReadFloat() {
    float value = 0.0f;
    ReadBytes(&value, sizeof value);
    return value;
}

long TSettingChunkReader::ReadLongs(void* destination, long count) {
    if (count < 0 || count > (kSettingMaxSize / 4)) return 0;
    return ReadBytes(destination, count * 4) ? count : 0;
}

long TSettingChunkReader::ReadBytes(void* destination, long bytes) {
    if (read_ == nullptr || destination == nullptr || bytes < 0 || bytes > readEnd_ - read_) return 0;
    std::memcpy(destination, read_, static_cast<size_t>(bytes));
    read_ += bytes;
    return bytes;
}

bool SettingChunksAreSound(const void* area, long size) {
    const auto* bytes = static_cast<const unsigned char*>(area);
    long at = 0;
    while (at < size) {
        if (size - at < kChunkHeaderSize) return false;
        const uint32_t length = LoadWord(bytes + at + 4);
        if (length < uint32_t(kChunkHeaderSize) || length % 4 != 0 || length > uint32_t(size - at)) return false;
        at += long(length);
    }
    return true;
}

float SettingSlotValue(const void* record, long slot) {
    float value;
    std::memcpy(&value, static_cast<const unsigned char*>(record) + kSettingHeaderSize + 4 * slot, sizeof value);
    return value;
}

bool SettingValueWithinTolerance(float current, float stored, float tolerance) {
    const float difference = std::fabs(current - stored);
    return difference <= std::max(std::fabs(current), std::fabs(stored)) * tolerance || difference <= tolerance;
}
