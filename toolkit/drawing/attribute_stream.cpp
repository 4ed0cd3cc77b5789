#include "toolkit/drawing/attribute_stream.h"

#include "toolkit/foundation/exceptions.h"
#include "toolkit/images/rgb_stream.h"

namespace {

constexpr int32_t kModeVersion = 2;
constexpr int32_t kPartVersion = 2;
constexpr int32_t kNameVersion = 1;
constexpr int32_t kViewVersion = 1;

uint8_t ReadByte(GStream& stream) {
    uint8_t byte = 0;
    GThrowIf(!stream.ReadInteger(&byte, 1));
    return byte;
}

void WriteByte(GStream& stream, uint8_t byte) { GThrowIf(!stream.WriteInteger(&byte, 1)); }

// Line, fill and text records also come in version 1, which has one more
// word after the version; the word is read and dropped.
void ReadPartHeader(GStream& stream, uint32_t tag) {
    const int32_t version = GReadRecordHeader(stream, tag);
    GThrowIf(version != 1 && version != kPartVersion);
    if (version == 1) GReadInt32(stream);
}

}  // namespace

int32_t GReadRecordHeader(GStream& stream, uint32_t tag) {
    const uint32_t read = static_cast<uint32_t>(GReadInt32(stream));
    const int32_t version = GReadInt32(stream);
    GThrowIf(read != tag);
    return version;
}

void GWriteRecordHeader(GStream& stream, uint32_t tag, int32_t version) {
    GWriteInt32(stream, static_cast<int32_t>(tag));
    GWriteInt32(stream, version);
}

GStream& GWriteViewHeader(GStream& stream) {
    GWriteRecordHeader(stream, kViewRecordTag, kViewVersion);
    return stream;
}

GStream& GReadViewHeader(GStream& stream) {
    GReadInt32(stream);
    GReadInt32(stream);
    return stream;
}

GStream& operator<<(GStream& stream, const GMode& mode) {
    GWriteRecordHeader(stream, kModeRecordTag, kModeVersion);
    GWriteInt32(stream, static_cast<int32_t>(mode.mode));
    for (uint8_t byte : {mode.jitter, mode.reserved, mode.opacity, mode.channels}) WriteByte(stream, byte);
    return stream;
}

GStream& operator>>(GStream& stream, GMode& mode) {
    GThrowIf(GReadRecordHeader(stream, kModeRecordTag) != kModeVersion);
    GMode read;
    read.mode = static_cast<uint32_t>(GReadInt32(stream));
    read.jitter = ReadByte(stream);
    read.reserved = ReadByte(stream);
    read.opacity = ReadByte(stream);
    read.channels = ReadByte(stream);
    mode = read;
    return stream;
}

GStream& operator<<(GStream& stream, const GILine& line) {
    GWriteRecordHeader(stream, GILine::kTag, kPartVersion);
    stream << line.colour_;
    GWriteInt32(stream, line.style_);
    stream << line.mode_;
    GWriteFloat32(stream, line.width_);
    return stream;
}

GStream& operator>>(GStream& stream, GILine& line) {
    ReadPartHeader(stream, GILine::kTag);
    GRGB colour;
    stream >> colour;
    const int32_t style = GReadInt32(stream);
    GMode mode;
    stream >> mode;
    const float width = GReadFloat32(stream);
    line.colour_ = colour;
    line.style_ = style;
    line.mode_ = mode;
    line.width_ = width;
    return stream;
}

GStream& operator<<(GStream& stream, const GIFill& fill) {
    GWriteRecordHeader(stream, GIFill::kTag, kPartVersion);
    stream << fill.colour_;
    GWriteInt32(stream, fill.fillOn_);
    stream << fill.mode_;
    return stream;
}

GStream& operator>>(GStream& stream, GIFill& fill) {
    ReadPartHeader(stream, GIFill::kTag);
    GRGB colour;
    stream >> colour;
    const int32_t on = GReadInt32(stream);
    GMode mode;
    stream >> mode;
    fill.colour_ = colour;
    fill.fillOn_ = on;
    fill.mode_ = mode;
    return stream;
}

GStream& operator<<(GStream& stream, const GIText& text) {
    GWriteRecordHeader(stream, GIText::kTag, kPartVersion);
    stream << text.colour_ << text.secondColour_;
    GWriteInt32(stream, text.font_);
    GWriteInt32(stream, text.alignment_);
    GWriteFloat32(stream, text.size_);
    return stream;
}

GStream& operator>>(GStream& stream, GIText& text) {
    ReadPartHeader(stream, GIText::kTag);
    GIText read;
    stream >> read.colour_ >> read.secondColour_;
    read.font_ = GReadInt32(stream);
    read.alignment_ = GReadInt32(stream);
    read.size_ = GReadFloat32(stream);
    text.GIText::operator=(read);
    return stream;
}

GStream& operator<<(GStream& stream, const GIName& name) {
    GWriteRecordHeader(stream, GIName::kTag, kNameVersion);
    return stream << name.GetName();
}

GStream& operator>>(GStream& stream, GIName& name) {
    GThrowIf(GReadRecordHeader(stream, GIName::kTag) != kNameVersion);
    std::string text;
    stream >> text;
    name.GIName::SetName(text);
    return stream;
}

GStream& operator<<(GStream& stream, const GAttribute& attribute) {
    return stream << attribute.Line() << attribute.Fill() << attribute.Text() << attribute.Name();
}

GStream& operator>>(GStream& stream, GAttribute& attribute) {
    GAttribute read(attribute);
    stream >> read.Line() >> read.Fill() >> read.Text() >> read.Name();
    attribute = read;
    return stream;
}
