// The points of the envelope, their layout, and what presses and drags on
// them do. Drawing is in vector_envelope_drawing.cpp.

#include "toolkit/views/special/vector_envelope.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "toolkit/foundation/change_message.h"

namespace {

constexpr long kValueCount = 6;
// The strip of a point's column that answers presses, and its marker ends.
constexpr float kColumnTop = 16, kColumnBottom = 53, kColumnWidth = 15;
constexpr float kFirstMarkerBottom = 23, kSecondMarkerTop = 46;
// A segment box: 26 wide, from 22 to 47, centred in the space between points.
constexpr float kBoxHalfWidth = 13, kBoxTop = 22, kBoxBottom = 47;
// The gap starts right of the point image and spans 20 pixels round y.
constexpr float kGapStart = 14, kGapAbove = 4, kGapBelow = 16;
// Vertical travel that takes a drag parameter to the end of its range.
constexpr float kDragTravel = 64;

bool InBox(const GGeoRect<float>& box, const GView::Point& p) {
    return box.left <= p.x && p.x < box.right && box.top <= p.y && p.y < box.bottom;
}

bool IsHeld(int key) { return (GControl::GetCurrentModifiers().GetBits() & key) != 0; }

long RoundHalfAway(float value) { return static_cast<long>(std::lround(value)); }

}  // namespace

GKV7VEnvelope::GKV7VEnvelope(GView* parent, const TInfo& info, long senderId)
    : GControl(parent, info, senderId, 0, 0, 0, kValueCount) {}

GKV7VEnvelope::GKV7VEnvelope(GView* parent, long id, const Rect& frame, long senderId)
    : GControl(parent, id, frame, senderId, 0, 0, 0, kValueCount) {}

GKV7VEnvelope::~GKV7VEnvelope() = default;

// ---- Points ----

bool GKV7VEnvelope::InsertPoint(std::unique_ptr<VEPoint> point, long index) {
    if (!point || index < 0 || index > GetPointCount()) return false;
    points_.insert(points_.begin() + index, std::move(point));
    ArrangePoints();
    return true;
}

bool GKV7VEnvelope::AddPoint(std::unique_ptr<VEPoint> point) { return InsertPoint(std::move(point), GetPointCount()); }

void GKV7VEnvelope::RemovePoint(long index) {
    if (index < 0 || index >= GetPointCount()) return;
    points_.erase(points_.begin() + index);
    ArrangePoints();
}

bool GKV7VEnvelope::RemovePoint(const VEPoint* point) {
    const auto found = std::find_if(points_.begin(), points_.end(),
                                    [point](const std::unique_ptr<VEPoint>& held) { return held.get() == point; });
    if (point == nullptr || found == points_.end()) return false;
    RemovePoint(static_cast<long>(found - points_.begin()));
    return true;
}

GKV7VEnvelope::VEPoint* GKV7VEnvelope::GetPoint(long index) {
    return index < 0 || index >= GetPointCount() ? nullptr : points_[static_cast<size_t>(index)].get();
}

float GKV7VEnvelope::PointImageWidth() const {
    const GRP<GImage> image = GetImage(kPointImage);
    if (!image) return 0;
    return static_cast<float>(image->GetTilingKind() == kTilingTiled ? image->GetTileWidth() : image->GetWidth());
}

// The points spread evenly over the width; each box sits midway between the
// right edge of the previous point image and its own point. One point keeps
// its place and the selection's range; no points leave only point 0 to select.
void GKV7VEnvelope::ArrangePoints() {
    const long count = GetPointCount();
    if (count == 1) return;
    if (count == 0) {
        SetMinValue(0, kSelectedPoint);
        SetMaxValue(0, kSelectedPoint);
        return;
    }
    const float w = PointImageWidth();
    const float step = (GetFrame().Width() - w) / static_cast<float>(count - 1);
    for (long i = 0; i < count; ++i) {
        VEPoint& point = *points_[static_cast<size_t>(i)];
        point.x = static_cast<float>(i) * step;
        if (i == 0) continue;
        const float left = (static_cast<float>(i - 1) * step + w + point.x) * 0.5f - kBoxHalfWidth;
        point.box = {left, kBoxTop, left + 2 * kBoxHalfWidth, kBoxBottom};
    }
    SetMinValue(0, kSelectedPoint);
    SetMaxValue(count - 1, kSelectedPoint);
}

// ---- Presses ----

void GKV7VEnvelope::TakeDragStarts() {
    dragStartA_ = GetValue(kDragA);
    dragStartB_ = GetValue(kDragB);
}

bool GKV7VEnvelope::ClearActive() {
    bool any = false;
    for (auto& point : points_) {
        any = any || point->active;
        point->active = false;
    }
    return any;
}

