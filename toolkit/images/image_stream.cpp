// The image's stream record: the drawable's 'DRAW' record (attributes,
// name, flags, bounds and matrices), then tag 'IMAG', version 5, the
// geometry, tiles and pixel bytes. Rows go in picture order, top row first, whatever order the
// image stores them in, so that a record reads back upright into any image.

#include <cstdlib>
#include <limits>

#include "toolkit/foundation/exceptions.h"
#include "toolkit/foundation/stream.h"
#include "toolkit/images/image.h"

namespace {

void WriteBytes(GStream& stream, const void* bytes, uint32_t count) { GThrowIf(!stream.WriteAll(bytes, count)); }
void ReadBytes(GStream& stream, void* bytes, uint32_t count) { GThrowIf(!stream.ReadAll(bytes, count)); }

int32_t Positive(int32_t value) {
    if (value == std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::max();
    return std::abs(value);
}

}  // namespace

void GImage::WriteRecord(GStream& stream) const {
    stream << static_cast<const GDrawable&>(*this);
    GWriteInt32(stream, static_cast<int32_t>(GetTag()));
    GWriteInt32(stream, GetVersion());
    GWriteInt32(stream, type_);
    GWriteInt32(stream, format_);
    GWriteInt32(stream, tiling_);
    GWriteInt32(stream, static_cast<int32_t>(clip_.left));
    GWriteInt32(stream, static_cast<int32_t>(clip_.top));
    GWriteInt32(stream, static_cast<int32_t>(clip_.right));
    GWriteInt32(stream, static_cast<int32_t>(clip_.bottom));
    const uint8_t key[4] = {keyColour_.a, keyColour_.r, keyColour_.g, keyColour_.b};
    WriteBytes(stream, key, 4);
    for (int32_t value : {tileColumn_, tileRow_, tileColumns_, tileRows_, tileWidth_, tileHeight_})
        GWriteInt32(stream, value);
    for (int32_t value : {width_, height_, bytesPerPixel_, bitsPerPixel_, data_ ? bufferLength_ : 0})
        GWriteInt32(stream, value);
    if (data_ == nullptr) return;
    for (long y = 0; y < height_; ++y) WriteBytes(stream, GetPtr(0, y), static_cast<uint32_t>(rowBytes_));
}

void GImage::ReadRecord(GStream& stream) {
    // The drawable part is read aside and put back after the reset, so that
    // a reset while the image cache is active cannot undo the stored fill.
    GDrawable drawn;
    try {
        stream >> drawn;
        GThrowIf(static_cast<uint32_t>(GReadInt32(stream)) != kRecordTag);
        GThrowIf(GReadInt32(stream) != kRecordVersion);
    } catch (...) {
        Reset();
        throw;
    }
    Reset();
    GDrawable::operator=(drawn);
    try {
        type_ = GReadInt32(stream);
        const int32_t format = GReadInt32(stream);
        const int32_t tiling = GReadInt32(stream);
        GGeoRect<long> clip;
        clip.left = GReadInt32(stream);
        clip.top = GReadInt32(stream);
        clip.right = GReadInt32(stream);
        clip.bottom = GReadInt32(stream);
        uint8_t key[4];
        ReadBytes(stream, key, 4);
        int32_t tiles[6];
        for (int32_t& value : tiles) value = GReadInt32(stream);
        const int32_t width = Positive(GReadInt32(stream));
        const int32_t height = Positive(GReadInt32(stream));
        const int32_t bytesPerPixel = GReadInt32(stream);
        const int32_t bitsPerPixel = GReadInt32(stream);
        const int32_t storedLength = GReadInt32(stream);

        if (format == kPixelFormatNone && width == 0 && height == 0 && storedLength == 0) {
            type_ = 0;
            return;  // the record of an image without pixels
        }
        GThrowIf(format != kPixelFormatGray && format != kPixelFormatARGB && format != kPixelFormatFloat);
        SetGeometry(format, width, height);
        GThrowIf(bytesPerPixel != bytesPerPixel_ || bitsPerPixel != bitsPerPixel_);
        const int64_t length = static_cast<int64_t>(rowBytes_) * height;
        GThrowIf(static_cast<int64_t>(width) * bytesPerPixel_ > std::numeric_limits<int32_t>::max() - 3);
        GThrowIf(length != storedLength || length > stream.Remaining());
        GThrowIf(!AllocatePixels());
        for (long y = 0; y < height_; ++y) ReadBytes(stream, GetPtr(0, y), static_cast<uint32_t>(rowBytes_));

        tiling_ = tiling;
        // A clip reaching past the pixels would let a blit write outside them.
        ClipToImage(clip);
        keyColour_ = GRGB(key[0], key[1], key[2], key[3]);
        tileColumn_ = tiles[0];
        tileRow_ = tiles[1];
        tileColumns_ = tiles[2];
        tileRows_ = tiles[3];
        tileWidth_ = tiles[4];
        tileHeight_ = tiles[5];
        DoSetPosition(GetPosition());
    } catch (...) {
        Reset();
        throw;
    }
}

GStream& operator<<(GStream& stream, const GImage& image) {
    image.WriteRecord(stream);
    return stream;
}

GStream& operator>>(GStream& stream, GImage& image) {
    image.ReadRecord(stream);
    return stream;
}
