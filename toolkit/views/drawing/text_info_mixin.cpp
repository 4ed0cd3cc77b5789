#include "toolkit/views/drawing/text_info_mixin.h"

bool GTextInfoMixin::SetTextColor(const GRGB& colour, long part, long state) {
    GIText* text = ChooseInfo(part, state);
    if (text->GetTextColor() == colour) return false;
    text->SetColor(colour);
    return true;
}

bool GTextInfoMixin::SetTextColor2(const GRGB& colour, long part, long state) {
    GIText* text = ChooseInfo(part, state);
    const GRGB& old = text->GetTextSecondColor();
    if (old.r == colour.r && old.g == colour.g && old.b == colour.b) return false;
    text->SetSecondColor(colour);
    return true;
}

bool GTextInfoMixin::SetTextFont(long font, long part, long state) {
    GIText* text = ChooseInfo(part, state);
    if (text->GetTextFont() == font) return false;
    text->SetFont(font);
    return true;
}

bool GTextInfoMixin::SetTextStyle(long style, long part, long state) {
    GIText* text = ChooseInfo(part, state);
    if (text->GetTextAlignment() == style) return false;
    text->SetAlignment(style);
    return true;
}

bool GTextInfoMixin::SetTextSize(float size, long part, long state) {
    GIText* text = ChooseInfo(part, state);
    // A NaN on either side never compares equal, so it always redraws.
    if (text->GetTextSize() == size) return false;
    text->SetSize(size);
    return true;
}
