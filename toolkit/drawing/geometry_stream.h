#pragma once
// Geometry values through a toolkit stream. Rectangles go through the typed
// operations (so a memory stream's byte order applies); points, vectors and
// matrices are raw 4-byte words. Short data throws the conditional error.

#include "toolkit/drawing/geometry.h"
#include "toolkit/foundation/stream.h"

GStream& operator<<(GStream& stream, const GGeoRect<float>& rect);
GStream& operator>>(GStream& stream, GGeoRect<float>& rect);
GStream& operator<<(GStream& stream, const GGeoRect<long>& rect);
GStream& operator>>(GStream& stream, GGeoRect<long>& rect);
GStream& operator<<(GStream& stream, const GGeoPoint<float>& point);
GStream& operator>>(GStream& stream, GGeoPoint<float>& point);
GStream& operator<<(GStream& stream, const GGeoPoint<SInt32>& point);
GStream& operator>>(GStream& stream, GGeoPoint<SInt32>& point);
GStream& operator<<(GStream& stream, const GVector3& vector);
GStream& operator>>(GStream& stream, GVector3& vector);
GStream& operator<<(GStream& stream, const GMatrix3& matrix);
GStream& operator>>(GStream& stream, GMatrix3& matrix);
