#include "toolkit/graph-layer/synth-editor/kessa_look.h"

#include <cmath>

#include "toolkit/fonts/font_cache.h"
#include "toolkit/foundation/numbers.h"
#include "toolkit/views/controls/control_look.h"
#include "toolkit/views/drawing/path.h"

namespace {

using Point = GGeoPoint<float>;

constexpr int32_t kArcPoints = 36;
const GMode kOver(kModeSrcOver, 255);

void DrawPathInto(GPort& port, GPath& path, const GRGB& line, float width, bool fill) {
    path.GILine::SetColor(line);
    path.GILine::SetWidth(width);
    if (fill)
        path.GIFill::SetColor(line);
    else
        path.GIFill::SetNoFill();
    path.Draw(&port);
}

}  // namespace

GRGB GKessaDimmed(const GControl& control, GRGB colour) { return GControlDimmedColour(control, colour); }

GILine GKessaDimmedStyle(const GControl& control, const GLineInfoMixin& styles, long id) {
    GILine style = styles.GetLineInfoConst(id, 0);
    style.SetColor(GKessaDimmed(control, style.GetLineColor()));
    return style;
}

void GKessaDrawValueArc(GSliderRadial& knob, GPort& port, long id, const GILine& style) {
    const float radius2 = knob.GetRadius2(id);
    const long centreValue = knob.GetAuxValue(id);
    const long value = knob.GetValue(id);
    if (radius2 <= 0) return;
    if (centreValue == 0 && value <= knob.GetMinValue(id)) return;
    float from = knob.GetOriginAngle(id), to = knob.GetValueAngle(id);
    if (centreValue != 0) {
        if (centreValue == value) return;
        from = centreValue < value ? knob.GetAuxAngle(id) : knob.GetValueAngle(id);
        to = centreValue < value ? knob.GetValueAngle(id) : knob.GetAuxAngle(id);
    }
    // Equal angles would make a whole circle of a value that shows nothing.
    if (from == to) return;
    GPath arc;
    if (!arc.AddArc(knob.GetCenter(id), radius2, from, to, kArcPoints, static_cast<int32_t>(knob.GetDirection(id))))
        return;
    DrawPathInto(port, arc, style.GetLineColor(), style.GetLineWidth(), false);
}

void GKessaDrawValueDot(GSliderRadial& knob, GPort& port, long id, float dotRadius, GRGB colour) {
    const float a = knob.GetValueAngle(id), r = knob.GetRadius2(id);
    const Point centre = knob.GetCenter(id);
    GPath dot;
    dot.AddCircle({centre.x + GCos(a, 1) * r, centre.y - GSin(a, 1) * r}, dotRadius);
    DrawPathInto(port, dot, colour, 1.0f, true);
}

void GKessaDrawThumbImage(GSliderRadial& knob, GImageArrayMixin& images, const GRP<GImage>& canvas, long id,
                          long imageId) {
    if (knob.GetRadius(id) <= 0) return;
    images.SetImageMode(imageId, kOver);
    const Point thumb = knob.GetThumbPos(id), offset = knob.GetThumbOffset(id);
    images.DrawImageFrameNorm(canvas, {thumb.x - offset.x, thumb.y - offset.y}, imageId,
                              knob.GetValueAngleWithOffset(id) / 360.0f, 0.0f);
}

bool GKessaHitsThumbImage(const GSliderRadial& knob, const GImageArrayMixin& images, const Point& point, long id,
                          long imageId) {
    const Point thumb = knob.GetThumbPos(id), offset = knob.GetThumbOffset(id);
    const Point inImage{point.x - (thumb.x - offset.x), point.y - (thumb.y - offset.y)};
    return images.HitTestNorm(inImage, imageId, knob.GetValueAngleWithOffset(id) / 360.0f, 0.0f);
}

void GKessaDrawValueBox(const GControl& control, GPort& port, const GRGB& colour, long id,
                        const GGeoRect<float>& box) {
    // The standard outline font, under whatever id the font cache gave it.
    port.GIText::SetFont(GStandardFontId(kStandardOutlineFont));
    port.GIText::SetAlignment(kAlignCentre);
    port.GIText::SetSize(9.0f);
    port.GIText::SetColor({200, colour.r, colour.g, colour.b});
    port.GIFill::SetColor({30, colour.r, colour.g, colour.b});
    port.FillRect(box);
    port.DrawText(box, {0, 0}, control.GetValueDisplayText(id));
}

bool GKessaResetHandler(GControl& control, const GControl::GHotSpot& hotSpot) {
    if (GControl::GetCurrentModifiers().GetBits() != GModifier::kOption) return false;
    const long id = hotSpot.subPart;
    if (id < 0 || !control.HasValue(id)) return false;
    if (control.IsResetToDefaultEnabled()) {
        control.SetValue(control.GetResetValue(id), true, true, true, id, GControl::kDiscreteEdit);
        // The reset is a discrete edit of its own: it ends here, so that the
        // listeners never wait for an end that no release will bring.
        control.EndEdit(GControl::kDiscreteEdit);
        return true;
    }
    if (!control.IsResetRequestEnabled()) return false;
    const long codes[] = {GControl::kMouseEditBeginsMessage, GControl::kResetRequestMessage,
                          GControl::kMouseEditEndsMessage};
    for (long code : codes) {
        GChangeMessage message(code, control.GetId(), id, 0, 1);
        control.GetValueSender().Notify(message);
    }
    return true;
}
