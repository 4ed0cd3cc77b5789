#include "toolkit/views/special/fx_graph_mb.h"

#include <algorithm>
#include <cmath>

#include "toolkit/views/special/fx_graph_gradient_background.h"

namespace {

constexpr long kFirstCrossoverId = 4;
constexpr long kFirstCrossoverPart = 5;
constexpr long kLastPart = 7;
// A crossover handle reaches this far to each side of the band edge.
constexpr float kHandleReach = 5.0f;

float Unit(float v) { return std::clamp(v, 0.0f, 1.0f); }

long RoundHalfUp(double v) { return static_cast<long>(std::floor(v + 0.5)); }

}  // namespace

GFXGraphMB::GFXGraphMB(GView* parent, const TInfo& info, long senderId)
    : GControl(parent, info, senderId, 0, 0, 0, 3) {
    SetGraphRect(GetBounds());
}

void GFXGraphMB::SetGraphRect(const Rect& r) { graphRect_ = GetBounds() & r; }

void GFXGraphMB::HandleOpened() {
    GControl::HandleOpened();
    GProvideGradientBackground(*this, *this);
}

// ---- Layout ----

void GFXGraphMB::SetBandCount(long count) {
    bandCount_ = std::clamp(count, 0L, kMaxBands);
    activeBand_ = 0;
    for (long i = 0; i < bandCount_; ++i) {
        bands_[i].id = i;
        bands_[i].rect.bottom = graphRect_.bottom - graphRect_.top;
        UpdateValuePos(false, false, false, i);
        if (i < bandCount_ - 1) UpdateValuePos(false, false, false, i + kFirstCrossoverId);
    }
}

void GFXGraphMB::SetBandShape(long band, float x1, float x2, float x3, float y1, float y2, float y3) {
    if (band < 0 || band >= kMaxBands) return;
    bands_[band].shape[0] = {Unit(x1), Unit(y1)};
    bands_[band].shape[1] = {Unit(x2), Unit(y2)};
    bands_[band].shape[2] = {Unit(x3), Unit(y3)};
}

long GFXGraphMB::FindBand(long id) const {
    for (long i = 0; i < bandCount_; ++i)
        if (bands_[i].id == id) return i;
    return 0;
}

// A level moves its band's top edge; a crossover the right edge of the band
// before it, after which the bands are joined edge to edge again.
void GFXGraphMB::UpdateValuePos(bool, bool, bool, long id) {
    const float n = GetNormValue(id);
    if (id >= 0 && id < kMaxBands) {
        if (id < bandCount_) bands_[id].rect.top = kLevelSpan - kLevelSpan * n;
        return;
    }
    const long k = id - kFirstCrossoverId;
    if (k < 0 || k >= kMaxBands - 1 || k >= bandCount_) return;
    const float width = graphRect_.right - graphRect_.left;
    bands_[k].rect.right = 1 + n * (width - static_cast<float>(bandCount_));
    bands_[0].rect.left = 0;
    for (long i = 1; i < bandCount_; ++i) bands_[i].rect.left = bands_[i - 1].rect.right;
    bands_[bandCount_ - 1].rect.right = width;
}

// ---- Pressing ----

bool GFXGraphMB::HitsCrossover(long band, const Point& local) const {
    const float right = bands_[band].rect.right;
    return local.x >= right - kHandleReach && local.x < right + kHandleReach && local.y >= 0 &&
           local.y < GetBounds().Height();
}

void GFXGraphMB::ReadPressCrossovers() {
    pressCrossovers_[0] = GetValue(4);
    pressCrossovers_[1] = bandCount_ > 2 ? GetValue(5) : -1;
    pressCrossovers_[2] = bandCount_ == 4 ? GetValue(6) : -1;
}

// A crossover's 10-pixel strip wins over both bands beside it.
GControl::GHotSpot GFXGraphMB::HitTestHotSpot(const Point& point) {
    const Point local(point.x - graphRect_.left, point.y - graphRect_.top);
    for (long i = 0; i < bandCount_; ++i) {
        const Rect& r = bands_[i].rect;
        if (i < bandCount_ - 1 && HitsCrossover(i, local)) {
            SetDragOffset({local.x - r.right, local.y});
            ReadPressCrossovers();
            return {i + kFirstCrossoverPart, i + kFirstCrossoverId};
        }
        if (local.y >= r.top && local.y < r.bottom && local.x >= r.left && local.x < r.right) {
            SetDragOffset({local.x - r.left, local.y - r.top});
            return {i + 1, i};
        }
    }
    return {0, 0};
}

void GFXGraphMB::ResetHotSpotIfMouseOutside(const GHotSpot& hotSpot, bool inside) {
    GControl::ResetHotSpotIfMouseOutside(hotSpot, inside);
    RedrawNow();
}

// ---- Dragging ----

void GFXGraphMB::TrackMouse(const GHotSpot& hotSpot, bool, bool) {
    if (hotSpot.part < 1 || hotSpot.part > kLastPart) return;
    const long id = hotSpot.part - 1;
    if (hotSpot.part < kFirstCrossoverPart) TrackLevel(id);
    else TrackCrossover(id);
}

bool GFXGraphMB::SetFromMouse(long value, long id) { return SetValue(value, false, true, false, id, kMouseEdit); }

void GFXGraphMB::RedrawActiveBandIfMoved() {
    if (drawnActiveBand_ == activeBand_) return;
    RedrawNow();
    drawnActiveBand_ = activeBand_;
}

// The top of the 150-pixel span is the maximum.
void GFXGraphMB::TrackLevel(long id) {
    activeBand_ = id;
    const float y = GetCurrentMousePoint().y - GetDragOffset().y - graphRect_.top;
    const double f = Unit(y / kLevelSpan);
    const double min = GetMinValue(id), max = GetMaxValue(id);
    if (SetFromMouse(RoundHalfUp(max + (min - max) * f), id) || drawnActiveBand_ != activeBand_) {
        RedrawNow();
        drawnActiveBand_ = activeBand_;
    }
}

void GFXGraphMB::PushCrossover(long id, long value, bool pushUp) {
    const long pressed = pressCrossovers_[id - kFirstCrossoverId];
    const bool beyond = pushUp ? value > pressed : value < pressed;
    SetFromMouse(beyond ? value : pressed, id);
}

// The crossovers stay in order: the dragged one pushes those it passes and
// lets them spring back to where they were at the press when it returns.
void GFXGraphMB::TrackCrossover(long id) {
    const float width = graphRect_.right - graphRect_.left;
    if (width <= 0) return;
    const float x = GetCurrentMousePoint().x - GetDragOffset().x - graphRect_.left;
    const double f = Unit(x / width);
    const double min = GetMinValue(id), max = GetMaxValue(id);
    const long value = RoundHalfUp(min + (max - min) * f);
    if (bandCount_ == 2) {
        if (SetFromMouse(value, id)) {
            RedrawNow();
            drawnActiveBand_ = activeBand_;
        }
    } else if (bandCount_ == 3) {
        if (SetFromMouse(value, id)) {
            if (id == 4) PushCrossover(5, value, true);
            else if (id == 5) PushCrossover(4, value, false);
        }
        RedrawNow();
    } else if (bandCount_ == 4) {
        if (SetFromMouse(value, id)) {
            if (id == 4) {
                PushCrossover(5, value, true);
                PushCrossover(6, value, true);
            } else if (id == 5) {
                PushCrossover(4, value, false);
                PushCrossover(6, value, true);
            } else {
                PushCrossover(5, value, false);
                PushCrossover(4, value, false);
            }
        }
        RedrawNow();
    }
    RedrawActiveBandIfMoved();
}
