#pragma once
// An editable polyline (an envelope, a breakpoint curve) whose vertices are
// x/y value pairs, each dragged through its own point handler. Between two
// vertices a segment carries any number of points, spread evenly along the
// straight line and each moved by its own offset, so a segment may bend.
// The user drags one segment (its two end vertices together) or, when the
// line is closed into an area, the whole shape; the segment under the
// mouse is highlighted with its neighbours.

#include <vector>

#include "toolkit/shape-graph/shapes/shape.h"

class ZUZShPolyLine_XY : public ZUZShape {
public:
    static constexpr long kPartLine = 256;
    static constexpr long kPartArea = 4096;

    struct TLine {
        struct TPointRA {
            ZUZCoPointXY relative;  // offset from its place on the straight segment
            ZUZCoPointXY absolute;  // where it is, set by UpdateLine
        };
        explicit TLine(const GRP<ZUZValueHandler>& vertex) : handler(vertex), points(1) {}

        GRP<ZUZValueHandler> handler;
        double step = 1.0;
        std::vector<TPointRA> points;
    };

    ZUZShPolyLine_XY(const std::string& name, ZUZObject* parent, long group, long id);
    static GRP<ZUZShPolyLine_XY> Create(const std::string& name, ZUZObject* parent, long group, long id);

    bool IsLineShown() const { return (GetPartMask() & kPartLine) != 0; }
    // The area part is on and both ends meet on one pixel row.
    bool IsClosed() const;
    long CountLines() const { return static_cast<long>(lines_.size()); }
    TLine* GetLine(long index);
    const TLine* GetLine(long index) const;
    const TLine* FindLineByValue(const GRP<ZUZValue>& value) const;
    bool GetLineValues(long index, GRP<ZUZValue>& x, GRP<ZUZValue>& y) const;
    // The line whose segment is nearest the point within the catch radius
    // of tolerance pixels; the earlier on a tie, -1 when none.
    long FindLineNear(const ZUZCoPointXY& point, float tolerance) const;
    long GetHighlightedLine() const { return highlightedLine_; }
    bool SetHighlightedLine(long line);

    bool SetFirstLine(const GRP<ZUZValue>& x, const GRP<ZUZValue>& y);
    bool AddLine(const GRP<ZUZValue>& x, const GRP<ZUZValue>& y);
    // The vertices' handlers stay registered with the object.
    bool RemoveAllLines();
    // n offsets for the segment ending at vertex index; line 0 keeps one.
    bool SetLinePoints(long index, unsigned long n, const double* x, const double* y);
    bool SetLinePoints(long index, unsigned long n, const float* x, const float* y);
    bool UpdateAllLines();
    bool UpdateLines(long from, long to);
    bool UpdateLine(long index);
    bool SpreadLinePoints(long index);
    ZUZCoRectXY GetLineValueRect(long index) const;

    bool HitTest(const ZUZCoPointXY& point) const;
    bool IntersectsRect(const ZUZCoRectXY& rect) const override;
    ZUZCoPointXY GetCoPosition() const override;
    // Moves every vertex by the step from the shape's position.
    GGeoRect<float> SetCoPosition(const ZUZCoPointXY& position) override;
    GGeoRect<float> GetPxInvalidRect(const ZUZHotSpot& hit) override;
    GGeoRect<float> GetPxInvalidRect(long valueId) override;
    bool UpdateValueRect() override;
    ZUZHotSpot OnZUZTestAction(const ZUZCoPointXY& point) override;
    GGeoRect<float> OnZUZBeginAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point) override;
    GGeoRect<float> OnZUZAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point, bool, bool) override;
    GGeoRect<float> OnZUZEndAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point, bool inside) override;
    GGeoRect<float> OnValueHandlerChanged(bool force, long handlerId, long valueId) override;
    bool DrawBack(GPort& port, const GGeoRect<float>& rect) override;

private:
    enum class Phase { kBegin, kMove, kEnd };
    // The catch radius in value units; 0 without a coordinate system.
    double CatchRadius(float tolerance) const;
    bool InsideArea(const ZUZCoPointXY& point) const;
    // The handlers a drag of that part moves.
    std::vector<long> DraggedLines(long part) const;
    GGeoRect<float> Drag(Phase phase, const ZUZHotSpot& hit, const ZUZCoPointXY& point);
    ZUZCoRectXY Grown(ZUZCoRectXY bounds) const;
    bool HasHandler(long index) const;

    std::vector<TLine> lines_;
    long highlightedLine_ = -1;
};
