// How the pop-up menu controls look: a tile of image 0 chosen by the look
// and the row, and for GPopUpMenu the value's text in the text rectangle.

#include <algorithm>

#include "toolkit/drawing/port.h"
#include "toolkit/views/controls/pop_up_menu.h"

namespace {

constexpr long kHoverColumn = 5;
constexpr long kPressedHoverColumn = 6;
constexpr long kDisabledColumn = 3;
constexpr long kDisabledPressedColumn = 4;

long ColumnsOf(const GRP<GImage>& image) { return image ? std::max<long>(1, image->GetTileColumns()) : 0; }
long RowsOf(const GRP<GImage>& image) { return image ? std::max<long>(1, image->GetTileRows()) : 0; }

// Inactive text is drawn at two thirds of its opacity, disabled at half.
uint8_t FadedAlpha(uint8_t alpha, bool enabled) {
    return enabled ? static_cast<uint8_t>(alpha / 1.5) : static_cast<uint8_t>(alpha >> 1);
}

}  // namespace

std::string GPopUpMenu::GetDisplayText() const {
    const std::string text = GetValueDisplayText(0);
    const size_t colon = text.rfind(':');
    return colon == std::string::npos ? text : text.substr(colon + 1);
}

long GPopUpMenu::EnabledColumn() const {
    if (ColumnsOf(GetImage(0)) > kHoverColumn && GetHotSpotState() != 0)
        return pressed_ == 2 ? kPressedHoverColumn : kHoverColumn;
    return pressed_;
}

bool GPopUpMenu::GetShownText(TShownText& shown) {
    shown = {GetTextInfoConst(0, GetEnableState() == 2 ? GetHotSpotState() : 0), textRect_, GetDisplayText()};
    return true;
}

void GPopUpMenu::Draw(GPort* port) {
    if (!port) return;
    GPortSaver saver(port);
    const bool enabled = GetEnableState() == 2;
    if (GetImage(0)) {
        const long column = enabled ? EnabledColumn() : (pressed_ == 2 ? kDisabledPressedColumn : kDisabledColumn);
        const long row = enabled && imageRow_ < 0 ? 0 : imageRow_;
        DrawImageFrameInPort(port, GetImageOffset(0), 0, column, row);
    }
    GIText style = GetTextInfoConst(0, enabled ? GetHotSpotState() : 0);
    // The text colour is the fill colour too (text rasterises as fill).
    GRGB text = style.GetTextColor();
    if (!enabled || GetActiveState() != 2) text.a = FadedAlpha(text.a, enabled);
    style.SetColor(text);
    port->GIText::Assign(style);
    port->GIFill::SetColor(text);
    DrawShownText(port, textRect_, GetDisplayText());
}

bool GImagePopUpMenu::GetImageFrame(long* column, long* row) {
    *column = 0;
    *row = 0;
    const GRP<GImage> image = GetImage(0);
    if (!image) return false;
    long look = 0;
    if (GetEnableState() != 2) look = 3;
    else if (GetHotSpotState() == 2) look = 2;
    else if (GetHotSpotState() == 1) look = 1;
    *column = std::min(look, ColumnsOf(image) - 1);
    if (HasValue(0)) *row = std::clamp(GetValue(0) - GetMinValue(0), 0L, RowsOf(image) - 1);
    return true;
}

void GImagePopUpMenu::Draw(GPort* port) {
    long column = 0;
    long row = 0;
    if (port && GetImageFrame(&column, &row)) DrawImageFrameInPort(port, {0, 0}, 0, column, row);
}
