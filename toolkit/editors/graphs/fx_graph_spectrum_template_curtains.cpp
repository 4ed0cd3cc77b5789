// The curtains of the spectrum-matching EQ view: a shaded band outside the
// fade-extremes range on either side, whose inner edge the user drags to
// move Fade Extremes LF or HF.

#include "toolkit/editors/graphs/fx_graph_spectrum_template.h"
#include "toolkit/graph-layer/shapes/line_shape.h"
#include "toolkit/graph-layer/values/vs_point.h"

namespace {

constexpr GRGB kCurtainLine(200, 100, 100, 100);
constexpr GRGB kCurtainFill(150, 100, 100, 100);
constexpr float kCurtainWidth = 2.5f;
constexpr uint8_t kHorizontalOnly = 3;
// Per side: four points, the edge line and the shaded surrounding.
constexpr long kIdsPerSide = 6;
enum : long { kTop = 0, kBottom, kBottomOuter, kTopOuter, kLine, kSurrounding };

void StyleCurtainLayer(GAGLayer& layer) {
    layer.GILine::SetColor(kCurtainLine);
    layer.GIFill::SetColor(kCurtainFill);
    for (int state = 0; state < 4; ++state) layer.SetStateColor(state, kCurtainLine);
    for (int state = 4; state < 8; ++state) layer.SetStateColor(state, kCurtainFill);
    layer.GILine::SetWidth(kCurtainWidth);
    layer.SetInactiveWidth(kCurtainWidth);
    layer.SetHoverWidth(kCurtainWidth);
    layer.SetPressedWidth(kCurtainWidth);
    layer.SetSelectedWidth(kCurtainWidth);
}

// A point that is never drawn or hit (radius 0); it carries a corner of
// the curtain and, when bound, follows the fade frequency sideways.
GAGVsPoint* CornerPoint(GAGLayer& layer, long id, const std::string& name, long valueId, GAGValueMapper* mapper,
                        double x, double y) {
    GAGVsPoint::Binding binding;
    binding.idX = valueId;
    binding.mapperX = valueId >= 0 ? mapper : nullptr;
    GAGVsPoint* point = GAGVsPoint::Create(&layer, id, binding, 0, x, y, kHorizontalOnly);
    if (point) point->SetName(name.c_str());
    return point;
}

GAGAsLine* JoinPoints(GAGLayer& layer, long id, const std::string& name, bool filled,
                      std::initializer_list<long> pointIds) {
    GAGAsLine* line = GAGAsLine::Create(&layer, id, filled);
    if (!line) return nullptr;
    line->SetName(name.c_str());
    bool first = true;
    for (long pointId : pointIds) {
        auto* point = static_cast<GAGValueShape*>(layer.GetShape(pointId));
        if (first)
            line->ResetPoints(point);
        else
            line->AppendPoint(point);
        first = false;
    }
    line->SetSelectable(false);
    line->SetMoveY(false);
    return line;
}

}  // namespace

void GFXPartMapper::SetPart(double offset, double span) {
    offset_ = offset;
    span_ = span;
}

float GFXPartMapper::ValueToNorm(double coordinate, const GAGValue& value) {
    if (span_ == 0.0) return 0.0f;
    return float((double(GAGVmLinear::ValueToNorm(coordinate, value)) - offset_) / span_);
}

double GFXPartMapper::NormToValue(const GAGValue& value) {
    float n = 0.0f;
    if (!ViewNorm(value, n)) return 0.0;
    const double lo = value.GetMin(), hi = value.GetMax();
    return lo + (hi - lo) * (offset_ + double(n) * span_);
}

void GFXGraphSpectrumTemplate::SetCurtainRange(double offset, double span) {
    curtainMapper_->SetPart(offset, span);
    RefreshValues(true);
}

void GFXGraphSpectrumTemplate::BuildCurtainLayer() {
    const GGeoRect<float> plot = GetPlotRect();
    GAGLayer* layer = NewLayer(kCurtainLayer, plot, plot, {0.0, -0.5});
    if (!layer) return;
    layer->SetName("LayerKopira_Curtain");
    layer->SetNmMinXY({0.0, -0.5});
    layer->SetNmMaxXY({1.0, 0.5});
    layer->SetCachingMode(0);
    layer->SetSelectionMode(0);
    StyleCurtainLayer(*layer);
    BuildCurtain(*layer, true, 1);
    BuildCurtain(*layer, false, 1 + kIdsPerSide);
    RefreshValues(false);
}

// The edge (Top to Bottom) follows the side's fade frequency; the outer
// corners sit on the plot's left or right edge.
void GFXGraphSpectrumTemplate::BuildCurtain(GAGLayer& layer, bool left, long firstId) {
    const std::string side = left ? "Left" : "Right";
    const long valueId = left ? kFadeLow : kFadeHigh;
    const double top = layer.GetNmMax().y, bottom = layer.GetNmMin().y;
    const double outer = left ? layer.GetNmMin().x : layer.GetNmMax().x;
    const double edge = GetNormValue(valueId);
    const std::string point = "Curtain_VsPoint" + side + "Curtain";
    if (!CornerPoint(layer, firstId + kTop, point + "Top", valueId, curtainMapper_.Get(), edge, top) ||
        !CornerPoint(layer, firstId + kBottom, point + "Bottom", valueId, curtainMapper_.Get(), edge, bottom) ||
        !CornerPoint(layer, firstId + kBottomOuter, point + "BottomLeft", -1, nullptr, outer, bottom) ||
        !CornerPoint(layer, firstId + kTopOuter, point + "TopLeft", -1, nullptr, outer, top))
        return;
    JoinPoints(layer, firstId + kLine, "Curtain_As" + side + "CurtainLine", false,
               {firstId + kTop, firstId + kBottom});
    // The shaded region only shows: the edge is what the user drags.
    GAGAsLine* surrounding =
        JoinPoints(layer, firstId + kSurrounding, "Curtain_As" + side + "CurtainSurrounding", true,
                   {firstId + kTop, firstId + kBottom, firstId + kBottomOuter, firstId + kTopOuter});
    if (surrounding) {
        surrounding->SetFillMode(4);
        surrounding->SetEditable(false);
    }
}
