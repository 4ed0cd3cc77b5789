#pragma once
// Effect controls for editors that keep their own control table instead of
// building through a factory: each function makes one control with the
// standard "fx_" images under `parent`, stores it (and its value labels) in
// the caller's table under its id and binds it straight to a parameter of
// the plug-in shell. A named-colour index colours the control and its
// labels. The table only points at the controls; they belong to their
// parent view. An id outside the table is a GSystemException before the
// entry is written; an image name that no bundle holds is a GResException
// before anything is made. Main thread only.

#include <memory>
#include <vector>

#include "toolkit/drawing/geometry.h"
#include "toolkit/foundation/resource_format.h"
#include "toolkit/images/rgb.h"

class CPlugInShell;
class GBaseView;
class GControl;
class GFXKnob;
class GFXSliderLinear;
class GFXSliderLinearText;
class GImageButton;
class GImageView;
class GListener;
class GPopUpMenu;
class GTextControl;
class GView;

namespace fx_controls {

using ControlTable = std::vector<GControl*>;

// Where the controls of one call go: the shell and listener they are bound
// to, their parent and the caller's table (null: nothing is stored).
struct TPlace {
    CPlugInShell* shell;
    GListener* listener;
    GView* parent;
    ControlTable* table;
};

// ---- Binding ----
// Connects the listener (when given) and, for a parameter with steps, gives
// the control a value under valueId carrying the parameter's steps, texts,
// default and current value. Nothing for a null control; only the listener
// without a shell, for parameter 0 or a parameter without steps.
void BindControlToParameter(CPlugInShell* shell, GControl* control, GListener* listener, long parameter,
                            long valueId);
// The same for a pop-up menu, which under value id 0 also gets one line per
// step. Nothing at all without a control or for parameter 0.
void BindMenuToParameter(CPlugInShell* shell, GControl* control, GListener* listener, long parameter, long valueId);

// ---- Utilities ----
// Brings the bound values of the controls under ids 1 to count - 1 to the
// shell's parameters. A value whose parameter has no steps ends the work on
// its control.
void UpdateControlsFromShell(CPlugInShell* shell, const ControlTable& table, long count);
// A positive dx moves the right edge, a negative one the left; dy likewise
// the bottom and top. Nothing for an empty entry or an id outside the table.
void GrowControlFrame(const ControlTable& table, long dx, long dy, long id);
// A root view of that frame with id 0 for such controls, opened enabled
// and laid out; `shown` opens it shown as well, else it stays hidden until
// its host shows it, as an editor's root does while its widgets are built.
// The caller owns it.
std::unique_ptr<GBaseView> CreateBaseView(long x, long y, long w, long h, bool shown);

// ---- Pictures: not kept in a table, the size of their image (of one
// frame of a tiled image) ----
// GResException for a name that no bundle holds or a record that does not
// decode, before anything is made. `mode` is the image view's drawing mode.
GImageView* CreateImageViewNamed(GView* parent, long id, long x, long y, const char* imageName, long mode);
GImageView* CreateImageViewRes(GView* parent, long id, long x, long y, const GResFormatImagePNG* record, long mode);

// ---- Labels, buttons and menus ----
GTextControl* CreateColorLabel(const TPlace& place, long parameter, long x, long y, long colourIndex, long id,
                               long width, long style);
// Sized from the image (one frame of a tiled image), showing frame `row`.
GImageButton* CreateImageButtonForParameter(const TPlace& place, long parameter, long x, long y, long row, long id,
                                            const char* imageName, long kind);
struct TMenuLook {
    long textLeft, textTop, textWidth, textHeight;
    GRGB colour;
    long textSize;
    long offsetX, offsetY;
    long id;
    const char* image;  // may be null
    long imageRow;
};
GPopUpMenu* CreateMenuForParameter(const TPlace& place, long parameter, long x, long y, long w, long h,
                                   const TMenuLook& look);

// ---- Knobs: a label only for labelId > 0 ----
GFXKnob* CreateFxKnob64(const TPlace& place, long parameter, long x, long y, long colourIndex, long id, long labelId,
                        long labelDx, long labelDy);
GFXKnob* CreateFxKnob74(const TPlace& place, long parameter, long x, long y, long colourIndex, long id,
                        long labelId);
GFXKnob* CreateFxKnob74Label(const TPlace& place, long parameter, long x, long y, long colourIndex, long id,
                             long labelId, long labelDx, long labelDy);

// ---- Horizontal sliders, the minimum at the left ----
// The label sits at (labelX, labelY) of the parent, not beside the slider.
GFXSliderLinear* CreateFxSlider(const TPlace& place, long parameter, long x, long y, long labelX, long labelY,
                                long colourIndex, long id, long labelId, long trackEndX);
GFXSliderLinear* CreateFxSlider165(const TPlace& place, long parameter, long x, long y, long colourIndex, long id,
                                   long labelId, long trackEndX);
GFXSliderLinear* CreateFxSliderLabelEnd(const TPlace& place, long parameter, long x, long y, long colourIndex,
                                        long id, long labelId, long trackEndX);
// Two labels always; the first is stored but left for the caller to fill.
GFXSliderLinear* CreateFxSliderTwoLabels(const TPlace& place, long parameter, long x, long y, long colourIndex,
                                         long id, long label0Id, long label1Id, long labelDy);
// A label for any labelId other than 0.
void CreateFxMirrorSlider(const TPlace& place, long parameter0, long parameter1, long x, long y, long colourIndex,
                          long id, long labelId);
void CreateFxDoubleSlider(const TPlace& place, long parameter0, long parameter1, long x, long y, long colourIndex,
                          long id, long label0Id, long label1Id);
// The same with the second track one pixel higher.
void CreateFxDoubleSlider2(const TPlace& place, long parameter0, long parameter1, long x, long y, long colourIndex,
                           long id, long label0Id, long label1Id);

// ---- Vertical sliders and faders, the minimum at the bottom ----
GFXSliderLinear* CreateFxVerticalSlider(const TPlace& place, long parameter, long x, long y, long colourIndex,
                                        long id, long labelId, long height);
GFXSliderLinear* CreateFxVerticalSliderNear(const TPlace& place, long parameter, long x, long y, long colourIndex,
                                            long id, long labelId, long height);
// Faders show their own value text and take the colour scheme of any
// index, 0 included.
GFXSliderLinearText* CreateFxFader(const TPlace& place, long parameter, long x, long y, long colourIndex, long id);
GFXSliderLinearText* CreateFxFaderNarrow(const TPlace& place, long parameter, long x, long y, long colourIndex,
                                         long id);
GFXSliderLinearText* CreateFxFader6(const TPlace& place, long parameter, long x, long y, long colourIndex, long id);
GFXSliderLinearText* CreateFxFader5(const TPlace& place, long parameter, long x, long y, long colourIndex, long id);

}  // namespace fx_controls
