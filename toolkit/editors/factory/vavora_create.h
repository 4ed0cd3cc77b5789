#pragma once
// The factory of the convolution reverb's editor: each maker creates one
// kind of control with the "vavora_" images and geometry, registers it
// under its id and binds its value 0 to the parameter (0: none). Positions
// are relative to the factory's parent. Main thread only.

#include "toolkit/editors/factory/widget_factory.h"

class GFXKnob;
class GFXKnob2;
class GFXSliderLinear;
class GLevelMeterBar;
class GVavoraEnvelopeView;
class GVavoraImageButton;
class GVavoraTextControl;
class ZUZCtMultiBandEQ;

class GVavoraCreate : public GCreate {
public:
    GVavoraCreate(CEditorShellBasis* shell, GView* parent, const GRGB& textColour, float textSize, long textStyle,
                  bool toolTip, bool toolTipFollowsMouse);
    // 9-point text in style 5 with the toolkit's standard font.
    explicit GVavoraCreate(CEditorShellBasis* shell);

    // Buttons that set the control registered under targetId to its
    // middle (kind 16, 17, 19), maximum (18) or minimum (20) when pressed.
    // Null when no control is registered there.
    GImageButton* CreateJumpButton(long kind, long id, long targetId, long x, long y);
    GFXSliderLinear* CreateLongSlider(long id, long parameter, long x, long y);
    GFXSliderLinear* CreateFlatSlider(long id, long parameter, long x, long y);
    GFXSliderLinear* CreateFader(long id, long parameter, long x, long y);
    GFXKnob* CreateSmallKnob(long id, long parameter, long x, long y);
    GFXKnob* CreateBigKnob(long id, long parameter, long x, long y);
    GFXKnob* CreateArcSlider(long id, long parameter, long x, long y);
    GFXKnob2* CreateArcSlider2(long id, long parameter, long x, long y);
    // A knob with an editable value label under it (label id 0: none).
    GFXKnob* CreateLabeledKnob(long id, long labelId, long parameter, long x, long y);
    GFXKnob* CreateLevelKnob(long id, long parameter, long x, long y);
    GFXKnob* CreateLevelKnob2(long id, long parameter, long x, long y);
    // Two levels: the loading progress and the busy indication.
    GLevelMeterBar* CreateProgressBar(long id, long x, long y);
    GTextControl* CreateValueText(long id, long parameter, long x, long y, long w, long h);
    // A pop-up menu of 64 x 40 drawn with "vavora_graph_05_a", its menu
    // anchored at its top left corner.
    GPopUpMenu* CreateGraphField(long id, long parameter, long x, long y);
    // A value text of its own (bound to no parameter): 0 to 100, at 0.
    GTextControl* CreatePercentText(long id, long x, long y, long w, long h);
    // An editable value text that a vertical drag moves (see
    // GVavoraTextControl), in the factory's text style.
    GVavoraTextControl* CreateDragText(long id, long parameter, long x, long y, long w, long h, float dragScale);
    // A button of the image's (one frame's) size showing `frame`; throws
    // for an image that no bundle holds.
    GVavoraImageButton* CreateVavoraImageButton(long id, long parameter, long x, long y, const char* image,
                                                long frame);
    // The envelope view, 354 x 184; value i bound to parameters[i].
    GVavoraEnvelopeView* CreateEnvelopeView(long id, const long (&parameters)[32], long x, long y);

    // The EQ bands' numbers: 4 columns (bands) x 3 rows (frequency, gain,
    // Q) of 70 x 18 cells; value 0 the EQ switch, 1 the selected band, 2-5
    // the band switches, 6-15 the cells' values.
    GEditMatrix* CreateBandMatrix(long id, const long (&parameters)[15], long x, long y);
    // The EQ graph, 340 x 167, the seventeen parameters bound to its values
    // 1, 3-6, 11-21 and 24; null when a value cannot be made. The last
    // argument is not used.
    ZUZCtMultiBandEQ* CreateEqGraph(long id, const long (&parameters)[17], long x, long y, long unused);

private:
    struct TKnobLook {
        long w, h;
        const char* thumb;
        const char* body;  // null: none
        Point centre, thumbOffset;
        float radius, start, end;
        long direction;
        float inner, outer;
    };
    GFXKnob* MakeKnob(long id, long parameter, long x, long y, const TKnobLook& look);
};
