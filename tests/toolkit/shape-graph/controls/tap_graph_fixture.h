#pragma once
// A tap graph as the delay editor lays it out (505 x 193, the strips and
// tap-line parts at their pixel places), its 26 taps bound to control
// values 8t+1 .. 8t+7 of the graph and the graph values 211-220. The window
// shows 0 to 4040 ms, so one pixel is 8 ms (a scale binary fractions hold
// exactly), over a range of 0-10000 ms;
// value y 1.0 lies on the tap area's top row (12) and 0.0 on its bottom
// (177). Only the taps a test uses are switched on.

#include <memory>

#include "toolkit/shape-graph/controls/multi_tap_graph.h"
#include "toolkit/shape-graph/controls/multi_tap_line_levels.h"
#include "toolkit/shape-graph/values/bitmap_value.h"
#include "toolkit/shape-graph/values/rational_value.h"
#include "toolkit/views/controls/value.h"

namespace tapgraph_test {

using Rect = GGeoRect<float>;
using Graph = ZUZGraphMultiTapDelay;
using Line = ZUZShLineMultiTapDelay;

constexpr float kWidth = 505, kHeight = 193;
constexpr double kMsPerPx = 8;
constexpr float kTapTop = 12, kTapBottom = 177;
constexpr double kPxPerLevel = kTapBottom - kTapTop;
constexpr unsigned long kReadWrite = ZUZValue::kReadFromControl | ZUZValue::kWriteToControl;
// Stems show kStemColour in the graph; kOverviewStemColour would mean the
// graph drew them in their own style.
constexpr GRGB kStemColour(255, 70, 70, 90), kOverviewStemColour(255, 200, 40, 40);
constexpr GRGB kLevelColour(255, 40, 140, 220), kBandColour(255, 240, 160, 30);
constexpr GRGB kFeedbackColour(255, 220, 60, 60), kRecordColour(255, 60, 180, 90), kOverlapColour(255, 200, 0, 200);
constexpr GRGB kThumbColour(255, 90, 90, 90), kSelectedThumb(255, 250, 120, 0);

// Control value ids of tap t.
inline long XId(long t) { return 8 * t + 1; }
inline long LowId(long t) { return 8 * t + 2; }
inline long HighId(long t) { return 8 * t + 3; }
inline long MuteId(long t) { return 8 * t + 4; }
inline long SwitchId(long t) { return 8 * t + 5; }
inline long UseId(long t) { return 8 * t + 6; }

// Pixel column of a time and row of a level in the graph, for the window
// 0..4040 ms.
inline float PxOfMs(double ms) { return static_cast<float>(ms / kMsPerPx); }
inline float PxOfLevel(double level) { return static_cast<float>(kTapBottom - level * kPxPerLevel); }

inline Graph::TGeometry EditorGeometry() {
    Graph::TGeometry g;
    g.feedbackStrip = {0, 1, 505, 9};
    g.tapArea = {0, 12, 505, 177};
    g.rulerStrip = {0, 179, 505, 188};
    g.overlapStrip = {0, 189, 505, 192};
    return g;
}

inline Line::TGeometry LineGeometry(long t) {
    Line::TGeometry g;
    g.head = {-3, -12, 3, -4};
    g.stem = {-2, -1, 2, 164};
    g.thumb = {-7, 166, 8, 175};
    g.frameRow = static_cast<uint32_t>(t);
    return g;
}

// A thumb picture of 15 x 9 pixels per frame (in the tiled layout, a pixel
// of grid between frames), six columns: plain, selected, displayed,
// displayed selected, muted, displayed muted; one row per tap.
inline GRP<GImage> ThumbFrames() {
    GRP<GImage> image = GImage::CreateTiled(6, 26, 15, 9, kPixelFormatARGB);
    for (long row = 0; row < 26; ++row)
        for (long column = 0; column < 6; ++column) {
            const GRGB colour = column == 1 || column == 3 ? kSelectedThumb : kThumbColour;
            GGeoRect<long> tile;
            image->GetTileRect(column, row, tile);
            for (long y = tile.top; y < tile.bottom; ++y)
                for (long x = tile.left; x < tile.right; ++x) image->SetPixel(x, y, colour, GMode());
        }
    return image;
}

struct TapGraphScene {
    Graph* graph;
    GRP<ZUZVmRational> rational;
    GRP<ZUZVmBitmap> bits;
    GRP<ZUZObject> feedbackPoint;

