// The standard factory's eight-band channel EQ graph: a 442 x 178 control
// whose unit square is the normalised frequency (x) and gain (y) of the
// bands, with a frequency and level grid, a curve and a Q handle per band,
// the summed curve and the analyzer curve. The editor computes every curve
// and pushes the points in; the graph only edits the bound parameters.

#include <string>

#include "toolkit/editors/factory/eq_band_graph_scales.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/shape-graph/controls/channel_eq_four_band.h"
#include "toolkit/shape-graph/controls/channel_eq_graph.h"
#include "toolkit/shape-graph/shapes/band_curve.h"
#include "toolkit/shape-graph/shapes/custom_line.h"
#include "toolkit/shape-graph/shapes/position_a.h"
#include "toolkit/shape-graph/values/rational_value.h"
#include "toolkit/shape-graph/values/value_model.h"

namespace {

constexpr const char* kName = "Trennik Graph";
constexpr float kWidth = 442, kHeight = 178;
const GGeoRect<float> kPlot{35, 5, 407, 173};
constexpr long kBands = 8;
constexpr unsigned long kBoundValue = ZUZValue::kReadFromControl | ZUZValue::kWriteToControl;
constexpr unsigned long kLocalValue = ZUZValue::kReadFromControl;
constexpr GRGB kStripFill{255, 38, 46, 57};
constexpr GRGB kSumColour{100, 200, 200, 200};
constexpr GRGB kAnalyzerColour{255, 133, 210, 245};
const GRGB kBandColours[kBands] = {{200, 255, 0, 0},   {180, 191, 64, 0},  {180, 127, 112, 0}, {255, 63, 180, 0},
                                   {255, 0, 219, 36},  {255, 0, 180, 109}, {255, 0, 120, 182}, {255, 0, 80, 255}};

constexpr long kCursorImage = 1;
constexpr const char* kHandleCursor = "common_cursor_arrow_q";
const GGeoPoint<float> kHandleCursorHotSpot{5, 3};

// Value ids of the graph, in the order of the parameter list.
enum : long {
    kValueBandSelect = 2, kValueScrollY = 3, kValueZoomY = 4, kValueWarp = 5, kValueAnalyzerTop = 6,
    kValueAnalyzerOn = 7, kValueFirstOn = 8, kValueFirstFrequency = 20, kValueFirstGain = 28, kValueFirstQ = 34,
    kValueFirstHeight = 42,
};

void Colour(GLineInfoMixin& line, GFillInfoMixin& fill, float width, const GRGB& lineColour, const GRGB& fillColour) {
    line.SetLineWidth(width, 0, 0);
    line.SetLineColor(lineColour, 0, 0);
    fill.SetFillColor(fillColour, 0, 0);
}

// The computed curves of the graphs show as areas: the editor closes each
// on the 0 dB line beyond the plot, so the fill lies between the response
// and 0 dB. The analyzer stays a bare line over them.
void ShowArea(ZUZShCustomLine_XY& line) { line.SetPartMask(line.GetPartMask() | ZUZShCustomLine_XY::kPartArea); }

// The vertical scroll: the value-space y at the control's top edge, free
// over the whole control (5 pixels beyond the plot on either side).
GRP<ZUZValue> ScrollValue(ZUZGraphChannelEQ& graph) {
    const double top = 1 + kPlot.top / 168.0, bottom = -(kHeight - kPlot.bottom) / 168.0;
    return GRP<ZUZValue>(ZUZVaRational::Create(std::string(kName) + ": LeftTopY", top, kValueScrollY, kBoundValue,
                                               ZUZVmRational::Create(&graph, 0, 1), top - bottom, bottom, top,
                                               false, -1)
                             .Get());
}

// The vertical zoom, 1 to 100 times.
GRP<ZUZValue> ZoomValue(ZUZGraphChannelEQ& graph) {
    return GRP<ZUZValue>(ZUZVaRational::Create(std::string(kName) + ": ScaleY", 1, kValueZoomY, kBoundValue,
                                               ZUZVmRational::Create(&graph, 0, 1), 99, 1, 100, false, -1)
                             .Get());
}

}  // namespace

