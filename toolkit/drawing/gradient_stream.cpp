#include "toolkit/drawing/geometry_stream.h"
#include "toolkit/drawing/gradient.h"
#include "toolkit/foundation/exceptions.h"
#include "toolkit/foundation/stream.h"

// The record keeps the geometry only: stops, table, ramp and spread are not
// part of it.
GStream& operator<<(GStream& stream, const GGradient& g) {
    GWriteInt32(stream, static_cast<int32_t>(g.GetTag()));
    GWriteInt32(stream, g.GetVersion());
    GWriteInt32(stream, static_cast<int32_t>(g.kind_));
    GWriteInt32(stream, g.option_);
    stream << g.start_ << g.end_;
    GWriteFloat32(stream, g.direction_.x);
    GWriteFloat32(stream, g.direction_.y);
    stream << g.explicit_;
    return stream;
}

GStream& operator>>(GStream& stream, GGradient& g) {
    g.Reset();
    const uint32_t tag = static_cast<uint32_t>(GReadInt32(stream));
    const int32_t version = GReadInt32(stream);
    GThrowIf(tag != GGradient::kTag || version != GGradient::kVersion);
    const uint32_t kind = static_cast<uint32_t>(GReadInt32(stream));
    const int32_t option = GReadInt32(stream);
    GGeoPoint<float> start, end;
    stream >> start >> end;
    GGeoPoint<float> direction;
    direction.x = GReadFloat32(stream);
    direction.y = GReadFloat32(stream);
    GGeoRect<long> explicitRect;
    stream >> explicitRect;
    g.kind_ = kind;
    g.option_ = option;
    g.start_ = start;
    g.end_ = end;
    g.direction_ = direction;
    g.explicit_ = explicitRect;
    return stream;
}
