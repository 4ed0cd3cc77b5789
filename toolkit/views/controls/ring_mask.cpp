#include "toolkit/views/controls/ring_mask.h"

#include <algorithm>
#include <cmath>

#include "toolkit/drawing/port.h"
#include "toolkit/views/drawing/path.h"

namespace {

// The pie is painted into the alpha channel only, with alpha 0.
const GMode kClearAlpha(kModeSrc, kChannelsAlpha, 255);
const GRGB kTransparent(0, 0, 0, 255);
constexpr int32_t kPieSegments = 7;
// The pie reaches this many times the centre's distance from the knob's
// corner, or the knob's diagonal where that is longer: past every pixel.
constexpr float kPieReach = 1.2f;

}  // namespace

bool GMaskRingOutsideArc(const GRP<GImage>& ring, const GGeoPoint<float>& centre, float radius, float litFrom,
                         float litTo, long direction) {
    GRP<GPort> port = ring ? GPort::CreateForImage(ring) : GRP<GPort>();
    if (!port) return false;
    GPath pie;
    // From the end of the lit arc on round to its start.
    pie.SetPie(centre, radius, litTo, litFrom, kPieSegments, static_cast<int32_t>(direction));
    pie.GILine::SetWidth(0);
    pie.GIFill::SetColor(kTransparent);
    pie.GIFill::SetMode(kClearAlpha);
    pie.Draw(port);
    return true;
}

bool GKnobLitArc(const GSliderRadial& knob, float& from, float& to) {
    const long aux = knob.GetAuxValue(0), value = knob.GetValue(0);
    if (aux == 0) {
        from = knob.GetStartAngle(0);
        to = knob.GetValueAngle(0);
        return true;
    }
    if (value == aux) return false;
    from = value > aux ? knob.GetAuxAngle(0) : knob.GetValueAngle(0);
    to = value > aux ? knob.GetValueAngle(0) : knob.GetAuxAngle(0);
    return true;
}

void GDrawLitRing(const GSliderRadial& knob, const GRP<GImage>& ring, const GGeoPoint<float>& ringAt, float litFrom,
                  float litTo, const GRP<GImage>& canvas) {
    const GGeoPoint<float> centre = knob.GetCenter(0);
    const float diagonal = std::hypot(knob.GetFrame().Width(), knob.GetFrame().Height());
    const float radius = std::max(kPieReach * std::hypot(centre.x, centre.y), diagonal);
    // The copy has its own origin: the centre lies at the centre less the
    // place of the ring on the knob.
    if (!GMaskRingOutsideArc(ring, {centre.x - ringAt.x, centre.y - ringAt.y}, radius, litFrom, litTo,
                             knob.GetDirection(0)))
        return;
    ring->SetFillMode(GMode());
    ring->SetPosition(ringAt);
    ring->DrawInto(canvas);
}
