// How a readout looks: its state image in the column of the interaction
// look, then its text in the style of the hover state. A disabled or
// inactive readout keeps the normal state's colour with a fainter alpha.
// Readouts draw straight into the port: the update pass has already drawn
// whatever lies behind them.

#include <string>

#include "toolkit/drawing/port.h"
#include "toolkit/views/controls/text_control.h"

namespace {

GRGB Dimmed(GRGB colour, bool enabled) {
    colour.a = static_cast<uint8_t>(enabled ? colour.a / 1.5f : colour.a / 2.0f);
    return colour;
}

}  // namespace

void GTextControl::Draw(GPort* port) {
    if (port == nullptr) return;
    long look = pressed_;
    const long state = GetHotSpotState();
    const GRP<GImage> image = GetImage(0);
    if (image && state != 0 && image->GetTileColumns() > kHoverColumn)
        look = state == 2 ? kPressedColumn : kHoverColumn;
    DrawStateImage(port, look);
    DrawValueText(port);
}

void GTextControl::DrawStateImage(GPort* port, long look) {
    const GRP<GImage> image = GetImage(0);
    if (!image) return;
    const Point at = GetImageOffset(0);
    if (image->GetTilingKind() != kTilingTiled) {
        DrawImageInPort(port, at, look);
        return;
    }
    const long column = IsEnabled() ? look : kDisabledColumn;
    DrawImageFrameInPort(port, at, 0, column, GetImageFrame(0));
}

bool GTextControl::GetShownText(TShownText& shown) {
    shown = {GetTextStyle(0, GetHotSpotState()), textRect_, GetValueDisplayText(0)};
    return true;
}

void GTextControl::DrawValueText(GPort* port) {
    GIText style = GetTextStyle(0, GetHotSpotState());
    const bool enabled = IsEnabled();
    if (!enabled || GetActiveState() != 2)
        style.SetColor(Dimmed(GetTextStyle(0, 0).GetTextColor(), enabled));
    const std::string text = GetValueDisplayText(0);
    if (text.empty()) return;
    GPortSaver saver(port);
    port->GIText::Assign(style);
    port->GIFill::SetColor(style.GetTextColor());
    DrawShownText(port, textRect_, text);
}
