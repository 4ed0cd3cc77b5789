#pragma once
// The multi-tap delay editor's own controls: the parameter buttons under
// the tap graphs, which also bring their graph to the front; the tap-time
// field, which steps by whole grid units while the delay follows the
// tempo; and the tap-number display and tap-letter menu, which show their
// value as a picture from an image strip.

#include <functional>
#include <string>

#include "toolkit/views/controls/context_menu.h"
#include "toolkit/views/controls/image_button.h"
#include "toolkit/views/controls/pop_up_menu.h"
#include "toolkit/views/controls/text_control.h"

class ZUZGraphMultiTapDelay;

// Value 0 is the button's own parameter (none for the grouped buttons),
// value 1 the Tap Param selection that a click sets to the button's graph.
class GMultiTapDelayImageButton : public GImageButton {
public:
    static constexpr long kNoSelection = -1;

    GMultiTapDelayImageButton(GView* parent, const TInfo& info, long tag, long kind);

    long GetSelection() const { return selection_; }
    void SetSelection(long selection) { selection_ = selection; }
    ZUZGraphMultiTapDelay* GetLinkedGraph() const { return linkedGraph_; }
    // False for a null graph or the one already linked.
    bool SetLinkedGraph(ZUZGraphMultiTapDelay* graph);

    bool HandleClick(const GHotSpot& hotSpot) override;

private:
    long selection_ = kNoSelection;
    ZUZGraphMultiTapDelay* linkedGraph_ = nullptr;  // owned by the view tree
};

// Value 0 is the displayed tap's time, value 1 the tempo sync switch.
// While synced, '+' and '-' move the time by the step (one grid unit) and
// the field shows the time rounded to the grid.
class GMultiTapDelayTextControl : public GTextControl {
public:
    // The text of a value-0 step; the editor gives the time controller's.
    using StepText = std::function<std::string(long step)>;

    GMultiTapDelayTextControl(GView* parent, const TInfo& info, long senderId, long fontId, bool editable);

    long GetStep() const { return step_; }
    void SetStep(long step) { step_ = step > 0 ? step : 1; }
    void SetStepText(StepText stepText) { stepText_ = std::move(stepText); }
    bool IsSynced() const { return GetValue(1) == 1; }
    // Value 0, rounded to the nearest multiple of the step while synced.
    long GetDisplayValue() const;

    bool HandleKeyDown(const GKeyDownEvent& event) override;
    std::string GetValueDisplayText(long id) const override;

private:
    long step_ = 1;
    StepText stepText_;
};

// The frame of an image strip a picture control draws: the column by the
// control's look (0 idle, 1 hovered, 2 pressed, 3 disabled), the row by
// its value text.
struct TImageCell {
    long column = 0;
    long row = 0;
};

// Shows the number of the displayed tap in time order ("Tap By Time") as
// the row of that number (1 is row 0) of its image.
class GMultiTapDelayTextControl2 : public GTextControl {
public:
    GMultiTapDelayTextControl2(GView* parent, const TInfo& info, long senderId);

    // False without image 0.
    bool GetImageCell(TImageCell& cell) const;
    void Draw(GPort* port) override;
};

// Shows the letter of the displayed tap ("Tap By Name") as the row of that
// letter (A is row 0) of its image, and opens the tap menu when clicked.
class GMultiTapDelayPopUpMenu : public GImagePopUpMenu {
public:
    GMultiTapDelayPopUpMenu(GView* parent, const TInfo& info, long senderId, const Rect& textRect,
                            const Point& menuOffset);

    bool GetImageCell(TImageCell& cell) const;
    bool GetImageFrame(long* column, long* row) override;
};

// A tap graph's menu of tap commands (value 0: "CopyPasteAction"). It
// opens only on a tap: the tap becomes the command's tap (value 2:
// "CopyPasteWhich") and is selected before the menu shows.
class GMultiTapDelayContextMenu : public GContextMenu {
public:
    GMultiTapDelayContextMenu(GView* owner, long menuId, bool coverOwner, bool openOnAnyButton, bool passClickOn);

    ZUZGraphMultiTapDelay* GetLinkedGraph() const { return linkedGraph_; }
    void SetLinkedGraph(ZUZGraphMultiTapDelay* graph) { linkedGraph_ = graph; }

protected:
    bool HandleMouseDown(const GMouseDownEvent& event) override;

private:
    ZUZGraphMultiTapDelay* linkedGraph_ = nullptr;  // the owner
};

// The image column of a picture control's look, limited to the image.
long ImageLookColumn(bool enabled, long hotSpotState, long columns);
// Row n - 1 of a text that begins with the number n; row 0 when it does not.
long TapNumberRow(const std::string& text, long rows);
// The row of the text's last letter (A row 0); row 0 for a text that ends
// in anything before 'A' or is empty.
long TapLetterRow(const std::string& text, long rows);
