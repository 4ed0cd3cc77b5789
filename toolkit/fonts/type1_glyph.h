#pragma once
// One glyph of a Type 1 font as a vector path in glyph space (font units,
// x moved right by the bounding box's left, y downward from its top).
// Curves are flattened as they are added; drawing fills the outlines
// through the anti-aliased rasteriser under the non-zero rule. Text draws
// the same few glyphs at the same few places over and over, so the
// coverage a fill produced is kept and painted again while the outline and
// the transform are the same (see glyph_run_cache.h).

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

    bool DrawContents(GDrawablePort* port) override;
    void ComputeBounds() override;

    bool IsEmpty() const { return contours_.empty(); }
    const std::vector<std::vector<Point>>& Contours() const { return contours_; }
    // Off, every fill is rasterised afresh: tests compare the two.
    static inline bool reuseCoverage = true;

    int32_t extra[4] = {0, 0, 0, 0};  // carried along, without a role
    float leftEdge = 0;
    float advanceEnd = 0;
    float Advance() const { return advanceEnd - leftEdge; }

private:
    void OutlineChanged();
    void FeedOutline();
    void Rasterize();
    void DrawKeptCoverage();

    std::vector<std::vector<Point>> contours_;
    bool open_ = false;
    // Names the contours as they are, for finding kept coverage: a value of
    // a process-wide count, taken at the first draw after they changed (0
    // until then) and kept by a copy, whose contours are the same.
    uint64_t outlineId_ = 0;
    // The box of the contour points, measured again only after they changed:
    // text places every glyph afresh for each string it draws.
    GGeoRect<float> pointBox_{0, 0, 0, 0};
    bool pointBoxStale_ = false;
};
