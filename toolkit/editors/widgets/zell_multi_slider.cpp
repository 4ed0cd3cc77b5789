#include "toolkit/editors/widgets/zell_multi_slider.h"

#include <algorithm>
#include <cmath>

#include "toolkit/drawing/port.h"

namespace {

// The unfilled part of a bar, and a highlighted bar.
constexpr GRGB kEmpty{255, 32, 32, 45};
constexpr GRGB kHighlight{255, 255, 255, 255};
// Behind the bars when no image is given.
constexpr GRGB kField{255, 30, 38, 48};
// Bars are drawn as 2-pixel dashes on every second pixel row.
constexpr float kDashRight = 2.0f, kDashLeft = 4.0f;

}  // namespace

GZELLMultiSlider::GZELLMultiSlider(GView* parent, const TInfo& info, long id, const GRGB& barColour)
    : GControl(parent, info, id, 0, 0, 0, 3), barColour_(barColour) {}

GZELLMultiSlider::~GZELLMultiSlider() = default;

float GZELLMultiSlider::Height() const { return GetFrame().Height(); }

float GZELLMultiSlider::TopOf(long band) const {
    return (Height() - 1.0f) * (1.0f - (HasValue(band) ? GetNormValue(band) : 0.0f));
}

void GZELLMultiSlider::SetBandCount(long n) {
    bands_.clear();
    hotBand_ = 0;
    if (n <= 0) return;
    const float width = (GetFrame().Width() - 2.0f * kMargin) / static_cast<float>(n);
    for (long i = 0; i < n; ++i) {
        GBand band;
        band.left = kMargin + static_cast<float>(i) * width;
        band.right = band.left + width;
        band.top = TopOf(i);
        band.bottom = Height();
        band.index = i;
        bands_.push_back(band);
    }
    Invalidate();
}

void GZELLMultiSlider::UpdateValuePos(bool, bool, bool, long id) {
    if (id < 0 || id >= static_cast<long>(bands_.size())) return;
    bands_[static_cast<size_t>(id)].top = TopOf(id);
}

bool GZELLMultiSlider::InThumbZone(const GBand& band, const Point& point) const {
    return point.x >= band.right - kThumbWidth && point.x < band.right && point.y >= band.top - kThumbAbove &&
           point.y < band.bottom;
}

bool GZELLMultiSlider::Highlight(long band) {
    bool changed = false;
    for (GBand& b : bands_) {
        const bool on = b.index == band;
        changed = changed || b.highlighted != on;
        b.highlighted = on;
    }
    return changed;
}

bool GZELLMultiSlider::HandleMouseMoved(const Point& point, long kind) {
    // The base's hit test on entering changes the highlights too: compare
    // with how the bands looked before it.
    long before = -1;
    for (const GBand& band : bands_)
        if (band.highlighted) before = band.index;
    const bool handled = GControl::HandleMouseMoved(point, kind);
    if (!IsEnabled()) return handled;
    long hovered = -1;
    if (kind != kMouseLeft) {
        Point local = point;
        RootToLocal(local);
        for (const GBand& band : bands_)
            if (InThumbZone(band, local)) {
                hovered = band.index;
                break;
            }
    }
    Highlight(hovered);
    if (hovered != before) RedrawNow();
    return true;
}

GControl::GHotSpot GZELLMultiSlider::HitTestHotSpot(const Point& point) {
    Highlight(-1);
    if (bands_.empty() || point.x < bands_.front().left || point.x >= bands_.back().right) return {kPaint, 0};
    for (GBand& band : bands_) {
        if (!InThumbZone(band, point)) continue;
        SetDragOffset({point.x - band.left, point.y - band.top});
        band.highlighted = true;
        hotBand_ = band.index;
        return {kThumb, band.index};
    }
    for (const GBand& band : bands_)
        if (point.y >= 0.0f && point.y < band.bottom && point.x >= band.left && point.x < band.right) {
            SetDragOffset({0, 0});
            return {kPaint, band.index};
        }
    return {kNothing, 0};
}

long GZELLMultiSlider::ValueAt(long band, float y) const {
    const float g = std::clamp(y / Height(), 0.0f, 1.0f);
    const float maximum = static_cast<float>(GetMaxValue(band)), minimum = static_cast<float>(GetMinValue(band));
    return std::lround(maximum + (minimum - maximum) * g);
}

void GZELLMultiSlider::SetBandValue(long band, long value) {
    const bool changed = SetValue(value, true, false, false, band, kMouseEdit);
    if (changed || band != lastNotified_) {
        BeginEdit(kMouseEdit, band);
        BroadcastValue(false, band);
        lastNotified_ = band;
    }
}

void GZELLMultiSlider::TrackMouse(const GHotSpot& hotSpot, bool, bool) {
    const Point mouse = GetCurrentMousePoint();
    const float y = mouse.y - GetDragOffset().y;
    if (hotSpot.part == kThumb) {
        if (HasValue(hotSpot.subPart)) SetBandValue(hotSpot.subPart, ValueAt(hotSpot.subPart, y));
        return;
    }
    if (hotSpot.part != kPaint || y < -kPaintReach || y > Height() + kPaintReach) return;
    const float x = mouse.x - GetDragOffset().x;
    for (const GBand& band : bands_)
        if (x >= band.right - kThumbWidth && x < band.right && HasValue(band.index))
            SetBandValue(band.index, ValueAt(band.index, y));
}

void GZELLMultiSlider::Draw(GPort* port) {
    if (!port) return;
    const float width = GetFrame().Width(), height = Height();
    if (!DrawImageInPort(port, {0, 0}, 0)) {
        port->GIFill::SetColor(kField);
        port->FillRect({0, 0, width, height});
    }
    for (const GBand& band : bands_) {
        const GRGB filled = band.highlighted ? kHighlight : barColour_;
        for (float y = 0; y < height; y += 2.0f) {
            port->GIFill::SetColor(y < band.top ? kEmpty : filled);
            port->FillRect({band.right - kDashLeft, y, band.right - kDashRight, y + 1.0f});
        }
        // The thumb: a small triangle pointing at the bar's top.
        port->GIFill::SetColor(filled);
        for (float dx = 0; dx <= 6.0f; dx += 1.0f) {
            const float half = 3.0f * (1.0f - dx / 6.0f);
            port->FillRect({band.right - 9.0f + dx, band.top - half, band.right - 8.0f + dx, band.top + half + 1.0f});
        }
        port->FillRect({band.right - 3.0f, band.top, band.right - 2.0f, band.top + 1.0f});
    }
}
