// Value tips: a dragged point names its x and y values in the tip tool
// their tag selects, in the point's colour, beside the point; the tip's
// lines, limits and colours; names shown as they are.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "tests/toolkit/shape-graph/core/tree_fixture.h"
#include "tests/toolkit/shape-graph/tools/recording_font.h"
#include "tests/toolkit/shape-graph/values/value_fixture.h"
#include "toolkit/drawing/port.h"
#include "toolkit/images/image.h"
#include "toolkit/shape-graph/shapes/point_xy.h"
#include "toolkit/shape-graph/tools/value_tip.h"
#include "toolkit/shape-graph/values/rational_value.h"

namespace {

using Rect = GGeoRect<float>;

constexpr long kFontId = 5;
constexpr long kTipTag = 7;
constexpr GRGB kPointFill(255, 220, 60, 40), kTipText(255, 10, 20, 30);

RecordingFont gFont;
GPortFont* LookUp(long id) { return id == kFontId ? &gFont : nullptr; }

// The names come from the control values, as the graph control gives them.
class NamingHost : public RecordingHost {
public:
    explicit NamingHost(const GControl& control) : control_(control) {}
    std::string GetValueLabel(long valueId) const override {
        const GRP<GValue> value = control_.GetValueObject(valueId);
        return value ? value->GetName() : std::string();
    }

private:
    const GControl& control_;
};

bool Covers(const std::vector<Rect>& areas, const Rect& r) {
    return std::any_of(areas.begin(), areas.end(), [&r](const Rect& a) {
        return a.left <= r.left && a.top <= r.top && r.right <= a.right && r.bottom <= a.bottom;
    });
}

GRP<ZUZToTip> MakeTip(float width) {
    GRP<ZUZToTip> tip = ZUZToTip::Create("tip", nullptr, width, 0);
    tip->SetTextFont(kFontId, 0, 0);
    tip->SetTextColor(kTipText, 0, 0);
    return tip;
}

class ShapeGraphValueTip : public ::testing::Test {
protected:
    void SetUp() override {
        GSetPortFontLookup(LookUp);
        gFont.drawn.clear();
    }
    void TearDown() override { GSetPortFontLookup(nullptr); }
};

// A 200 x 100 graph, one unit per pixel, a point of radius 3 on two named
// values that share the tip of tag 7.
struct Graph {
    GRP<ValueControl> control{new ValueControl};
    NamingHost host{*control};
    GRP<CountedObject> root{new CountedObject("root", nullptr, -1, 0, &host)};
    GRP<ZUZVmRational> model = ZUZVmRational::Create(control.Get(), 0, 1);
    GRP<ZUZVaRational> x, y;
    ZUZShPoint_XY* point = nullptr;
    GRP<ZUZToTip> tip = MakeTip(80);

