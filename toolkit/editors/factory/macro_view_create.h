#pragma once
// The factory of the easy view: the uniform one-column editor page that the
// simpler built-in effects share. The page is a framed column of rows on one
// background; each row controls one parameter with a horizontal slider (with
// a value field and scale texts), a pop-up menu or a row of radio buttons.
// The calling shell decides per parameter which row to make and where; the
// rows take the caption, step count and step texts from the shell.
//
// Each row uses a fixed block of ids from the id it is given:
//   slider row  id slider, id+1 track picture (not registered), id+2 value
//               field, id+4 and id+5 left and right scale texts, id+6 the
//               clickable middle text (centre and mark rows), id+7 caption;
//   menu row    id pop-up menu, id+1 caption;
//   button row  id radio group, id+1 caption, id+2+2i button i, id+3+2i its
//               label.
// The frame's pieces are pictures only and take no table entries.

#include "toolkit/editors/factory/widget_factory.h"

class GMacroViewCreate : public GCreate {
public:
    // A radio row shows at most this many steps as a group.
    static constexpr long kMaxButtonSteps = 10;
    // Where a column of rows starts, and how far each kind of row reaches
    // down to where the next one begins.
    static constexpr long kRowX = 10, kFirstRowY = 15;
    static constexpr long kMenuRowHeight = 40, kSliderRowHeight = 45;
    static constexpr long ButtonRowHeight(long steps) { return steps == 2 ? 30 : 8 + 22 * steps; }
    // The block of ids each kind of row takes from its first id.
    static constexpr long kSliderRowIds = 8, kMenuRowIds = 2;
    static constexpr long ButtonRowIds(long steps) { return 2 + 2 * steps; }
    // The room below the last row, over the frame's bottom piece.
    static constexpr long kColumnFoot = 20;

    // Light grey 12-point text in the toolkit's Type 1 font, no tool tips.
    explicit GMacroViewCreate(CEditorShellBasis* shell);
    ~GMacroViewCreate() override = default;

    // The frame around the rows, sized to the editor height: a top piece, as
    // many 49-pixel middle pieces as fit, one more middle piece at the top
    // to close the remaining gap, and a bottom piece.
    void CreateFrame(long firstId);

    // The parameter's name, unbound.
    GTextControl* CreateCaption(long id, long parameter, long x, long y);
    // A wide black value readout that takes no input.
    GTextControl* CreateWideValueLabel(long id, long parameter, long x, long y);
    // A small fixed text; when linkId names a registered control, a click on
    // the text sets that control to linkValue. linkId -1 links nothing.
    GTextControl* CreateScaleText(long id, long x, long y, const char* text, long style, long linkId,
                                  long linkValue);
    // The editable value field of a slider row. unusedId and unusedFlag are
    // kept so that every row builder can pass its arguments through.
    GTextControl* CreateValueField(long unusedId, long id, long parameter, long x, long y, bool unusedFlag);

    // ---- Rows; each returns its main control ----
    // unusedFlag changes nothing: rows built with either value are the same.
    GFXSliderLinear* CreateSliderRow(long id, long parameter, long x, long y, const char* leftText,
                                     const char* rightText, bool unusedFlag);
    // The bar grows from `origin`; a click on the middle text sets the slider
    // to the middle of its range.
    GFXSliderLinear* CreateSliderRowCentre(long id, long parameter, long x, long y, const char* leftText,
                                           const char* middleText, const char* rightText,
                                           const GGeoPoint<float>* origin, long unused, bool unusedFlag);
    // The middle text lies at markPos from the slider's top left corner and
    // sets the slider to markValue when clicked.
    GFXSliderLinear* CreateSliderRowMark(long id, long parameter, long x, long y, const char* leftText,
                                         const char* middleText, const char* rightText,
                                         const GGeoPoint<float>* markPos, long markValue, long unused,
                                         bool unusedFlag);
    // The caption is made even when no menu could be.
    GPopUpMenu* CreateMenuRow(long id, long parameter, long x, long y);
    // One button per step, side by side for two steps and stacked otherwise.
    // Null for more than kMaxButtonSteps steps: the buttons and labels are
    // made, but stay ungrouped and unbound.
    GControlGroup* CreateButtonRow(long id, long parameter, long x, long y);

private:
    GFXSliderLinear* SliderWithCaption(long id, long parameter, long x, long y, const char* leftText,
                                       const char* rightText, const GGeoPoint<float>* origin);
    void CreateStepButton(long id, long parameter, long x, long y, long step, bool sideBySide);
};