ZUZShCustomLine_XYFGQ* GFXCreate::CreateBandCurve(long childId, long layer, const GRP<ZUZObject>& parent,
                                                  const std::string& name) {
    if (!parent) return nullptr;
    return GCheckAlloc(new ZUZShCustomLine_XYFGQ(name, parent.Get(), layer, childId));
}

ZUZShPositionA* GFXCreate::CreateBandPoint(long childId, long layer, const GRP<ZUZObject>& parent,
                                           const GRP<ZUZValue>& x, const GRP<ZUZValue>& y,
                                           const GRP<ZUZValue>& handler, const std::string& name) {
    if (!parent || !x || !y || !handler) return nullptr;
    return GCheckAlloc(new ZUZShPositionA(name, parent.Get(), layer, childId, x, y, handler));
}

ZUZGraphChannelEQ* GFXCreate::CreateEQBandGraph(long id, const TEQBandGraphParameters& p, long x, long y,
                                                long /*pointCount*/) {
    auto* graph = GCheckAlloc(new ZUZGraphChannelEQ(
        GetParent(), id, {float(x), float(y), float(x) + kWidth, float(y) + kHeight}, kName));
    RegisterControl(graph, id);
    for (long k = 0; k < kBands; ++k) {
        BindControl(graph, p.on[k], kValueFirstOn + k);
        BindControl(graph, p.frequency[k], kValueFirstFrequency + k);
        BindControl(graph, p.q[k], kValueFirstQ + k);
        BindControl(graph, p.handleHeight[k], kValueFirstHeight + k);
    }
    for (long k = 0; k < kBands - 2; ++k) BindControl(graph, p.gain[k], kValueFirstGain + k);
    BindControl(graph, p.dbWarp, kValueWarp);
    BindControl(graph, p.analyzerTop, kValueAnalyzerTop);
    BindControl(graph, p.analyzerOn, kValueAnalyzerOn);
    BindControl(graph, p.bandSelect, kValueBandSelect);
    graph->SetFillColor(kStripFill, ZUZGraphChannelEQ::kStyleStrip, 0);

    const GRP<ZUZCoordSystem> system = ZUZCoordSystem::CreateFromRects(
        std::string(kName) + ": CoordSystem[Default]", {0, 0, kWidth, kHeight}, kPlot, {0, 1, 1, 0}, {false, true});
    GRP<ZUZValue> scrollY, zoomY;
    if (system) {
        system->SetRangeRect(system->GetCoRect());
        graph->SetCoordSystem(0, system);
        graph->SetActiveCoordSystem(0);
        scrollY = ScrollValue(*graph);
        zoomY = ZoomValue(*graph);
        system->BindScrollValues({}, scrollY);
        system->BindZoomValues({}, zoomY);
    }
    AddEQBandGraphScales(*graph, system, scrollY, zoomY, GetTextColor());

    const GRP<ZUZVmRational> model = ZUZVmRational::Create(graph, 0, 1);
    const auto value = [&](const std::string& name, long valueId, unsigned long flags) {
        return GRP<ZUZValue>(
            ZUZVaRational::Create(std::string(kName) + ": " + name, 0, valueId, flags, model, 1, 0, 1, false, -1)
                .Get());
    };
    const GRP<ZUZObject> root = graph->GetRP();
    if (const GRP<ZUZShCustomLine_XY> sum = CreateShape(0, 0, root, std::string(kName) + ": LineSum")) {
        ShowArea(*sum);
        Colour(*sum, *sum, 2.1f, kSumColour, kSumColour);
    }
    if (const GRP<ZUZShCustomLine_XY> analyzer = CreateShape(1, 1, root, std::string(kName) + ": Analyzer")) {
        analyzer->SetPartMask(ZUZShCustomLine_XY::kPartLine);
        Colour(*analyzer, *analyzer, 1.1f, kAnalyzerColour, GRGB(0, 0, 0, 0));
    }
    for (long k = 0; k < kBands; ++k) {
        const std::string n = std::to_string(k + 1);
        GRP<ZUZValue> frequency = value("Freq" + n, kValueFirstFrequency + k, kBoundValue);
        // The cut bands at either end have no gain.
        GRP<ZUZValue> gain = k > 0 && k < kBands - 1 ? value("Gain" + n, kValueFirstGain + k - 1, kBoundValue)
                                                      : GRP<ZUZValue>();
        GRP<ZUZValue> q = value("Q" + n, kValueFirstQ + k, kBoundValue);
        GRP<ZUZValue> height = value("Y" + n, kValueFirstHeight + k, kLocalValue);
        ZUZShCustomLine_XYFGQ* line = CreateBandCurve(2 + k, 0, root, std::string(kName) + ": Line" + n);
        ShowArea(*line);
        Colour(*line, *line, 2.1f, kBandColours[k], kBandColours[k]);
        line->SetFGQValues(frequency, gain, q);
        ZUZShPositionA* point =
            CreateBandPoint(10 + k, 2, root, frequency, height, q, std::string(kName) + ": Point" + n);
        Colour(*point, *point, 2.1f, kBandColours[k], kBandColours[k]);
        point->SetRadius(3);
        // The handle's own cursor while the mouse is over it.
        point->SetImageByName(kCursorImage, kHandleCursor, 0, false);
        point->SetImageOffset(kCursorImage, kHandleCursorHotSpot);
        graph->AddBand(k, GRP<ZUZShCustomLine_XYFGQ>(line), GRP<ZUZShPoint_XY>(point), kValueFirstOn + k);
    }
    graph->Synchronize();
    return graph;
}

