#include "toolkit/graph-layer/synth-editor/stereo_delay_view.h"

#include "toolkit/graph-layer/shapes/line_shape.h"
#include "toolkit/graph-layer/synth-editor/kessa_look.h"
#include "toolkit/graph-layer/values/vs_point.h"

namespace {

constexpr GRGB kFill(50, 124, 237, 252);
constexpr GRGB kInactive(100, 124, 237, 252);
constexpr GRGB kDark(255, 102, 190, 202);
constexpr GGeoRect<float> kXBox(29, 49, 52, 63);
constexpr GGeoRect<float> kYBox(7, 24, 30, 38);
constexpr uint8_t kVerticalOnly = 12, kHorizontalOnly = 3;

void StyleLayer(GAGLayer& layer) {
    layer.GILine::SetColor(GKessaPalette::kCyan);
    layer.SetColor0(kInactive);
    layer.SetColor1(GKessaPalette::kCyan);
    layer.SetColor2(kDark);
    layer.SetColor3(GKessaPalette::kCyan);
    layer.GIFill::SetColor(kFill);
    layer.SetColor4(kFill);
    layer.SetColor5(GKessaPalette::kCyan);
    layer.SetColor6(kDark);
    layer.SetColor7(GKessaPalette::kCyan);
    layer.GILine::SetWidth(1.0f);
    layer.SetHoverWidth(1.0f);
    layer.SetPressedWidth(0.0f);
    layer.SetSelectedWidth(0.0f);
}

// An invisible point (radius 0: never drawn, never hit) that carries one
// end of a guide line and follows one value.
GAGVsPoint* EdgePoint(GAGLayer& layer, long id, const char* name, long valueId, bool followsX, double x, double y,
                      GAGValueMapper* mapper) {
    GAGVsPoint::Binding binding;
    (followsX ? binding.idX : binding.idY) = valueId;
    (followsX ? binding.mapperX : binding.mapperY) = mapper;
    GAGVsPoint* point = GAGVsPoint::Create(&layer, id, binding, 0, x, y, followsX ? kHorizontalOnly : kVerticalOnly);
    if (point) point->SetName(name);
    return point;
}

}  // namespace

GAGKessaStereoDelayView::GAGKessaStereoDelayView(GView* parent, const TInfo& info) : GAGLayerView(parent, info, 2) {
    SetValuesViaControl(true);
}

void GAGKessaStereoDelayView::BuildLayers() {
    const Rect& frame = GetFrame();
    const float w = frame.right - frame.left, h = frame.bottom - frame.top;
    SetPressTolerance(6.0f);
    SetHoverTolerance(8.0f);
    GAGLayer* layer = NewLayer(kLayerId, {0, 0, w, h}, {5, 5, w - 5, h - 5}, {0.0, 0.0});
    if (!layer) return;
    layer->SetName("LayerStereoDelay_Value");
    layer->SetCachingMode(1);
    layer->SetSelectionMode(0);
    StyleLayer(*layer);
    const double minX = float(layer->GetNmMin().x), maxX = float(layer->GetNmMax().x);
    const double minY = float(layer->GetNmMin().y), maxY = float(layer->GetNmMax().y);

    GAGVsPoint::Binding both;
    both.idX = 0;
    both.idY = 1;
    both.mapperX = both.mapperY = linear_.Get();
    GAGVsPointDiamond* point = GAGVsPointDiamond::Create(layer, kPointId, both, 4, 0, 0);
    if (point) {
        point->SetName("VPStereoDelay_GrooveSpread");
        point->SetPressTolerance(6.0);
        point->SetArrows(false);
    }
    GAGVsPoint* edges[] = {
        EdgePoint(*layer, 2, "pVsLeft", 1, false, minX, 0, linear_.Get()),
        EdgePoint(*layer, 3, "pVsRight", 1, false, maxX, 0, linear_.Get()),
        EdgePoint(*layer, 4, "pVsTop", 0, true, 0, maxY, linear_.Get()),
        EdgePoint(*layer, 5, "pVsBottom", 0, true, 0, minY, linear_.Get()),
    };
    if (!point) return;
    for (GAGVsPoint* edge : edges)
        if (!edge) return;
    MakeLine(*layer, kHorizontalLineId, "StereoDelay_LineHorizontal", 2, 3);
    MakeLine(*layer, kVerticalLineId, "StereoDelay_LineVertical", 4, 5);
    RefreshValues(false);
}

bool GAGKessaStereoDelayView::MakeLine(GAGLayer& layer, long id, const char* name, long firstPoint,
                                       long secondPoint) {
    GAGAsLine* line = GAGAsLine::Create(&layer, id, false);
    if (!line) return false;
    line->SetName(name);
    line->ResetPoints(static_cast<GAGValueShape*>(layer.GetShape(firstPoint)));
    line->AppendPoint(static_cast<GAGValueShape*>(layer.GetShape(secondPoint)));
    line->SetFillMode(0);
    line->SetSelectable(false);
    line->GILine::SetWidth(0.2f);
    line->SetHoverWidth(0.75f);
    line->SetPressedWidth(1.75f);
    line->SetSelectedWidth(1.75f);
    // The horizontal line moves only up and down, the vertical one only
    // sideways, each carrying the one value its points follow.
    if (id == kHorizontalLineId)
        line->SetMoveX(false);
    else
        line->SetMoveY(false);
    return true;
}

void GAGKessaStereoDelayView::BeginAction(const GHotSpot& hotSpot) {
    shownXId_ = shownYId_ = -1;
    const long shape = hotSpot.subPart;
    if (shape == kPointId || shape == kHorizontalLineId || shape == kVerticalLineId) {
        shownXId_ = 0;
        shownYId_ = 1;
    }
    GAGLayerView::BeginAction(hotSpot);
}

void GAGKessaStereoDelayView::EndAction(const GHotSpot& hotSpot, bool inside) {
    shownXId_ = shownYId_ = -1;
    GAGLayerView::EndAction(hotSpot, inside);
}

// The boxes keep their place whatever the pad's size.
void GAGKessaStereoDelayView::DrawUnderShapes(GPort& port) {
    if (shownXId_ >= 0) GKessaDrawValueBox(*this, port, textColour_, shownXId_, kXBox);
    if (shownYId_ >= 0) GKessaDrawValueBox(*this, port, textColour_, shownYId_, kYBox);
}
