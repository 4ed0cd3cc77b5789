#include "toolkit/editors/meters/fx_gonio_meter.h"

#include <cstdint>

#include "toolkit/drawing/port.h"

namespace {

// Stands in for the view's own background, which a goniometer does not paint.
constexpr GRGB kOpaqueBlack{255, 0, 0, 0};
constexpr long kTrackPart = 1;

uint8_t Blend(uint8_t under, uint8_t over, int amount) {
    return static_cast<uint8_t>((under * (255 - amount) + over * amount) / 255);
}

}  // namespace

GFXGonioMeter::GFXGonioMeter(GView* parent, const TInfo& info, long option)
    : GFXGonioTraceView(parent, info), option_(option) {
    SetResetToDefaultEnabled(true);
}

void GFXGonioMeter::AddScaleLine(long key, const GGeoPoint<float>& from, const GGeoPoint<float>& to,
                                 const GGeoRect<float>& labelRect, const std::string& label, const GILine& line,
                                 const GIText& text) {
    scaleLines_.SetLine(key, from, to, labelRect, label, line, text);
}

void GFXGonioMeter::SetShown(bool shown) {
    GFXGonioTraceView::SetShown(shown);
    if (!shown || background_) return;
    BuildBackground();
}

void GFXGonioMeter::BuildBackground() {
    const Rect bounds = GetBounds();
    const long width = static_cast<long>(bounds.right - bounds.left);
    const long height = static_cast<long>(bounds.bottom - bounds.top);
    if (width <= 0 || height <= 0) return;
    background_ = GImage::CreateBlank(width, height, kPixelFormatARGB);
    composed_ = GImage::CreateBlank(width, height, kPixelFormatARGB);
    if (!background_ || !composed_) {
        background_ = composed_ = GRP<GImage>();
        return;
    }
    if (!HasImage(0) || !DrawImage(background_, {0, 0}, 0)) background_->Fill(kOpaqueBlack);
    if (const GRP<GPort> port = GPort::CreateForImage(background_)) DrawScaleLines(*port);
}

void GFXGonioMeter::DrawScaleLines(GPort& port) const {
    for (const auto& [key, line] : scaleLines_.GetLines()) {
        port.GILine::Assign(static_cast<const GILine&>(line));
        port.DrawLine(line.GetFrom(), line.GetTo(), true);
        port.GIText::Assign(static_cast<const GIText&>(line));
        port.DrawText(line.GetLabelRect(), {0, 0}, line.GetLabel());
    }
}

void GFXGonioMeter::Compose() {
    const GRP<GImage>& trace = GetTraceImage();
    if (!background_ || !composed_) return;
    composed_->Copy(*background_);
    if (!trace || !GImage::SameGeometry(*trace, *composed_)) return;
    const GRGB& colour = GetColour();
    for (long y = 0; y < composed_->GetHeight(); ++y) {
        for (long x = 0; x < composed_->GetWidth(); ++x) {
            const int amount = *trace->GetPtr(x, y);
            if (amount == 0) continue;
            uint8_t* pixel = composed_->GetPtr(x, y);
            pixel[1] = Blend(pixel[1], colour.r, amount);
            pixel[2] = Blend(pixel[2], colour.g, amount);
            pixel[3] = Blend(pixel[3], colour.b, amount);
        }
    }
}

void GFXGonioMeter::Draw(GPort* port) {
    if (port == nullptr) return;
    Compose();
    // The next idle step fades again what was just shown.
    SetDirty();
    if (!composed_) return;
    composed_->SetPosition(0, 0);
    composed_->DrawInPort(port);
}

GControl::GHotSpot GFXGonioMeter::HitTestHotSpot(const Point& point) {
    const Rect bounds = GetBounds();
    const bool inside = bounds.left <= point.x && point.x < bounds.right && bounds.top <= point.y && point.y < bounds.bottom;
    return inside ? GHotSpot{kTrackPart, 0} : GHotSpot{0, 0};
}

void GFXGonioMeter::TrackMouseBegin(const GHotSpot&) {
    dragStartValue_ = GetValue(0);
    pressY_ = GetCurrentMousePoint().y;
}

// y grows downwards, so dragging upwards raises the value.
void GFXGonioMeter::TrackMouse(const GHotSpot&, bool, bool) {
    const float moved = (pressY_ - GetCurrentMousePoint().y) * kDragStep;
    SetValue(static_cast<long>(static_cast<float>(dragStartValue_) + moved), true, true, false, 0, kMouseEdit);
}