ZUZGraphChannelEQ_Corbella* GFXCreate::CreateEQBandGraphCompact(long id, const long (&parameters)[14], long x,
                                                                 long y) {
    constexpr float kCompactWidth = 299, kCompactHeight = 129;
    const GGeoRect<float> whole{0, 0, kCompactWidth, kCompactHeight};
    auto* graph = GCheckAlloc(new ZUZGraphChannelEQ_Corbella(
        GetParent(), id, {float(x), float(y), float(x) + kCompactWidth, float(y) + kCompactHeight}, kName));
    RegisterControl(graph, id);
    // The band selection and the analyzer switch trade places at the end.
    const long valueIds[14] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 13};
    for (long i = 0; i < 14; ++i) BindControl(graph, parameters[i], valueIds[i]);
    // The bands share the whole graph; nothing lies beside them.
    graph->SetBandArea(whole);
    graph->SetLineWidth(0, 0, 0);
    graph->SetFillColor(GRGB(25, 255, 255, 255), 0, 0);
    graph->SetFillColor(kStripFill, 1, 0);
    const GRP<ZUZCoordSystem> system = ZUZCoordSystem::CreateFromRects(
        std::string(kName) + ": CoordSystem[Default]", whole, whole, {0, 1, 1, 0}, {false, true});
    if (system) {
        system->SetRangeRect(system->GetCoRect());
        graph->SetCoordSystem(0, system);
        graph->SetActiveCoordSystem(0);
    }
    const GRP<ZUZObject> root = graph->GetRP();
    const GRP<ZUZShCustomLine_XY> sum = CreateShape(0, 0, root, std::string(kName) + ": LineSum");
    const GRP<ZUZShCustomLine_XY> analyzer = CreateShape(1, 1, root, std::string(kName) + ": Analyzer");
    if (sum && analyzer) {
        ShowArea(*sum);
        Colour(*sum, *sum, 1.5f, GRGB(255, 97, 167, 213), GRGB(128, 110, 199, 255));
        analyzer->SetPartMask(ZUZShCustomLine_XY::kPartLine);
        Colour(*analyzer, *analyzer, 1.5f, GRGB(38, 255, 255, 255), GRGB(0, 0, 0, 0));
    }
    graph->Synchronize();
    return graph;
}
