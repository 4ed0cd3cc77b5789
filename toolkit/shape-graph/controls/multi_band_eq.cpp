#include "toolkit/shape-graph/controls/multi_band_eq.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "toolkit/shape-graph/core/constants.h"
#include "toolkit/views/core/events.h"

namespace {

// The state masks a band's drawn style is kept for.
constexpr long kStateMasks[] = {0xf, 0xf0, 0xff, 0xfff};
constexpr long kStateAll = 0xffff;
constexpr long kSendWrite = 1;
constexpr long kPartLineArea = 4096;
constexpr long kPartPoint = 256;
// Handles fade out over this many pixels around the mouse.
constexpr float kPointReach = 100;

GRGB WithAlpha(GRGB colour, double alpha) {
    colour.a = static_cast<uint8_t>(std::clamp(std::trunc(alpha), 0.0, 255.0));
    return colour;
}

}  // namespace

ZUZCtMultiBandEQ::ZUZCtMultiBandEQ(GView* parent, long id, const Rect& frame, const std::string& name)
    : ZUZControl(parent, id, frame, name) {
    FadeBands(kFadeNone);
}

ZUZCtMultiBandEQ::~ZUZCtMultiBandEQ() { bands_.clear(); }

bool ZUZCtMultiBandEQ::AddBand(long band, const GRP<ZUZShCustomLine_XYFGQ>& line, const GRP<ZUZShPoint_XY>& point,
                               long onValueId) {
    const bool added = bands_.find(band) == bands_.end();
    TBand record;
    record.onValueId = onValueId;
    record.line = line;
    record.point = point;
    bands_[band] = record;
    return added;
}

bool ZUZCtMultiBandEQ::RemoveBand(long band) { return bands_.erase(band) != 0; }

bool ZUZCtMultiBandEQ::RemoveAllBands() {
    if (bands_.empty()) return false;
    bands_.clear();
    return true;
}

ZUZCtMultiBandEQ::TBand* ZUZCtMultiBandEQ::FindBand(long band) {
    const auto found = bands_.find(band);
    return found == bands_.end() ? nullptr : &found->second;
}

GRP<ZUZShCustomLine_XY> ZUZCtMultiBandEQ::GetBandLine(long band) const {
    if (band == kSumLine) {
        // A checked cast: the child with id 0 is the summed curve only when
        // it is a curve at all.
        const GRP<ZUZObject> sum = FindChildById(0);
        return GRP<ZUZShCustomLine_XY>(dynamic_cast<ZUZShCustomLine_XY*>(sum.Get()));
    }
    if (band < 0 || band > GetLastBandIndex()) return {};
    const auto found = bands_.find(band);
    if (found == bands_.end()) return {};
    return GRP<ZUZShCustomLine_XY>(found->second.line.Get());
}

GRP<ZUZShPoint_XY> ZUZCtMultiBandEQ::GetBandPoint(long band) const {
    if (band < 0 || band > GetLastBandIndex()) return {};
    const auto found = bands_.find(band);
    return found == bands_.end() ? GRP<ZUZShPoint_XY>() : found->second.point;
}

long ZUZCtMultiBandEQ::GetActionBandID() const { return GetValue(kValueActionBand) - 1; }

bool ZUZCtMultiBandEQ::SetBandPoints(long band, long count, const double* xs, const double* ys) {
    const GRP<ZUZShCustomLine_XY> line = GetBandLine(band);
    if (!line || count <= 0 || !xs || !ys) return false;
    const GGeoRect<float> before = line->GetPxRect();
    if (!line->SetPoints(count, xs, ys)) return false;
    Invalidate(before | line->GetPxRect());
    return true;
}

bool ZUZCtMultiBandEQ::SetBandPoints(long band, long count, const float* xs, const float* ys) {
    const GRP<ZUZShCustomLine_XY> line = GetBandLine(band);
    if (!line || count <= 0 || !xs || !ys) return false;
    const GGeoRect<float> before = line->GetPxRect();
    if (!line->SetPoints(count, xs, ys)) return false;
    Invalidate(before | line->GetPxRect());
    return true;
}

void ZUZCtMultiBandEQ::Invalidate(const GGeoRect<float>& area) {
    if (!area.IsEmpty()) InvalidatePxRect(area, 0);
    InvalidateLocalRect(GetGraphRect());
}

bool ZUZCtMultiBandEQ::IsOn(long valueId) const { return GetValue(valueId) == GetMaxValue(valueId); }

bool ZUZCtMultiBandEQ::IsBandOn(const TBand& band) const { return IsOn(band.onValueId); }

