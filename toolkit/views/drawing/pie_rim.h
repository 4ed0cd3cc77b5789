#pragma once
// The points on the circle that a pie of GPath::AddPie runs through: from
// the start angle round its span in equal steps, segments + 1 of them. A
// caller that needs only the pie's edges (a knob's mask, cut again at
// every drag step) takes the very points the path would hold, without
// building the path and walking its elements.

#include <cstdint>

#include "toolkit/drawing/geometry.h"

class GPieRim {
public:
    // Angles in degrees, 0 right and 90 up, turning towards growing angles
    // for direction 1; equal angles make a whole turn. False for fewer than
    // one segment, as AddPie.
    bool Start(const GGeoPoint<float>& centre, float radius, float startAngle, float endAngle, int32_t segments,
               int32_t direction);
    // Rim point i, 0 up to Segments().
    GGeoPoint<float> Point(int32_t i) const;
    int32_t Segments() const { return segments_; }
    const GGeoPoint<float>& Centre() const { return centre_; }

private:
    GGeoPoint<float> centre_;
    float radius_ = 0, first_ = 0, step_ = 0;
    int32_t segments_ = 0;
};