    // The graph goes into `parent` at (left, top); the view tree owns it.
    TapGraphScene(GView* parent, float left, float top) {
        graph = new Graph(parent, 5, {left, top, left + kWidth, top + kHeight}, "GraphMultiTapDelay_Test");
        graph->SetGeometry(EditorGeometry());
        rational = ZUZVmRational::Create(graph, 0, 1);
        bits = ZUZVmBitmap::Create(graph);
        AddGraphValues();
        const ZUZCoRectXY window(0, 1, kWidth * kMsPerPx, 0);
        graph->SetCoordSystem(0, ZUZCoordSystem::CreateFromRects("GraphMultiTapDelay_Test:CoordSystem",
                                                                  {0, 0, kWidth, kHeight},
                                                                  {0, kTapTop, kWidth, kTapBottom}, window,
                                                                  {false, true}));
        const double rangeTop = 1 + kTapTop / kPxPerLevel, rangeBottom = 1 - (kHeight - kTapTop) / kPxPerLevel;
        graph->GetCoordSystem(0)->SetRangeRect(ZUZCoRectXY(0, rangeTop, 10000, rangeBottom));
        graph->GetCoordSystem(0)->SetMinScale(ZUZCoPointXY(kWidth / 10000.0, kPxPerLevel / 4));
        graph->SetPxRect({0, 0, kWidth, kHeight});
        Style();
        for (long t = 0; t < Graph::kTapCount; ++t) AddTap(t);
        feedbackPoint = GRP<ZUZObject>(new ZUZShape("feedback point", graph, 1, Graph::kFeedbackPointId));
        AddCursors();
    }

    // The four cursors of the editing modes with their hot spots.
    void AddCursors() {
        const ZUZPxPoint hotSpots[] = {{0, 0}, {8, 8}, {0, 0}, {2, 1}};
        for (long id = Graph::kCursorPencil; id <= Graph::kCursorEraser; ++id) {
            GRP<GImage> image = GImage::CreateBlank(16, 16, kPixelFormatARGB);
            image->Fill(GRGB(255, 0, 0, 0), kChannelsAll);
            graph->SetImage(id, image, 0);
            graph->SetImageOffset(id, {hotSpots[id].x, hotSpots[id].y});
        }
    }

    void AddGraphValues() {
        for (long t = 0; t < Graph::kTapCount; ++t) {
            graph->SetValueObject(GValue::Create("Time", "ms", 0, 0, 10000, 1), XId(t));
            graph->SetValueObject(GValue::Create("Level", "", 0, 0, 1000, 1), LowId(t));
            graph->SetValueObject(GValue::Create("High", "", 0, 0, 1000, 1), HighId(t));
            for (long id : {MuteId(t), SwitchId(t), UseId(t)})
                graph->SetValueObject(GValue::Create("", "", 0, 0, 1, 1), id);
        }
        graph->SetValueObject(GValue::Create("SelectedTaps", "", 0, 0, (1L << 26) - 1, 1), Graph::kValueSelectedTaps);
        graph->SetValueObject(GValue::Create("Displayed Tap", "", 26, 0, 26, 1), Graph::kValueDisplayedTap);
        graph->SetValueObject(GValue::Create("Feedback Tap", "", 0, 0, 25, 1), Graph::kValueFeedbackTap);
        graph->SetValueObject(GValue::Create("Feedback Enable", "", 1, 0, 1, 1), Graph::kValueFeedback);
        graph->SetValueObject(GValue::Create("Graphical Zoom", "", 1, 1, 8, 1), Graph::kValueScaleXManual);
        graph->SetValueObject(GValue::Create("Graphical Display left", "", 0, 0, 10000, 1), Graph::kValueScrollLeft);
        graph->SetValueObject(GValue::Create("AutoZoom", "", 0, 0, 1, 1), Graph::kValueAutoZoom);
        graph->SetValueObject(GValue::Create("Taps To Copy", "", 0, 0, (1L << 26) - 1, 1), Graph::kValueTapsToCopy);
        graph->SetValueObject(GValue::Create("Taps To Paste", "", 0, 0, (1L << 26) - 1, 1), Graph::kValueTapsToPaste);
        graph->SetValue(26, false, false, true, Graph::kValueDisplayedTap, 1);
        graph->SetValue(1, false, false, true, Graph::kValueFeedback, 1);
        graph->SetValue(1, false, false, true, Graph::kValueScaleXManual, 1);
    }

