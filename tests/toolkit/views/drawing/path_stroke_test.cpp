// The stroke outline and the drawing of paths: outlines checked element by
// element and by area, and paths drawn into images whose pixels show what
// was covered, in which colour and in which order.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "tests/toolkit/drawing/recording_port.h"
#include "tests/toolkit/drawing/reference_coverage.h"
#include "tests/toolkit/views/drawing/path_elements.h"
#include "toolkit/drawing/port.h"
#include "toolkit/images/image.h"
#include "toolkit/views/drawing/path.h"
#include "toolkit/views/drawing/path_stroker.h"

namespace {

using namespace paths_test;
using Point = GGeoPoint<float>;
using Pixels = std::set<std::pair<long, long>>;

constexpr GRGB kLineColour(255, 200, 30, 10);
constexpr GRGB kFillColour(255, 10, 40, 220);

GILine LineOf(float width, long style) {
    GILine line;
    line.SetColor(kLineColour);
    line.SetWidth(width);
    line.SetStyle(style);
    return line;
}

GPath Segment(Point a, Point b) {
    GPath path;
    path.AddMoveTo(a);
    path.AddLineTo(b);
    return path;
}

// The signed areas of the outline's closed polygons, by the shoelace formula.
std::vector<float> RingAreas(const GPath& outline) {
    std::vector<float> areas;
    std::vector<Point> ring;
    for (const Element& e : ElementsOf(outline)) {
        if (e.code == GPath::kMoveTo) ring.assign(1, {e.values[0], e.values[1]});
        else if (e.code == GPath::kLineTo) ring.push_back({e.values[0], e.values[1]});
        else if (e.code == GPath::kClose) {
            double twice = 0;
            for (size_t i = 0; i < ring.size(); ++i) {
                const Point& p = ring[i];
                const Point& q = ring[(i + 1) % ring.size()];
                twice += double(p.x) * q.y - double(q.x) * p.y;
            }
            areas.push_back(static_cast<float>(twice / 2));
        }
    }
    return areas;
}

// n = (0, 1) for a segment to the right: side A at y = -2, side B at y = 2,
// flat ends; whatever the join style, one segment has no join.
TEST(PathStroke, TheWidthFourStrokeOfAShortSegmentIsItsFlatEndedBand) {
    for (long style : {0x110L, 0L, 0x40L, 0x80L}) {
        SCOPED_TRACE(style);
        GPathStroker stroker(LineOf(4, style));
        ASSERT_TRUE(stroker.Start(Segment({0, 0}, {10, 0})));
        ExpectElements(stroker.GetOutline(),
                       {MoveTo(0, -2), LineTo(0, -2), LineTo(10, -2), LineTo(10, 2), LineTo(0, 2), Close()});
        EXPECT_EQ(stroker.GetLastSegment(), GLine(0, 0, 10, 0));
    }
}

// A 20 x 10 rectangle stroked 2 wide. Separate elements: four closed quads
// of length x 2, all wound alike. Mitred: two rings of opposite direction,
// the outer one exactly the rectangle grown by 1 on every side.
TEST(PathStroke, ARectangleStrokesAsFourQuadsOrTwoRings) {
    GPath rect;
    rect.SetRoundRect({10, 10, 30, 20}, 0, 0);

    GPathStroker separate(LineOf(2, 0x110));
    ASSERT_TRUE(separate.Start(rect));
    const std::vector<float> quads = RingAreas(separate.GetOutline());
    ASSERT_EQ(quads.size(), 4u);
    const float lengths[] = {20, 10, 20, 10};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(std::fabs(quads[i]), lengths[i] * 2, 1e-3f) << i;
    for (float area : quads) EXPECT_GT(area * quads[0], 0);

    GPathStroker mitred(LineOf(2, 0x40));
    ASSERT_TRUE(mitred.Start(rect));
    const std::vector<float> rings = RingAreas(mitred.GetOutline());
    ASSERT_EQ(rings.size(), 2u);
    EXPECT_NEAR(std::fabs(rings[0]), 22 * 12, 1e-3f);
    EXPECT_LT(rings[0] * rings[1], 0);
    std::set<std::pair<float, float>> outer;
    std::vector<Element> elements = ElementsOf(mitred.GetOutline());
    for (const Element& e : elements) {
        if (e.code == GPath::kClose) break;
        outer.insert({e.values[0], e.values[1]});
    }
    for (auto corner : {std::pair{9.f, 9.f}, {31.f, 9.f}, {31.f, 21.f}, {9.f, 21.f}})
        EXPECT_EQ(outer.count(corner), 1u) << corner.first << "," << corner.second;
}

// Elements that draw nothing (a zero-length line, a close right after a
// move) add no ring and leave the following subpath whole.
TEST(PathStroke, SubpathsWithoutLengthAddNoRing) {
    GPath path;
    path.AddMoveTo(5, 5);
    path.AddLineTo(5, 5);
    path.ClosePath();
    path.AddMoveTo(0, 0);
    path.AddLineTo(10, 0);
    GPathStroker stroker(LineOf(4, 0));
    ASSERT_TRUE(stroker.Start(path));
    ExpectElements(stroker.GetOutline(),
                   {MoveTo(0, -2), LineTo(0, -2), LineTo(10, -2), LineTo(10, 2), LineTo(0, 2), Close()});
}

// A rasteriser that keeps the edges it is fed instead of their cells.
struct EdgeRecorder : GRasterizer {
    std::vector<std::pair<Point, Point>> edges;
    void AddEdge(const Point& p, const Point& q) override { edges.push_back({p, q}); }
};

// The edges handed straight to a consumer are those an iterator walking the
// outline segments, closing edges included, for separate quads, mitred
// rings of a closed subpath and an open polyline after it.
TEST(PathStroke, OutlineEdgesMatchTheIteratorsSegments) {
    using Edges = std::vector<std::pair<Point, Point>>;
    auto record = [](void* user, int32_t, const Point& p, const Point& q) {
        static_cast<Edges*>(user)->push_back({p, q});
    };
    GPath path;
    path.SetRoundRect({10, 10, 30, 20}, 0, 0);
    path.AddMoveTo(0, 40);
    for (int i = 1; i < 12; ++i) path.AddLineTo(3.0f * i, 40 + ((i % 3) - 1) * 2.5f);
    for (long style : {0x110L, 0x40L, 0L}) {
        SCOPED_TRACE(style);
        GPathStroker stroker(LineOf(1.5f, style));
        ASSERT_TRUE(stroker.Start(path));
        Edges walked, handed;
        GPathCallbackIterator iterator(&walked, 0, record);
        const int32_t walkedCount = stroker.DrawOutlineTo(iterator);
        const int32_t handedCount = stroker.ForEachOutlineEdge([&handed](const Point& p, const Point& q) {
            handed.push_back({p, q});
        });
        EXPECT_GT(handedCount, 0);
        EXPECT_EQ(handedCount, walkedCount);
        EXPECT_EQ(handed, walked);
        // Streamed as they are made, the same edges in the same order.
        EdgeRecorder streamed;
        GPathStroker streamer(LineOf(1.5f, style));
        EXPECT_EQ(streamer.StreamOutline(path, streamed), walkedCount);
        EXPECT_EQ(streamed.edges, walked);
    }
}

TEST(PathStroke, StartRefusesAPathWithAnUnknownElement) {
    GPath path = Segment({0, 0}, {10, 0});
    path.ClosePath();
    const_cast<uint32_t*>(path.GetWords())[6] = 7;
    GPathStroker stroker(LineOf(2, 0));
    EXPECT_FALSE(stroker.Start(path));
    EdgeRecorder edges;
    EXPECT_EQ(stroker.StreamOutline(path, edges), -1);
}

// ---- Drawing into images ----

struct Canvas {
    GRP<GImage> image = GImage::CreateBlank(48, 40, kPixelFormatARGB);
    GRP<GPort> port = GPort::CreateForImage(image);