GGeoRect<float> ZUZCtMultiBandEQ::TBand::FadeLine(float level) {
    if (!line) return {};
    const double f = std::clamp(level, 0.0f, 1.0f);
    const GILine reference = line->GetLineInfo(kStyleReference, 0);
    const GIFill referenceFill = line->GetFillInfo(kStyleReference, 0);
    const float width = static_cast<float>(f * reference.GetLineWidth());
    const GRGB colour = WithAlpha(reference.GetLineColor(), reference.GetLineColor().a * f);
    const GRGB fill = WithAlpha(referenceFill.GetFillColor(), referenceFill.GetFillColor().a * f * 0.5);
    bool changed = false;
    for (const long mask : {0xfL, 0xf0L, 0xffL, 0xfffL, kStateAll}) {
        changed |= line->SetLineWidth(width, kStyleDrawn, mask);
        changed |= line->SetLineColor(colour, kStyleDrawn, mask);
        changed |= line->SetFillColor(fill, kStyleDrawn, mask);
    }
    return changed ? line->GetPxInvalidRect(ZUZHotSpot(GRP<ZUZObject>(line.Get()), kPartLineArea, -1))
                   : GGeoRect<float>();
}

GGeoRect<float> ZUZCtMultiBandEQ::TBand::FadePoint(float level) {
    if (!point) return {};
    const double reach = distance - kPointReach > 0 ? 0.0 : 1.0 - distance / kPointReach;
    const double f = std::clamp(level, 0.0f, 1.0f) * reach;
    const GILine reference = point->GetLineInfo(kStyleReference, 0);
    const GIFill referenceFill = point->GetFillInfo(kStyleReference, 0);
    const float width = static_cast<float>(f * reference.GetLineWidth());
    const GRGB colour = WithAlpha(reference.GetLineColor(), reference.GetLineColor().a * f);
    const double fillAlpha = point->IsTouched() ? 255.0 : referenceFill.GetFillColor().a * f * 0.5;
    const GRGB fill = WithAlpha(referenceFill.GetFillColor(), fillAlpha);
    bool changed = false;
    for (const long mask : kStateMasks) {
        changed |= point->SetLineWidth(width, kStyleDrawn, mask);
        changed |= point->SetLineColor(colour, kStyleDrawn, mask);
        changed |= point->SetFillColor(fill, kStyleDrawn, mask);
    }
    changed |= point->SetLineWidth(0, kStyleDrawn, kStateAll);
    changed |= point->SetFillColor(GRGB(0, 0, 0, 0), kStyleDrawn, kStateAll);
    return changed ? point->GetPxInvalidRect(ZUZHotSpot(GRP<ZUZObject>(point.Get()), kPartPoint, -1))
                   : GGeoRect<float>();
}

GGeoRect<float> ZUZCtMultiBandEQ::FadeBands(long mode) {
    float emphasised = 0, others = 0;
    if (mode == kFadeHover) emphasised = 1.0f, others = 0.2f;
    else if (mode == kFadeDrag) emphasised = 1.0f, others = 0.0f;
    const long action = GetActionBandID();
    GGeoRect<float> changed;
    long position = 0;
    for (auto& [index, band] : bands_) {
        if (position == action) {
            changed |= band.FadeLine(emphasised);
            changed |= band.FadePoint(mode == kFadeDrag ? 0.0f : emphasised);
        } else {
            changed |= band.FadeLine(others);
            changed |= band.FadePoint(0);
        }
        ++position;
    }
    return changed;
}

GRP<ZUZShPoint_XY> ZUZCtMultiBandEQ::ChooseActionBand(const Point& local) {
    const GRP<ZUZCoordSystem> system = GetActiveCoordSystem();
    if (!system) return {};
    long best = -1, position = 0;
    float bestDistance = std::numeric_limits<float>::infinity();
    GRP<ZUZObject> target;
    TBand* chosen = nullptr;
    for (auto& [index, band] : bands_) {
        if (IsBandOn(band) && band.point) {
            const ZUZCoPointXY at = band.point->GetCoPosition();
            const ZUZPxPoint px = system->CoToPx(at);
            band.distance = std::hypot(px.x - local.x, px.y - local.y);
            band.point->SetEnabled(false);
            if (band.line) band.line->SetEnabled(false);
            if (bestDistance > band.distance) {
                const bool reachable =
                    at.y != 0.5 && band.distance <= band.point->GetRadius() + band.point->GetPxTolerance();
                target = reachable ? GRP<ZUZObject>(band.point.Get()) : GRP<ZUZObject>(band.line.Get());
                bestDistance = band.distance;
                best = position;
                chosen = &band;
            }
        }
        ++position;
    }
    SetValue(best + 1, false, true, true, kValueActionBand, kSendWrite);
    SetTouchedObject(target);
    if (!chosen) return {};
    chosen->point->SetEnabled(true);
    if (chosen->line) chosen->line->SetEnabled(true);
    // A handle in the middle of its height is never the target: its band's
    // curve is.
    if (chosen->point->GetCoPosition().y == 0.5) {
        chosen->point->SetEnabled(false);
        return chosen->point;
    }
    return {};
}

