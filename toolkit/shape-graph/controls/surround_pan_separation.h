#pragma once
// The panner's separation frame: a quadrilateral around the centre whose
// corners are dragged by an edge (which moves only across itself) or by a
// corner. Each pair of mirrored values shares a control value, so the frame
// stays symmetric about both axes. Shown only while the panner's value 9
// (separation on) is at its maximum.

#include <array>
#include <string>

#include "toolkit/shape-graph/shapes/shape.h"

class ZUZShSrndPanSeparation : public ZUZShape {
public:
    static constexpr long kPartLeftEdge = 256;
    static constexpr long kPartTopEdge = 512;
    static constexpr long kPartRightEdge = 1024;
    static constexpr long kPartBottomEdge = 2048;
    static constexpr long kPartTopLeft = 4096;
    static constexpr long kPartTopRight = 8192;
    static constexpr long kPartBottomLeft = 16384;
    static constexpr long kPartBottomRight = 32768;
    static constexpr long kValueSeparationOn = 9;

    struct TGeometry {
        double cornerRatio = 1.0 / 3.0;
        // 3k, 3k + 1, 3k + 2: the triangle of corner k (TL, TR, BL, BR).
        std::array<ZUZPxPoint, 12> pxPoints{};
        // The ratio and the four corners only.
        bool operator==(const TGeometry& other) const;
    };

    ZUZShSrndPanSeparation(const std::string& name, ZUZObject* parent, long group, long id,
                           const GRP<ZUZValue>& xTopLeft, const GRP<ZUZValue>& xTopRight,
                           const GRP<ZUZValue>& xBottomLeft, const GRP<ZUZValue>& xBottomRight,
                           const GRP<ZUZValue>& yTop, const GRP<ZUZValue>& yBottom);

    bool SetCornerRatio(double ratio);
    const TGeometry& GetGeometry() const { return geometry_; }
    // Within every disc around a side's end as large as the side.
    static bool IsInCorner(const ZUZPxPoint& a, const ZUZPxPoint& b, const ZUZPxPoint& c, const ZUZPxPoint& p);
    // Corners first (TL, TR, BL, BR), then the edges (left, top, right,
    // bottom); point in value space.
    ZUZHotSpot FindPart(const ZUZCoPointXY& point) const;
    bool HitTest(const ZUZCoPointXY& point) const { return FindPart(point).part != 0; }
    // A rubber band never selects the frame.
    bool IntersectsRect(const ZUZCoRectXY&) const { return false; }

    bool IsVisible() const override;
    bool UpdateGeometry() override;
    bool UpdateValueRect() override;
    GGeoRect<float> GetPxInvalidRect(const ZUZHotSpot&) override { return GetPxRect(); }
    GGeoRect<float> GetPxInvalidRect(long) override { return GetPxRect(); }
    ZUZHotSpot OnZUZTestAction(const ZUZCoPointXY& point) override;
    GGeoRect<float> OnZUZBeginAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point) override;
    GGeoRect<float> OnZUZAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point, bool inside,
                                bool wasInside) override;
    GGeoRect<float> OnZUZEndAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point, bool inside) override;
    bool DrawBack(GPort& port, const GGeoRect<float>& area) override;

    bool AreEdgesShown() const { return (GetPartMask() & 0xf00u) != 0; }
    bool AreCornersShown() const { return AreEdgesShown() && (GetPartMask() & 0xf000u) != 0; }
    bool IsPartTouched(long part) const;

private:
    // The handlers a part drags: an edge's two corners, a corner's own.
    std::vector<GRP<ZUZValueHandler>> PartHandlers(long part) const;
    bool HasAllValues() const;
    void SetAxisFlags(unsigned long xFlags, unsigned long yFlags);
    // The first touched corner's part, else the edge given when touched,
    // else the other edge.
    long EdgeStylePart(long touchedEdge, long otherEdge) const;

    TGeometry geometry_;
};
