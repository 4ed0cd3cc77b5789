#pragma once
// A text readout with one text style that steps its value by one at every
// click, wrapping from the maximum to the minimum: the simplest way to
// offer a handful of choices in a small space.

#include "toolkit/drawing/attributes.h"
#include "toolkit/views/controls/control.h"
#include "toolkit/views/controls/text_control.h"
#include "toolkit/views/controls/image_array_mixin.h"

class GTextDisplay : public GControl, public GImageArrayMixin {
public:
    static constexpr long kDisabledColumn = 3;
    // The alpha of the text of a disabled display.
    static constexpr uint8_t kDisabledTextAlpha = 32;

    // fontId 0 keeps the toolkit's default font.
    GTextDisplay(GView* parent, const TInfo& info, long senderId, long fontId);
    ~GTextDisplay() override = default;

    const GIText& GetTextStyle() const { return style_; }
    void SetTextStyle(const GIText& style);
    const Rect& GetTextRect() const { return textRect_; }
    void SetTextRect(const Rect& rect);
    long GetPressedState() const { return pressed_; }
    bool IsEditing() const override { return editing_; }

    void Draw(GPort* port) override;
    GHotSpot HitTestHotSpot(const Point& point) override { return GReadoutHitTest(GetBounds(), point); }

protected:
    void TrackMouseBegin(const GHotSpot& hotSpot) override;
    void TrackMouse(const GHotSpot&, bool, bool) override {}
    void ResetHotSpotIfMouseOutside(const GHotSpot& hotSpot, bool inside) override;
    void ValueTextChanged(long) override { Invalidate(); }
    bool GetShownText(TShownText& shown) override;

private:
    void DrawStateImage(GPort* port);

    GIText style_ = gDefaultText;
    Rect textRect_;
    long pressed_ = 0;
    bool editing_ = true;
};
