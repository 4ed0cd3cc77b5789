#pragma once
// The factory of the editors drawn in the organ look: fields on one button
// image, light buttons sized from their image, knobs and pots, wheels and
// faders, all with the "mpl5_" images. Positions are relative to the
// factory's parent; each control is registered under its id and bound to
// its parameter (0 leaves it unbound). Main thread only.

#include "toolkit/editors/factory/widget_factory.h"

class GFXKnob;
class GFXPot;
class GFXSliderLinear;
class GMPL5Wheel;

class GMPL5Create : public GCreate {
public:
    // 9-point text in style 5 with the toolkit's font; no parent yet.
    explicit GMPL5Create(CEditorShellBasis* shell);

    // ---- Fields on "mpl5_button_08", the text 9 pixels in from the left ----
    GPopUpMenu* CreateEditField(long id, long parameter, long x, long y, long w, long h);
    GPopUpMenu* CreateEditField2(long id, long parameter, long x, long y, long w, long h);
    GPopUpMenu* CreateEditField3(long id, long parameter, long x, long y, long w, long h);
    GTextDisplay* CreateTextDisplay(long id, long parameter, long x, long y, long w, long h);
    GTextControl* CreateTextField(long id, long parameter, long x, long y, long w, long h);

    // One frame of the image large; GResException for a name no bundle
    // holds, before anything is made.
    GLightButton* CreateLightButton(long id, long parameter, long x, long y, const char* imageName, long row,
                                    long kind);
    // The same from an image record; a record that does not decode is a
    // GResException before anything is made.
    GLightButton* CreateLightButtonRes(long id, long parameter, long x, long y, const GResFormatImagePNG* record,
                                       long row, long kind);

    // ---- Knobs and pots ----
    GFXPot* CreateKnob(long id, long parameter, long x, long y);
    GFXPot* CreateKnob4(long id, long parameter, long x, long y);
    GFXPot* CreateSmallKnob(long id, long parameter, long x, long y);
    GFXKnob* CreateBigKnob(long id, long parameter, long x, long y);

    // ---- Wheels (minimum at the bottom, or at the right) and faders ----
    GMPL5Wheel* CreateWheel(long id, long parameter, long x, long y);
    GMPL5Wheel* CreateWheel4(long id, long parameter, long x, long y);
    GMPL5Wheel* CreateHorizontalWheel(long id, long parameter, long x, long y);
    GFXSliderLinear* CreateFader(long id, long parameter, long x, long y);
    GFXSliderLinear* CreateCentreFader(long id, long parameter, long x, long y);

private:
    GFXPot* MakePot(long id, long parameter, long x, long y, long w, long h, const Point& centre, const char* body);
    GMPL5Wheel* MakeWheel(long id, long parameter, long x, long y, long w, long h, const Point& start,
                          const Point& end, const char* image);
    GFXSliderLinear* MakeFader(long id, long parameter, long x, long y, const char* track);
    void RegisterAndBindValue(GControl* control, long id, long parameter);
};
