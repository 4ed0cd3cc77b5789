#include "toolkit/drawing/port.h"
#include "toolkit/graph-layer/shapes/grid_shape.h"
#include "toolkit/graph-layer/synth-editor/kessa_envelope_view.h"
#include "toolkit/graph-layer/synth-editor/kessa_time_axis.h"

namespace {

constexpr GRGB kAxisText(200, 150, 150, 150);
constexpr GRGB kAxisTextHot(255, 180, 180, 180);
constexpr GRGB kZoomText(100, 180, 180, 180);
constexpr GRGB kGridText(200, 100, 100, 100);

using Box = GGeoRect<float>;

void Text(GPort& port, const Box& box, long alignment, const std::string& text) {
    port.GIText::SetAlignment(alignment);
    port.DrawText(box, {0, 0}, text);
}

std::string ValueWithUnit(const GControl& control, long id) {
    return control.GetValueText(id) + control.GetValueUnit(id);
}

}  // namespace

// ---- Info rows ----

bool GAGKessaEnvelopeView::SetRow(int row, const std::string& label, const std::string& value) {
    bool changed = labels_[row] != label || values_[row] != value;
    labels_[row] = label;
    values_[row] = value;
    return changed;
}

bool GAGKessaEnvelopeView::SetPointInfo(long shapeId) {
    const long local = shapeId > kShapeStride ? shapeId - kShapeStride : shapeId;
    const long v = shapeId > kShapeStride ? kValueStride : 0;
    if (local == kLevel0Point) return SetRow(1, "Level0", ValueWithUnit(*this, 7 + v));
    if (local <= kLevel0Point || local > kLastStagePoint) return false;
    const long k = local - kLevel0Point;
    const std::string n = std::to_string(k);
    const bool time = SetRow(0, "Time" + n, ValueWithUnit(*this, 4 * k + 4 + v));
    return SetRow(1, "Level" + n, ValueWithUnit(*this, 4 * k + 7 + v)) || time;
}

bool GAGKessaEnvelopeView::SetParameterInfo(long id) {
    const long local = id > kValueStride + 1 ? id - kValueStride : id;
    for (long k = 1; k <= 4; ++k) {
        const std::string n = std::to_string(k);
        if (local == 4 * k + 5) return SetRow(0, "Curve" + n, GetValueText(id));
        if (local == 4 * k + 6) return SetRow(0, "Vari" + n, GetValueText(id));
    }
    return false;
}

bool GAGKessaEnvelopeView::ClearInfo() {
    for (int row = 0; row < 3; ++row) SetRow(row, "", "");
    return true;
}

// ---- Drawing ----

void GAGKessaEnvelopeView::DrawUnderShapes(GPort& port) {
    GAGLayer* layer = GetCurrentLayer();
    if (!layer || !layer->IsEnabled()) return;
    GPortSaver saver(&port);
    port.GIText::SetFont(gDefaultText.GetTextFont());
    port.GIText::SetSize(10.0f);
    DrawAxis(port, *layer);
    DrawInfoBox(port, *layer);
}

void GAGKessaEnvelopeView::DrawAxis(GPort& port, GAGLayer& layer) {
    const int e = int(layer.GetId());
    if (e != 0 && e != 1) return;
    GAGShape* gridShape = ShapeOf(e, kGrid);
    if (!gridShape || !gridShape->IsKind(GAGAsGrid::kKind)) return;
    const long v = e ? kValueStride : 0;
    const bool musical = GetValue(28 + v) != GetMinValue(28 + v);
    const double s = double(GetValueAsFloat(29 + v));
    const double end = layer.XPxToNm(layer.GetPxRect().right) * s / 100.0;
    const double gridStep = static_cast<GAGAsGrid*>(gridShape)->GetStep().x * s / 100.0;
    const GKessaAxisTexts texts = GKessaFormatAxis(end, gridStep, musical);
    const float w = GetFrame().Width(), h = GetFrame().Height();

    const bool zooming = GetClickHotSpot().part == kZoomDrag && IsTracking();
    port.GIText::SetColor(zooming ? kAxisTextHot : kAxisText);
    if (zooming) {
        port.GIText::SetColor(kZoomText);
        port.GIText::SetSize(25.0f);
        Text(port, Box(50, 1, 130, 30), kAlignCentre, "ZOOM");
        port.GIText::SetSize(10.0f);
        port.GIText::SetColor(kAxisTextHot);
    }
    Text(port, Box(w - 80, 0, w - 5, 10), kAlignTopRight, texts.extent);
    port.GIText::SetColor(kAxisText);
    Text(port, Box(8, 0, 50, 10), kAlignTopLeft, texts.origin);
    port.GIText::SetColor(kGridText);
    Text(port, Box(8, h - 12, 80, h - 2), kAlignTopLeft, texts.grid);
}

void GAGKessaEnvelopeView::DrawInfoBox(GPort& port, GAGLayer& layer) {
    if (labels_[0].empty() && labels_[1].empty()) return;
    const GRGB c = layer.GetLineColor();
    port.GILine::SetColor(GRGB(50, c.r, c.g, c.b));
    port.GIFill::SetColor(GRGB(30, c.r, c.g, c.b));
    port.GILine::SetWidth(1.0f);
    port.GIText::SetColor(c);
    port.GIText::SetSize(10.0f);
    const bool both = !labels_[0].empty() && !labels_[1].empty();
    const Box box(100, 43, 172, both ? 65 : 56);
    port.FillRect(box);
    port.FrameRect(box);
    Box label(102, 45, 124, 54), value(124, 45, 170, 54);
    for (int row = 0; row < 2; ++row) {
        if (labels_[row].empty()) continue;
        Text(port, label, kAlignMiddleRight, labels_[row] + " :");
        Text(port, value, kAlignMiddleLeft, values_[row]);
        label = Box(label.left, label.top + 9, label.right, label.bottom + 9);
        value = Box(value.left, value.top + 9, value.right, value.bottom + 9);
    }
}
