#pragma once
// The toolkit's vector outline: a drawable holding move-to, line-to,
// quadratic and cubic curve, elliptical arc and close elements back to back
// in one flat array of 32-bit words. Widgets build frames, knob faces, pies,
// rings, rounded buttons, polygons and thick lines with it and draw it with
// the drawable's line and fill styles. Every element starts with its code
// word; the operands after it are floats (an arc-to ends with two integer
// words), points x first, in the path's own y-down coordinates. The array
// always holds whole elements.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "toolkit/drawing/drawable.h"
#include "toolkit/drawing/geometry.h"

class GStream;
class GPathStroker;
class GRasterizer;

class GPath : public GDrawable {
public:
    using Point = GGeoPoint<float>;

    // Element codes; any other code reads as a one-word element.
    enum ElementCode : int32_t {
        kEmptyElement = 0,
        kMoveTo = 1,
        kLineTo = 2,
        kQuadTo = 3,
        kCurveTo = 4,
        kArcTo = 5,
        kClose = 15,
    };

    // The stream record: tag, version, word count, words.
    static constexpr uint32_t kPathTag = 0x50415448;  // "PATH"
    static constexpr int32_t kPathVersion = 1;
    // The array grows by whole steps of this many words.
    static constexpr int32_t kGrowthWords = 256;
    // The word position of no element.
    static constexpr int32_t kNoPosition = -1;

    // Takes the elements one by one for drawing (GPathIterator and the stroke
    // outliner implement it); defined with them.
    class ConstIterator;

    // Walks the elements and may change their operands in place. An arc-to
    // is followed by Close as well; End's answer is the walk's answer.
    class Visitor {
    public:
        virtual ~Visitor() = default;
        virtual void Begin() {}
        virtual void Close() {}
        virtual bool End() { return true; }
        virtual void MoveTo(Point& point) = 0;
        virtual void LineTo(Point& point) = 0;
        virtual void QuadTo(Point& control, Point& end) = 0;
        virtual void CubicTo(Point& control1, Point& control2, Point& end) = 0;
        virtual void ArcTo(Point& radii, Point& end, float& angle, int32_t& flag1, int32_t& flag2) = 0;
    };

    GPath();
    // One plain closed rectangle.
    explicit GPath(const GGeoRect<float>& rect);
    GPath(const GPath& other);
    GPath& operator=(const GPath& other);
    ~GPath() override;

    // Frees the array.
    void Clear();
    int32_t GetWordCount() const { return count_; }
    int32_t GetCapacity() const { return capacity_; }
    const uint32_t* GetWords() const { return words_.get(); }
    int32_t GetElementCount() const;
    // How many words an element of the code takes. Inline, as every walk of
    // the elements asks it once an element.
    static int32_t ElementSize(int32_t code) {
        switch (code) {
        case kMoveTo:
        case kLineTo: return 3;
        case kQuadTo: return 5;
        case kCurveTo: return 7;
        case kArcTo: return 8;
        default: return 1;
        }
    }

    // ---- Appending ----
    void AddMoveTo(const Point& point);
    void AddMoveTo(float x, float y) { AddMoveTo(Point(x, y)); }
    void AddLineTo(const Point& point);
    void AddLineTo(float x, float y) { AddLineTo(Point(x, y)); }
    void AddQuadTo(const Point& control, const Point& end);
    void AddCurveTo(const Point& control1, const Point& control2, const Point& end);
    // The angle and the two flags are kept and handed on unchanged.
    void AddArcTo(const Point& radii, const Point& end, float angle, int32_t flag1, int32_t flag2);
    void ClosePath();
    // The other path's words, unchanged and without a separating element.
    void AddPath(const GPath& other);

    // ---- Editing by element index ----
    // Elements count from 0 in storage order, empty ones included. Positions
    // are word offsets. An insertion at or past the last index appends and
    // answers the new element's position; a replacement there changes nothing
    // and answers kNoPosition; a removal there answers 0 words removed.
    int32_t InsertMoveTo(int32_t index, const Point& point);
    int32_t InsertLineTo(int32_t index, const Point& point);
    int32_t InsertQuadTo(int32_t index, const Point& control, const Point& end);
    int32_t InsertCurveTo(int32_t index, const Point& control1, const Point& control2, const Point& end);
    int32_t InsertArcTo(int32_t index, const Point& radii, const Point& end, float angle, int32_t flag1,
                        int32_t flag2);
    int32_t InsertClosePath(int32_t index);
    int32_t ReplaceWithMoveTo(int32_t index, const Point& point);
    int32_t ReplaceWithLineTo(int32_t index, const Point& point);
    int32_t ReplaceWithQuadTo(int32_t index, const Point& control, const Point& end);
    int32_t ReplaceWithCurveTo(int32_t index, const Point& control1, const Point& control2, const Point& end);
    int32_t ReplaceWithArcTo(int32_t index, const Point& radii, const Point& end, float angle, int32_t flag1,
                             int32_t flag2);
    int32_t ReplaceWithClosePath(int32_t index);
    int32_t RemoveElement(int32_t index);
    // The position of the element after the one at a position; kNoPosition
    // for a position outside the words.
    int32_t NextElement(int32_t position) const {
        if (position < 0 || position >= count_) return kNoPosition;
        return position + ElementSize(static_cast<int32_t>(words_[position]));
    }

