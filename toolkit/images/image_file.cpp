#include "toolkit/images/image_file.h"

#include <new>

#include "toolkit/foundation/file_stream.h"
#include "toolkit/foundation/stream.h"

GImageFile::GImageFile(const GFileRef& file, bool write)
    : stream_(new (std::nothrow) GFileStream(file, write ? kStreamCreate | kStreamWrite : kStreamRead)),
      writeMode_(write ? 1 : 0), ownsStream_(true), openedByCodec_(true) {}

GImageFile::GImageFile(GStream* stream) : stream_(stream) {}

GImageFile::~GImageFile() {
    if (stream_ == nullptr) return;
    if (openedByCodec_ && stream_->IsOpen()) stream_->Close();
    if (ownsStream_) delete stream_;
}

bool GImageFile::ReadHeader() {
    if (!Open(0)) return false;
    Seek(0, kSeekFromStart);
    const bool result = DoReadHeader();
    Close();
    Seek(0, kSeekFromStart);
    return result;
}

bool GImageFile::Read(GImage* target) {
    readTarget_ = target;
    if (!Open(0)) return false;
    Seek(0, kSeekFromStart);
    const bool result = DoRead();
    Close();
    return result;
}

bool GImageFile::Write(GImage* source) {
    writeSource_ = source;
    if (!Open(0)) return false;
    Seek(0, kSeekFromStart);
    const bool result = DoWrite();
    Close();
    return result;
}

bool GImageFile::Open(uint8_t mode) {
    writeMode_ = mode;
    if (stream_ == nullptr) return false;
    if (stream_->IsOpen()) {
        basePosition_ = stream_->GetPosition();
        openedByCodec_ = false;
        return true;
    }
    basePosition_ = 0;
    openedByCodec_ = true;
    try {
        return stream_->Open();
    } catch (...) {
        return false;
    }
}

void GImageFile::Close() {
    if (stream_ != nullptr && openedByCodec_ && stream_->IsOpen()) {
        try {
            stream_->Close();
        } catch (...) {
        }
    }
}

bool GImageFile::ReadBytes(void* buffer, uint32_t count) {
    if (stream_ == nullptr) return false;
    try {
        return stream_->ReadAll(buffer, count);
    } catch (...) {
        return false;
    }
}

bool GImageFile::WriteBytes(const void* buffer, uint32_t count) {
    if (stream_ == nullptr) return false;
    try {
        return stream_->WriteAll(buffer, count);
    } catch (...) {
        return false;
    }
}

bool GImageFile::Seek(int32_t offset, int mode) {
    if (stream_ == nullptr) return false;
    try {
        return stream_->Seek(offset + static_cast<int32_t>(basePosition_), mode);
    } catch (...) {
        return false;
    }
}

uint32_t GImageFile::GetLength() const { return stream_ != nullptr ? stream_->GetLength() : 0; }

void GImageFile::SetHeader(int32_t width, int32_t height, int32_t bitsPerPixel, int32_t rowBytes, int32_t rowPadding,
                           int32_t dataSize) {
    width_ = width;
    height_ = height;
    bitsPerPixel_ = bitsPerPixel;
    rowBytes_ = rowBytes;
    rowPadding_ = rowPadding;
    dataSize_ = dataSize;
}