    // Stems, levels and bands in their own colours; the feedback bar, the
    // record bar and the overlap marks as the editor's appearance has them.
    void Style() {
        graph->SetLineColor(kFeedbackColour, 1, 0);
        graph->SetLineWidth(1, 1, 0);
        graph->SetFillColor(kFeedbackColour, 1, 0);
        graph->SetFillColor(kRecordColour, Graph::kRecordFillStyle, 0);
        graph->SetLineColor(kOverlapColour, Graph::kOverlapLineStyle, 0);
        graph->SetLineWidth(1, Graph::kOverlapLineStyle, 0);
    }

    GRP<ZUZValue> Rational(long id, double max) {
        return GRP<ZUZValue>(ZUZVaRational::Create("", 0, id, kReadWrite, rational, max, 0, max, false, -1).Get());
    }
    GRP<ZUZValue> Bits(long id, unsigned long mask) {
        return GRP<ZUZValue>(ZUZVaBitmap::Create("", 0, id, kReadWrite, bits, mask, 0, -1).Get());
    }

    void AddTap(long t) {
        auto* line = new ZUZShLineMultiTapDelayA(std::string(1, char('A' + t)), graph, t, Rational(XId(t), 10000),
                                                 Rational(LowId(t), 1), Rational(HighId(t), 1), Bits(MuteId(t), 1),
                                                 Bits(SwitchId(t), 1), Bits(UseId(t), 1),
                                                 Bits(Graph::kValueSelectedTaps, 1UL << t));
        line->SetSelectable(true);
        line->SetGeometry(LineGeometry(t));
        line->SetGridPositionValueId(8 * (t + 1));
        // The graph draws its stems in style 3; style 1 is the overview's.
        line->SetLineColor(kStemColour, Line::kGraphStemStyle, 0);
        line->SetLineWidth(2, Line::kGraphStemStyle, 0);
        line->SetLineColor(kOverviewStemColour, Line::kStemStyle, 0);
        for (long state : {240L, 0xfffL, 0xffffL}) {
            line->SetLineColor(kOverviewStemColour, Line::kStemStyle, state);
            line->SetLineWidth(2, Line::kStemStyle, state);
            line->SetLineColor(kLevelColour, ZUZShLineMultiTapDelayA::kLowStyle, state);
            line->SetLineWidth(3, ZUZShLineMultiTapDelayA::kLowStyle, state);
            line->SetLineColor(kBandColour, ZUZShLineMultiTapDelayA::kBandStyle, state);
            line->SetLineWidth(3, ZUZShLineMultiTapDelayA::kBandStyle, state);
        }
        line->SetImage(Line::kImageThumb, ThumbFrames(), 0);
        graph->AddTap(t, GRP<Line>(line));
    }

    // Switches tap t on at a time and level, through its control values.
    void UseTap(long t, double ms, double level = 0.5) {
        graph->SetValue(static_cast<long>(ms), false, false, true, XId(t), 1);
        graph->SetValue(static_cast<long>(level * 1000), false, false, true, LowId(t), 1);
        graph->SetValue(1, false, false, true, UseId(t), 1);
    }
    double TimeOf(long t) const { return graph->GetValue(XId(t)); }
    bool Used(long t) const { return graph->GetValue(UseId(t)) != 0; }
    bool Selected(long t) const { return (graph->GetValue(Graph::kValueSelectedTaps) >> t & 1) != 0; }
    GRP<ZUZCoordSystem> System() const { return graph->GetCoordSystem(0); }
};

}  // namespace tapgraph_test
