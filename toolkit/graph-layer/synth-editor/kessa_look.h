#pragma once
// What the synthesizer editor's knobs and sliders share: the editor's named
// colours, the fading of their value marks while the control is disabled or
// its window inactive, the value arc and dot of a knob geometry, the thumb
// image chosen by angle, and the option-click reset that asks the listeners
// to reset a value between the begin and the end of an edit.
//
// Every control of the family draws on a copy of the pixels under it and
// puts the finished copy into the port in one go; without that copy it
// draws nothing, so it never shows half a picture.

#include "toolkit/drawing/port.h"
#include "toolkit/images/image.h"
#include "toolkit/images/rgb.h"
#include "toolkit/views/controls/control.h"
#include "toolkit/views/controls/control_look.h"
#include "toolkit/views/controls/image_array_mixin.h"
#include "toolkit/views/controls/slider_radial.h"
#include "toolkit/views/drawing/line_info_mixin.h"

// The family's Draw: `steps(canvas, canvasPort)` draw on a copy of what lies
// under the control, which then goes into the port in one go. Nothing
// without a port, a copy or a port on it.
template <typename Steps>
void GKessaDrawOnCopy(const GControl& control, GPort* port, Steps steps) {
    if (!port) return;
    GPortSaver saver(port);
    GRP<GImage> canvas = control.CreateBackgroundImage();
    if (!canvas) return;
    GRP<GPort> canvasPort = GPort::CreateForImage(canvas);
    if (!canvasPort) return;
    steps(canvas, *canvasPort);
    GControlDrawCanvas(port, canvas);
}

namespace GKessaPalette {
inline constexpr GRGB kCyan(255, 124, 237, 252);
inline constexpr GRGB kRed(255, 200, 20, 0);
inline constexpr GRGB kOrange(255, 255, 123, 0);
inline constexpr GRGB kGreen(255, 76, 153, 76);
inline constexpr GRGB kClear(0, 0, 0, 0);
}  // namespace GKessaPalette

// Disabled: half the alpha; enabled in an inactive window: two thirds
// (truncated); otherwise unchanged.
GRGB GKessaDimmed(const GControl& control, GRGB colour);

// The faded colour and the width of line style id (state 0).
GILine GKessaDimmedStyle(const GControl& control, const GLineInfoMixin& styles, long id);

// The lit arc of a knob geometry on its second radius: from the reference
// angle to the value, or, for a bipolar geometry, between the centre
// value's angle and the value. Draws nothing for a second radius of 0 or
// less, for a unipolar value at its minimum or for a bipolar value on its
// centre.
void GKessaDrawValueArc(GSliderRadial& knob, GPort& port, long id, const GILine& style);

// A filled dot of the given radius at the value angle on the second radius.
void GKessaDrawValueDot(GSliderRadial& knob, GPort& port, long id, float dotRadius, GRGB colour);

// The frame of the thumb strip that shows the value angle, placed at the
// thumb position less the thumb offset, blended over. Nothing for a radius
// of 0 or less.
void GKessaDrawThumbImage(GSliderRadial& knob, GImageArrayMixin& images, const GRP<GImage>& canvas, long id,
                          long imageId);

// Whether the pixel of the thumb strip frame under the point is opaque.
bool GKessaHitsThumbImage(const GSliderRadial& knob, const GImageArrayMixin& images, const GGeoPoint<float>& point,
                          long id, long imageId);

// The small box in which a graph view shows a value it edits, with its
// unit, while a drag runs: a faint fill and the text in the box colour.
void GKessaDrawValueBox(const GControl& control, GPort& port, const GRGB& colour, long id,
                        const GGeoRect<float>& box);

// Option alone on a value: with reset-to-default the value goes back to its
// reset value; with reset requests the listeners hear edit begins, reset
// request, edit ends for it. False when neither is enabled, another key is
// held or the hot spot names no value.
bool GKessaResetHandler(GControl& control, const GControl::GHotSpot& hotSpot);
