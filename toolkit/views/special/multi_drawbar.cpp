#include "toolkit/views/special/multi_drawbar.h"

#include <algorithm>
#include <cmath>

#include "toolkit/drawing/port.h"
#include "toolkit/views/controls/lerp.h"

namespace {

constexpr float kFirstLeft = 9.0f;
constexpr float kBarWidth = 17.0f;
constexpr long kColours[GMPL5MultiDrawbar::kMaxDrawbars] = {0, 0, 1, 1, 3, 1, 3, 3, 1};
// How far left of a bar's right edge a swipe still reaches the bar.
constexpr float kSwipeReach = 7.0f;
// How far above and below the control a swipe still counts.
constexpr float kSwipeSlack = 100.0f;
constexpr float kHandleLift = 26.0f;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

GMPL5MultiDrawbar::GMPL5MultiDrawbar(GView* parent, const TInfo& info, long tag, long count)
    : GControl(parent, info, tag, 0, 0, 0, std::clamp(count, 0L, kMaxDrawbars)),
      bounds_(0, 0, GetFrame().Width(), GetFrame().Height()) {
    const long bars = std::clamp(count, 0L, kMaxDrawbars);
    for (long i = 0; i < bars; ++i) {
        const float left = kFirstLeft + kBarWidth * static_cast<float>(i);
        drawbars_.push_back({{left, 0, left + kBarWidth, bounds_.bottom}, i, kColours[i], false});
    }
}

// ---- Positions and drawing ----

void GMPL5MultiDrawbar::UpdateValuePos(bool, bool, bool, long id) {
    if (id < 0 || id >= static_cast<long>(drawbars_.size())) return;
    GGeoRect<float>& rect = drawbars_[static_cast<size_t>(id)].rect;
    const float height = rect.bottom - rect.top;
    rect.top = -kTravel * GetNormValue(id);
    rect.bottom = rect.top + height;
}

void GMPL5MultiDrawbar::Draw(GPort* port) {
    if (port == nullptr) return;
    for (long id = 1; id <= 6; ++id)
        if (!HasImage(id)) return;
    GRP<GImage> canvas = CreateBackgroundImage();
    if (!canvas) return;
    for (const GDrawbar& bar : drawbars_) {
        const float x = bar.rect.left, y = bar.rect.top;
        DrawImage(canvas, {x, y}, 1);
        DrawImage(canvas, {x, 0}, 2);
        DrawImage(canvas, {x, y}, 3);
        const long handle = bar.colour == 0 ? 4 : (bar.colour == 1 ? 5 : 6);
        DrawImage(canvas, {x - 1, bar.rect.bottom - kHandleLift}, handle);
    }
    canvas->SetPosition(0, 0);
    canvas->DrawInPort(port);
}

// ---- Presses ----

void GMPL5MultiDrawbar::ClearPressed() {
    for (GDrawbar& bar : drawbars_) bar.pressed = false;
}

GControl::GHotSpot GMPL5MultiDrawbar::HitTestHotSpot(const Point& point) {
    ClearPressed();
    if (drawbars_.empty()) return {0, 0};
    // Beside the bank a swipe starts on the nearest bar's value, so that
    // the edit notifications name a value.
    if (point.x < drawbars_.front().rect.left) return {kSwipePart, 0};
    if (point.x >= drawbars_.back().rect.right) return {kSwipePart, drawbars_.back().index};
    for (GDrawbar& bar : drawbars_) {
        const GGeoRect<float>& r = bar.rect;
        if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom) {
            bar.pressed = true;
            return {kBarPart, bar.index};
        }
    }
    for (const GDrawbar& bar : drawbars_) {
        const GGeoRect<float>& r = bar.rect;
        if (point.x >= r.left && point.x < r.right && point.y >= r.bottom && point.y < bounds_.bottom)
            return {kSwipePart, bar.index};
    }
    return {0, 0};
}

void GMPL5MultiDrawbar::TrackMouse(const GHotSpot& hotSpot, bool, bool) {
    const Point& mouse = GetCurrentMousePoint();
    if (hotSpot.part == kBarPart)
        TrackBar(hotSpot.subPart, mouse.y);
    else if (hotSpot.part == kSwipePart)
        TrackSwipe(mouse.x, mouse.y);
}

void GMPL5MultiDrawbar::SetBarValue(long bar, long value) {
    trackedBar_ = bar;
    const bool changed = SetValue(value, false, true, false, bar, kMouseEdit);
    if (changed || trackedBar_ != lastRedrawnBar_) {
        RedrawNow();
        lastRedrawnBar_ = trackedBar_;
    }
}

void GMPL5MultiDrawbar::TrackBar(long bar, float y) {
    if (bar < 0 || bar >= static_cast<long>(drawbars_.size())) return;
    const float d = Clamp01(y / kTravel);
    const float min = static_cast<float>(GetMinValue(bar)), max = static_cast<float>(GetMaxValue(bar));
    SetBarValue(bar, GFloorToLong(max + (min - max) * d + 0.5));
}

void GMPL5MultiDrawbar::TrackSwipe(float x, float y) {
    const float height = bounds_.bottom - bounds_.top;
    if (height <= 0 || y < bounds_.top - kSwipeSlack || y >= bounds_.bottom + kSwipeSlack) return;
    const float d = Clamp01(y / height);
    for (const GDrawbar& bar : drawbars_) {
        if (!(bar.rect.right - kSwipeReach <= x && x < bar.rect.right)) continue;
        const float min = static_cast<float>(GetMinValue(bar.index)), max = static_cast<float>(GetMaxValue(bar.index));
        SetBarValue(bar.index, static_cast<long>(std::round(max + (min - max) * d)));
    }
}

void GMPL5MultiDrawbar::ResetHotSpotIfMouseOutside(const GHotSpot& hotSpot, bool inside) {
    GControl::ResetHotSpotIfMouseOutside(hotSpot, inside);
    ClearPressed();
    RedrawNow();
}
