#include "toolkit/shape-graph/controls/channel_eq_four_band.h"

#include <cmath>

#include "toolkit/drawing/port.h"
#include "toolkit/shape-graph/core/constants.h"
#include "toolkit/shape-graph/values/control_binding.h"
#include "toolkit/views/core/events.h"

namespace {

constexpr long kSendWrite = 1;
// Gains use the top four fifths of the height.
constexpr float kGainHeight = 0.8f;

bool HasArea(const GGeoRect<float>& r) { return r.left != r.right && r.top != r.bottom; }

// The band's frequency and gain control values.
long FrequencyId(long part) { return part - 252; }
long GainId(long part) { return part - 248; }

}  // namespace

ZUZGraphChannelEQ_Corbella::ZUZGraphChannelEQ_Corbella(GView* parent, long id, const Rect& frame,
                                                       const std::string& name)
    : ZUZControl(parent, id, frame, name) {}

ZUZGraphChannelEQ_Corbella::~ZUZGraphChannelEQ_Corbella() = default;

ZUZShCustomLine_XY* ZUZGraphChannelEQ_Corbella::GetBandLine(long id) const {
    long child = -1;
    if (id == kSumLine) child = 0;
    else if (id == kAnalyzerLine) child = 1;
    else return nullptr;
    return dynamic_cast<ZUZShCustomLine_XY*>(FindChildById(child).Get());
}

bool ZUZGraphChannelEQ_Corbella::IsBandOn(long band) const {
    return static_cast<unsigned long>(band) < kBandCount && GetNormValue(band + 1) != 0;
}

GGeoPoint<float> ZUZGraphChannelEQ_Corbella::PxToT(const ZUZPxPoint& px) const {
    const Rect bounds = GetBounds();
    return {px.x / bounds.Width(), 1 + px.y / (bounds.Height() * -kGainHeight)};
}

ZUZPxPoint ZUZGraphChannelEQ_Corbella::TToPx(const GGeoPoint<float>& t) const {
    const Rect bounds = GetBounds();
    return {bounds.Width() * t.x, bounds.Height() * kGainHeight * (1 - t.y)};
}

GGeoRect<float> ZUZGraphChannelEQ_Corbella::GetBandRect(long band) const {
    if (static_cast<unsigned long>(band) >= kBandCount) return {};
    const float column = (bandArea_.right - bandArea_.left) * 0.25f;
    const float left = bandArea_.left + static_cast<float>(band) * column;
    return {left, bandArea_.top, left + column, bandArea_.bottom};
}

bool ZUZGraphChannelEQ_Corbella::SetBandArea(const GGeoRect<float>& area) {
    if (area == bandArea_) return false;
    bandArea_ = area;
    return true;
}

bool ZUZGraphChannelEQ_Corbella::SetBandPoints(long id, long count, const float* xs, const float* ys) {
    ZUZShCustomLine_XY* line = GetBandLine(id);
    if (!line || count <= 0 || !xs || !ys) return false;
    const GGeoRect<float> before = line->GetPxRect();
    if (!line->SetPoints(count, xs, ys)) return false;
    InvalidateArea(before | line->GetPxRect());
    return true;
}

void ZUZGraphChannelEQ_Corbella::InvalidateArea(const GGeoRect<float>& area) {
    if (HasArea(area)) InvalidatePxRect(area, 0);
    InvalidateLocalRect(GetGraphRect());
}

GControl::GHotSpot ZUZGraphChannelEQ_Corbella::HitTestHotSpot(const Point& local) {
    const float column = GetBounds().Width() * 0.25f;
    // Left of the control is no column, though its quotient truncates to 0.
    if (!(column > 0) || !(local.x >= 0)) return {0, -1};
    const float k = std::trunc(local.x / column);
    if (!(k >= 0 && k <= 3) || !IsBandOn(static_cast<long>(k))) return {0, -1};
    return {kPartFirstBand + static_cast<long>(k), kValueActionBand};
}

bool ZUZGraphChannelEQ_Corbella::Hover(const Point& local, long kind) {
    GGeoRect<float> area = GetBandRect(GetActionBandID());
    if (kind == kMouseLeft) {
        SetValue(0, false, true, true, kValueActionBand, kSendWrite);
    } else {
        const GHotSpot hit = HitTestHotSpot(local);
        if (IsBandPart(hit.part) && SetValue(hit.part - 256, false, true, true, kValueActionBand, kSendWrite)) {
            area |= GetBandRect(hit.part - kPartFirstBand);
        }
    }
    if (!HasArea(area)) return false;
    InvalidateArea(area);
    return true;
}

