#pragma once
// The toolkit's byte stream: a position, a length, open/close bookkeeping,
// raw reads and writes, and typed integer and float transfers that honour a
// byte order. The memory stream decodes images and fonts straight from
// resource data; the checksum stream only fingerprints what is written.

#include <cstdint>
#include <string>

enum GStreamFlags : uint32_t {
    kStreamCreate = 1,
    kStreamRead = 2,
    kStreamWrite = 4,
    kStreamRequest = 8,
    kStreamStateBit = 0x10,
    kStreamOpen = 0x10000000,
};

enum GSeekMode : int { kSeekFromStart = 1, kSeekFromEnd = 2, kSeekRelative = 3 };

// Byte orders of a memory stream; any other value is native.
enum GByteOrder : int { kBigEndian = 0, kLittleEndian = 1, kNativeOrder = 2 };

class GStream {
public:
    explicit GStream(uint32_t flags);
    virtual ~GStream() = default;
    GStream(const GStream&) = delete;
    GStream& operator=(const GStream&) = delete;

    // Throw the toolkit's conditional error on the wrong state.
    virtual bool Open();
    virtual bool Close();
    // Past the end: the position becomes the length and false comes back.
    virtual bool Seek(int32_t offset, int mode);
    virtual void SetLength(uint32_t length);
    virtual uint32_t GetPosition() const { return position_; }
    virtual uint32_t GetLength() const { return length_; }
    virtual uint32_t GetFlags() const { return flags_; }
    virtual bool CanWrite() const { return (flags_ & kStreamWrite) != 0; }
    virtual bool CanRead() const { return (flags_ & kStreamRead) != 0; }
    virtual bool CanReadWrite() const { return CanWrite() && CanRead(); }
    virtual bool GetStateBit() const { return (flags_ & kStreamStateBit) != 0; }
    virtual void SetStateBit(bool on);
    virtual void MarkOpen() { flags_ |= kStreamOpen; }
    virtual void MarkClosed() { flags_ &= ~static_cast<uint32_t>(kStreamOpen); }
    virtual bool IsUsable() const { return true; }
    virtual bool IsOpen() const { return (flags_ & kStreamOpen) != 0; }
    virtual bool WriteRaw(const void* buffer, uint32_t count, uint32_t& actual);
    virtual bool WriteInteger(const void* value, int size);
    virtual bool WriteFloat(const void* value, int size);
    virtual bool ReadRaw(void* buffer, uint32_t count, uint32_t& actual);
    virtual bool ReadInteger(void* value, int size);
    virtual bool ReadFloat(void* value, int size);

    bool WriteAll(const void* buffer, uint32_t count);
    bool ReadAll(void* buffer, uint32_t count);
    bool Write(const void* buffer, uint32_t count, uint32_t& actual);
    bool Read(void* buffer, uint32_t count, uint32_t& actual);
    bool WriteAt(uint32_t position, const void* buffer, uint32_t count, uint32_t& actual);
    bool ReadAt(uint32_t position, void* buffer, uint32_t count, uint32_t& actual);

    // Bytes between the position and the length.
    uint32_t Remaining() const { return GetLength() - GetPosition(); }

protected:
    uint32_t flags_;
    uint32_t position_ = 0;
    uint32_t length_ = 0;
};

// A stream over a caller's buffer, which it does not own.
class GMemoryStream : public GStream {
public:
    GMemoryStream(void* buffer, uint32_t length, int order);
    GMemoryStream(const void* buffer, uint32_t length, int order);
    // Unbounded: the length is 0x7FFFFFFF. Only for buffers the caller sized.
    GMemoryStream(void* buffer, int order);

    bool WriteRaw(const void* buffer, uint32_t count, uint32_t& actual) override;
    bool ReadRaw(void* buffer, uint32_t count, uint32_t& actual) override;
    bool WriteInteger(const void* value, int size) override;
    bool ReadInteger(void* value, int size) override;
    bool WriteFloat(const void* value, int size) override;
    bool ReadFloat(void* value, int size) override;

    virtual void SetBuffer(void* buffer, uint32_t length, int order);
    virtual void* GetBuffer() const { return buffer_; }

private:
    bool Transfer(void* value, int size, bool write);

    uint8_t* buffer_;
    int order_;
    bool readOnly_ = false;
};

// Reflected CRC-32 (polynomial 0xEDB88320), started at 0xFFFFFFFF and not
// inverted at the end. Resource records carry this value.
uint32_t GCalcCRC(const void* data, uint32_t length, uint32_t start = 0xFFFFFFFFu);

// Computes the CRC of everything written; reads nothing.
class GChecksumStream : public GStream {
public:
    GChecksumStream();
    bool WriteRaw(const void* buffer, uint32_t count, uint32_t& actual) override;
    bool ReadRaw(void* buffer, uint32_t count, uint32_t& actual) override;
    uint32_t GetChecksum() const { return crc_; }

private:
    uint32_t crc_ = 0xFFFFFFFFu;
};

// Strings are a 4-byte length and that many bytes. Reading checks the length
// against what the stream still holds and throws the conditional error for
// a length that cannot be there.
GStream& operator<<(GStream& stream, const std::string& text);
GStream& operator>>(GStream& stream, std::string& text);
// Integers and floats of 4 bytes through the typed operations.
void GWriteInt32(GStream& stream, int32_t value);
int32_t GReadInt32(GStream& stream);
void GWriteFloat32(GStream& stream, float value);
float GReadFloat32(GStream& stream);
// Raw 4-byte words. Every typed helper here throws the conditional error
// when the stream cannot move all of the value's bytes.
void GWriteRawWord(GStream& stream, const void* word);
void GReadRawWord(GStream& stream, void* word);
