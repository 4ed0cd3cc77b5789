// The part of a knob a drag step changes: the thumb where it was and where
// it goes, the pointer line at both angles, and the sector of the value arc
// between them. A drag step draws that part alone over the pixels kept from
// under the knob; the rest of the screen already shows the same knob.

#include <algorithm>
#include <cmath>

#include "toolkit/drawing/port.h"
#include "toolkit/editors/knobs/arc_mask.h"
#include "toolkit/editors/knobs/fx_knob.h"
#include "toolkit/views/controls/control_look.h"
#include "toolkit/views/controls/knob_angles.h"

namespace {

using Rect = GGeoRect<float>;
using Point = GGeoPoint<float>;

// Room for the pixels a blit at a fraction of a pixel or an antialiased
// edge touches beside the exact box.
constexpr float kMargin = 2;

Rect Widened(const Rect& r, float by) { return Rect(r.left - by, r.top - by, r.right + by, r.bottom + by); }

bool Encloses(const Rect& outer, const Rect& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

Rect BoxOf(const Point& a, const Point& b) {
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

// Degrees from `from` to `to` turning in the direction (0 clockwise, the
// angle decreasing), in 0..360.
float TurnBetween(float from, float to, long direction) {
    const float turn = std::fmod(direction == 0 ? from - to : to - from, 360.0f);
    return turn < 0 ? turn + 360.0f : turn;
}

}  // namespace

GFXKnob::TLook GFXKnob::CurrentLook() const {
    TLook look;
    look.valueAngle = GetValueAngle(0);
    look.hotSpotState = GControlHotSpotState(*this);
    const GImage* thumb = PeekImage(kThumbImage);
    look.thumbImage = thumb;
    if (thumb) {
        const Point at = GetThumbPos(0), offset = GetThumbOffset(0);
        const bool tiled = thumb->GetTileColumns() > 1 || thumb->GetTileRows() > 1;
        const float width = tiled ? thumb->GetTileWidth() : thumb->GetWidth();
        const float height = tiled ? thumb->GetTileHeight() : thumb->GetHeight();
        const Point corner(at.x - offset.x, at.y - offset.y);
        look.thumb = Widened(Rect(corner.x, corner.y, corner.x + width, corner.y + height), kMargin);
    }
    const GILine style = GetLineInfoConst(0, look.hotSpotState);
    const float length = GetRadius2(0) > 0 ? GetRadius2(0) : GetRadius(0);
    if (style.GetLineWidth() > 0 && length > 0) {
        const Point centre = GetCenter(0);
        look.line = Widened(BoxOf(centre, GPointAtAngle(centre, length, look.valueAngle)),
                            style.GetLineWidth() + kMargin);
    }
    return look;
}

Rect GFXKnob::SweptSector(float fromAngle, float toAngle) const {
    const GImage* arc = PeekImage(kArcImage);
    if (!arc) return Rect();
    const long direction = GetDirection(0);
    const Point centre = GetCenter(0);
    const float width = static_cast<float>(arc->GetWidth()), height = static_cast<float>(arc->GetHeight());
    const float reach = GFXArcPieRadius(centre, width, height);
    const float sweep = TurnBetween(fromAngle, toAngle, direction);
    Rect box = BoxOf(centre, GPointAtAngle(centre, reach, fromAngle));
    box |= BoxOf(centre, GPointAtAngle(centre, reach, toAngle));
    // The sector bulges furthest where it crosses an axis.
    for (int axis = 0; axis < 360; axis += 90) {
        if (TurnBetween(fromAngle, static_cast<float>(axis), direction) < sweep)
            box |= BoxOf(centre, GPointAtAngle(centre, reach, static_cast<float>(axis)));
    }
    Rect within;
    return Rect::Intersect(within, Widened(box, kMargin), Rect(0, 0, width, height)) ? within : Rect();
}

bool GFXKnob::ChangeSinceShown(const TLook& now, Rect& changed, bool& arcCompared) const {
    arcCompared = false;
    if (!shownKnown_ || !IsTracking() || now.hotSpotState != shown_.hotSpotState ||
        now.thumbImage != shown_.thumbImage)
        return false;
    changed = shown_.thumb;
    changed |= now.thumb;
    changed |= shown_.line;
    changed |= now.line;
    const GImage* arc = PeekImage(kArcImage);
    if (!arc || now.valueAngle == shown_.valueAngle) return true;
    // A whole turn wraps the value onto the start; a picture changed since
    // it was drawn shows anew everywhere.
    if (IsFullCircle(0) || std::fabs(GetEndAngle(0) - GetStartAngle(0)) >= 359.0f || !preparedArc_.MadeFrom(*arc))
        return false;
    arcCompared = true;
    // Along the turn from its start, the nearer angle comes first.
    const long direction = GetDirection(0);
    const float start = GetStartAngle(0);
    const bool nowFurther =
        TurnBetween(start, now.valueAngle, direction) > TurnBetween(start, shown_.valueAngle, direction);
    changed |= nowFurther ? SweptSector(shown_.valueAngle, now.valueAngle)
                          : SweptSector(now.valueAngle, shown_.valueAngle);
    return true;
}

void GFXKnob::InvalidateChangeForRedrawNow() {
    const TLook now = CurrentLook();
    Rect changed;
    bool arcCompared = false;
    askedKnown_ = ChangeSinceShown(now, changed, arcCompared) && !changed.IsEmpty();
    arcSameInRedraw_ = askedKnown_ && arcCompared;
    if (!askedKnown_) {
        Invalidate();
        return;
    }
    asked_ = now;
    askedArea_ = changed;
    InvalidateRect(changed);
}

// A drawing of the whole knob shows its look everywhere; one of the part a
// drag step asked for does so when it drew that look and at least that part.
void GFXKnob::NoteShownLook(const GGeoRect<long>& drawn) {
    const bool asked = askedKnown_;
    askedKnown_ = false;
    if (!IsTracking() || !IsDrawingOverKeptBackground()) {
        shownKnown_ = false;
        return;
    }
    const TLook now = CurrentLook();
    const Rect part(static_cast<float>(drawn.left), static_cast<float>(drawn.top), static_cast<float>(drawn.right),
                    static_cast<float>(drawn.bottom));
    const Rect whole(0, 0, GetFrame().Width(), GetFrame().Height());
    Rect askedWithin;
    const bool coversAsked = asked && shownKnown_ && now == asked_ &&
                             (!Rect::Intersect(askedWithin, askedArea_, whole) || Encloses(part, askedWithin));
    shownKnown_ = Encloses(part, whole) || coversAsked;
    if (shownKnown_) shown_ = now;
}

GGeoRect<long> GFXKnob::LocalClip(GPort* port, bool& known) const {
    const long width = static_cast<long>(std::ceil(GetFrame().Width()));
    const long height = static_cast<long>(std::ceil(GetFrame().Height()));
    const GGeoRect<long> whole(0, 0, width, height);
    known = port != nullptr && port->GetScale() == 1.0f;
    if (!known) return whole;
    const Rect clip = port->GetClipRect();
    const Point origin = port->GetOrigin();
    GGeoRect<long> local(static_cast<long>(std::floor(clip.left - origin.x)),
                         static_cast<long>(std::floor(clip.top - origin.y)),
                         static_cast<long>(std::ceil(clip.right - origin.x)),
                         static_cast<long>(std::ceil(clip.bottom - origin.y)));
    GGeoRect<long> within;
    return GGeoRect<long>::Intersect(within, local, whole) ? within : GGeoRect<long>();
}
