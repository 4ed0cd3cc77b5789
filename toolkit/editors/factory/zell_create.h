#pragma once
// The factory of the vocoder family's editors, drawn with the "zell_"
// images: film-strip knobs of three sizes, value texts in the family's
// colours, the range, line, trim, wide, passive-mark and graph sliders,
// the click zones round a knob's scale and image-sized zones that set
// another control. Positions are relative to the factory's parent; each
// control is registered under its id and bound to its parameter (0 leaves
// it unbound). Every image a control names is looked up before the control
// is made, so a missing one (a GResException) leaves nothing half built.
// Main thread only.

#include "toolkit/editors/factory/widget_factory.h"
#include "toolkit/images/rgb.h"

class GClickZoneKnob;
class GZELLSliderLinear2Passive;

class GZellCreate : public GCreate {
public:
    // The family's line and text colours, picked by index.
    static constexpr long kColourCount = 3;
    // An index outside the table gives entry 0.
    static const GRGB& FamilyColour(long index);

    // 10-point text in style 3 with the toolkit's font, controls made
    // without tool tips; no parent yet.
    explicit GZellCreate(CEditorShellBasis* shell);

    // ---- Knobs; style 0, 1 or 2 picks the image (other styles: none) ----
    GClickZoneKnob* CreateKnob42(long id, long parameter, long x, long y, long style);
    GClickZoneKnob* CreateKnob50(long id, long parameter, long x, long y, long style);
    GClickZoneKnob* CreateKnob36(long id, long parameter, long x, long y);

    // An editable text of the parameter's value in a family colour.
    GTextControl* CreateValueText(long id, long parameter, long x, long y, long w, long h, long colourIndex,
                                  float textSize, long textStyle);

    // ---- Sliders ----
    // Two thumbs: the low one bound to parameterLow, the high one to
    // parameterHigh.
    GFXSliderDoubleLinear* CreateRangeSlider(long id, long parameterLow, long parameterHigh, long x, long y, long w,
                                             long h);
    GFXSliderLinear* CreateLineSlider(long id, long parameter, long x, long y, long w, long colourIndex);
    GFXSliderLinear* CreateVerticalLineSlider(long id, long parameter, long x, long y, long colourIndex);
    GFXSliderLinear* CreateWideSlider(long id, long parameter, long x, long y);
    // A part whose parameter is 0 or less is left unbound over 0..200 at
    // 100; an unbound slider part still reports to the shell.
    GZELLSliderLinear2Passive* CreatePassiveSlider(long id, long parameter, long passiveParameter, long x, long y);
    GFXSliderLinear* CreateTrimSlider(long id, long parameter, long x, long y, long colourIndex);
    // An unbound scale under a bound thumb slider; returns the thumb slider.
    GFXSliderLinear* CreateGraphSlider(long id, long passiveId, long parameter, long x, long y);

    // ---- Zones that set another control ----
    // Five zones round a 50-pixel knob at (x, y) that set control linkId to
    // 0, step, 2 step, 3 step and 4 step, from its lower left round to its
    // lower right.
    void CreateScaleZones(long linkId, long x, long y, long step);
    // A zone the size of "zell_button_15" that sets control linkId to value.
    GRemoteButton* CreateImageZone(long id, long linkId, long x, long y, long mode, long value);

private:
    struct TKnobShape;
    GClickZoneKnob* MakeKnob(long id, long parameter, long x, long y, const TKnobShape& shape, const char* image);
    void RegisterAndBindValue(GControl* control, long id, long parameter);
};
