// Grid labels and unit captions: texts formatted once, boxes placed at the
// line ends or on the grid area's edges and corners, labels thinned by
// overlap, arrow heads beside captions, the cached grid image, and the
// values whose changes thin one direction again.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/toolkit/shape-graph/core/tree_fixture.h"
#include "toolkit/drawing/port.h"
#include "toolkit/images/image.h"
#include "toolkit/shape-graph/core/value.h"
#include "toolkit/shape-graph/tools/grid_tool.h"

namespace {

using Rect = GGeoRect<float>;
using Point = GGeoPoint<float>;

constexpr float kCharWidth = 6, kCharHeight = 9;

// Measures 6 x 9 px a character and draws each as a 4 x 7 block.
class BlockFont : public GPortFont {
public:
    void ApplyTextColour(const GRGB& c) override { colour_ = c; }
    void ApplyTextSize(float) override {}
    bool MeasureText(const std::string& text, float, Point& extent) override {
        extent = {kCharWidth * static_cast<float>(text.size()), kCharHeight};
        return true;
    }
    bool HasSystemHandle() const override { return false; }
    void DrawText(GPort& port, const Point& origin, const std::string& text) override {
        port.GIFill::SetColor(colour_);
        port.GIFill::SetGradient(GRP<GGradient>());
        for (size_t i = 0; i < text.size(); ++i) {
            const float x = origin.x + kCharWidth * static_cast<float>(i);
            port.FillRect({x, origin.y, x + 4, origin.y + 7});
        }
    }
    void ReleaseFont() override {}

private:
    GRGB colour_;
};

BlockFont gFont;
constexpr long kFontId = 5;
GPortFont* LookUp(long id) { return id == kFontId ? &gFont : nullptr; }

constexpr GRGB kText(255, 200, 0, 0), kLine(255, 0, 0, 0), kArrow(255, 0, 0, 200);

// 100 x 50 pixels showing x 0..100 (one pixel per unit) and y 0..10 upwards.
GRP<ZUZCoordSystem> System() {
    return ZUZCoordSystem::CreateFromRects("grid", {0, 0, 100, 50}, {0, 0, 100, 50}, {0, 10, 100, 0}, {false, true});
}

// The grid drawn into a picture 20 px larger on every side, so labels
// outside the grid area show too.
struct Canvas {
    static constexpr float kMargin = 20;
    GRP<GImage> image = GImage::CreateBlank(140, 90, kPixelFormatARGB);
    GRP<GPort> port = GPort::CreateForImage(image);
    Canvas() {
        image->Fill(GRGB(0, 0, 0, 0), kChannelsAll);
        port->SetOrigin(Point(kMargin, kMargin));
    }
    GRGB At(float x, float y) const {
        GRGB c;
        image->GetPixel(long(x + kMargin), long(y + kMargin), c);
        return c;
    }
    long Count(const GRGB& colour, const Rect& r) const {
        long n = 0;
        for (float y = r.top; y < r.bottom; ++y)
            for (float x = r.left; x < r.right; ++x) n += At(x, y) == colour ? 1 : 0;
        return n;
    }
};

class ShapeGraphGridLabels : public ::testing::Test {
protected:
    void SetUp() override {
        GSetPortFontLookup(LookUp);
        saved_ = gDefaultText;
        gDefaultText.SetFont(kFontId);
        gDefaultText.SetColor(kText);
        grid = ZUZToGrid::Create();
        grid->SetCoordSystem(System());
        NoFrame();
    }
    void NoFrame() {
        grid->SetLineColor(GRGB(0, 0, 0, 0), 1, 0);
        grid->SetFillColor(GRGB(0, 0, 0, 0), 1, 0);
    }
    void TearDown() override {
        GSetPortFontLookup(nullptr);
        gDefaultText = saved_;
    }
    ZUZToGrid::TLine* Line(long direction, long key, double value, long level) {
        ZUZToGrid::TLine* line = grid->AddLine(direction, key, value, level);
        line->SetLineColor(kLine, 0, 0);
        line->SetLineWidth(1, 0, 0);
        return line;
    }