bool ZUZGraphChannelEQ_Corbella::HandleMouseMoved(const Point& point, long kind) {
    Point local = point;
    RootToLocal(local);
    return Hover(local, kind);
}

bool ZUZGraphChannelEQ_Corbella::HandleOptionClickReset(const GHotSpot& hotSpot) {
    if (!ZUZ::IsOptionAlone(GetCurrentModifiers()) || !IsBandPart(hotSpot.part)) return false;
    ZUZ::ResetControlValueToDefault(*this, FrequencyId(hotSpot.part));
    ZUZ::ResetControlValueToDefault(*this, GainId(hotSpot.part));
    return true;
}

float ZUZGraphChannelEQ_Corbella::GetMouseScale(long /*id*/, long /*mode*/) {
    constexpr int kOthers = GModifier::kControl | GModifier::kOption | GModifier::kCommand;
    const int bits = GetCurrentModifiers().GetBits();
    return (bits & GModifier::kShift) && !(bits & kOthers) ? 0.2f : 1.0f;
}

void ZUZGraphChannelEQ_Corbella::TrackMouseBegin(const GHotSpot& hotSpot) {
    if (!IsBandPart(hotSpot.part)) return;
    // The drag keeps the distance between the press and the band's place.
    const ZUZPxPoint handle = TToPx({GetNormValue(FrequencyId(hotSpot.part)), GetNormValue(GainId(hotSpot.part))});
    const Point mouse = GetCurrentMousePoint(), old = GetDragOffset();
    SetGrabOffset({mouse.x - old.x - handle.x, mouse.y - old.y - handle.y});
}

void ZUZGraphChannelEQ_Corbella::TrackMouse(const GHotSpot& hotSpot, bool /*inside*/, bool /*wasInside*/) {
    if (!IsBandPart(hotSpot.part)) return;
    const Point mouse = GetCurrentMousePoint(), offset = GetDragOffset();
    const GGeoPoint<float> t = PxToT({mouse.x - offset.x, mouse.y - offset.y});
    const auto write = [this](long id, float position) {
        const long min = GetMinValue(id), max = GetMaxValue(id);
        SetValue(static_cast<long>(std::trunc(min + static_cast<double>(max - min) * position)), false, true, false,
                 id, kSendWrite);
    };
    write(FrequencyId(hotSpot.part), t.x);
    write(GainId(hotSpot.part), t.y);
}

void ZUZGraphChannelEQ_Corbella::EndAction(const GHotSpot& hotSpot, bool inside) {
    if (IsBandPart(hotSpot.part)) {
        SetGrabOffset({0, 0});
        const Point mouse = GetCurrentMousePoint();
        const Rect bounds = GetBounds();
        const bool within = bounds.left <= mouse.x && mouse.x < bounds.right && bounds.top <= mouse.y &&
                            mouse.y < bounds.bottom;
        Hover(mouse, within ? kMouseInside : kMouseLeft);
    }
    GControl::EndAction(hotSpot, inside);
}

void ZUZGraphChannelEQ_Corbella::ValueChanged(bool invalidate, bool notify, bool force, long id) {
    ZUZControl::ValueChanged(invalidate, notify, force, id);
    if (id != kValueAnalyzer) return;
    ZUZShCustomLine_XY* analyzer = GetBandLine(kAnalyzerLine);
    if (analyzer && analyzer->SetVisible(GetNormValue(kValueAnalyzer) == 1.0f)) InvalidateArea(GetBounds());
}

bool ZUZGraphChannelEQ_Corbella::DrawBack(GPort& port, const GGeoRect<float>& /*area*/) {
    const GPortSaver saver(&port);
    const GGeoRect<float> column = GetBandRect(GetActionBandID());
    const GILine line = GetLineInfo(0, 0);
    port.Line() = line;
    port.Fill() = GetFillInfo(0, 0);
    if (HasArea(column)) {
        port.FillRect(column);
        if (line.GetLineWidth() > 0 && line.GetLineColor().a != 0) port.FrameRect(column);
    }
    return true;
}

bool ZUZGraphChannelEQ_Corbella::DrawFront(GPort& port, const GGeoRect<float>& /*area*/) {
    const GPortSaver saver(&port);
    port.Fill() = GetFillInfo(1, 0);
    const Rect bounds = GetBounds();
    const GGeoRect<float> left{0, 0, bandArea_.left, bounds.bottom};
    const GGeoRect<float> right{bandArea_.right, 0, bounds.right, bounds.bottom};
    if (HasArea(left)) port.FillRect(left);
    if (HasArea(right)) port.FillRect(right);
    return true;
}
