#pragma once
// Image file codecs: a codec moves one image between a toolkit stream and a
// GImage. The base owns or borrows the stream, opens and closes it around
// each operation (a stream the caller opened stays open and is read from its
// current position), and keeps the header the image factory needs. Every
// failure is reported as false; nothing is thrown.

#include <cstdint>

#include "toolkit/foundation/file_ref.h"

class GImage;
class GStream;

class GImageFile {
public:
    GImageFile() = default;
    // A file stream on the reference, created and written, or read.
    GImageFile(const GFileRef& file, bool write);
    // The caller's stream, neither owned nor closed here.
    explicit GImageFile(GStream* stream);
    virtual ~GImageFile();
    GImageFile(const GImageFile&) = delete;
    GImageFile& operator=(const GImageFile&) = delete;

    virtual bool ReadHeader();
    virtual bool Read(GImage* target);
    virtual bool Write(GImage* source);

    // The header: valid after ReadHeader.
    int32_t GetDataSize() const { return dataSize_; }
    int32_t GetWidth() const { return width_; }
    int32_t GetHeight() const { return height_; }
    int32_t GetBitsPerPixel() const { return bitsPerPixel_; }
    int32_t GetRowPadding() const { return rowPadding_; }
    int32_t GetRowBytes() const { return rowBytes_; }
    GStream* GetStream() const { return stream_; }

protected:
    virtual bool DoRead() { return ReadImageData(); }
    virtual bool ReadImageData() { return false; }
    virtual bool DoWrite() { return WriteImageData(); }
    virtual bool WriteImageData() { return false; }
    virtual bool DoReadHeader() { return ReadHeaderData(); }
    virtual bool ReadHeaderData() { return false; }
    virtual bool Open(uint8_t mode);
    virtual void Close();
    virtual bool ReadBytes(void* buffer, uint32_t count);
    virtual bool WriteBytes(const void* buffer, uint32_t count);
    // Relative to where the image starts in the stream.
    virtual bool Seek(int32_t offset, int mode);
    virtual uint32_t GetLength() const;

    void SetHeader(int32_t width, int32_t height, int32_t bitsPerPixel, int32_t rowBytes, int32_t rowPadding,
                   int32_t dataSize);
    GImage* ReadTarget() const { return readTarget_; }
    GImage* WriteSource() const { return writeSource_; }

private:
    GStream* stream_ = nullptr;
    GImage* readTarget_ = nullptr;
    GImage* writeSource_ = nullptr;
    uint8_t writeMode_ = 0;
    bool ownsStream_ = false;
    bool openedByCodec_ = false;
    uint32_t basePosition_ = 0;
    int32_t dataSize_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t bitsPerPixel_ = 0;
    int32_t rowPadding_ = 0;
    int32_t rowBytes_ = 0;
};
