#pragma once
// The pop-up menu control: a closed control that shows the current choice
// (a tile of its background image and the text of the chosen line) and
// opens its menu when clicked, or, in step mode, steps to the next value
// without a menu. The chosen line's command becomes value 0 and its key
// text (or its text) the value text, so that a bound parameter follows the
// choice. The editor shell fills the menu from the parameter's controller,
// one line per step with the step index as its command, so that value,
// command and line position coincide. A path choice ("Filter:Low") is
// drawn by its last name.
//
// Image 0 holds the looks in its columns (0 idle, 2 pressed, 3 and 4
// disabled, 5 hovered and 6 pressed where the image has them) and the
// choices or variants in its rows. GImagePopUpMenu draws by the image
// alone: the row follows the value. Main thread only.

#include <string>

#include "toolkit/views/controls/control.h"
#include "toolkit/views/controls/image_array_mixin.h"
#include "toolkit/views/core/menu.h"
#include "toolkit/views/drawing/text_info_mixin.h"

class GPopUpMenu : public GControl, public GImageArrayMixin, public GMenu, public GTextInfoMixin {
public:
    // `textRect` in control coordinates; `menuOffset` is added to where the
    // menu opens: the control's corner, or the pointer with `atMouse`. With
    // `useValue` the menu marks and places the current value's line.
    GPopUpMenu(GView* parent, const TInfo& info, long senderId, const Rect& textRect, const Point& menuOffset,
               bool useValue, bool atMouse, bool stepOnClick);

    void SetMenuOffset(const Point& offset) { menuOffset_ = offset; }
    Point GetMenuOffset() const { return menuOffset_; }
    void SetUseValue(bool useValue) { useValue_ = useValue; }
    void SetAtMouse(bool atMouse) { atMouse_ = atMouse; }
    void SetImageRow(long row) { imageRow_ = row; }
    long GetImageRow() const { return imageRow_; }
    void SetStepOnClick(bool step) { stepOnClick_ = step; }
    void SetTextRect(const Rect& rect) { textRect_ = rect; }
    const Rect& GetTextRect() const { return textRect_; }
    // 2 while pressed (until the release in step mode), else 0.
    long GetPressedState() const { return pressed_; }
    // Value 0 ranges over the menu's choices: 0 .. CountChoices(0).
    void UpdateRangeFromMenu();
    // The value's display text after its last ':'.
    std::string GetDisplayText() const;

    GMenu* AsPopUpMenu() override { return this; }
    // The editor shell's look-up of the parameter under a point passes
    // over pop-up menus.
    GControl* AsControl() override { return nullptr; }
    GHotSpot HitTestHotSpot(const Point& point) override;
    void Draw(GPort* port) override;

protected:
    bool GetShownText(TShownText& shown) override;
    bool HandleMouseDown(const GMouseDownEvent& event) override;
    bool HandleMouseUp(const GMouseUpEvent& event) override;
    bool HandleMouseMoved(const Point& point, long kind) override;
    // 0 idle, 1 hovered, 2 pressed.
    long GetHotSpotState() const;

private:
    void ResetOnOptionClick();
    void StepToNextValue();
    void ChooseFromMenu(const Point& where);
    void TakeChoice(const GMenuEntry& chosen);
    // The look column of image 0 for an enabled control.
    long EnabledColumn() const;
    void DrawValueText(GPort* port, GIText style, int alphaDivisor2x);

    Rect textRect_;
    Point menuOffset_;
    long pressed_ = 0;
    long imageRow_ = 0;
    bool useValue_;
    bool atMouse_;
    bool stepOnClick_;
};

// The pop-up menu drawn by image 0 alone: its column shows the look (0
// idle, 1 hovered, 2 pressed, 3 disabled) and its row the value.
class GImagePopUpMenu : public GPopUpMenu {
public:
    using GPopUpMenu::GPopUpMenu;

    // The tile to draw; false without image 0.
    virtual bool GetImageFrame(long* column, long* row);
    void Draw(GPort* port) override;
};