    Graph() {
        control->SetValueObject(GValue::Create("Cutoff", "", 0, 0, 200, 1), 1);
        control->SetValueObject(GValue::Create("Level", "", 0, 0, 100, 1), 2);
        x = ZUZVaRational::Create("", 50, 1, 0x11, model, 200, 0, 200, false, kTipTag);
        y = ZUZVaRational::Create("", 50, 2, 0x11, model, 100, 0, 100, false, kTipTag);
        root->SetCoordSystem(0, ZUZCoordSystem::Create("cs", {0, 0}, {200, 100}, {1, 1}, {}));
        root->SetPxRect({0, 0, 200, 100});
        point = new ZUZShPoint_XY("p", root.Get(), 0, 1, GRP<ZUZValue>(x.Get()), GRP<ZUZValue>(y.Get()));
        point->SetRadius(3);
        point->SetFillColor(kPointFill, 1, 0);
        root->AddTipTool(kTipTag, GRP<ZUZTool>(tip.Get()));
    }
    ZUZHotSpot Hit() const { return ZUZHotSpot(GRP<ZUZObject>(point), ZUZShPoint_XY::kPartPoint, 1); }
    void Draw() {
        gFont.drawn.clear();
        GRP<GImage> image = GImage::CreateBlank(200, 100, kPixelFormatARGB);
        GRP<GPort> port = GPort::CreateForImage(image);
        root->Draw(*port, Rect(0, 0, 200, 100));
    }
};

TEST_F(ShapeGraphValueTip, DragShowsTheNamedValuesBesideThePointInItsColour) {
    Graph g;
    g.Draw();
    EXPECT_TRUE(gFont.drawn.empty()) << "no tip before a drag";

    g.point->OnZUZBeginAction(g.Hit(), {50, 50});
    g.host.invalidated.clear();
    g.point->OnZUZAction(g.Hit(), {60, 40}, true, true);
    ASSERT_EQ(g.tip->CountTips(), 2u);
    // A value's text is its number written with six decimals.
    const std::string firstX = "60.000000";
    ASSERT_EQ(g.x->GetText(), firstX);
    g.Draw();
    // One line per value, the name, the separator and the value's text, in
    // the fill colour of the point.
    for (const std::string& text : {std::string("Cutoff"), std::string("Level"), firstX, std::string("40.000000")}) {
        const RecordingFont::Drawn* drawn = gFont.Find(text);
        ASSERT_TRUE(drawn) << text;
        EXPECT_EQ(drawn->colour, kPointFill) << text;
    }
    EXPECT_EQ(std::count_if(gFont.drawn.begin(), gFont.drawn.end(), [](const auto& d) { return d.text == " : "; }),
              2);
    // Names in name order: "Cutoff" on the first line, "Level" one line below.
    EXPECT_FLOAT_EQ(gFont.Find("Level")->origin.y - gFont.Find("Cutoff")->origin.y, kCharHeight);

    // The tip sits to the right of the point and above it, and its area
    // was asked to be redrawn.
    const Rect tip = g.tip->GetPxRect();
    const Rect point = g.point->GetPxRect();
    EXPECT_GE(tip.left, point.right);
    EXPECT_LE(tip.bottom, point.top);
    EXPECT_TRUE(Covers(g.host.invalidated, tip));

    // The next step moves the tip along; where it was is redrawn too.
    g.host.invalidated.clear();
    g.point->OnZUZAction(g.Hit(), {80, 70}, true, true);
    EXPECT_EQ(g.x->GetText(), "80.000000");
    EXPECT_TRUE(Covers(g.host.invalidated, tip));
    EXPECT_TRUE(Covers(g.host.invalidated, g.tip->GetPxRect()));
    EXPECT_GE(g.tip->GetPxRect().left, g.point->GetPxRect().right);

    // The release keeps the tip with the final texts.
    g.point->OnZUZEndAction(g.Hit(), {90, 70}, true);
    g.Draw();
    EXPECT_EQ(g.tip->CountTips(), 2u);
    EXPECT_EQ(g.x->GetValue(), 90);
    EXPECT_TRUE(gFont.Find("90.000000"));
}

TEST_F(ShapeGraphValueTip, TipTurnsAwayFromTheOwnersEdges) {
    Graph g;
    g.x->SetValue(195, false, true, false);
    g.y->SetValue(2, false, true, false);
    g.point->OnZUZBeginAction(g.Hit(), {195, 2});
    g.point->OnZUZAction(g.Hit(), {195, 2}, true, true);
    const Rect tip = g.tip->GetPxRect();
    const Rect point = g.point->GetPxRect();
    ASSERT_FALSE(tip.IsEmpty());
    EXPECT_LE(tip.right, point.left) << "left of a point at the right edge";
    EXPECT_GE(tip.top, point.bottom) << "below a point at the top edge";
}

TEST_F(ShapeGraphValueTip, NothingIsNamedWithoutControlOrTip) {
    Graph g;
    // A tag no tip answers to.
    GRP<ZUZVaRational> other = ZUZVaRational::Create("", 5, 1, 0x11, g.model, 10, 0, 10, false, 99);
    EXPECT_FALSE(g.point->ApplyValueNameTo(GRP<ZUZValue>(other.Get()), kPointFill));
    EXPECT_FALSE(g.point->ApplyValueName(GRP<ZUZValue>(other.Get())));
    // An object outside any control.
    GRP<CountedObject> loose(new CountedObject("loose", nullptr, -1, 0));
    loose->AddTipTool(kTipTag, GRP<ZUZTool>(MakeTip(80).Get()));
    EXPECT_FALSE(loose->ApplyValueNameTo(GRP<ZUZValue>(g.x.Get()), kPointFill));
    EXPECT_EQ(g.tip->CountTips(), 0u);
}

TEST_F(ShapeGraphValueTip, LinesLimitsAndColours) {
    Graph g;
    GRP<ZUZToTip> tip = MakeTip(60);
    const GRP<ZUZValue> x(g.x.Get());
    EXPECT_TRUE(tip->SetMaxTips(2));
    EXPECT_TRUE(tip->SetTip("a", x, kPointFill));
    EXPECT_TRUE(tip->SetTip("b", x, kPointFill));
    EXPECT_FALSE(tip->SetTip("c", x, kPointFill)) << "a third name is refused";
    EXPECT_FALSE(tip->SetTip("b", x, kPointFill)) << "the same line again changes nothing";
    // A colour without alpha takes the text colour, fully opaque.
    EXPECT_TRUE(tip->SetTip("b", x, GRGB(0, 1, 2, 3)));
    EXPECT_EQ(tip->CountTips(), 2u);
    // Two lines of 9 px, the given width; the value column ends 2 px in.
    EXPECT_EQ(tip->GetPxSize(), ZUZPxPoint(60, 2 * kCharHeight));
    EXPECT_EQ(tip->GetGeometry().valueColumn.right, 58);
    gFont.drawn.clear();
    GRP<GImage> image = GImage::CreateBlank(100, 40, kPixelFormatARGB);
    GRP<GPort> port = GPort::CreateForImage(image);
    EXPECT_TRUE(tip->Draw(*port, Rect(0, 0, 100, 40)));
    ASSERT_TRUE(gFont.Find("b"));
    EXPECT_EQ(gFont.Find("b")->colour, GRGB(255, kTipText.r, kTipText.g, kTipText.b));
    // Removing the last line leaves a box of no height and no area.
    EXPECT_TRUE(tip->RemoveTip("a"));
    EXPECT_TRUE(tip->RemoveTip("b"));
    EXPECT_FALSE(tip->ClearTips());
    EXPECT_EQ(tip->GetPxSize().y, 0);
    EXPECT_TRUE(tip->GetPxRect().IsEmpty());
    EXPECT_FALSE(tip->Draw(*port, Rect(0, 0, 100, 40)));
}

// A fixed frame keeps its size whatever the lines; a change of a line's
// value redraws the tip, a change of another value does not.
TEST_F(ShapeGraphValueTip, FixedFrameAndLineValueChanges) {
    Graph g;
    GRP<ZUZToTip> tip = ZUZToTip::Create("fixed", nullptr, Rect(0, 0, 70, 30), 0);
    tip->SetTextFont(kFontId, 0, 0);
    EXPECT_TRUE(tip->SetTip("a", GRP<ZUZValue>(g.x.Get()), kPointFill));
    EXPECT_EQ(tip->GetPxSize(), ZUZPxPoint(70, 30));
    EXPECT_EQ(tip->GetGeometry().valueColumn.right, 68);
    EXPECT_EQ(tip->GetValueByID(1).Get(), g.x.Get());
    EXPECT_EQ(tip->OnValueChanged(false, 1), tip->GetPxRect());
    EXPECT_FALSE(tip->GetPxRect().IsEmpty());
    EXPECT_TRUE(tip->OnValueChanged(false, 2).IsEmpty());
}

// A name is text to show, never a format to expand.
TEST_F(ShapeGraphValueTip, NamesAreShownAsTheyAre) {
    Graph g;
    GRP<ZUZToTip> tip = MakeTip(90);
    tip->SetTip("%s%n%d", GRP<ZUZValue>(g.x.Get()), kPointFill);
    GRP<GImage> image = GImage::CreateBlank(100, 40, kPixelFormatARGB);
    GRP<GPort> port = GPort::CreateForImage(image);
    tip->Draw(*port, Rect(0, 0, 100, 40));
    EXPECT_TRUE(gFont.Find("%s%n%d"));
}

TEST_F(ShapeGraphValueTip, WithoutItsFontTheLayoutStays) {
    GRP<ZUZToTip> tip = ZUZToTip::Create("tip", nullptr, 50, 0);
    tip->SetTextFont(kFontId + 1, 0, 0);
    EXPECT_FALSE(tip->Layout());
    EXPECT_TRUE(tip->GetPxRect().IsEmpty());
}

}  // namespace
