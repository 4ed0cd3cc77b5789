#include "toolkit/drawing/geometry_stream.h"

namespace {

int32_t ToInt32(long v) { return static_cast<int32_t>(v); }

}  // namespace

GStream& operator<<(GStream& s, const GGeoRect<float>& r) {
    for (float v : {r.left, r.top, r.right, r.bottom}) GWriteFloat32(s, v);
    return s;
}
GStream& operator>>(GStream& s, GGeoRect<float>& r) {
    GGeoRect<float> read;
    read.left = GReadFloat32(s);
    read.top = GReadFloat32(s);
    read.right = GReadFloat32(s);
    read.bottom = GReadFloat32(s);
    r = read;
    return s;
}
GStream& operator<<(GStream& s, const GGeoRect<long>& r) {
    for (long v : {r.left, r.top, r.right, r.bottom}) GWriteInt32(s, ToInt32(v));
    return s;
}
GStream& operator>>(GStream& s, GGeoRect<long>& r) {
    GGeoRect<long> read;
    read.left = GReadInt32(s);
    read.top = GReadInt32(s);
    read.right = GReadInt32(s);
    read.bottom = GReadInt32(s);
    r = read;
    return s;
}
GStream& operator<<(GStream& s, const GGeoPoint<float>& p) {
    GWriteRawWord(s, &p.x);
    GWriteRawWord(s, &p.y);
    return s;
}
GStream& operator>>(GStream& s, GGeoPoint<float>& p) {
    GGeoPoint<float> read;
    GReadRawWord(s, &read.x);
    GReadRawWord(s, &read.y);
    p = read;
    return s;
}
GStream& operator<<(GStream& s, const GGeoPoint<SInt32>& p) {
    GWriteRawWord(s, &p.x);
    GWriteRawWord(s, &p.y);
    return s;
}
GStream& operator>>(GStream& s, GGeoPoint<SInt32>& p) {
    GGeoPoint<SInt32> read;
    GReadRawWord(s, &read.x);
    GReadRawWord(s, &read.y);
    p = read;
    return s;
}
GStream& operator<<(GStream& s, const GVector3& v) {
    for (const float* f : {&v.x, &v.y, &v.z}) GWriteRawWord(s, f);
    return s;
}
GStream& operator>>(GStream& s, GVector3& v) {
    GVector3 read;
    for (float* f : {&read.x, &read.y, &read.z}) GReadRawWord(s, f);
    v = read;
    return s;
}
GStream& operator<<(GStream& s, const GMatrix3& m) {
    for (const auto& row : m.m)
        for (const float& f : row) GWriteRawWord(s, &f);
    return s;
}
GStream& operator>>(GStream& s, GMatrix3& m) {
    GMatrix3 read;
    for (auto& row : read.m)
        for (float& f : row) GReadRawWord(s, &f);
    m = read;
    return s;
}