// Every point is tested in turn and the last match wins, so that where two
// areas meet the one of the later point answers.
GControl::GHotSpot GKV7VEnvelope::HitTestHotSpot(const Point& p) {
    long code = GControl::HitTestHotSpot(p).part;
    insertFraction_ = 0;
    ClearActive();
    const long count = GetPointCount();
    for (long i = 0; i < count; ++i) {
        VEPoint& point = *points_[static_cast<size_t>(i)];
        if (InBox(point.box, p) && !IsHeld(GModifier::kShift)) {
            code = kBoxPart + i;
            point.active = true;
            if (IsHeld(GModifier::kControl) && i + 1 < count) points_[static_cast<size_t>(i + 1)]->active = true;
            SetDragOffset({p.x - (point.box.left + point.box.right) * 0.5f,
                           p.y - (point.box.top + point.box.bottom) * 0.5f});
            TakeDragStarts();
        }
        if (kColumnTop <= p.y && p.y < kColumnBottom && point.x <= p.x && p.x < point.x + kColumnWidth) {
            if (p.y <= kFirstMarkerBottom) {
                code = kFirstMarkerPart + i;
            } else if (p.y >= kSecondMarkerTop) {
                code = kSecondMarkerPart + i;
            } else {
                code = kPointPart + i;
                SetDragOffset({p.x - point.x, p.y - point.y});
                TakeDragStarts();
            }
        }
        if (i + 1 < count) {
            const float gapLeft = point.x + kGapStart, gapRight = points_[static_cast<size_t>(i + 1)]->x;
            if (point.y - kGapAbove <= p.y && p.y < point.y + kGapBelow && gapLeft <= p.x && p.x < gapRight) {
                code = kGapPart + i;
                insertFraction_ = (p.x - gapLeft) / (gapRight - gapLeft);
            }
        }
    }
    return {code, 0};
}

bool GKV7VEnvelope::HandleMouseMoved(const Point& point, long kind) {
    const bool handled = GControl::HandleMouseMoved(point, kind);
    if (!IsTracking()) ClearActive();
    return handled;
}

void GKV7VEnvelope::TrackMouse(const GHotSpot& hotSpot, bool, bool) {
    const long code = hotSpot.part;
    if (code >= kPointPart && code < kPointPart + 99) {
        if (!SetValue(code - kPointPart, false, true, true, kSelectedPoint, kMouseEdit)) return;
        TakeDragStarts();
        RedrawNow();
    } else if (code >= kFirstMarkerPart && code < kFirstMarkerPart + 99) {
        if (SetValue(code - kFirstMarkerPart, false, true, true, kFirstMarker, kMouseEdit)) RedrawNow();
    } else if (code >= kSecondMarkerPart && code < kSecondMarkerPart + 99) {
        if (SetValue(code - kSecondMarkerPart, false, true, true, kSecondMarker, kMouseEdit)) RedrawNow();
    } else if (code >= kBoxPart && code < kBoxPart + 99) {
        TrackSegmentBox(code - kBoxPart);
    }
}

// Up from the box's centre moves the parameter from where the press found
// it towards its maximum, down towards its minimum; 64 pixels reach the end.
void GKV7VEnvelope::TrackSegmentBox(long index) {
    const VEPoint* point = GetPoint(index);
    if (point == nullptr) return;
    bool changed = SetValue(index, false, true, true, kSelectedPoint, kMouseEdit);
    if (changed) TakeDragStarts();
    const float centre = (point->box.top + point->box.bottom) * 0.5f;
    const float d = (GetCurrentMousePoint().y - GetDragOffset().y) - centre;
    const bool secondParameter = IsHeld(GModifier::kControl);
    const long id = secondParameter ? kDragB : kDragA;
    const long start = secondParameter ? dragStartB_ : dragStartA_;
    const long goal = d >= 0 ? GetMinValue(id) : GetMaxValue(id);
    const float travel = std::fabs(d) / kDragTravel;
    const long target = RoundHalfAway(static_cast<float>(start) + travel * static_cast<float>(goal - start));
    changed = SetValue(target, false, true, false, id, kMouseEdit) || changed;
    if (changed) RedrawNow();
}

void GKV7VEnvelope::ResetHotSpotIfMouseOutside(const GHotSpot& hotSpot, bool inside) {
    GControl::ResetHotSpotIfMouseOutside(hotSpot, inside);
    const long code = hotSpot.part;
    if (inside && code >= kGapPart && code < kGapPart + 99 && IsHeld(GModifier::kShift)) {
        uint32_t fractionBits = 0;
        std::memcpy(&fractionBits, &insertFraction_, sizeof fractionBits);
        SendRequest(kInsertRequest, code - kGapPart, fractionBits);
    } else if (inside && code >= kPointPart && code < kPointPart + 99 && IsHeld(GModifier::kControl)) {
        SendRequest(kDeleteRequest, code - kPointPart, 0);
    }
    if (ClearActive()) RedrawNow();
}

void GKV7VEnvelope::SendRequest(long request, long pointIndex, uint32_t valueWord) {
    GChangeMessage message(GetSenderId(), request, pointIndex, static_cast<long>(valueWord), true);
    GetValueSender().Notify(message);
}
