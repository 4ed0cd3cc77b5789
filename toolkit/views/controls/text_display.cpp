#include "toolkit/views/controls/text_display.h"

#include <string>

#include "toolkit/drawing/port.h"
#include "toolkit/views/controls/text_control.h"

GTextDisplay::GTextDisplay(GView* parent, const TInfo& info, long senderId, long fontId)
    : GControl(parent, info, senderId, GTextControl::kUnboundValue, 0, GTextControl::kUnboundMax, 1),
      textRect_(GetBounds()) {
    if (fontId != 0) style_.SetFont(fontId);
}

void GTextDisplay::SetTextStyle(const GIText& style) {
    style_ = style;
    Invalidate();
}

void GTextDisplay::SetTextRect(const Rect& rect) {
    textRect_ = rect;
    Invalidate();
}

void GTextDisplay::TrackMouseBegin(const GHotSpot&) {
    pressed_ = 2;
    Invalidate();
}

// Every click steps the value, wrapping at the top. The step belongs to the
// press's mouse edit, which its end reports with the final value.
void GTextDisplay::ResetHotSpotIfMouseOutside(const GHotSpot& hotSpot, bool inside) {
    GControl::ResetHotSpotIfMouseOutside(hotSpot, inside);
    pressed_ = 0;
    const long value = GetValue(0);
    const long next = value < GetMaxValue(0) ? value + 1 : GetMinValue(0);
    SetValue(next, false, false, false, 0, kMouseEdit);
    Invalidate();
}

// ---- Drawing: straight into the port, over what lies behind ----

void GTextDisplay::DrawStateImage(GPort* port) {
    const GRP<GImage> image = GetImage(0);
    if (!image) return;
    const Point at = GetImageOffset(0);
    if (image->GetTilingKind() != kTilingTiled) {
        DrawImageInPort(port, at, pressed_);
        return;
    }
    const long column = IsEnabled() ? pressed_ : kDisabledColumn;
    DrawImageFrameInPort(port, at, 0, column, GImageArrayMixin::GetImageFrame(0));
}

bool GTextDisplay::GetShownText(TShownText& shown) {
    shown = {style_, textRect_, GetValueDisplayText(0)};
    return true;
}

void GTextDisplay::Draw(GPort* port) {
    if (port == nullptr) return;
    DrawStateImage(port);
    const std::string text = GetValueDisplayText(0);
    if (text.empty()) return;
    GIText style = style_;
    if (!IsEnabled()) {
        GRGB colour = style.GetTextColor();
        colour.a = kDisabledTextAlpha;
        style.SetColor(colour);
    }
    GPortSaver saver(port);
    port->GIText::Assign(style);
    port->GIFill::SetColor(style.GetTextColor());
    DrawShownText(port, textRect_, text);
}
