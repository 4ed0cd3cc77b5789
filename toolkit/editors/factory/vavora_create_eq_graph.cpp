// The convolution reverb's four-band EQ graph: a low shelf, two bells with
// Q and a high shelf over a unit of normalised frequency (x) and gain from
// +1 to -1 (y). The shelves' handles sit at half their band's gain. The
// shell computes every curve and pushes the points in; the graph edits the
// bound parameters.

#include <string>

#include "toolkit/editors/factory/vavora_create.h"
#include "toolkit/shape-graph/controls/multi_band_eq.h"
#include "toolkit/shape-graph/shapes/band_curve.h"
#include "toolkit/shape-graph/shapes/custom_line.h"
#include "toolkit/shape-graph/shapes/point_xy.h"
#include "toolkit/shape-graph/shapes/position_a.h"
#include "toolkit/shape-graph/values/rational_value.h"
#include "toolkit/shape-graph/values/value_model.h"

namespace {

constexpr const char* kName = "ConvReverb: EQ";
constexpr float kWidth = 340, kHeight = 167;
// y = +1 .. -1 over pixels 17 .. 153: 68 pixels per unit.
constexpr float kPlotTop = 17, kPlotBottom = 153;
constexpr double kPixelsPerUnit = (kPlotBottom - kPlotTop) / 2.0;
constexpr unsigned long kBoundValue = ZUZValue::kReadFromControl | ZUZValue::kWriteToControl;
constexpr unsigned long kReadValue = ZUZValue::kReadFromControl;
// Value ids the seventeen parameters bind, in order.
constexpr long kValueIds[17] = {1, 3, 4, 5, 6, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 24};
constexpr long kValueFirstSwitch = 3, kValueFirstFrequency = 11, kValueFirstGain = 15, kValueQ2 = 19;
const GRGB kSumColour{100, 200, 200, 200};
const GRGB kBandColours[4] = {{200, 255, 0, 0}, {180, 255, 255, 0}, {180, 0, 255, 255}, {255, 0, 0, 255}};

template <typename Shape>
void Colour(Shape& shape, const GRGB& colour) {
    shape.SetLineWidth(2.1f, 0, 0);
    shape.SetLineColor(colour, 0, 0);
    shape.SetFillColor(colour, 0, 0);
}

// The curves close on the zero line outside the picture (the shell adds a
// point beyond either edge), so each shows as an area between the response
// and 0 dB.
void ShowArea(ZUZShCustomLine_XY& line) { line.SetPartMask(line.GetPartMask() | ZUZShCustomLine_XY::kPartArea); }

}  // namespace

ZUZCtMultiBandEQ* GVavoraCreate::CreateEqGraph(long id, const long (&parameters)[17], long x, long y, long) {
    auto* graph = GCheckAlloc(
        new ZUZCtMultiBandEQ(GetParent(), id, {float(x), float(y), float(x) + kWidth, float(y) + kHeight}, kName));
    RegisterControl(graph, id);
    for (long k = 0; k < 17; ++k) BindControl(graph, parameters[k], kValueIds[k]);
    graph->SetValueRange(0, 0, 4, ZUZCtMultiBandEQ::kValueActionBand);

    const GRP<ZUZCoordSystem> system =
        ZUZCoordSystem::CreateFromRects(std::string(kName) + ": CoordSystem[Default]", {0, 0, kWidth, kHeight},
                                        {0, kPlotTop, kWidth, kPlotBottom}, {0, 1, 1, -1}, {false, true});
    if (system) {
        // Shapes may be drawn up to the graph's edges, beyond the plot.
        system->SetRangeRect({0, 1 + kPlotTop / kPixelsPerUnit, 1, -1 - (kHeight - kPlotBottom) / kPixelsPerUnit});
        graph->SetCoordSystem(0, system);
        graph->SetActiveCoordSystem(0);
    }

    const GRP<ZUZVmRational> linear = ZUZVmRational::Create(graph, 0, 1);
    const GRP<ZUZVmRational> half = ZUZVmRational::Create(graph, 0.5, 0.5);
    const auto value = [&](const std::string& name, long valueId, unsigned long flags, const GRP<ZUZVmRational>& model,
                           double span, double min) {
        return GRP<ZUZValue>(
            ZUZVaRational::Create(std::string(kName) + ": " + name, 0, valueId, flags, model, span, min, 1, false, -1)
                .Get());
    };
    GRP<ZUZValue> frequency[4], gain[4], handleY[4], q[4];
    for (long k = 0; k < 4; ++k) {
        const std::string n = std::to_string(k + 1);
        frequency[k] = value("Freq" + n, kValueFirstFrequency + k, kBoundValue, linear, 1, 0);
        gain[k] = value("Gain" + n, kValueFirstGain + k, kBoundValue, linear, 1, -1);
    }
    q[1] = value("Q2", kValueQ2, kBoundValue, linear, 2, 0);
    q[2] = value("Q3", kValueQ2 + 1, kBoundValue, linear, 2, 0);
    for (long k = 0; k < 4; ++k) {
        const bool shelf = k == 0 || k == 3;
        handleY[k] = value("Y" + std::to_string(k + 1), kValueFirstGain + k, shelf ? kBoundValue : kReadValue,
                           shelf ? half : linear, 2, -1);
    }
    for (long k = 0; k < 4; ++k)
        if (!frequency[k] || !gain[k] || !handleY[k] || ((k == 1 || k == 2) && !q[k])) return nullptr;

    auto* sum = new ZUZShCustomLine_XY(std::string(kName) + ": LineSum", graph, 0, 0, {}, {});
    ShowArea(*sum);
    Colour(*sum, kSumColour);
    for (long k = 0; k < 4; ++k) {
        const std::string n = std::to_string(k + 1);
        auto* line = new ZUZShCustomLine_XYFGQ(std::string(kName) + ": Line" + n, graph, 0, 1 + k);
        ShowArea(*line);
        Colour(*line, kBandColours[k]);
        line->SetFGQValues(frequency[k], gain[k], q[k]);
        ZUZShPoint_XY* point = nullptr;
        if (k == 1 || k == 2) {
            point = new ZUZShPositionA(std::string(kName) + ": Point" + n, graph, 2, 5 + k, frequency[k], handleY[k],
                                       q[k]);
            Colour(*point, kBandColours[k]);
            point->SetStyle(ZUZShPoint_XY::kStyleBell);
        } else {
            point = new ZUZShPoint_XY(std::string(kName) + ": Point" + n, graph, 2, 5 + k, frequency[k], handleY[k]);
            // A shelf's handle rests disabled: the graph enables it while
            // the pointer chooses its band.
            point->SetEnabled(false);
            point->SetStyle(ZUZShPoint_XY::kStyleShelf);
        }
        point->SetRadius(3);
        graph->AddBand(k, GRP<ZUZShCustomLine_XYFGQ>(line), GRP<ZUZShPoint_XY>(point), kValueFirstSwitch + k);
    }
    graph->Synchronize();
    return graph;
}
