// How the mirror knob looks, on a copy of what lies under it: the two
// images in the columns of their press flags, then the bands round both
// pointers and the pointers themselves. A disabled knob shows its images
// faded and nothing else.

#include <cmath>

#include "toolkit/drawing/port.h"
#include "toolkit/foundation/numbers.h"
#include "toolkit/views/drawing/path.h"
#include "toolkit/views/special/background_canvas.h"
#include "toolkit/views/special/mirror_knob.h"

namespace {

const GGeoPoint<float> kUpperAt{7, 5}, kLowerAt{7, 27};
constexpr double kSweep = 270;
constexpr int32_t kBandSegments = 20;
constexpr float kRadiansPerDegree = 0.017453292f;

}  // namespace

void GMirrorKnob::Draw(GPort* port) {
    GPortSaver saver(port);
    GRP<GImage> canvas = CreateBackgroundImage();
    if (!canvas) return;
    GRP<GPort> canvasPort = GPort::CreateForImage(canvas);
    if (!canvasPort) return;
    if (!IsEnabled()) {
        const GMode faded(kDisabledMode, kDisabledOpacity);
        SetImageMode(kUpperImage, faded);
        SetImageMode(kLowerImage, faded);
        disabledLook_ = true;
        DrawImages(canvas);
        GDrawCanvas(port, canvas);
        return;
    }
    // Enabled again, the images lose the disabled look.
    if (disabledLook_) {
        SetImageMode(kUpperImage, GMode());
        SetImageMode(kLowerImage, GMode());
        disabledLook_ = false;
    }
    DrawImages(canvas);
    DrawBands(canvasPort);
    DrawPointer(*canvasPort, 0);
    DrawPointer(*canvasPort, 2);
    GDrawCanvas(port, canvas);
}

void GMirrorKnob::DrawImages(const GRP<GImage>& canvas) {
    DrawImageFrame(canvas, kUpperAt, kUpperImage, upperPressed_, 0);
    DrawImageFrame(canvas, kLowerAt, kLowerImage, lowerPressed_, 0);
}

// Each band spans w to both sides of its pointer, cut at the ends of the
// pointer's sweep.
void GMirrorKnob::DrawBands(const GRP<GPort>& port) {
    const float w = static_cast<float>(GetValueFraction(1) * kSweep * 0.5);
    if (w == 0) return;
    const float angle0 = GetValueAngle(0), angle2 = GetValueAngle(2);
    const float from0 = GAngleDistance(GetStartAngle(0), angle0, false, false) <= w ? GetStartAngle(0) : angle0 + w;
    const float to0 = GAngleDistance(GetEndAngle(0), angle0, true, false) <= w ? GetEndAngle(0) : angle0 - w;
    const float from2 = GAngleDistance(GetStartAngle(2), angle2, true, false) <= w ? GetStartAngle(2) : angle2 - w;
    const float to2 = GAngleDistance(GetEndAngle(2), angle2, false, false) <= w ? GetEndAngle(2) : angle2 + w;
    GPath path;
    path.SetRingSegment(GetCenter(0), GetInnerRadius(1), GetOuterRadius(1), from0, to0, kBandSegments, kClockwise);
    path.AddRingSegment(GetCenter(2), GetInnerRadius(3), GetOuterRadius(3), from2, to2, kBandSegments,
                        kCounterClockwise);
    path.GILine::SetWidth(0);
    path.GIFill::SetColor(kBandColour);
    path.Draw(port);
}

void GMirrorKnob::DrawPointer(GPort& port, long record) {
    const float a = GInvertAngle(GetValueAngle(record)) * kRadiansPerDegree;
    const Point centre = GetCenter(record);
    const float inner = GetInnerRadius(record), outer = GetOuterRadius(record);
    port.GILine::SetColor(kPointerColour);
    port.GILine::SetWidth(1);
    port.DrawLine(centre.x + inner * std::cos(a), centre.y + inner * std::sin(a), centre.x + outer * std::cos(a),
                  centre.y + outer * std::sin(a), false);
}