    GRP<ZUZToGrid> grid;

private:
    GIText saved_;
};

TEST_F(ShapeGraphGridLabels, TextsAreFormattedOnceAtCreation) {
    struct Case {
        const char* text;
        double value;
        const char* shown;
    };
    for (const Case& c : {Case{"%.0f", 1000.0, "1000"}, Case{"%d", 12.7, "12"}, Case{"%s", 5.0, ""},
                          Case{"Hz", 5.0, "Hz"}}) {
        ZUZToGrid::TLabel* label = Line(ZUZToGrid::kDirectionX, 1, c.value, 0)->AddLabel(0, c.text);
        EXPECT_EQ(label->GetText(c.value), c.shown) << c.text;
        EXPECT_EQ(label->GetText(-3.0), c.shown) << c.text << ": the label keeps its text";
    }
}

TEST_F(ShapeGraphGridLabels, BoxesSitAtTheLineEndsOrWhereTheirOffsetPutsThem) {
    struct Case {
        long direction;
        double value;  // x 40 is pixel 40; y 5 is pixel 25
        long id;
        ZUZPxPoint offset;
        Rect box;  // "40" or "5": 12 or 6 px wide, 9 high, centred on anchor + offset
    };
    for (const Case& c : {Case{0, 40, 0, {0, -6}, {34, -10.5f, 46, -1.5f}},
                          Case{0, 40, 1, {0, 6}, {34, 51.5f, 46, 60.5f}},
                          Case{1, 5, 0, {-8, 0}, {-11, 20.5f, -5, 29.5f}},
                          Case{1, 5, 1, {8, 0}, {105, 20.5f, 111, 29.5f}},
                          Case{0, 40, 2, {10, 10}, {4, 5.5f, 16, 14.5f}}}) {
        ZUZToGrid::TLine* line = Line(c.direction, 1, c.value, 0);
        line->AddLabel(c.id, "%.0f")->SetOffset(c.offset);
        const float p = c.direction == 0 ? 40.0f : 25.0f;
        EXPECT_EQ(line->GetLabelPxRect(c.id, p), c.box) << c.direction << "/" << c.id;
        EXPECT_EQ(line->GetLabelPxRect(c.id + 5, p), Rect()) << "no such label";
    }
    // The line's rectangle takes in both end labels.
    ZUZToGrid::TLine* line = Line(ZUZToGrid::kDirectionX, 1, 40, 0);
    line->AddLabel(0, "%.0f")->SetOffset({0, -6});
    line->AddLabel(1, "%.0f")->SetOffset({0, 6});
    EXPECT_EQ(line->GetPxRect(), Rect(34, -10.5f, 46, 60.5f));
    EXPECT_EQ(ZUZToGrid::TLine(0, 1, 0).GetLabelPxRect(0, 1), Rect()) << "no grid";
}

TEST_F(ShapeGraphGridLabels, OverlappingLabelsHideThoseOfLessImportantLines) {
    // 10 px apart: far enough for the lines, not for 12 px wide labels.
    // Half-pixel positions fill whole pixel columns.
    ZUZToGrid::TLine* a = Line(ZUZToGrid::kDirectionX, 1, 10.5, 0);
    ZUZToGrid::TLine* b = Line(ZUZToGrid::kDirectionX, 2, 20.5, -10);
    a->AddLabel(0, "%.0f")->SetTextColor(kText, 0, 0);  // "10"
    b->AddLabel(0, "%.0f")->SetTextColor(kText, 0, 0);  // "20"
    EXPECT_TRUE(a->LabelsOverlap(b));
    EXPECT_FALSE(a->LabelsOverlap(nullptr));
    EXPECT_TRUE(grid->UpdateLabelLevel(ZUZToGrid::kDirectionX));
    EXPECT_EQ(grid->GetLabelLevel(ZUZToGrid::kDirectionX), -9);
    EXPECT_EQ(grid->GetLineLevel(ZUZToGrid::kDirectionX), LONG_MIN);

    Canvas canvas;
    ASSERT_TRUE(grid->Draw(*canvas.port, {0, 0, 100, 50}));
    EXPECT_EQ(canvas.At(20, 10), kLine) << "the less important line stays";
    EXPECT_GT(canvas.Count(kText, {4, -5, 15, 5}), 0) << "the label of the line at 10";
    EXPECT_EQ(canvas.Count(kText, {16, -5, 27, 5}), 0) << "the label of the line at 20 is hidden";

    // Short first labels that clear each other, long second labels that do
    // not: the lines' labels still overlap.
    a->AddLabel(0, "1");
    b->AddLabel(0, "2");
    EXPECT_FALSE(a->LabelsOverlap(b));
    a->AddLabel(1, "long text");
    b->AddLabel(1, "more text");
    EXPECT_TRUE(a->LabelsOverlap(b));
    // A hidden label hides nothing.
    b->GetLabel(1)->SetVisible(false);
    EXPECT_FALSE(a->LabelsOverlap(b));
}

TEST_F(ShapeGraphGridLabels, BoxesThatCollapseAreNotDrawn) {
    ZUZToGrid::TLine* line = Line(ZUZToGrid::kDirectionY, 1, 5, 0);
    ZUZToGrid::TLabel* empty = line->AddLabel(0, "%s");
    empty->SetFillColor(kArrow, 0, 0);
    empty->SetLineColor(kArrow, 0, 0);
    empty->SetLineWidth(1, 0, 0);
    EXPECT_EQ(line->GetLabelPxRect(0, 25).Width(), 0);
    Canvas canvas;
    ASSERT_TRUE(grid->Draw(*canvas.port, {0, 0, 100, 50}));
    EXPECT_EQ(canvas.Count(kArrow, {-20, 0, 100, 50}), 0);
}

TEST_F(ShapeGraphGridLabels, UnitCaptionsAnchorOnTheAreaAndDrawArrowHeads) {
    ZUZPxPoint anchor;
    const float l = 0, cx = 50, r = 100, t = 0, cy = 25, b = 50;
    const ZUZPxPoint expected[9] = {{l, t}, {l, cy}, {l, b}, {cx, t}, {cx, cy}, {cx, b}, {r, t}, {r, cy}, {r, b}};
    for (long position = 0; position <= 8; ++position) {
        ASSERT_TRUE(ZUZToGrid::TUnit("u", position).GetAnchor(grid->GetGridRect(), anchor)) << position;
        EXPECT_EQ(anchor, expected[position]) << position;
    }
    EXPECT_FALSE(ZUZToGrid::TUnit("u", 9).GetAnchor(grid->GetGridRect(), anchor));
    EXPECT_FALSE(ZUZToGrid::TUnit("u", -1).GetAnchor(grid->GetGridRect(), anchor));

    // "dB" 10 px left of the right edge's middle: box (84, 20.5, 96, 29.5);
    // arrows of size 4 from 2 to 6 px beyond its left and right sides.
    const auto draw = [this](long position, float arrowSize) {
        grid->ClearUnits();
        ZUZToGrid::TUnit* unit = grid->AddUnit(1, "dB", position, {-10, 0},
                                               ZUZToGrid::TUnit::kArrowLeft | ZUZToGrid::TUnit::kArrowRight,
                                               arrowSize);
        unit->SetTextColor(kText, 0, 0);
        unit->SetFillColor(kArrow, ZUZToGrid::TUnit::kPartArrows, 0);
        auto canvas = std::make_unique<Canvas>();
        grid->Draw(*canvas->port, {0, 0, 100, 50});
        return canvas;
    };
    auto arrows = draw(7, 4);
    EXPECT_GT(arrows->Count(kText, {84, 20, 96, 30}), 0);
    EXPECT_EQ(arrows->At(80, 25), kArrow) << "left arrow between 78 and 82";
    EXPECT_EQ(arrows->At(99, 25), kArrow) << "right arrow between 98 and 102";
    EXPECT_EQ(arrows->Count(kArrow, {84, 20, 96, 30}), 0) << "no arrow over the caption";
    EXPECT_EQ(draw(7, 0)->Count(kArrow, {60, 0, 120, 50}), 0) << "size 0 draws no arrows";
    EXPECT_EQ(draw(9, 4)->Count(kText, {-20, -20, 120, 70}), 0) << "position 9 is not drawn";
}

TEST_F(ShapeGraphGridLabels, CachedGridCopiesTheSamePictureUntilInvalidated) {
    for (long step = 1; step < 10; ++step) {
        // Half-pixel positions, so lines fill whole pixels.
        Line(ZUZToGrid::kDirectionX, step, step * 10 + 0.5, step == 5 ? 0 : -10)->AddLabel(1, "%.0f")->SetOffset({0, 6});
        Line(ZUZToGrid::kDirectionY, step, step + 0.1, 0);
    }
    grid->AddUnit(1, "Hz", 8, {0, 10}, 0, 0);
    Canvas direct;
    ASSERT_TRUE(grid->Draw(*direct.port, {0, 0, 100, 50}));

    grid->SetCacheImage(true);
    Canvas first, second;
    ASSERT_TRUE(grid->Draw(*first.port, {0, 0, 40, 50})) << "a partial first pass still fills the cache";
    EXPECT_TRUE(grid->HasCachedImage());
    ASSERT_TRUE(grid->Draw(*second.port, {0, 0, 100, 50}));
    // The cache holds the grid area: inside it the copy matches the direct
    // drawing pixel for pixel; what lies outside it is not copied.
    long differing = 0, outside = 0;
    for (float y = -20; y < 70; ++y)
        for (float x = -20; x < 120; ++x) {
            const bool inGrid = x >= 0 && x < 100 && y >= 0 && y < 50;
            if (inGrid) differing += second.At(x, y) == direct.At(x, y) ? 0 : 1;
            else outside += second.At(x, y).a != 0 ? 1 : 0;
        }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(outside, 0);
    EXPECT_GT(second.Count(kLine, {0, 0, 100, 50}), 18 * 40) << "the lines are there";

    grid->GetLine(ZUZToGrid::kDirectionY, 5)->SetVisible(false);
    Canvas stale;
    grid->Draw(*stale.port, {0, 0, 100, 50});
    EXPECT_EQ(stale.At(55, 24), kLine) << "builders invalidate after changing lines";
    EXPECT_TRUE(grid->Invalidate());
    EXPECT_FALSE(grid->Invalidate());
    Canvas fresh;
    grid->Draw(*fresh.port, {0, 0, 100, 50});
    EXPECT_NE(fresh.At(55, 24), kLine);
}

// A value that only reports its id.
class PlainValue : public ZUZValue {
public:
    explicit PlainValue(long id) : ZUZValue(id, kReadFromControl, 0) {}
    Rect ResetToDefault() override { return {}; }
    Rect ReadFromControl() override { return {}; }
    bool WriteToControl(bool, bool) override { return false; }
    GControl* GetControl() const override { return nullptr; }
};

TEST_F(ShapeGraphGridLabels, ValueChangesThinTheDirectionOfTheirKey) {
    RecordingHost host;
    GRP<ZUZObject> owner(new CountedObject("graph", nullptr, 0, 1, &host));
    const GRP<ZUZValue> xZoom(new PlainValue(11)), yZoom(new PlainValue(12));
    grid = ZUZToGrid::Create("graph: ToolGrid", owner.Get(), {}, yZoom, xZoom, {});
    NoFrame();
    EXPECT_EQ(grid->GetValueKey(xZoom), 3);
    EXPECT_EQ(grid->GetValueKey(yZoom), 2);
    const GRP<ZUZCoordSystem> system = System();
    grid->SetCoordSystem(system);
    // x lines 4 units (4 px) apart, y lines 2 units (10 px) apart: neither
    // is closer than 2 x 2 px.
    Line(ZUZToGrid::kDirectionX, 1, 2, 0);
    Line(ZUZToGrid::kDirectionX, 2, 6, -10);
    Line(ZUZToGrid::kDirectionY, 1, 2, 0);
    Line(ZUZToGrid::kDirectionY, 2, 4, -10);
    EXPECT_EQ(grid->GetLineLevel(ZUZToGrid::kDirectionX), LONG_MIN);
    EXPECT_EQ(grid->GetLineLevel(ZUZToGrid::kDirectionY), LONG_MIN);

    // The zoom values scale both axes by 1/4 behind the grid's back; each
    // value's change thins its own direction only.
    ASSERT_TRUE(system->SetScale(ZUZCoPointXY(system->GetScale().x / 4, system->GetScale().y / 4)));
    grid->SetCacheImage(true);
    Canvas canvas;
    grid->Draw(*canvas.port, {0, 0, 100, 50});
    EXPECT_EQ(grid->OnValueChanged(false, 99), Rect()) << "not the grid's value";
    EXPECT_TRUE(grid->HasCachedImage());
    EXPECT_EQ(grid->OnValueChanged(false, 12), grid->GetPxRect());
    EXPECT_FALSE(grid->HasCachedImage()) << "the lines moved";
    EXPECT_EQ(grid->GetLineLevel(ZUZToGrid::kDirectionY), -9);
    EXPECT_EQ(grid->GetLineLevel(ZUZToGrid::kDirectionX), LONG_MIN);
    grid->OnValueChanged(false, 11);
    EXPECT_EQ(grid->GetLineLevel(ZUZToGrid::kDirectionX), -9);
    EXPECT_EQ(grid->GetLines(5).size(), grid->GetLines(ZUZToGrid::kDirectionX).size()) << "other directions are x";
}

}  // namespace
