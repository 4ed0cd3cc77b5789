#include <cstdlib>

#include "toolkit/drawing/attribute_stream.h"
#include "toolkit/drawing/geometry_stream.h"
#include "toolkit/drawing/image_layer.h"
#include "toolkit/foundation/exceptions.h"

namespace {

// Tag, version, rectangle, mode record and the image byte.
constexpr uint32_t kSmallestInfoRecord = 4 + 4 + 16 + 16 + 1;
// In an image record, after its drawable record: tag, version, type,
// format, tiling, clip, key colour and the six tile words come before width
// and height.
constexpr uint32_t kImageSizeOffset = 4 * 5 + 16 + 4 + 24;

// An image record whose pixels could not be in the stream is damage; it is
// refused here, before the image works out the size of its buffer.
void RequireImageFits(GStream& stream) {
    const uint32_t start = stream.GetPosition();
    GDrawable drawable;
    stream >> drawable;
    const uint32_t imagePart = stream.GetPosition();
    GThrowIf(stream.Remaining() < kImageSizeOffset + 8);
    GThrowIf(!stream.Seek(static_cast<int32_t>(imagePart + kImageSizeOffset), kSeekFromStart));
    const int64_t width = std::llabs(static_cast<int64_t>(GReadInt32(stream)));
    const int64_t height = std::llabs(static_cast<int64_t>(GReadInt32(stream)));
    stream.Seek(static_cast<int32_t>(start), kSeekFromStart);
    GThrowIf(width * height > static_cast<int64_t>(stream.Remaining()));
}

}  // namespace

GStream& operator<<(GStream& stream, const GImageInfo& info) {
    GWriteRecordHeader(stream, GImageInfo::kTag, GImageInfo::kVersion);
    stream << info.rect << info.mode;
    const uint8_t hasImage = info.image ? 1 : 0;
    GThrowIf(!stream.WriteInteger(&hasImage, 1));
    if (info.image) stream << *info.image;
    return stream;
}

GStream& operator>>(GStream& stream, GImageInfo& info) {
    info.Reset();
    GThrowIf(GReadRecordHeader(stream, GImageInfo::kTag) != GImageInfo::kVersion);
    GImageInfo read;
    read.Reset();
    stream >> read.rect >> read.mode;
    uint8_t hasImage = 0;
    GThrowIf(!stream.ReadInteger(&hasImage, 1));
    if (hasImage == 1) {
        RequireImageFits(stream);
        read.image = GImage::CreateBlank(1, 1, kPixelFormatARGB);
        GThrowIf(!read.image);
        stream >> *read.image;
    }
    info = read;
    return stream;
}

GStream& operator<<(GStream& stream, const GImageLayer& layer) {
    stream << static_cast<const GDrawable&>(layer);
    GWriteRecordHeader(stream, GImageLayer::kTag, GImageLayer::kVersion);
    GWriteInt32(stream, static_cast<int32_t>(layer.Infos().size()));
    for (const GImageInfo& info : layer.Infos()) stream << info;
    return stream;
}

GStream& operator>>(GStream& stream, GImageLayer& layer) {
    layer.Infos().clear();
    stream >> static_cast<GDrawable&>(layer);
    GThrowIf(GReadRecordHeader(stream, GImageLayer::kTag) != GImageLayer::kVersion);
    const int32_t count = GReadInt32(stream);
    // Every entry takes room in the stream; a count that cannot be there is damage.
    GThrowIf(count < 0 || static_cast<uint32_t>(count) > stream.Remaining() / kSmallestInfoRecord);
    list_GImageInfo infos;
    for (int32_t i = 0; i < count; ++i) {
        GImageInfo info;
        stream >> info;
        infos.push_back(info);
    }
    layer.Infos() = std::move(infos);
    layer.MarkBoundsDirty();
    return stream;
}
