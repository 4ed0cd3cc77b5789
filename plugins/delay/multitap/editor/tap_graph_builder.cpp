#include "plugins/delay/multitap/editor/tap_graph_builder.h"

#include <cfloat>
#include <vector>

#include "toolkit/shape-graph/controls/multi_tap_line_levels.h"
#include "toolkit/shape-graph/shapes/point_xy.h"
#include "toolkit/shape-graph/tools/overview_tool.h"
#include "toolkit/shape-graph/values/bitmap_value.h"
#include "toolkit/shape-graph/values/quantized_model.h"
#include "toolkit/shape-graph/values/rational_value.h"
#include "toolkit/shape-graph/values/relative_multi_tap.h"
#include "toolkit/shape-graph/values/value_sync.h"

namespace multitap {
namespace {

using Graph = ZUZGraphMultiTapDelay;

constexpr float kWidth = 505, kHeight = 193;
constexpr GGeoRect<float> kCurveArea(0, 13, 505, 177);
constexpr float kCurveCentre = 13 + (177 - 13) / 2.0f;
constexpr unsigned long kFlags = ZUZValue::kReadFromControl | ZUZValue::kWriteToControl;
constexpr long kPitchStep = 100;
constexpr double kMaxZoom = 10;
// A Shift drag on the Pitch graph passes on a fiftieth of the motion, so
// that cents can be set by hand between the semitone steps.
constexpr float kPitchFineDrag = 0.02f;
constexpr long kStateNormal = 0, kStateTouched = 0xfff, kStateClicked = 0xffff, kStateSelected = 0xf00000;

enum class Kind { None, Level, Freq, Reso, Pitch, Pan };

Kind KindOf(const std::string& name) {
    if (name == "Freq") return Kind::Freq;
    if (name == "Reso") return Kind::Reso;
    if (name == "Pitch") return Kind::Pitch;
    if (name == "Pan") return Kind::Pan;
    if (name == "Level") return Kind::Level;
    return Kind::None;
}

// The twelve colours of a kind's tap lines (alpha, red, green, blue): the
// stem's three looks, then those of the level parts 4, 5 and 6.
struct TKindColours {
    GRGB stem, stemHot, stemSelected, low, lowHot, lowSelected, band, bandHot, bandSelected, arm, armHot,
        armSelected;
};

TKindColours ColoursOf(Kind kind) {
    const GRGB clear(0, 0, 0, 0), white(255, 255, 255, 255), stem(51, 255, 255, 255), hot(100, 255, 255, 255);
    switch (kind) {
        case Kind::Freq:
            return {stem, hot, hot, {255, 218, 121, 123}, {255, 218, 121, 123}, white,
                    {255, 218, 121, 123}, {255, 218, 121, 123}, white, clear, clear, clear};
        case Kind::Reso:
            return {stem, hot, hot, {255, 212, 221, 124}, {255, 212, 221, 124}, white, clear, clear, clear, clear,
                    clear, clear};
        case Kind::Pitch:
            return {stem, hot, hot, {255, 118, 221, 131}, {255, 118, 221, 131}, white, clear, clear, clear, clear,
                    clear, clear};
        case Kind::Pan:
            return {stem, hot, hot, {255, 218, 121, 222}, {255, 218, 121, 222}, white, {255, 0, 143, 188},
                    {255, 0, 143, 188}, {255, 93, 179, 249}, {255, 0, 156, 100}, {255, 0, 156, 100},
                    {255, 101, 209, 179}};
        default:
            return {stem, hot, hot, {255, 118, 220, 223}, {255, 118, 220, 223}, white, clear, clear, clear, clear,
                    clear, clear};
    }
}

// The line styles every tap line of the graph gets.
void StyleTapLine(ZUZShLineMultiTapDelay& line, Kind kind, bool stereoPan) {
    const TKindColours c = ColoursOf(kind);
    line.SetLineWidth(3, 0, kStateNormal);
    line.SetLineColor(GRGB(0, 0, 0, 0), 0, kStateNormal);
    line.SetLineColor(GRGB(255, 150, 150, 150), 3, kStateNormal);
    struct Style {
        long id;
        GRGB normal, hot, selected;
    };
    std::vector<Style> styles = {{1, c.stem, c.stemHot, c.stemSelected},
                                 {4, c.low, c.lowHot, c.lowSelected},
                                 {5, c.band, c.bandHot, c.bandSelected}};
    if (stereoPan) styles.push_back({6, c.arm, c.armHot, c.armSelected});
    for (const Style& s : styles) {
        line.SetLineColor(s.normal, s.id, kStateNormal);
        line.SetLineColor(s.hot, s.id, kStateTouched);
        line.SetLineColor(s.hot, s.id, kStateClicked);
        line.SetLineColor(s.selected, s.id, kStateSelected);
    }
    for (long style : {1L, 4L, 5L, 6L}) {
        line.SetLineWidth(5, style, kStateTouched);
        line.SetLineWidth(5, style, kStateClicked);
    }
}

void StyleGraph(Graph& graph) {
    graph.SetLineWidth(0, 1, kStateNormal);
    graph.SetLineWidth(1, 4, kStateNormal);
    graph.SetLineColor(GRGB(50, 255, 255, 255), 4, kStateNormal);
    graph.SetLineWidth(1, 2, kStateNormal);
    graph.SetLineColor(GRGB(20, 255, 255, 255), 2, kStateNormal);
    graph.SetLineWidth(0.5f, 3, kStateNormal);
    graph.SetLineColor(GRGB(20, 255, 255, 255), 3, kStateNormal);
    graph.SetLineWidth(1, 5, kStateNormal);
    graph.SetLineColor(GRGB(150, 255, 255, 255), 5, kStateNormal);
    graph.SetFillColor(GRGB(100, 119, 138, 160), 1, kStateNormal);
    graph.SetFillColor(GRGB(150, 200, 0, 0), 2, kStateNormal);
    graph.SetTextColor(GRGB(100, 255, 255, 255), 0, kStateNormal);
}

Graph::TGeometry EditorGeometry() {
    Graph::TGeometry g;
    g.feedbackStrip = {0, 1, 505, 9};
    g.tapArea = {0, 12, 505, 177};
    g.rulerStrip = {0, 179, 505, 188};
    g.overlapStrip = {0, 189, 505, 192};
    return g;
}

void AddHelpLines(Graph& graph, Kind kind, long outputs) {
    const auto line = [&](float y, long style) { graph.AddHelpLine({0, y}, {kWidth, y}, style); };
    if (kind == Kind::Pitch) line(kCurveCentre, 2);
    if (kind == Kind::Pan) {
        line(kCurveCentre, 2);
        if (outputs > 2) line(kCurveCentre - 40, 3), line(kCurveCentre + 40, 3);
    }
    if (kind == Kind::Level) line(kCurveCentre - 40, 2);
}

// Binds a tap's eight control values and the graph-wide ones.
void BindValues(Graph& graph, const TTapGraphParameters& p, const TBindValue& bind) {
    const auto offset = [&](long tap, long off) {
        return off < 0 ? 0 : p.firstTapParameter + p.parametersPerTap * tap + off;
    };
    for (long i = 0; i < p.tapCount; ++i) {
        const long offsets[] = {p.timeOffset, p.mainOffset, p.secondOffset, p.muteOffset,
                                p.toggleOffset, p.useOffset, p.thirdOffset, p.gridOffset};
        for (long k = 0; k < 8; ++k) bind(graph, 8 * i + k + 1, offset(i, offsets[k]));
    }
    const std::pair<long, long> wide[] = {{Graph::kValueDisplayedTap, p.displayedTap},
                                          {Graph::kValueSelectedTaps, p.selectedTaps},
                                          {Graph::kValueTapsToCopy, p.tapsToCopy},
                                          {Graph::kValueTapsToPaste, p.tapsToPaste},
                                          {Graph::kValueFeedbackTap, p.feedbackTap},
                                          {Graph::kValueFeedback, p.feedbackEnable},
                                          {Graph::kValueScaleXManual, p.zoom},
                                          {Graph::kValueScrollLeft, p.displayLeft},
                                          {Graph::kValueAutoZoom, p.autoZoom}};
    for (const auto& [id, parameter] : wide) bind(graph, id, parameter);
}

GRP<ZUZValue> Rational(const std::string& name, double start, long id, const GRP<ZUZVmRational>& model, double span,
                       double minimum, double maximum) {
    return GRP<ZUZValue>(
        ZUZVaRational::Create(name, start, id, kFlags, model, span, minimum, maximum, false, -1).Get());
}

GRP<ZUZValue> Bitmap(const std::string& name, long id, const GRP<ZUZVmBitmap>& model, unsigned long mask) {
    return GRP<ZUZValue>(ZUZVaBitmap::Create(name, 0, id, kFlags, model, mask, 0, -1).Get());
}

// One placeholder for the whole program stands where a kind has no third
// value.
GRP<ZUZValue> Placeholder() {
    static const GRP<ZUZValue> dummy(
        ZUZVaRational::Create("dummy", DBL_MAX / 2, -1, kFlags, {}, DBL_MAX, -DBL_MAX / 2, DBL_MAX / 2, false, -1)
            .Get());
    return dummy;
}

// The navigator strip at the graph's upper right: dragging its selection
// sideways scrolls the time window, up and down zooms it, its edges move
// either end. Any drag on it switches automatic zoom off.
void AddOverviewTool(Graph& graph, const GRP<ZUZValue>& scaleMode, const GRP<ZUZValue>& scaleX,
                     const GRP<ZUZValue>& leftTopX) {
    using O = ZUZToOverview;
    const GRP<O> tool =
        O::Create(graph.ZUZObject::GetName() + ": ToolOverview", &graph, scaleMode, scaleX, {}, leftTopX, {});
    if (!tool) return;
    tool->SetPxOffset({303, 13});
    tool->SetPxRectArea({0, 0, 200, 18});
    tool->SetCornerSize(6);
    tool->SetLineWidth(0, 0, kStateNormal);
    tool->SetFillColor(GRGB(0, 0, 0, 0), 0, kStateNormal);
    tool->SetLineWidth(1, 1, kStateNormal);
    tool->SetLineColor(GRGB(255, 54, 73, 93), 1, kStateNormal);
    tool->SetFillColor(GRGB(255, 35, 57, 78), 1, kStateNormal);
    tool->SetFillColor(GRGB(102, 0, 9, 34), 2, ZUZAppeareance::kKeyEnabled);
    tool->SetFillColor(GRGB(20, 255, 255, 255), 3, kStateNormal);
    constexpr float kNever = FLT_MAX;
    const std::pair<long, std::pair<unsigned long, unsigned long>> actions[] = {
        {O::kPartStrip, {O::kScrollX, O::kZoomX}},      {O::kPartBody, {O::kScrollX, O::kZoomX}},
        {O::kPartLeft, {O::kMoveLeftEdge, 0}},          {O::kPartTop, {O::kScrollX, O::kZoomX}},
        {O::kPartRight, {O::kMoveRightEdge, 0}},        {O::kPartBottom, {O::kScrollX, O::kZoomX}},
        {O::kPartTopLeft, {O::kMoveLeftEdge, 0}},       {O::kPartTopRight, {O::kMoveRightEdge, 0}},
        {O::kPartBottomLeft, {O::kMoveLeftEdge, 0}},    {O::kPartBottomRight, {O::kMoveRightEdge, 0}}};
    for (const auto& [part, moves] : actions) tool->SetBehavior(part, moves.first, moves.second, kNever, kNever);
    graph.AddOverviewTool(Graph::kOverviewToolId, GRP<ZUZTool>(tool.Get()), 0);
    tool->SetObject(&graph);
}

struct TTapValues {
    GRP<ZUZValue> x, yLow, third, param, stateM, stateX, visible, selected;
};

// Each pair of drag behaviours of the overview shows the arrows of the
// directions it moves in.
void AddOverviewCursors(Graph& graph) {
    using O = ZUZToOverview;
    auto* tool = dynamic_cast<O*>(graph.FindTool(ZUZObject::kToolOverview, Graph::kOverviewToolId, false).Get());
    if (!tool) return;
    const std::pair<std::pair<unsigned long, unsigned long>, const char*> shapes[] = {
        {{O::kScrollX, O::kZoomX}, "common_cursor_arrow_ltrb"},
        {{O::kScrollX, 0}, "common_cursor_arrow_lr"},
        {{0, O::kZoomX}, "common_cursor_arrow_tb"},
        {{O::kMoveLeftEdge, 0}, "common_cursor_arrow_lr"},
        {{O::kMoveRightEdge, 0}, "common_cursor_arrow_lr"}};
    for (const auto& [moves, name] : shapes) tool->AddMouseShape(moves, GImage::Create(name, 0), {6, 6});
}

}  // namespace

GRP<ZUZShLineMultiTapDelay> CreateTapLineA(long index, ZUZObject* root, const GRP<ZUZValue>& x,
                                           const GRP<ZUZValue>& yLow, const GRP<ZUZValue>& third,
                                           const GRP<ZUZValue>& stateM, const GRP<ZUZValue>& stateX,
                                           const GRP<ZUZValue>& visible, const GRP<ZUZValue>& selected,
                                           const std::string& name) {
    if (!root || !x || !yLow || !third || !stateM || !stateX || !visible || !selected) return {};
    return GRP<ZUZShLineMultiTapDelay>(
        new ZUZShLineMultiTapDelayA(name, root, index, x, yLow, third, stateM, stateX, visible, selected));
}

GRP<ZUZShLineMultiTapDelay> CreateTapLineB(long index, ZUZObject* root, const GRP<ZUZValue>& x,
                                           const GRP<ZUZValue>& yLow, const GRP<ZUZValue>& ySpread,
                                           const GRP<ZUZValue>& param, const GRP<ZUZValue>& stateM,
                                           const GRP<ZUZValue>& stateX, const GRP<ZUZValue>& visible,
                                           const GRP<ZUZValue>& selected, const std::string& name) {
    if (!root || !x || !yLow || !ySpread || !param || !stateM || !stateX || !visible || !selected) return {};
    return GRP<ZUZShLineMultiTapDelay>(
        new ZUZShLineMultiTapDelayB(name, root, index, x, yLow, ySpread, param, stateM, stateX, visible, selected));
}

namespace {

struct TZoomScroll {
    GRP<ZUZCoordSystem> system;
    GRP<ZUZValue> scaleX;
    GRP<ZUZValue> leftTopX;
};

// The graph's coordinate system over `window`, with the zoom and the scroll
// that its values hold.
TZoomScroll AttachCoordSystem(Graph* graph, const ZUZCoRectXY& window) {
    const GRP<ZUZCoordSystem> system = ZUZCoordSystem::CreateFromRects(
        graph->ZUZObject::GetName() + ": CoordSystem[Default]", {0, 0, kWidth, kHeight}, kCurveArea, window,
        {false, true});
    system->SetRangeRect(system->GetCoRect());
    graph->SetCoordSystem(0, system);
    const GRP<ZUZVmRational> scaleModel = ZUZVmRational::Create(graph, 0, 1);
    // The zoom spans what "Graphical Zoom" holds: 1 to 10 times.
    const GRP<ZUZValue> scaleX =
        Rational("ScaleX", 1, Graph::kValueScaleXManual, scaleModel, kMaxZoom - 1, 1, kMaxZoom);
    scaleX->AddObject(graph);
    system->BindZoomValues(scaleX, {});
    const ZUZCoRectXY view = system->GetCoRect();
    const GRP<ZUZValue> leftTopX = Rational("LeftTopX", 1, Graph::kValueScrollLeft, ZUZVmRational::Create(graph, 0, 1),
                                            view.x2 - view.x1, view.x1, view.x2);
    leftTopX->AddObject(graph);
    system->BindScrollValues(leftTopX, {});
    return {system, scaleX, leftTopX};
}

// The help lines, the grid shared by every graph of the editor (made by the
// first) and the overview.
void AddTools(Graph* graph, Kind kind, long outputs, const TZoomScroll& zoom, GRP<ZUZToGrid>& sharedGrid) {
    const GRP<ZUZCoordSystem>& system = zoom.system;
    const GRP<ZUZValue>& scaleX = zoom.scaleX;
    const GRP<ZUZValue>& leftTopX = zoom.leftTopX;
    graph->SetGeometry(EditorGeometry());
    AddHelpLines(*graph, kind, outputs);
    if (!sharedGrid) {
        sharedGrid = ZUZToGrid::Create(graph->ZUZObject::GetName() + ": ToolGrid", graph, leftTopX, scaleX);
        sharedGrid->SetGridRect({0, 179, 505, 188});
        sharedGrid->SetLineWidth(0, 0, kStateNormal);
        sharedGrid->SetLineColor(GRGB(0, 0, 0, 0), 1, kStateNormal);
        sharedGrid->SetFillColor(GRGB(20, 255, 255, 255), 1, kStateNormal);
        sharedGrid->SetCoordSystem(system);
    }
    graph->AddGridTool(ZUZGraphMultiTapDelayBase::kGridToolId, GRP<ZUZTool>(sharedGrid.Get()), 0);
    // The automatic-zoom switch as the overview sees it.
    const GRP<ZUZValue> scaleMode =
        Rational("ScaleMode", 1, Graph::kValueAutoZoom, ZUZVmRational::Create(graph, 0, 1), 1, 0, 1);
    AddOverviewTool(*graph, scaleMode, scaleX, leftTopX);
    graph->ZUZObject::SetActionMode(0);
}

// The taps' values, lines and synchronisation, and the hidden feedback
// point, whose x follows the taps' relative model.
void AddTapsAndFeedback(Graph* graph, const TTapGraphParameters& p, Kind kind, const std::string& kindName,
                        bool stereoPan, bool signedAxis) {
    const GRP<ZUZVmRational> m1 = ZUZVmRational::Create(graph, 0, 1);
    const GRP<ZUZVmRational> yModel =
        kind == Kind::Pitch ? GRP<ZUZVmRational>(ZUZVmQuantized::Create(graph, kPitchStep).Get()) : m1;
    const GRP<ZUZVmRelativMultiTapDelay> relative = ZUZVmRelativMultiTapDelay::Create(graph, 1.0);
    const GRP<ZUZVmBitmap> bits = ZUZVmBitmap::Create(graph);
    GRP<ZUZVsRational> rationalSyncs[4];
    for (GRP<ZUZVsRational>& sync : rationalSyncs)
        sync = ZUZVsRational::Create(graph, &ZUZVsRational::HasSelectedObject);
    GRP<ZUZVsBitmap> bitmapSyncs[2];
    for (GRP<ZUZVsBitmap>& sync : bitmapSyncs) sync = ZUZVsBitmap::Create(graph, &ZUZVsBitmap::HasSelectedObject);
    const GRP<ZUZValue> feedbackX =
        Rational("FeedbackX", 0, Graph::kValueFeedbackTap, GRP<ZUZVmRational>(relative.Get()), 10000, 0, 10000);
    const GRP<ZUZValue> feedbackY(
        ZUZVaRational::Create("FeedbackY", 1.08, 0, 0, {}, DBL_MAX, -DBL_MAX / 2, DBL_MAX / 2, false, -1).Get());

    const double yMin = kind == Kind::Pan ? 1 : kind == Kind::Pitch ? -1 : 0;
    const double yMax = kind == Kind::Pan ? -1 : 1;
    const double ySpan = signedAxis ? 2 : 1;
    for (long i = 0; i < p.tapCount; ++i) {
        const auto name = [&](const char* part) { return kindName + "." + part + "[" + std::to_string(i) + "]"; };
        TTapValues v;
        v.x = Rational(name("X"), 0, 8 * i + 1, m1, 10000, 0, 10000);
        v.yLow = Rational(name("YLow"), 0, 8 * i + 2, yModel, ySpan, yMin, yMax);
        if (stereoPan) v.third = Rational(name("YSpread"), 1, 8 * i + 3, m1, 2, 1, -1);
        else if (kind == Kind::Freq) v.third = Rational(name("YHigh"), 1, 8 * i + 3, m1, 1, 0, 1);
        else v.third = Placeholder();
        v.param = Rational(name("Param"), 1, 8 * i + 7, m1, 1, 0, 1);
        v.stateM = Bitmap(name("StateM"), 8 * i + 4, bits, 1);
        v.stateX = Bitmap(name("StateX"), 8 * i + 5, bits, 1);
        v.visible = Bitmap(name("Visible"), 8 * i + 6, bits, 1);
        v.selected = Bitmap(name("Selected"), Graph::kValueSelectedTaps, bits, 1UL << i);
        relative->AddRefValue(i, v.x);
        const GRP<ZUZValue> synced[] = {v.x, v.yLow, v.third, v.param};
        for (int k = 0; k < 4; ++k) {
            // The placeholder is the program's, not this graph's.
            if (synced[k].Get() == Placeholder().Get()) continue;
            if (auto* rational = dynamic_cast<ZUZVaRational*>(synced[k].Get())) rational->AddSync(rationalSyncs[k]);
        }
        static_cast<ZUZVaBitmap*>(v.stateM.Get())->AddSync(bitmapSyncs[0]);
        static_cast<ZUZVaBitmap*>(v.stateX.Get())->AddSync(bitmapSyncs[1]);

        const std::string lineName = graph->ZUZObject::GetName() + ": Tap[" + std::to_string(i) + "]";
        // The Level graph's own switch is the mute.
        const GRP<ZUZValue>& toggle = kind == Kind::Level ? v.stateM : v.stateX;
        const GRP<ZUZShLineMultiTapDelay> line =
            stereoPan ? CreateTapLineB(i, graph, v.x, v.yLow, v.third, v.param, v.stateM, v.stateX, v.visible,
                                       v.selected, lineName)
                      : CreateTapLineA(i, graph, v.x, v.yLow, v.third, v.stateM, toggle, v.visible, v.selected,
                                       lineName);
        if (!line) continue;
        line->SetSelectable(true);
        if (stereoPan || kind == Kind::Freq)
            line->SetPartMask(line->GetPartMask() | ZUZShLineMultiTapDelay::kPartHigh |
                              ZUZShLineMultiTapDelay::kPartBand);
        ZUZShLineMultiTapDelay::TGeometry geometry;
        geometry.head = {-3, -12, 3, -4};
        geometry.stem = {-2, -1, 2, 164};
        geometry.thumb = {-7, 166, 8, 175};
        geometry.frameRow = static_cast<uint32_t>(i);
        line->SetGeometry(geometry);
        StyleTapLine(*line, kind, stereoPan);
        line->SetPxTolerance(2);
        line->SetGridPositionValueId(8 * (i + 1));
        graph->AddTap(i, line);
    }

    auto* feedback = new ZUZShPoint_XY(graph->ZUZObject::GetName() + "PointFeedback", graph, 0, Graph::kFeedbackPointId,
                                       feedbackX, feedbackY);
    feedback->SetVisible(false);
}

}  // namespace

ZUZGraphMultiTapDelay* CreateTapGraph(GView* parent, long id, const TTapGraphParameters& p,
                                      GRP<ZUZToGrid>& sharedGrid, float left, float top, long inputs, long outputs,
                                      const std::string& kindName, const TBindValue& bind) {
    const Kind kind = KindOf(kindName);
    if (kind == Kind::None) return nullptr;
    const bool stereoPan = kind == Kind::Pan && inputs == 2;
    const bool signedAxis = kind == Kind::Pan || kind == Kind::Pitch;
    const ZUZCoRectXY window(0, 1, 10000, signedAxis ? -1 : 0);

    auto* graph = new Graph(parent, id, {left, top, left + kWidth, top + kHeight}, "GraphMultiTapDelay_" + kindName);
    BindValues(*graph, p, bind);
    graph->UpdateScaleXManual();
    StyleGraph(*graph);
    if (kind == Kind::Pitch) graph->SetFineDragScale(kPitchFineDrag);

    const TZoomScroll zoom = AttachCoordSystem(graph, window);
    AddTools(graph, kind, outputs, zoom, sharedGrid);
    AddTapsAndFeedback(graph, p, kind, kindName, stereoPan, signedAxis);
    return graph;
}

void LoadTapGraphImages(ZUZGraphMultiTapDelay& graph, const std::string& kind) {
    struct Names {
        const char *head, *thumb;
    };
    const Kind k = KindOf(kind);
    const Names names = k == Kind::Freq    ? Names{"wendrisk_button_11a", "wendrisk_thumb_09"}
                        : k == Kind::Reso  ? Names{"wendrisk_button_11b", "wendrisk_thumb_10"}
                        : k == Kind::Pitch ? Names{"wendrisk_button_11c", "wendrisk_thumb_11"}
                        : k == Kind::Pan   ? Names{"wendrisk_button_11d", "wendrisk_thumb_12"}
                                           : Names{"wendrisk_button_11e", "wendrisk_thumb_13"};
    const char* cursors[] = {"common_cursor_pencil", "common_cursor_marquee", "common_cursor_pencil_plus",
                             "common_cursor_eraser"};
    const GGeoPoint<float> hotSpots[] = {{0, 0}, {8, 8}, {0, 0}, {2, 1}};
    for (long id = 0; id < 4; ++id) {
        graph.SetImageByName(id, cursors[id], 0, false);
        graph.SetImageOffset(id, hotSpots[id]);
    }
    AddOverviewCursors(graph);
    for (long i = 0; i < Graph::kTapCount; ++i) {
        const GRP<ZUZShLineMultiTapDelay> line = graph.GetTap(i);
        if (!line) continue;
        line->SetImageByName(ZUZShLineMultiTapDelay::kImageHead, names.head, 0, false);
        line->SetImageByName(ZUZShLineMultiTapDelay::kImageThumb, names.thumb, 0, false);
        line->SetImageByName(ZUZShLineMultiTapDelay::kImageThumbHover, "wendrisk_graph_04", 0, false);
        line->SetImageOffset(ZUZShLineMultiTapDelay::kImageThumbHover, {-5, 1});
    }
}

}  // namespace multitap