GControl::GHotSpot ZUZCtMultiBandEQ::HitTestHotSpot(const Point& local) {
    if (!GetActiveCoordSystem()) return {0, -1};
    const GRP<ZUZShPoint_XY> held = ChooseActionBand(local);
    const GHotSpot hit = ZUZControl::HitTestHotSpot(local);
    if (held) held->SetEnabled(true);
    return hit;
}

bool ZUZCtMultiBandEQ::HandleMouseMoved(const Point& point, long kind) {
    if (!GetActiveCoordSystem()) return false;
    Point local = point;
    RootToLocal(local);
    if (kind == kMouseLeft) {
        const GRP<ZUZObject> touched = GetTouchedObject();
        const GHotSpot hover = GetHoverHotSpot();
        // The toolkit's own leave handling may hit-test once more, which
        // would choose a band again: the band is cleared after it.
        GControl::HandleMouseMoved(point, kind);
        GGeoRect<float> area;
        SetTouchedObject({});
        SetValue(0, false, true, true, kValueActionBand, kSendWrite);
        if (touched && touched.Get() != static_cast<ZUZObject*>(this))
            area |= ZUZObject::DispatchTouch(ZUZHotSpot(touched, hover.part, hover.subPart), {}, 2);
        area |= FadeBands(kFadeNone);
        Invalidate(area);
        return GetHoverHotSpot().part >= 0;
    }
    const GRP<ZUZShPoint_XY> held = ChooseActionBand(local);
    const bool handled = ZUZControl::HandleMouseMoved(point, kind);
    if (held) held->SetEnabled(true);
    Invalidate(FadeBands(kFadeHover));
    return handled;
}

float ZUZCtMultiBandEQ::GetMouseScale(long /*id*/, long /*mode*/) {
    constexpr int kOthers = GModifier::kControl | GModifier::kOption | GModifier::kCommand;
    const int bits = GetCurrentModifiers().GetBits();
    return (bits & GModifier::kShift) && !(bits & kOthers) ? 0.3f : 1.0f;
}

void ZUZCtMultiBandEQ::TrackMouseBegin(const GHotSpot& hotSpot) {
    if (GetTouchedObject() && hotSpot.part != 0) Invalidate(FadeBands(kFadeDrag));
    ZUZControl::TrackMouseBegin(hotSpot);
}

void ZUZCtMultiBandEQ::EndAction(const GHotSpot& hotSpot, bool inside) {
    if (GetTouchedObject() && hotSpot.part != 0) Invalidate(FadeBands(kFadeHover));
    ZUZControl::EndAction(hotSpot, inside);
}

void ZUZCtMultiBandEQ::ShowBands(long id) {
    const bool master = id == kValueMasterSwitch;
    const bool masterOn = IsOn(kValueMasterSwitch);
    if (master) {
        if (const GRP<ZUZShCustomLine_XY> sum = GetBandLine(kSumLine)) sum->SetVisible(masterOn);
    }
    for (auto& [index, band] : bands_) {
        if (!master && band.onValueId != id) continue;
        const bool shown = IsBandOn(band) && (!master || masterOn);
        if (band.line) band.line->SetVisible(shown);
        if (band.point) band.point->SetVisible(shown);
    }
}

void ZUZCtMultiBandEQ::ValueChanged(bool invalidate, bool notify, bool force, long id) {
    if (!GetActiveCoordSystem()) {
        ZUZControl::ValueChanged(invalidate, notify, force, id);
        return;
    }
    GGeoRect<float> area;
    if (id == kValueActionBand) {
        area |= FadeBands(GetValue(kValueActionBand) != GetMinValue(kValueActionBand) ? kFadeHover : kFadeNone);
        area |= GetBounds();
    } else {
        ShowBands(id);
    }
    ZUZControl::ValueChanged(invalidate, notify, force, id);
    Invalidate(area);
}
