#include "toolkit/views/controls/text_button.h"

#include "toolkit/drawing/port.h"

namespace {

// The alpha of a disabled text button's text.
constexpr uint8_t kDisabledTextAlpha = 32;

// Sets the port's text style for the drawing of one text; false when there
// is nothing to draw.
bool TakeTextStyle(GPort* port, const GIText& style, const std::string& text) {
    if (!port || text.empty()) return false;
    port->GIText::Assign(style);
    return true;
}

}  // namespace

GTextButton::GTextButton(GView* parent, const TInfo& info, long tag, const Rect& textRect, long kind)
    : GImageButton(parent, info, tag, kind), text_(gDefaultText), textRect_(textRect) {}

bool GTextButton::GetShownText(TShownText& shown) {
    shown = {text_, textRect_, GetValueDisplayText(0)};
    return true;
}

// The face shows the press and the value, without dimming or highlight.
void GTextButton::Draw(GPort* port) {
    GIText style = text_;
    if (GetEnableState() == 2) {
        DrawStateImage(port, GetButtonState());
    } else {
        DrawDimmed(port);
        GRGB colour = style.GetTextColor();
        colour.a = kDisabledTextAlpha;
        style.SetColor(colour);
    }
    const std::string text = GetValueDisplayText(0);
    GPortSaver saver(port);
    if (TakeTextStyle(port, style, text)) DrawShownText(port, textRect_, text);
}

GTextButton2::GTextButton2(GView* parent, const TInfo& info, long tag, long kind)
    : GImageButton(parent, info, tag, kind), text_(gDefaultText) {}

bool GTextButton2::SetOffText(const std::string& text) {
    if (offText_ == text) return false;
    offText_ = text;
    return true;
}

bool GTextButton2::SetOnText(const std::string& text) {
    if (onText_ == text) return false;
    onText_ = text;
    return true;
}

std::string GTextButton2::ChooseText() const {
    if (offText_.empty() && onText_.empty()) return GetValueDisplayText(0);
    const long value = GetValue(0);
    if (value == GetMinValue(0)) return offText_.empty() ? onText_ : offText_;
    if (value == GetMaxValue(0)) return onText_.empty() ? offText_ : onText_;
    return {};
}

bool GTextButton2::GetShownText(TShownText& shown) {
    shown = {text_, GetBounds(), ChooseText()};
    return true;
}

void GTextButton2::Draw(GPort* port) {
    GImageButton::Draw(port);
    GIText style = text_;
    if (GetEnableState() != 2) {
        GRGB colour = style.GetTextColor();
        colour.a = static_cast<uint8_t>(colour.a / 2);
        style.SetColor(colour);
    }
    const std::string text = ChooseText();
    GPortSaver saver(port);
    if (TakeTextStyle(port, style, text)) DrawShownText(port, GetBounds(), text);
}
