#include "toolkit/drawing/attribute_stream.h"
#include "toolkit/drawing/drawable.h"
#include "toolkit/drawing/geometry_stream.h"
#include "toolkit/foundation/exceptions.h"

// The attribute records, then tag, version, flags, both bounds and both
// matrices. Gradients are not part of it.
GStream& operator<<(GStream& stream, const GDrawable& d) {
    stream << static_cast<const GAttribute&>(d);
    GWriteRecordHeader(stream, GDrawable::kTag, GDrawable::kVersion);
    GWriteInt32(stream, static_cast<int32_t>(d.flags_));
    stream << d.bounds_ << d.deviceBounds_ << d.transform_ << d.inverse_;
    return stream;
}

GStream& operator>>(GStream& stream, GDrawable& d) {
    d.SetDefaultAttributes();
    GAttribute attributes(d);
    stream >> attributes;
    GThrowIf(GReadRecordHeader(stream, GDrawable::kTag) != GDrawable::kVersion);
    const uint32_t flags = static_cast<uint32_t>(GReadInt32(stream));
    GGeoRect<float> bounds, deviceBounds;
    GMatrix3 transform, inverse;
    stream >> bounds >> deviceBounds >> transform >> inverse;
    d.GAttribute::operator=(attributes);
    d.flags_ = flags;
    d.bounds_ = bounds;
    d.deviceBounds_ = deviceBounds;
    d.transform_ = transform;
    d.inverse_ = inverse;
    return stream;
}
