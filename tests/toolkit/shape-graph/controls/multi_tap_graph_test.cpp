// The tap graph's model without a window: taps placed by time and back,
// the tap registry, overlap groups at the 10-pixel limit, the displayed tap
// scrolled into view, automatic zoom and the manual window it leaves alone,
// the feedback switch when the last tap goes, the time labels, the grey of
// the drag image, the level parts' hit zones and the level line.

#include <gtest/gtest.h>

#include <cfloat>

#include "tests/toolkit/shape-graph/controls/tap_graph_fixture.h"
#include "tests/toolkit/views/core/recording_host.h"
#include "tests/toolkit/views/core/view_spy.h"
#include "toolkit/images/image.h"
#include "toolkit/shape-graph/tools/overview_tool.h"

namespace {

using namespace tapgraph_test;

struct Headless {
    CRecordingHost host;
    CRecordingRoot root{520, 200};
    TapGraphScene scene{&root, 0, 0};
    Graph& graph = *scene.graph;
    Headless() {
        root.AttachToHost(&host);
        root.Open(true, true, true);
        graph.Synchronize();
    }
    GRP<Line> Tap(long t) const { return graph.GetTap(t); }
    ZUZCoRectXY Window() const {
        ZUZCoRectXY r = scene.System()->GetCoRect();
        return r.Normalize();
    }
};

TEST(TapGraphModel, TapsMapToPixelsAndBack) {
    Headless h;
    h.scene.UseTap(0, 1234, 0.25);
    const GRP<Line> a = h.Tap(0);
    // Pixels are floats: times come back within a thousandth of a ms.
    constexpr double kMs = 1e-3;
    // The anchor is (time, 1.0): 154.25 px across, on the tap area's top row.
    const ZUZPxPoint anchor = h.scene.System()->CoToPx(a->GetCoPosition());
    EXPECT_NEAR(anchor.x, 1234 / kMsPerPx, 1e-3);
    EXPECT_NEAR(anchor.y, kTapTop, 1e-3);
    // The value rectangle spans the head's top to the thumb's bottom, grown
    // by one pixel, around the anchor; the stem adds nothing.
    ZUZCoRectXY bounds = a->GetCoRect();
    bounds.Normalize();
    EXPECT_NEAR(bounds.x1, 1234 - (7 + 1) * kMsPerPx, kMs);
    EXPECT_NEAR(bounds.x2, 1234 + (8 + 1) * kMsPerPx, kMs);
    EXPECT_NEAR(bounds.y1, 1 + (12 + 1) / kPxPerLevel, 1e-6);
    EXPECT_NEAR(bounds.y2, 1 - (175 + 1 - 0) / kPxPerLevel, 1e-6);
    EXPECT_TRUE(a->IsNearPoint({1234, 0.5})) << "a point on the stem between head and thumb";

    // A pixel goes back to a time: column 300 is 2400 ms.
    h.graph.MoveTapToPixel(*a, ZUZPxPoint(300, 100));
    EXPECT_EQ(h.graph.GetValue(XId(0)), 300 * kMsPerPx);
    EXPECT_NEAR(a->GetCoPosition().x, 300 * kMsPerPx, kMs);

    // The registry: indexes, the first free tap, counting.
    EXPECT_EQ(h.graph.GetTapIndex(a.Get()), 0);
    EXPECT_EQ(h.graph.GetTapIndex(&h.graph), -1);
    EXPECT_FALSE(h.graph.GetTap(26));
    EXPECT_EQ(h.graph.FindFreeTap(), 1);
    EXPECT_EQ(h.graph.CountVisibleTaps(), 1);
    auto* other = new ZUZShLineMultiTapDelayA("other", &h.graph, 40, {}, {}, {}, {}, {}, {}, {});
    EXPECT_FALSE(h.graph.AddTap(0, GRP<Line>(other))) << "an index keeps its first shape";
    EXPECT_EQ(h.graph.GetTap(0).Get(), a.Get());
    // The context menu asks which tap lies under a point.
    EXPECT_EQ(h.graph.TapIndexAt({300, kTapTop + 170}), 0) << "on the thumb";
    EXPECT_EQ(h.graph.TapIndexAt({300, 100}), 0) << "on the stem: the level part";
    EXPECT_EQ(h.graph.TapIndexAt({320, 100}), -1);
    EXPECT_EQ(h.graph.TapIndexAt({400, kTapTop + 170}), -1);
    for (long t = 1; t < Graph::kTapCount; ++t) h.scene.UseTap(t, 100 * t);
    EXPECT_EQ(h.graph.FindFreeTap(), -1);
}

TEST(TapGraphModel, OverlapGroupsBelowTenPixels) {
    struct Case {
        const char* name;
        std::vector<double> pixels;
        std::vector<std::pair<double, double>> ranges;  // in ms
    };
    // Each range runs from the group's first time to its last time plus
    // 0.001 ms; times are pixels x 8 ms.
    const Case cases[] = {
        {"9 px apart", {100, 109}, {{800, 872.001}}},
        {"10 px apart", {100, 110}, {}},
        {"0, 5 and 12 px: each gap under 10", {100, 105, 112}, {{800, 896.001}}},
        {"two groups", {100, 104, 200, 201}, {{800, 832.001}, {1600, 1608.001}}},
        {"equal times", {50, 50}, {{400, 400.001}}},
    };
    for (const Case& c : cases) {
        Headless h;
        for (size_t i = 0; i < c.pixels.size(); ++i) h.scene.UseTap(long(i), c.pixels[i] * kMsPerPx);
        h.graph.UpdateOverlaps();
        std::vector<std::pair<double, double>> got;
        for (const Graph::TOverlap& o : h.graph.GetOverlaps()) got.emplace_back(o.start, o.end);
        ASSERT_EQ(got.size(), c.ranges.size()) << c.name;
        for (size_t i = 0; i < got.size(); ++i) {
            // Times come from the control values through single precision.
            EXPECT_NEAR(got[i].first, c.ranges[i].first, 1e-4) << c.name;
            EXPECT_NEAR(got[i].second, c.ranges[i].second, 1e-4) << c.name;
        }
        EXPECT_EQ(h.graph.HasOverlaps(), !c.ranges.empty()) << c.name;
    }
}

TEST(TapGraphModel, OneRegisteredTapLeavesTheOverlapFlag) {
    CRecordingHost host;
    CRecordingRoot root{520, 200};
    auto* graph = new Graph(&root, 5, {0, 0, kWidth, kHeight}, "single");
    root.AttachToHost(&host);
    root.Open(true, true, true);
    graph->SetValueObject(GValue::Create("", "", 0, 0, 10000, 1), 1);
    auto* line = new ZUZShLineMultiTapDelayA("A", graph, 0, {}, {}, {}, {}, {}, {}, {});
    graph->AddTap(0, GRP<Line>(line));
    EXPECT_TRUE(graph->UpdateOverlaps().IsEmpty());
    EXPECT_TRUE(graph->GetOverlaps().empty());
    EXPECT_FALSE(graph->HasOverlaps());
}

TEST(TapGraphModel, DisplayedTapScrollsTenPercentInside) {
    Headless h;
    const double width = kWidth * kMsPerPx;
    // Left of a window starting at 3000: the tap lands at 10 % of the width.
    h.scene.System()->SetOrigin(ZUZCoPointXY(3000, h.scene.System()->GetOrigin().y));
    h.scene.UseTap(4, 2000);
    h.graph.SelectTap(4, true);
    EXPECT_NEAR(h.Window().x1, 2000 - width / 10, 1e-3);
    EXPECT_TRUE(h.scene.Selected(4)) << "displayed from outside: selected";
    EXPECT_EQ(h.graph.GetDisplayedTap(), 4);
    // Right of a window starting at 0: at 90 %.
    h.scene.System()->SetOrigin(ZUZCoPointXY(0, h.scene.System()->GetOrigin().y));
    h.scene.UseTap(7, 7000);
    h.graph.SelectTap(7, true);
    EXPECT_NEAR(h.Window().x1, 7000 - width + width / 10, 1e-3);
    EXPECT_FALSE(h.scene.Selected(4)) << "the earlier tap was deselected";
    EXPECT_TRUE(h.graph.SelectTap(7, true).IsEmpty()) << "already displayed";
    // Displaying from inside the graph leaves the selection alone.
    h.scene.UseTap(8, 7100);
    h.graph.SelectTap(8, false);
    EXPECT_FALSE(h.scene.Selected(8));
    EXPECT_TRUE(h.graph.IsSelectionFromOutside()) << "restored after the change";
    h.graph.SelectTap(40, true);
    EXPECT_EQ(h.graph.GetDisplayedTap(), -1) << "outside 0..25: none";
}

TEST(TapGraphModel, AutoZoomFitsTheLatestTapAndLeavesTheManualWindow) {
    Headless h;
    h.scene.UseTap(0, 1000);
    h.scene.UseTap(1, 4000);
    h.graph.SetValue(3, false, false, true, Graph::kValueScaleXManual, 1);
    h.graph.SetValue(700, false, false, true, Graph::kValueScrollLeft, 1);
    ASSERT_EQ(h.graph.GetScaleXManual(), 3);
    ASSERT_EQ(h.graph.GetManualLeft(), 700);
    // The children's bounds end at the latest thumb's right side plus a
    // pixel (9 px) at the scale in force; switching automatic zoom on fits
    // twice, the second time at the first fit's scale.
    const double first = 4000 + 9 * kMsPerPx;
    const double second = 4000 + 9 * first / kWidth;
    h.graph.SetValue(1, false, false, true, Graph::kValueAutoZoom, 1);
    EXPECT_NEAR(h.scene.System()->GetScale().x, kWidth / second, 1e-6);
    EXPECT_NEAR(h.Window().x1, 0, 1e-6);
    EXPECT_NEAR(h.Window().x2, second, 1e-2);
    // While automatic zoom is on the manual values are not taken.
    h.graph.SetValue(5, false, false, true, Graph::kValueScaleXManual, 1);
    h.graph.SetValue(1500, false, false, true, Graph::kValueScrollLeft, 1);
    EXPECT_EQ(h.graph.GetScaleXManual(), 3);
    EXPECT_EQ(h.graph.GetManualLeft(), 700);
    EXPECT_TRUE(h.graph.PushManualWindow());
    EXPECT_EQ(h.graph.GetValue(Graph::kValueScaleXManual), 3);
    EXPECT_EQ(h.graph.GetValue(Graph::kValueScrollLeft), 700);
}

TEST(TapGraphModel, LastTapGoneSwitchesFeedbackOff) {
    Headless h;
    h.scene.UseTap(0, 500);
    h.scene.UseTap(1, 900);
    // Without taps the switch went off at once; the shell turns it on.
    h.graph.SetValue(1, false, false, true, Graph::kValueFeedback, 1);
    EXPECT_TRUE(h.graph.IsFeedbackVisible());
    h.Tap(0)->SetVisible(false);
    EXPECT_EQ(h.graph.GetValue(Graph::kValueFeedback), 1) << "one tap still in use";
    h.Tap(1)->SetVisible(false);
    EXPECT_EQ(h.graph.GetValue(Graph::kValueFeedback), 0);
    EXPECT_FALSE(h.graph.IsFeedbackVisible());
    EXPECT_FALSE(h.scene.Used(1)) << "the Tap Use value follows";
}

TEST(TapGraphModel, MarkedTapsKeepTheirNewTimeAsAnchor) {
    Headless h;
    h.scene.UseTap(0, 500);
    h.scene.UseTap(1, 900);
    h.graph.SetValue(1, false, false, true, Graph::kValueSelectedTaps, 1);
    h.graph.MarkSelectedTaps();
    EXPECT_TRUE(h.Tap(0)->IsMarked());
    EXPECT_FALSE(h.Tap(1)->IsMarked()) << "not selected";
    h.graph.SetValue(1200, false, false, true, XId(0), 1);
    EXPECT_FALSE(h.Tap(0)->IsMarked()) << "consumed by the time change";
    const auto* x = dynamic_cast<const ZUZVaRational*>(h.Tap(0)->HandlerValue(Line::kHandlerX).Get());
    ASSERT_TRUE(x);
    EXPECT_NEAR(x->GetDesiredValue(), 1200, 1e-3);
}

TEST(TapGraphModel, ShiftAloneBringsTheOverviewToolInFront) {
    Headless h;
    const GRP<ZUZTool> overview(new ZUZTool("overview", &h.graph));
    h.graph.AddOverviewTool(Graph::kOverviewToolId, overview, 0);
    const auto modifiers = [](bool shift, bool option) {
        platform::appkit::Modifiers keys;
        keys.shift = shift;
        keys.option = option;
        return GModifier(keys);
    };
    h.graph.HandleModifiers(modifiers(true, false));
    EXPECT_EQ(h.graph.GetToolKey(overview).first, ZUZObject::kToolModeTop);
    h.graph.HandleModifiers(modifiers(true, true));
    EXPECT_EQ(h.graph.GetToolKey(overview).first, 0) << "shift with option is not shift alone";
    EXPECT_EQ(h.graph.FindTool(ZUZObject::kToolOverview, Graph::kOverviewToolId, false).Get(), overview.Get());
}

// The delay passes its tap-recording and Tap Param changes on; only the
// end of a recording (Last Tap) takes the record bar away, and other
// controllers are not the graph's.
TEST(TapGraphModel, LastTapEndsTheRecordBar) {
    struct Case {
        long index;
        bool handled;
        double recordAfter;
    };
    for (const Case& c : {Case{Graph::kControllerTapRecord, true, 650}, Case{Graph::kControllerLastTap, true, 0},
                          Case{Graph::kControllerTapParam, true, 650}, Case{3, false, 650}}) {
        Headless h;
        h.scene.UseTap(0, 600);
        h.graph.SetRecordTime(650);
        EXPECT_EQ(h.graph.HandleControllerEvent(c.index), c.handled) << c.index;
        EXPECT_EQ(h.graph.GetRecordTime(), c.recordAfter) << c.index;
    }
}

// A tool that notes the actions it is given outside a drag of its own.
class CStripSpy : public ZUZTool {
public:
    using ZUZTool::ZUZTool;
    GGeoRect<float> OnZUZActionOther(const Pair& hit, const GModifier& modifiers) override {
        parts.push_back(hit.part);
        modifierBits = modifiers.GetBits();
        return {};
    }
    std::vector<long> parts;
    int modifierBits = -1;
};

TEST(TapGraphModel, APressWhileTheOverviewHasTheActionTellsTheOverviewFirst) {
    Headless h;
    const GRP<CStripSpy> spy(new CStripSpy("overview", &h.graph));
    h.graph.AddOverviewTool(Graph::kOverviewToolId, GRP<ZUZTool>(spy.Get()), 0);
    platform::appkit::MouseEvent press;
    press.location = {400, 100};
    press.modifiers.shift = true;
    const auto pressAndRelease = [&] {
        h.root.OnHostMouseDown(GMouseDownEvent(press));
        h.root.OnHostMouseUp(GMouseUpEvent(press));
    };
    pressAndRelease();
    EXPECT_TRUE(spy->parts.empty()) << "the overview is not the active tool";
    h.graph.SetActiveTool(GRP<ZUZTool>(spy.Get()));
    pressAndRelease();
    EXPECT_EQ(spy->parts, std::vector<long>{ZUZToOverview::kPartStrip});
    EXPECT_EQ(spy->modifierBits, 0) << "without the keys of the press";
}

TEST(TapGraphModel, TimeLabels) {
    struct Case {
        double ms;
        bool right;
        const char* text;
    };
    for (const Case& c : {Case{0.0, false, "0ms"}, Case{2345.67, true, "2345ms"}, Case{9995, true, "10000ms"},
                          Case{9991, true, "10000ms"}, Case{9990.9, true, "9990ms"}, Case{9995, false, "9995ms"}})
        EXPECT_EQ(Graph::FormatTimeLabel(c.ms, c.right), c.text) << c.ms;
}

TEST(TapGraphModel, DragImageGreyIsTheWeightedSum) {
    GRP<GImage> image = GImage::CreateBlank(2, 1, kPixelFormatARGB);
    image->SetPixel(0, 0, GRGB(255, 200, 100, 50), GMode());
    image->SetPixel(1, 0, GRGB(255, 255, 255, 255), GMode());
    Graph::ConvertToGrey(*image);
    GRGB grey;
    ASSERT_TRUE(image->GetPixel(0, 0, grey));
    const int expected = (299 * 200 + 587 * 100 + 114 * 50) / 1000;
    EXPECT_EQ(grey.r, expected);
    EXPECT_EQ(grey.g, expected);
    EXPECT_EQ(grey.b, expected);
    ASSERT_TRUE(image->GetPixel(1, 0, grey));
    EXPECT_EQ(grey.r, 255) << "white stays white";
}

TEST(TapGraphLevels, BandQuartersPickEachLevelAndTheMiddleBoth) {
    Headless h;
    h.scene.UseTap(0, 1000, 0.2);
    h.graph.SetValue(800, false, false, true, HighId(0), 1);
    const GRP<Line> a = h.Tap(0);
    EXPECT_FALSE(a->HasHighPart()) << "the high value is no parameter yet";
    a->SetPartMask(a->GetPartMask() | Line::kPartHigh | Line::kPartBand);
    h.graph.SetValueParamId(7, HighId(0));
    ASSERT_TRUE(a->HasHighPart());
    // a = 0.2 below b = 0.8: a quarter of 0.6 is 0.15, so the zones change
    // at 0.35 and 0.65 (probed a hundredth inside, the levels being read
    // through single precision).
    struct Case {
        double y;
        long part;
    };
    for (const Case& c : {Case{0.9, Line::kPartHigh}, Case{0.66, Line::kPartHigh}, Case{0.64, Line::kPartBand},
                          Case{0.36, Line::kPartBand}, Case{0.34, Line::kPartLow}, Case{0.05, Line::kPartLow}})
        EXPECT_EQ(a->OnZUZTestAction({1000, c.y}).part, c.part) << c.y;
    // Equal levels never give the band.
    h.graph.SetValue(200, false, false, true, HighId(0), 1);
    for (double y : {0.1, 0.2, 0.3}) EXPECT_NE(a->OnZUZTestAction({1000, y}).part, Line::kPartBand) << y;
    // The thumb and the head keep their own parts.
    const ZUZCoPointXY onThumb = h.scene.System()->PxToCo(ZUZPxPoint(PxOfMs(1000), kTapTop + 170));
    EXPECT_EQ(a->OnZUZTestAction(onThumb).part, Line::kPartThumb);
    for (long handler : {5L, 6L}) EXPECT_TRUE(a->OnValueHandlerChanged(false, handler, 0).IsEmpty()) << handler;
}

TEST(TapGraphLevels, PanArmsBySignWithAZeroSpreadCountingPositive) {
    Headless h;
    h.graph.SetValueObject(GValue::Create("Pan", "", 0, -1000, 1000, 1), 300);
    h.graph.SetValueObject(GValue::Create("Spread", "", 0, -1000, 1000, 1), 301);
    const auto pan = [&](long id) {
        return GRP<ZUZValue>(
            ZUZVaRational::Create("", 0, id, kReadWrite, h.scene.rational, 2, -1, 1, false, -1).Get());
    };
    auto* b = new ZUZShLineMultiTapDelayB("B", &h.graph, 30, h.scene.Rational(XId(0), 10000), pan(300), pan(301),
                                          {}, h.scene.Bits(MuteId(0), 1), h.scene.Bits(SwitchId(0), 1),
                                          h.scene.Bits(UseId(0), 1), h.scene.Bits(Graph::kValueSelectedTaps, 1));
    b->SetGeometry(LineGeometry(0));
    h.scene.UseTap(0, 1000);
    h.graph.SetValue(500, false, false, true, 300, 1);
    // Centre 0.5, spread 0; 0.2 away is 33 px, past the centre mark.
    EXPECT_EQ(b->OnZUZTestAction({1000, 0.7}).part, Line::kPartBand) << "above: the spread arm";
    EXPECT_EQ(b->OnZUZTestAction({1000, 0.3}).part, Line::kPartHigh) << "below: the mirrored arm";
    EXPECT_EQ(b->OnZUZTestAction({1000, 0.7}).valueId, 301);
    EXPECT_EQ(b->OnZUZTestAction({1000, 0.501}).part, Line::kPartLow) << "on the centre";
    EXPECT_EQ(b->GetHighLevel(), Line::kNoLevel);
}

// Command held: a line across three taps sets their nearer level along it.
TEST(TapGraphLevels, LevelLineAcrossTaps) {
    Headless h;
    for (long t = 0; t < 3; ++t) {
        h.scene.UseTap(t, 1000 + 1000 * t, 0.1);
        h.graph.SetValue(900, false, false, true, HighId(t), 1);
    }
    h.graph.ZUZObject::SetActionMode(Graph::kModeTapAdjustY);
    h.graph.SetAdjustYEnabled(true);
    const ZUZCoPointXY from(500, 0.2), to(3500, 0.5);
    ASSERT_TRUE(h.graph.FindLineTarget(from, to));
    EXPECT_EQ(h.graph.GetLineTarget(), 1) << "the low levels lie nearer the line";
    h.graph.ApplyLineToTaps(from, to);
    for (long t = 0; t < 3; ++t) {
        const double x = 1000 + 1000 * t;
        const double expected = 0.2 + (x - 500) * (0.5 - 0.2) / (3500 - 500);
        EXPECT_NEAR(h.graph.GetValue(LowId(t)) / 1000.0, expected, 1e-3) << t;
        EXPECT_EQ(h.graph.GetValue(HighId(t)), 900) << t;
    }
    // A line whose ends share a time sets only the taps its points hit.
    const ZUZCoPointXY top(2000, 0.9), bottom(2000, 0.7);
    h.graph.ApplyLineToTaps(top, bottom);
    EXPECT_EQ(h.graph.GetValue(LowId(1)), 900);
    EXPECT_NEAR(h.graph.GetValue(LowId(0)) / 1000.0, 0.2 + 500 * 0.3 / 3000, 1e-3);
    EXPECT_FALSE(h.graph.FindLineTarget({5000, 0.5}, {6000, 0.5})) << "no tap crossed";
}

}  // namespace
