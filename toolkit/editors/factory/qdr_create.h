#pragma once
// The factory of the ring modulator's editor: pots on a lit body with a
// pointer, slim vertical sliders with an optional centre spot and a value
// text under them, the large frequency dial, editable value texts and the
// LFO's curve view, all drawn from the "qdr71_" images. Positions are
// relative to the factory's parent; each control is registered under its id
// and bound to its parameter. Main thread only.

#include "toolkit/editors/factory/widget_factory.h"

class GAGKessaLfoGraphView;
class GFXPot;
class GFXPotModeZone;
class GFXSliderLinear;

class GQdrCreate : public GCreate {
public:
    // 13-point text in style 1 with the toolkit's font, grey on the dark
    // plate; no tool tips.
    explicit GQdrCreate(CEditorShellBasis* shell);

    // The LFO's waveform view, 116 x 84; registered, bound to nothing.
    GAGKessaLfoGraphView* CreateLfoCurveView(long id, long x, long y);
    GFXPot* CreateSmallPot(long id, long parameter, long x, long y);
    GFXPot* CreateLargePot(long id, long parameter, long x, long y);
    // The 193 x 168 dial of the carrier frequency; its value 1, picked in
    // the strip under the knob, is the mode parameter's.
    GFXPotModeZone* CreateFrequencyDial(long id, long parameter, long modeParameter, long x, long y);
    // An editable text of the parameter's value; a null parent is the
    // factory's.
    GTextControl* CreateValueText(long id, long parameter, long x, long y, long w, long h, float textSize,
                                  GView* parent = nullptr);
    // A vertical slider 13 pixels wide; textId 0 makes no value text. The
    // reset spot beside its middle sets the value halfway.
    GFXSliderLinear* CreateSlider(long id, long parameter, long x, long y, long textId, long height,
                                  bool withResetSpot);
    GFXSliderLinear* CreateSliderWide(long id, long parameter, long x, long y, long textId, long height);
    GFXPot* CreateRingPot(long id, long parameter, long x, long y, long textId);
    GFXPot* CreatePot(long id, long parameter, long x, long y, long textId, bool reversed);

private:
    struct TPotLook {
        long w, h;
        float centreX, centreY, radius, start, end;
        long direction;
        const char* body;
        const char* ring;  // null: none
        float thumbX, thumbY, inner, outer;
    };
    GFXPot* MakePot(long id, long parameter, long x, long y, const TPotLook& look);
    struct TSliderLook {
        float thumbInset, topInset, lineGrey, thumbX, thumbY;
    };
    GFXSliderLinear* MakeSlider(long id, long parameter, long x, long y, long height, const TSliderLook& look);
};
