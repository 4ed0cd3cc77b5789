#pragma once
// One glyph of a Type 1 font as a vector path in glyph space (font units,
// x moved right by the bounding box's left, y downward from its top).
// Curves are flattened as they are added; drawing fills the outlines
// through the anti-aliased rasteriser under the non-zero rule.

#include <cstdint>
#include <vector>

#include "toolkit/drawing/drawable.h"

class GType1Glyph : public GDrawable {
public:
    using Point = GGeoPoint<float>;

    GType1Glyph() = default;
    GType1Glyph(const GType1Glyph& other) = default;
    GType1Glyph& operator=(const GType1Glyph& other) = default;

    void AddMoveTo(const Point& p);
    void AddLineTo(const Point& p);
    // A cubic Bezier from the current point.
    void AddCurveTo(const Point& c1, const Point& c2, const Point& end);
    void ClosePath();
    void Clear();

    bool DrawContents(GPort* port) override;
    void ComputeBounds() override;

    bool IsEmpty() const { return contours_.empty(); }
    const std::vector<std::vector<Point>>& Contours() const { return contours_; }

    int32_t extra[4] = {0, 0, 0, 0};  // carried along, without a role
    float leftEdge = 0;
    float advanceEnd = 0;
    float Advance() const { return advanceEnd - leftEdge; }

private:
    std::vector<std::vector<Point>> contours_;
    bool open_ = false;
};
