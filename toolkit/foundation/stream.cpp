#include "toolkit/foundation/stream.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "toolkit/foundation/exceptions.h"

GStream::GStream(uint32_t flags) : flags_(flags) {
    if (flags & kStreamRead) flags_ &= ~static_cast<uint32_t>(kStreamStateBit);
    if (flags & (kStreamWrite | kStreamRequest)) flags_ |= kStreamStateBit;
}

bool GStream::Open() {
    GThrowIf(IsOpen());
    MarkOpen();
    return true;
}

bool GStream::Close() {
    GThrowIf(!IsOpen());
    MarkClosed();
    return true;
}

bool GStream::Seek(int32_t offset, int mode) {
    uint32_t next = position_;
    switch (mode) {
    case kSeekFromStart: next = static_cast<uint32_t>(offset); break;
    case kSeekFromEnd: next = length_ - static_cast<uint32_t>(offset); break;
    case kSeekRelative: next = position_ + static_cast<uint32_t>(offset); break;
    default: break;
    }
    if (next > length_) {
        position_ = length_;
        return false;
    }
    position_ = next;
    return true;
}

void GStream::SetLength(uint32_t length) {
    const bool shrank = length < length_;
    length_ = length;
    if (shrank) GStream::Seek(static_cast<int32_t>(position_), kSeekFromStart);
}

void GStream::SetStateBit(bool on) {
    if (on) flags_ |= kStreamStateBit;
    else flags_ &= ~static_cast<uint32_t>(kStreamStateBit);
}

bool GStream::WriteRaw(const void*, uint32_t, uint32_t& actual) {
    actual = 0;
    return false;
}
bool GStream::ReadRaw(void*, uint32_t, uint32_t& actual) {
    actual = 0;
    return false;
}
bool GStream::WriteInteger(const void* value, int size) {
    return size > 0 && WriteAll(value, static_cast<uint32_t>(size));
}
bool GStream::WriteFloat(const void* value, int size) { return size > 0 && WriteAll(value, static_cast<uint32_t>(size)); }
bool GStream::ReadInteger(void* value, int size) { return size > 0 && ReadAll(value, static_cast<uint32_t>(size)); }
bool GStream::ReadFloat(void* value, int size) { return size > 0 && ReadAll(value, static_cast<uint32_t>(size)); }

bool GStream::WriteAll(const void* buffer, uint32_t count) {
    if (count == 0) return true;
    uint32_t actual = 0;
    WriteRaw(buffer, count, actual);
    return actual == count;
}

bool GStream::ReadAll(void* buffer, uint32_t count) {
    if (count == 0) return false;
    uint32_t actual = 0;
    return ReadRaw(buffer, count, actual) && actual == count;
}

bool GStream::Write(const void* buffer, uint32_t count, uint32_t& actual) {
    actual = 0;
    if (count == 0) return true;
    return WriteRaw(buffer, count, actual);
}

bool GStream::Read(void* buffer, uint32_t count, uint32_t& actual) {
    actual = 0;
    if (count == 0) return false;
    return ReadRaw(buffer, count, actual);
}

bool GStream::WriteAt(uint32_t position, const void* buffer, uint32_t count, uint32_t& actual) {
    actual = 0;
    if (count == 0) return true;
    const uint32_t remembered = GetPosition();
    Seek(static_cast<int32_t>(position), kSeekFromStart);
    const bool result = WriteRaw(buffer, count, actual);
    Seek(static_cast<int32_t>(remembered), kSeekFromStart);
    return result;
}

bool GStream::ReadAt(uint32_t position, void* buffer, uint32_t count, uint32_t& actual) {
    actual = 0;
    if (count == 0) return false;
    const uint32_t remembered = GetPosition();
    Seek(static_cast<int32_t>(position), kSeekFromStart);
    const bool result = ReadRaw(buffer, count, actual);
    Seek(static_cast<int32_t>(remembered), kSeekFromStart);
    return result;
}

// ---- Memory stream ----

GMemoryStream::GMemoryStream(void* buffer, uint32_t length, int order)
    : GStream(kStreamRead), buffer_(static_cast<uint8_t*>(buffer)), order_(order) {
    length_ = buffer ? length : 0;
}

GMemoryStream::GMemoryStream(const void* buffer, uint32_t length, int order)
    : GMemoryStream(const_cast<void*>(buffer), length, order) {
    readOnly_ = true;
}

GMemoryStream::GMemoryStream(void* buffer, int order) : GMemoryStream(buffer, 0x7FFFFFFFu, order) {}

void GMemoryStream::SetBuffer(void* buffer, uint32_t length, int order) {
    buffer_ = static_cast<uint8_t*>(buffer);
    order_ = order;
    SetLength(buffer ? length : 0);
}

bool GMemoryStream::WriteRaw(const void* buffer, uint32_t count, uint32_t& actual) {
    actual = std::min(count, length_ - position_);
    // A stream made over constant data never writes into it.
    if (readOnly_) actual = 0;
    if (actual > 0) std::memcpy(buffer_ + position_, buffer, actual);
    Seek(static_cast<int32_t>(actual), kSeekRelative);
    return actual == count;
}

