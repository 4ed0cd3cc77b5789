// The overview curve with a highlighted range: the range's two setters keep
// start <= end, the colour setter ignores an alpha-only change, and drawing
// splits the curve at the range's ends into pieces coloured by where each
// piece starts.

#include <gtest/gtest.h>

#include "tests/toolkit/graph-layer/graph_fixture.h"
#include "toolkit/drawing/port.h"
#include "toolkit/graph-layer/shapes/envelope_curve.h"
#include "toolkit/images/image.h"

namespace {

using graphtest::ViewFixture;

TEST(GraphEnvelopeCurve, RangeSettersKeepStartAtOrBelowEnd) {
    GAGAsEnvelopeCurve curve;
    EXPECT_FALSE(curve.SetHighlightStart(0.2));  // above the end (0)
    EXPECT_TRUE(curve.SetHighlightEnd(0.6));
    EXPECT_TRUE(curve.SetHighlightStart(0.2));
    EXPECT_FALSE(curve.SetHighlightStart(0.2));  // unchanged
    EXPECT_FALSE(curve.SetHighlightEnd(0.1));    // below the start
    EXPECT_FALSE(curve.SetHighlightStart(0.7));  // moving right: the end must go first
    EXPECT_TRUE(curve.SetHighlightEnd(0.9));
    EXPECT_TRUE(curve.SetHighlightStart(0.7));
    EXPECT_EQ(curve.GetHighlightStart(), 0.7);
    EXPECT_EQ(curve.GetHighlightEnd(), 0.9);
    // Inside means start <= x < end; outside is the line colour.
    const GRGB highlight(200, 180, 200, 210);
    curve.SetHighlightColor(highlight);
    struct Case {
        double x;
        bool inside;
    };
    for (const Case& c : {Case{0.69, false}, {0.7, true}, {0.8, true}, {0.9, false}})
        EXPECT_EQ(curve.ColorAt(c.x) == highlight, c.inside) << c.x;
}

TEST(GraphEnvelopeCurve, AlphaAloneIsNoColourChange) {
    GAGAsEnvelopeCurve curve;
    EXPECT_TRUE(curve.SetHighlightColor(GRGB(255, 10, 20, 30)));
    EXPECT_FALSE(curve.SetHighlightColor(GRGB(40, 10, 20, 30)));
    EXPECT_EQ(curve.GetHighlightColor(), GRGB(255, 10, 20, 30));
    EXPECT_TRUE(curve.SetHighlightColor(GRGB(40, 10, 20, 31)));
    EXPECT_EQ(curve.GetHighlightColor(), GRGB(40, 10, 20, 31));
}

// Ten points at x = 0, 0.1 ... 0.9 on a whole-view layer.
struct CurveFixture : ViewFixture {
    GAGAsEnvelopeCurve* curve = nullptr;
    const GRGB line{255, 10, 200, 10};
    const GRGB highlight{255, 200, 10, 10};
    CurveFixture() {
        GAGLayer* layer = WholeLayer(0);
        curve = new GAGAsEnvelopeCurve(layer, 30);
        layer->AddShape(curve);
        curve->GILine::SetColor(line);
        curve->SetHighlightColor(highlight);
        float xs[10], ys[10];
        for (int k = 0; k < 10; ++k) xs[k] = 0.1f * float(k), ys[k] = 0.5f;
        curve->SetPoints(xs, ys, 10);
        OpenView();
    }
    void Draw() {
        view->paths.clear();
        GRP<GImage> image = GImage::CreateBlank(200, 100, kPixelFormatARGB);
        GRP<GPort> port = GPort::CreateForImage(image);
        curve->Draw(*port);
    }
};

TEST(GraphEnvelopeCurve, DrawsThreePiecesColouredByTheirFirstPoint) {
    CurveFixture f;
    f.curve->SetHighlightEnd(0.6);
    f.curve->SetHighlightStart(0.3);
    f.Draw();
    ASSERT_EQ(f.view->paths.size(), 3u);
    EXPECT_EQ(f.view->paths[0].line, f.line);       // starts at 0
    EXPECT_EQ(f.view->paths[1].line, f.highlight);  // starts at 0.3
    EXPECT_EQ(f.view->paths[2].line, f.line);       // starts at 0.6: the end is outside
    EXPECT_EQ(f.view->paths[1].fill, f.highlight);
}

TEST(GraphEnvelopeCurve, TheWholeRangeDrawsEverythingHighlighted) {
    CurveFixture f;
    f.curve->SetHighlightEnd(1.0);
    f.curve->SetHighlightStart(0.0);
    f.Draw();
    ASSERT_FALSE(f.view->paths.empty());
    for (const auto& path : f.view->paths) EXPECT_EQ(path.line, f.highlight);
}

}  // namespace
