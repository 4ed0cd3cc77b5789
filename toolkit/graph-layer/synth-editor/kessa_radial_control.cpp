#include "toolkit/graph-layer/synth-editor/kessa_radial_control.h"

#include "toolkit/graph-layer/synth-editor/kessa_look.h"
#include "toolkit/views/controls/control_look.h"

namespace {

constexpr float kSmallDot = 1.2f, kLargeDot = 2.2f;
// The dot's arc would start at the top.
constexpr float kDotReferenceAngle = 90.0f;

}  // namespace

GKessaRadialControl::GKessaRadialControl(GView* parent, const TInfo& info, long tag, const GGeoPoint<float>& centre,
                                         float radius, float radius2, float innerRadius, float outerRadius,
                                         float startAngle, float endAngle)
    : GImageSliderRadial(parent, info, tag, centre, long(radius), startAngle, endAngle, kClockwise) {
    for (long i = 0; i < 2; ++i) {
        if (i == 1) AddGeometrie(centre, radius, startAngle, startAngle, endAngle, kClockwise, 1);
        SetRadius(radius, i);
        SetRadius2(radius2, i);
        SetInnerRadius(innerRadius, i);
        SetOuterRadius(outerRadius, i);
    }
    SetOriginAngle(kDotReferenceAngle, 1);
    SetLineColor(GKessaPalette::kOrange, 0, 0);
    SetLineWidth(2, 0, 0);
    SetLineColor(GKessaPalette::kRed, 1, 0);
    SetLineWidth(1, 1, 0);
    // Two placeholders of radius 0, never drawn.
    for (long i = 2; i < 4; ++i) {
        AddGeometrie({0, 0}, 0, 0, 0, 0, kClockwise, i);
        SetRadius2(0, i);
        SetInnerRadius(0, i);
        SetOuterRadius(0, i);
        SetLineColor(GKessaPalette::kClear, i, 0);
        SetLineWidth(0, i, 0);
    }
}

void GKessaRadialControl::Draw(GPort* port) {
    GKessaDrawOnCopy(*this, port, [&](const GRP<GImage>& canvas, GPort& canvasPort) {
        DrawImageFrameNorm(canvas, GSliderRadial::GetImageOffset(0), kFrameImage, IsEnabled() ? 0.0f : 1.0f, 0.0f);
        if (GetRadius2(0) > 0) GKessaDrawValueArc(*this, canvasPort, 0, GKessaDimmedStyle(*this, *this, 0));
        if (GetRadius2(kDotValue) > 0 && IsDotShown())
            GKessaDrawValueDot(*this, canvasPort, kDotValue, IsDotLarge() ? kLargeDot : kSmallDot,
                               GKessaDimmedStyle(*this, *this, kDotValue).GetLineColor());
        if (IsEnabled()) {
            // The thumb turns with value 0 whatever its radius.
            SetImageMode(kThumbImage, GMode(kModeSrcOver, 255));
            const Point thumb = GetThumbPos(0), offset = GetThumbOffset(0);
            DrawImageFrameNorm(canvas, {thumb.x - offset.x, thumb.y - offset.y}, kThumbImage,
                               GetValueAngleWithOffset(0) / 360.0f, 0.0f);
        }
    });
}

bool GKessaRadialControl::HandleOptionClickReset(const GHotSpot&) {
    if (GetCurrentModifiers().GetBits() != GModifier::kOption) return false;
    const bool toDefault = IsResetToDefaultEnabled();
    if (!toDefault && !IsResetRequestEnabled()) return false;
    bool any = false;
    for (long id : GetValueIds()) {
        if (id == kDotSwitch) continue;
        any = GKessaResetHandler(*this, {kThumbPart, id}) || any;
    }
    return any;
}