bool GMemoryStream::ReadRaw(void* buffer, uint32_t count, uint32_t& actual) {
    actual = std::min(count, length_ - position_);
    if (actual > 0) std::memcpy(buffer, buffer_ + position_, actual);
    Seek(static_cast<int32_t>(actual), kSeekRelative);
    return actual == count;
}

bool GMemoryStream::Transfer(void* value, int size, bool write) {
    uint8_t bytes[4];
    if (size == 1 || (order_ != kBigEndian && order_ != kLittleEndian)) {
        return write ? WriteAll(value, static_cast<uint32_t>(size)) : ReadAll(value, static_cast<uint32_t>(size));
    }
    // Little-endian order matches the host; big-endian reverses the bytes.
    const bool reverse = order_ == kBigEndian;
    if (write) {
        std::memcpy(bytes, value, static_cast<size_t>(size));
        if (reverse) std::reverse(bytes, bytes + size);
        return WriteAll(bytes, static_cast<uint32_t>(size));
    }
    if (!ReadAll(bytes, static_cast<uint32_t>(size))) return false;
    if (reverse) std::reverse(bytes, bytes + size);
    std::memcpy(value, bytes, static_cast<size_t>(size));
    return true;
}

bool GMemoryStream::WriteInteger(const void* value, int size) {
    if (size != 1 && size != 2 && size != 4) return false;
    return Transfer(const_cast<void*>(value), size, true);
}

bool GMemoryStream::ReadInteger(void* value, int size) {
    if (size != 1 && size != 2 && size != 4) return false;
    return Transfer(value, size, false);
}

bool GMemoryStream::WriteFloat(const void* value, int size) {
    if (size == 4) return WriteInteger(value, 4);
    if (size == 8 && order_ != kBigEndian && order_ != kLittleEndian) return WriteAll(value, 8);
    return false;
}

bool GMemoryStream::ReadFloat(void* value, int size) {
    if (size == 4) return ReadInteger(value, 4);
    if (size == 8 && order_ != kBigEndian && order_ != kLittleEndian) return ReadAll(value, 8);
    return false;
}

// ---- Checksum ----

namespace {

const std::array<uint32_t, 256>& CrcTable() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

}  // namespace

uint32_t GCalcCRC(const void* data, uint32_t length, uint32_t crc) {
    const auto& table = CrcTable();
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    for (uint32_t i = 0; i < length; ++i) crc = (crc >> 8) ^ table[(crc ^ bytes[i]) & 0xFF];
    return crc;
}

GChecksumStream::GChecksumStream() : GStream(kStreamWrite) {}

bool GChecksumStream::WriteRaw(const void* buffer, uint32_t count, uint32_t& actual) {
    crc_ = GCalcCRC(buffer, count, crc_);
    actual = count;
    Seek(static_cast<int32_t>(count), kSeekRelative);
    return true;
}

bool GChecksumStream::ReadRaw(void*, uint32_t count, uint32_t& actual) {
    actual = 0;
    Seek(static_cast<int32_t>(count), kSeekRelative);
    return false;
}

// ---- Value helpers ----

void GWriteInt32(GStream& stream, int32_t value) { GThrowIf(!stream.WriteInteger(&value, 4)); }
int32_t GReadInt32(GStream& stream) {
    int32_t value = 0;
    GThrowIf(!stream.ReadInteger(&value, 4));
    return value;
}
void GWriteFloat32(GStream& stream, float value) { GThrowIf(!stream.WriteFloat(&value, 4)); }
float GReadFloat32(GStream& stream) {
    float value = 0;
    GThrowIf(!stream.ReadFloat(&value, 4));
    return value;
}
void GWriteRawWord(GStream& stream, const void* word) { GThrowIf(!stream.WriteAll(word, 4)); }
void GReadRawWord(GStream& stream, void* word) { GThrowIf(!stream.ReadAll(word, 4)); }

GStream& operator<<(GStream& stream, const std::string& text) {
    GThrowIf(text.size() > 0x7FFFFFFFu);
    GWriteInt32(stream, static_cast<int32_t>(text.size()));
    GThrowIf(!stream.WriteAll(text.data(), static_cast<uint32_t>(text.size())));
    return stream;
}

GStream& operator>>(GStream& stream, std::string& text) {
    const int32_t length = GReadInt32(stream);
    if (length == 0) {
        text.clear();
        return stream;
    }
    // A damaged length never becomes a huge allocation or a read past the data.
    GThrowIf(length < 0 || static_cast<uint32_t>(length) > stream.Remaining());
    std::string bytes(static_cast<size_t>(length), '\0');
    GThrowIf(!stream.ReadAll(bytes.data(), static_cast<uint32_t>(length)));
    text = std::move(bytes);
    return stream;
}
