#pragma once
// The factory of the editors drawn with the "tkq4_" images: knobs, a
// centre slider, the three-thumb pedal slider, and fields on one button
// image. Positions are relative to the factory's parent; each control is
// registered under its id and bound to its parameter (0 leaves it
// unbound). Main thread only.

#include <array>

#include "toolkit/editors/factory/widget_factory.h"

class GFXPot;
class GFXSliderLinear;
class GTKQ4SliderLinear3;

class GTKQ4Create : public GCreate {
public:
    // 9-point text in style 5 with the toolkit's font; no parent yet.
    explicit GTKQ4Create(CEditorShellBasis* shell);

    // ---- Fields on "tkq4_button_09", the text 9 pixels in from the left ----
    GPopUpMenu* CreateEditField(long id, long parameter, long x, long y, long w, long h);
    GTextDisplay* CreateTextDisplay(long id, long parameter, long x, long y, long w, long h);

    // ---- Value controls; GResException for a missing image, before anything is made ----
    GFXPot* CreateKnob(long id, long parameter, long x, long y);
    // Its thumb starts at the middle of the track.
    GFXSliderLinear* CreateCentreSlider(long id, long parameter, long x, long y);
    // Parameters bound to the low end (value 0), the high end (value 1) and
    // the middle thumb (value 2).
    GTKQ4SliderLinear3* CreatePedalSlider(long id, const std::array<long, 3>& parameters, long x, long y);

private:
    void RegisterAndBindValue(GControl* control, long id, long parameter, long valueId);
};
