#include "toolkit/editors/sliders/kessa_double_slider.h"

#include <algorithm>

#include "toolkit/editors/sliders/fx_line.h"
#include "toolkit/editors/sliders/fx_span_bar.h"
#include "toolkit/graph-layer/synth-editor/kessa_look.h"
#include "toolkit/views/controls/control_look.h"

namespace {

using Point = GGeoPoint<float>;

const GMode kOver(kModeSrcOver, 255);

}  // namespace

GKessaDoubleSlider::GKessaDoubleSlider(GView* parent, const TInfo& info, long tag)
    : GFXSliderDoubleLinear(parent, info, static_cast<unsigned long>(tag)) {}

// The span grabs the upper value, from where it stands.
GControl::GHotSpot GKessaDoubleSlider::HitTestHotSpot(const Point& point) {
    GHotSpot hit = GFXSliderDoubleLinear::HitTestHotSpot(point);
    if (hit.part != kSpanPart) return hit;
    hit.subPart = 1;
    const Point high = GetValuePos(1);
    SetDragOffset({point.x - high.x, point.y - high.y});
    return hit;
}

void GKessaDoubleSlider::TrackMouse(const GHotSpot& hotSpot, bool inside, bool wasInside) {
    // Dragged as thumb 1 would be.
    if (hotSpot.part == kSpanPart)
        GSliderLinear::TrackMouse({kHighThumbPart, 1}, inside, wasInside);
    else
        GFXSliderDoubleLinear::TrackMouse(hotSpot, inside, wasInside);
}

GKessaDoubleSlider2::GKessaDoubleSlider2(GView* parent, const TInfo& info, long tag)
    : GFXSliderDoubleLinear2(parent, info, static_cast<unsigned long>(tag)) {}

GControl::GHotSpot GKessaDoubleSlider2::HitTestHotSpot(const Point& point) {
    const GHotSpot hit = GFXSliderDoubleLinear2::HitTestHotSpot(point);
    if (!IsSingle() || hit.part <= kLowThumbPart) return hit;
    const Point low = GetValuePos(0);
    SetDragOffset({point.x - low.x, point.y - low.y});
    return {kLowThumbPart, 0};
}

void GKessaDoubleSlider2::ValueChanged(bool invalidate, bool notify, bool force, long id) {
    if (id == 0 || id == 1) GFXSliderDoubleLinear2::ValueChanged(invalidate, notify, force, id);
}

bool GKessaDoubleSlider2::HandleOptionClickReset(const GHotSpot& hotSpot) {
    return GKessaResetHandler(*this, hotSpot);
}

GRGB GKessaDoubleSlider2::BarColour(const GILine& shown) const {
    if (!IsEnabled()) {
        GRGB colour = GetLineInfo(0).GetLineColor();
        colour.a = uint8_t(colour.a / 3);
        return colour;
    }
    GRGB colour = shown.GetLineColor();
    if (GetActiveState() != 2) colour.a = uint8_t(float(colour.a) / 1.5f);
    return colour;
}

void GKessaDoubleSlider2::DrawThumb(const GRP<GImage>& canvas, long id) {
    const Point value = GetValuePos(id), offset = GetThumbOffset(id);
    SetImageMode(id, kOver);
    DrawImage(canvas, {value.x - offset.x, value.y - offset.y}, id);
}

// In single mode the bar runs from the track's origin to thumb 0.
void GKessaDoubleSlider2::Draw(GPort* port) {
    if (!port) return;
    GPortSaver saver(port);
    GRP<GImage> canvas = CreateBackgroundImage();
    if (!canvas) return;
    const bool single = IsSingle();
    const Point low = GetValuePos(0);
    const Point high = single ? GetOriginPos(0) : GetValuePos(1);
    if (!GFXDrawBarBetween(*this, kBarImage, canvas, low, high, IsHorizontal())) {
        GILine line = GetLineInfo(GControlHotSpotState(*this));
        line.SetColor(BarColour(line));
        // The bar lies across the track at thumb 0's height (or place).
        const Point from = IsHorizontal() ? Point{high.x, low.y} : Point{low.x, high.y};
        GFXDrawLine(canvas, line, from, low);
    }
    canvas->ClipToImage({0, 0, canvas->GetWidth(), canvas->GetHeight()});
    if (!single) DrawThumb(canvas, kHighThumbImage);
    DrawThumb(canvas, kLowThumbImage);
    GControlDrawCanvas(port, canvas);
}
