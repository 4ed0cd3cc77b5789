// The tagged chunks of planes, light records and plane sets, in the
// machine's byte order through raw writes.

#include <algorithm>
#include <cstring>
#include <vector>

#include "toolkit/foundation/exceptions.h"
#include "toolkit/foundation/stream.h"
#include "toolkit/planes/plane_set.h"

namespace {

void WriteBytes(GStream& stream, const void* bytes, uint32_t count) { GThrowIf(!stream.WriteAll(bytes, count)); }
void ReadBytes(GStream& stream, void* bytes, uint32_t count) { GThrowIf(!stream.ReadAll(bytes, count)); }

void WriteWord(GStream& stream, int32_t word) { GWriteRawWord(stream, &word); }
void WriteFloat(GStream& stream, float value) { GWriteRawWord(stream, &value); }
int32_t ReadWord(GStream& stream) {
    int32_t word = 0;
    GReadRawWord(stream, &word);
    return word;
}
float ReadFloat(GStream& stream) {
    float value = 0;
    GReadRawWord(stream, &value);
    return value;
}
uint8_t ReadByte(GStream& stream) {
    uint8_t byte = 0;
    ReadBytes(stream, &byte, 1);
    return byte;
}

void WriteHeader(GStream& stream, uint32_t tag, int32_t version) {
    WriteWord(stream, static_cast<int32_t>(tag));
    WriteWord(stream, version);
}

// Colours travel as red, green, blue, alpha.
void WriteColour(GStream& stream, const GRGB& c) {
    const uint8_t bytes[4] = {c.r, c.g, c.b, c.a};
    WriteBytes(stream, bytes, 4);
}
GRGB ReadColour(GStream& stream) {
    uint8_t bytes[4];
    ReadBytes(stream, bytes, 4);
    return GRGB(bytes[3], bytes[0], bytes[1], bytes[2]);
}

// Sizes read from a stream keep the low 16 bits, as the setters do, and
// are never 0.
uint32_t StoredSide(int32_t value) {
    const uint32_t side = static_cast<uint32_t>(value) & 0xFFFFu;
    return side ? side : 1;
}

// The smallest plane: an 'IFUN' chunk of no entries and an 'IPLA' chunk
// with an empty name.
constexpr uint32_t kSmallestPlane = 12 + 16 + 4 + 1 + 4 + 1 + 4;

}  // namespace

GStream& operator<<(GStream& stream, const GImgEffect& e) {
    WriteHeader(stream, GImgEffect::kTag, GImgEffect::kVersion);
    WriteFloat(stream, e.shadowBlur);
    WriteFloat(stream, e.shadowLength);
    WriteFloat(stream, e.shadowOffset);
    WriteBytes(stream, &e.shadowOpacity, 1);
    WriteBytes(stream, &e.shadowStep, 1);
    for (float v : {e.angle, e.elevation, e.depth, e.ambient, e.intensity}) WriteFloat(stream, v);
    WriteColour(stream, e.colour);
    return stream;
}

GStream& operator>>(GStream& stream, GImgEffect& e) {
    GThrowIf(static_cast<uint32_t>(ReadWord(stream)) != GImgEffect::kTag);
    GThrowIf(ReadWord(stream) != GImgEffect::kVersion);
    GImgEffect read;
    read.shadowBlur = ReadFloat(stream);
    read.shadowLength = ReadFloat(stream);
    read.shadowOffset = ReadFloat(stream);
    read.shadowOpacity = ReadByte(stream);
    read.shadowStep = ReadByte(stream);
    read.angle = ReadFloat(stream);
    read.elevation = ReadFloat(stream);
    read.depth = ReadFloat(stream);
    read.ambient = ReadFloat(stream);
    read.intensity = ReadFloat(stream);
    read.colour = ReadColour(stream);
    e = read;
    return stream;
}