    GRGB At(long x, long y) const {
        GRGB c;
        image->GetPixel(x, y, c);
        return c;
    }
    Pixels Covered() const {
        Pixels out;
        for (long y = 0; y < image->GetHeight(); ++y)
            for (long x = 0; x < image->GetWidth(); ++x)
                if (At(x, y).a != 0) out.insert({x, y});
        return out;
    }
    // The covered area in pixels: every alpha as a fraction of full.
    double Area() const {
        double sum = 0;
        for (long y = 0; y < image->GetHeight(); ++y)
            for (long x = 0; x < image->GetWidth(); ++x) sum += At(x, y).a / 255.0;
        return sum;
    }
};

void Stroke(GPath& path, float width, long style) {
    path.GILine::Assign(LineOf(width, style));
    path.SetNoFill();
}

// The band of the width-4 stroke of (0, 0)-(10, 0), moved by (5, 10): x 5
// to 15 and y 8 to 12, forty whole pixels in the line colour; shifted by a
// fraction of a pixel it still covers 10 x 4 pixels' worth.
TEST(PathDrawing, TheWidthFourStrokeCoversItsBandExactly) {
    Canvas canvas;
    GPath path = Segment({0, 0}, {10, 0});
    Stroke(path, 4, 0x110);
    GMatrix3 move;
    move.Translate(5, 10);
    path.Transform(move, true);
    ASSERT_TRUE(path.Draw(canvas.port));
    EXPECT_EQ(canvas.Covered(), RectPixels(5, 8, 14, 11));
    for (auto [x, y] : canvas.Covered()) EXPECT_EQ(canvas.At(x, y), kLineColour) << x << "," << y;
    EXPECT_NEAR(canvas.Area(), 10.0 * 4.0, 1e-9);

    Canvas shifted;
    GPath offCentre = Segment({5.5f, 12.25f}, {15.5f, 12.25f});
    Stroke(offCentre, 4, 0x40);
    ASSERT_TRUE(offCentre.Draw(shifted.port));
    EXPECT_NEAR(shifted.Area(), 10.0 * 4.0, 0.5);
    EXPECT_EQ(shifted.At(10, 12), kLineColour);
}

// The 20 x 10 rectangle from (10, 10), 2 wide. Mitred: exactly the band
// between the rectangles grown and shrunk by 1. Bevelled: the outer corner
// pixels are cut in half. Separate quads with flat ends leave them empty.
TEST(PathDrawing, JoinsShowAtTheCorners) {
    Pixels band = RectPixels(9, 9, 30, 20);
    for (auto p : RectPixels(11, 11, 28, 18)) band.erase(p);

    struct Case {
        long style;
        int cornerAlphaLow, cornerAlphaHigh;
    };
    for (Case c : {Case{0x40, 255, 255}, Case{0x80, 255, 255}, Case{0, 100, 160}, Case{0x110, 0, 0}}) {
        SCOPED_TRACE(c.style);
        Canvas canvas;
        GPath rect;
        rect.SetRoundRect({10, 10, 30, 20}, 0, 0);
        Stroke(rect, 2, c.style);
        ASSERT_TRUE(rect.Draw(canvas.port));
        for (auto [x, y] : {std::pair{9L, 9L}, {30L, 9L}, {30L, 20L}, {9L, 20L}}) {
            EXPECT_GE(canvas.At(x, y).a, c.cornerAlphaLow) << x << "," << y;
            EXPECT_LE(canvas.At(x, y).a, c.cornerAlphaHigh) << x << "," << y;
        }
        Pixels covered = canvas.Covered();
        if (c.style & 0xC0) {
            EXPECT_EQ(covered, band);
        }
        // Away from the corners every band pixel is full whatever the joins.
        for (auto [x, y] : band) {
            const bool corner = (x == 9 || x == 30) && (y == 9 || y == 20);
            if (!corner) {
                EXPECT_EQ(canvas.At(x, y), kLineColour) << x << "," << y;
            }
        }
    }
}

// The recording port keeps every pixel in the order it was put: every fill
// pixel comes before the first stroke pixel, and in the image the stroke
// lies over the fill.
TEST(PathDrawing, TheFillIsPaintedBeforeTheStroke) {
    GPath rect;
    rect.SetRoundRect({4, 4, 20, 20}, 0, 0);
    rect.GILine::Assign(LineOf(2, 0x40));
    rect.GIFill::SetColor(kFillColour);

    RecordingPort recording(48, 40);
    ASSERT_TRUE(rect.DrawInPort(&recording));
    ASSERT_FALSE(recording.pixels.empty());
    size_t firstLine = recording.pixels.size();
    for (size_t i = 0; i < recording.pixels.size(); ++i)
        if (recording.pixels[i].line) {
            firstLine = std::min(firstLine, i);
        } else {
            EXPECT_LT(i, firstLine) << "fill pixel after a stroke pixel";
        }
    EXPECT_LT(firstLine, recording.pixels.size());

    Canvas canvas;
    ASSERT_TRUE(rect.Draw(canvas.port));
    EXPECT_EQ(canvas.At(12, 12), kFillColour);
    EXPECT_EQ(canvas.At(4, 12), kLineColour);
    EXPECT_EQ(canvas.At(3, 3), kLineColour);
}

TEST(PathDrawing, OnlyTheFillOrOnlyTheStrokeIsPaintedAsSet) {
    GPath filled;
    filled.SetRoundRect({4, 4, 12, 12}, 0, 0);
    filled.GILine::SetWidth(0);
    filled.GIFill::SetColor(kFillColour);
    RecordingPort fillOnly(48, 40);
    ASSERT_TRUE(filled.DrawInPort(&fillOnly));
    EXPECT_EQ(fillOnly.Positions(), RectPixels(4, 4, 11, 11));
    for (const PutPixel& p : fillOnly.pixels) EXPECT_FALSE(p.line);
    EXPECT_EQ(fillOnly.Counts().size(), fillOnly.pixels.size()) << "a pixel painted twice";

    GPath stroked;
    stroked.SetRoundRect({4, 4, 12, 12}, 0, 0);
    Stroke(stroked, 2, 0x40);
    RecordingPort strokeOnly(48, 40);
    ASSERT_TRUE(stroked.DrawInPort(&strokeOnly));
    EXPECT_FALSE(strokeOnly.pixels.empty());
    for (const PutPixel& p : strokeOnly.pixels) EXPECT_TRUE(p.line);

    GPath nothing;
    nothing.SetRoundRect({4, 4, 12, 12}, 0, 0);
    nothing.GILine::SetWidth(0);
    nothing.SetNoFill();
    RecordingPort none(48, 40);
    nothing.DrawInPort(&none);
    EXPECT_TRUE(none.pixels.empty());
}

TEST(PathDrawing, APathWithAnUnknownElementPaintsNothing) {
    for (float width : {0.0f, 2.0f}) {
        GPath path;
        path.SetRoundRect({4, 4, 20, 20}, 0, 0);
        path.GILine::Assign(LineOf(width, 0));
        path.GIFill::SetColor(kFillColour);
        const_cast<uint32_t*>(path.GetWords())[9] = 7;  // the third element's code
        RecordingPort port(48, 40);
        path.DrawInPort(&port);
        EXPECT_TRUE(port.pixels.empty()) << width;
    }
}

// A fill closes every subpath: an open triangle fills exactly as the closed one.
TEST(PathDrawing, AnOpenSubpathFillsAsIfClosed) {
    auto triangle = [](bool closed) {
        GPath path;
        path.AddMoveTo(4, 4);
        path.AddLineTo(30, 6);
        path.AddLineTo(10, 30);
        if (closed) path.ClosePath();
        path.AddMoveTo(34, 4);
        path.AddLineTo(44, 4);
        path.AddLineTo(44, 14);
        path.GILine::SetWidth(0);
        path.GIFill::SetColor(kFillColour);
        return path;
    };
    Canvas open, closed;
    GPath a = triangle(false), b = triangle(true);
    a.Draw(open.port);
    b.Draw(closed.port);
    ASSERT_FALSE(closed.Covered().empty());
    EXPECT_EQ(open.Covered(), closed.Covered());
    for (auto [x, y] : closed.Covered()) EXPECT_EQ(open.At(x, y), closed.At(x, y)) << x << "," << y;
    // The second, open part is the triangle (34, 4), (44, 4), (44, 14): 50
    // pixels' worth, within what 8 sub-scanlines make of its slanted side.
    double right = 0;
    for (auto [x, y] : open.Covered())
        if (x >= 33) right += open.At(x, y).a / 255.0;
    EXPECT_NEAR(right, 50.0, 1.0);
}

// A path takes the default text style, font and all, but its fill is no
// glyph of small text: inside, it covers its pixels completely.
TEST(PathDrawing, AFilledPathIsNoGlyphWhateverItsTextStyle) {
    GPath square;
    square.SetRoundRect({4, 4, 20, 20}, 0, 0);
    square.GILine::SetWidth(0);
    square.GIFill::SetColor(kFillColour);
    square.GIText::SetFont(3);
    square.GIText::SetSize(11);
    Canvas canvas;
    ASSERT_TRUE(square.Draw(canvas.port));
    EXPECT_EQ(canvas.At(12, 12), kFillColour);
    EXPECT_EQ(canvas.Covered(), RectPixels(4, 4, 19, 19));
    EXPECT_EQ(square.GetTextFont(), 3);

    GPath first, second;
    first.SetRoundRect({30, 4, 40, 14}, 0, 0);
    second.GIText::SetFont(3);
    second.GIText::SetSize(11);
    second.GIFill::SetColor(kFillColour);
    first.AccumulateFill(canvas.port.Get());
    second.PaintAccumulatedFill(canvas.port.Get());
    EXPECT_EQ(canvas.At(35, 9), kFillColour);
}

// Two overlapping squares gathered and painted as one area: every pixel of
// the union painted once.
TEST(PathDrawing, AccumulatedFillsPaintTheirUnionOnce) {
    GPath first, second;
    first.SetRoundRect({2, 2, 12, 12}, 0, 0);
    second.SetRoundRect({8, 8, 20, 20}, 0, 0);
    second.GIFill::SetColor(kFillColour);
    RecordingPort port(48, 40);
    first.AccumulateFill(&port);
    second.AccumulateFill(&port);
    second.PaintAccumulatedFill(&port);
    Pixels expected = RectPixels(2, 2, 11, 11);
    for (auto p : RectPixels(8, 8, 19, 19)) expected.insert(p);
    EXPECT_EQ(port.Positions(), expected);
    EXPECT_EQ(port.Counts().size(), port.pixels.size());
    for (const PutPixel& p : port.pixels) EXPECT_EQ(p.colour, kFillColour);

    // The gathered edges are gone: painting again draws nothing.
    RecordingPort again(48, 40);
    second.PaintAccumulatedFill(&again);
    EXPECT_TRUE(again.pixels.empty());
}

// The LFO display's curve: 200 samples of a sine across 116 x 84, closed to
// the middle line, stroked 1 pixel wide with no fill, as separate quads,
// joined and mitred. The stroke's edges go straight to the rasteriser, and
// every pixel gets the coverage the plain rule gives the outline the
// stroker keeps, as the alpha of the opaque line colour.
TEST(PathDrawing, TheLfoCurveStrokeFollowsThePlainRule) {
    GPath curve;
    for (int i = 0; i < 200; ++i) {
        const Point p{static_cast<float>(i * 0.005 * 116),
                      static_cast<float>((0.5 - 0.45 * std::sin(2 * 3.14159265358979 * i / 200)) * 84)};
        if (i == 0) curve.AddMoveTo(p);
        else curve.AddLineTo(p);
    }
    curve.AddLineTo(static_cast<float>(199 * 0.005 * 116), 42);
    curve.AddLineTo(0, 42);
    curve.ClosePath();
    for (long style : {0x110L, 0L, 0x40L}) {
        SCOPED_TRACE(style);
        Stroke(curve, 1, style);
        GPathStroker kept(LineOf(1, style));
        ASSERT_TRUE(kept.Start(curve));
        std::vector<raster_test::Edge> outline;
        kept.ForEachOutlineEdge([&outline](const Point& p, const Point& q) { outline.push_back({p, q}); });
        const raster_test::Coverage expected = raster_test::ReferenceCoverage(outline);
        ASSERT_GT(expected.size(), 300u);

        RecordingPort port(116, 84);
        ASSERT_TRUE(curve.DrawInPort(&port));
        raster_test::Coverage drawn;
        for (const PutPixel& p : port.pixels) {
            EXPECT_TRUE(p.line);
            EXPECT_EQ(drawn.count({p.x, p.y}), 0u) << p.x << "," << p.y;
            drawn[{p.x, p.y}] = p.colour.a;
        }
        EXPECT_EQ(drawn, expected);
    }
}

}  // namespace