    // ---- Shapes ----
    // Each Add appends; its Set clears first. Angles are in degrees, 0
    // pointing right and growing counter-clockwise on the screen; direction
    // 1 steps towards growing angles, any other value towards falling ones.
    void AddRoundRect(const GGeoRect<float>& rect, float rx, float ry);
    void SetRoundRect(const GGeoRect<float>& rect, float rx, float ry);
    void AddCircle(const Point& centre, float radius);
    void SetCircle(const Point& centre, float radius);
    void AddEllipse(const Point& centre, float rx, float ry);
    void SetEllipse(const Point& centre, float rx, float ry);
    // Equal start and end angles make a full disc. False, and nothing added,
    // for fewer than 1 segment.
    bool AddPie(const Point& centre, float radius, float startAngle, float endAngle, int32_t segments,
                int32_t direction);
    bool SetPie(const Point& centre, float radius, float startAngle, float endAngle, int32_t segments,
                int32_t direction);
    // Equal start and end angles collapse the segment. False, and nothing
    // added, for fewer than 1 segment.
    bool AddRingSegment(const Point& centre, float innerRadius, float outerRadius, float startAngle, float endAngle,
                        int32_t segments, int32_t direction);
    bool SetRingSegment(const Point& centre, float innerRadius, float outerRadius, float startAngle,
                        float endAngle, int32_t segments, int32_t direction);
    // An open polyline through the points; equal angles make a full circle.
    // False, and nothing added, for fewer than 1 point or a radius that is
    // not above 0.
    bool AddArc(const Point& centre, float radius, float startAngle, float endAngle, int32_t points,
                int32_t direction);
    void AddPolygon(const std::vector<Point>& points);
    void SetPolygon(const std::vector<Point>& points);
    void AddLine(const Point& start, const Point& end);
    void SetLine(const Point& start, const Point& end);
    // A band of the width around the segment, its corners rounded with rx
    // unless rx and ry are both 0; empty when the ends coincide.
    void SetThickLine(const Point& start, const Point& end, float width, float rx, float ry);

    // ---- Geometry ----
    // Moves every stored point so that the bounds start at the point.
    void DoSetPosition(const Point& point) override;
    // The box around every stored point, curve controls and arc radii
    // included; an empty path keeps the empty box (1e9, 1e9, -1e9, -1e9).
    void ComputeBounds() override;

    // Unknown element codes end the walk with false; so does a null visitor.
    bool Visit(Visitor* visitor);

    // ---- Drawing ----
    // Hands every element to the iterator, its points mapped through the
    // drawable's transform when asked (device pixels), and answers End's
    // answer. An unknown element code ends the walk at once with 0, End not
    // called; a null iterator answers 0.
    int32_t DrawElementsTo(ConstIterator* iterator, bool transformed) const;
    // Fills, then strokes the outline of the line width, anti-aliased
    // through the toolkit's rasteriser into the port held by DrawInPort.
    bool DrawContents(GDrawablePort* port) override;
    // Fill several paths as one area: each AccumulateFill adds the path's
    // edges to one rasteriser kept between the calls, and
    // PaintAccumulatedFill paints them all in this path's fill and lets the
    // rasteriser go. No other drawing may come in between.
    void AccumulateFill(GPort* port);
    void PaintAccumulatedFill(GPort* port);

    // The record: four raw little-endian words (tag, version, word count)
    // and the words. Read refuses, and keeps the path as it was, a wrong tag
    // or version, a count below 0 or beyond the stream, and words that end
    // inside an element; it throws the toolkit's conditional error.
    GStream& Write(GStream& stream) const;
    GStream& Read(GStream& stream);

private:
    // One element as it is stored.
    struct Element {
        uint32_t words[8];
        int32_t size = 0;
    };
    static Element MakeElement(ElementCode code, std::initializer_list<Point> points);
    static Element MakeArcTo(const Point& radii, const Point& end, float angle, int32_t flag1, int32_t flag2);

    void Reserve(int64_t moreWords);
    void Append(const Element& element);
    void AppendWords(const uint32_t* words, int32_t count);
    int32_t Insert(int32_t index, const Element& element);
    int32_t Replace(int32_t index, const Element& element);
    int32_t PositionOf(int32_t index) const;
    void MoveTail(int32_t from, int32_t to);
    Point PointAt(int32_t position) const;
    void StorePoint(int32_t position, const Point& point);
    // Calls visit with the word position of every stored point.
    template <typename Action>
    void ForEachPoint(Action&& action) const;
    GBoundRectF PointBounds() const;
    bool VisitElement(Visitor& visitor, int32_t position);

    void FillAndStroke(GRasterizer& rasterizer);
    void StrokeOnly(GPathStroker& stroker, GRasterizer& rasterizer);
    bool FillLeavesPortAlone() const;
    // False for a path with an element code that the drawing does not know.
    bool HasOnlyKnownElements() const;

    std::unique_ptr<uint32_t[]> words_;
    int32_t count_ = 0;
    int32_t capacity_ = 0;
    // Set while DrawContents paints the gathered edges of AccumulateFill.
    bool paintingAccumulated_ = false;
};