GStream& operator<<(GStream& stream, const GImgPlane& plane) {
    stream << static_cast<const GImgFunctor&>(plane);
    WriteHeader(stream, GImgPlane::kTag, GImgPlane::kVersion);
    WriteWord(stream, plane.reservedWord);
    WriteBytes(stream, &plane.flags_, 1);
    WriteBytes(stream, &plane.reservedByte, 1);
    WriteBytes(stream, &plane.reservedHalf, 2);
    WriteWord(stream, static_cast<int32_t>(plane.name_.size() + 1));
    WriteBytes(stream, plane.name_.c_str(), static_cast<uint32_t>(plane.name_.size() + 1));
    WriteColour(stream, plane.colour_);
    const uint8_t mode = static_cast<uint8_t>(plane.mode_);
    WriteBytes(stream, &mode, 1);
    WriteFloat(stream, plane.opacity_);
    return stream;
}

GStream& operator>>(GStream& stream, GImgPlane& plane) {
    plane.Reset();
    stream >> static_cast<GImgFunctor&>(plane);
    GThrowIf(static_cast<uint32_t>(ReadWord(stream)) != GImgPlane::kTag);
    GThrowIf(ReadWord(stream) != GImgPlane::kVersion);
    plane.reservedWord = ReadWord(stream);
    plane.flags_ = ReadByte(stream);
    plane.reservedByte = ReadByte(stream);
    ReadBytes(stream, &plane.reservedHalf, 2);
    const int32_t length = ReadWord(stream);
    // The name and its 0 byte must be in the stream.
    GThrowIf(length < 1 || static_cast<uint32_t>(length) > stream.Remaining());
    std::vector<char> name(static_cast<size_t>(length) + 1, 0);
    ReadBytes(stream, name.data(), static_cast<uint32_t>(length));
    plane.name_ = name.data();
    plane.colour_ = ReadColour(stream);
    plane.mode_ = ReadByte(stream);
    plane.opacity_ = ReadFloat(stream);
    return stream;
}

GStream& operator<<(GStream& stream, const GImgPlaneSet& set) {
    WriteHeader(stream, GImgPlaneSet::kTag, GImgPlaneSet::kVersion);
    WriteFloat(stream, set.cutOffLevel);
    for (float v : set.reserved) WriteFloat(stream, v);
    WriteWord(stream, set.current_);
    WriteWord(stream, static_cast<int32_t>(set.width_));
    WriteWord(stream, static_cast<int32_t>(set.height_));
    WriteFloat(stream, set.blurRadius);
    const uint8_t filter = static_cast<uint8_t>(set.filterType);
    const uint8_t filtered = set.filteredScaling ? 1 : 0;
    WriteBytes(stream, &filter, 1);
    WriteBytes(stream, &filtered, 1);
    WriteFloat(stream, set.outputScale_);
    stream << set.effect_;
    WriteWord(stream, static_cast<int32_t>(set.planes_.size()));
    for (const GImgPlane& plane : set.planes_) stream << plane;
    return stream;
}

GStream& operator>>(GStream& stream, GImgPlaneSet& set) {
    set.Reset();
    GThrowIf(static_cast<uint32_t>(ReadWord(stream)) != GImgPlaneSet::kTag);
    const int32_t version = ReadWord(stream);
    GThrowIf(version != 1 && version != 2);
    if (version == 2) {
        set.cutOffLevel = ReadFloat(stream);
        for (float& v : set.reserved) v = ReadFloat(stream);
    }
    set.current_ = ReadWord(stream);
    set.width_ = StoredSide(ReadWord(stream));
    set.height_ = StoredSide(ReadWord(stream));
    set.blurRadius = ReadFloat(stream);
    set.filterType = ReadByte(stream);
    set.filteredScaling = ReadByte(stream) == 1;
    // A damaged scale must not ask for a vast output; the setters' range holds.
    const float scale = ReadFloat(stream);
    set.outputScale_ = scale != scale ? 1.0f : std::clamp(scale, 0.01f, 1.0f);
    stream >> set.effect_;
    const int32_t count = ReadWord(stream);
    GThrowIf(count < 0 || static_cast<uint32_t>(count) > stream.Remaining() / kSmallestPlane);
    for (int32_t i = 0; i < count; ++i) {
        GImgPlane plane("");
        stream >> plane;
        set.AddPlane(plane);
    }
    return stream;
}
