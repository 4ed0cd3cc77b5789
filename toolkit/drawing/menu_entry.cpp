#include "toolkit/drawing/menu_entry.h"

#include "toolkit/drawing/port.h"
#include "toolkit/images/image.h"

namespace {

constexpr GRGB kBlackText{255, 0, 0, 0};
constexpr GRGB kGreyText{255, 128, 128, 128};
constexpr GRGB kHighlightFill{200, 128, 128, 128};
constexpr long kSymbolInset = 2;
constexpr long kArrowRow = 0;
constexpr long kCheckRow = 1;

long Trunc(float value) { return static_cast<long>(value); }

}  // namespace

GRP<GImage>& GMenuSymbolsImage() {
    static GRP<GImage> image;
    return image;
}

GMenuEntry::GMenuEntry(const char* text, long tag) : tag_(static_cast<int32_t>(tag)) {
    if (text) text_ = text;
}

GMenuEntry::GMenuEntry(GMenuItem* subMenu, bool arrow)
    : subMenu_(subMenu), flags_(arrow ? (kEnabled | kSubMenuArrow) : kEnabled) {
    if (subMenu_) text_ = subMenu_->GetTitle();
}

void GMenuEntry::SetText(const char* text) { SetTexts(text, nullptr); }

void GMenuEntry::SetTexts(const char* text, const char* keyEquivalent) {
    if (text) text_ = text;
    SetKeyEquivalent(keyEquivalent);
    SetValue(value_, keyEquivalent);
}

void GMenuEntry::SetKeyEquivalent(const char* keyEquivalent) {
    if (keyEquivalent) keyEquivalent_ = keyEquivalent;
}

void GMenuEntry::SetValue(long value, const char*) {
    value_ = static_cast<int32_t>(value);
    contentSize_ = {0, 0};
}

void GMenuEntry::Draw(GPort*) {}

GGeoPoint<float> GMenuEntry::GetSize() {
    const GGeoPoint<float> content = GetContentSize();
    const GGeoPoint<float> margins = GetMargins();
    return {content.x + 2 * margins.x, content.y + 2 * margins.y};
}

void GMenuEntry::DrawSymbol(GPort* port, long row, bool atRight) const {
    GImage* symbols = GMenuSymbolsImage().Get();
    if (!symbols || !port) return;
    const float width = static_cast<float>(symbols->GetTileWidth());
    const float height = static_cast<float>(symbols->GetTileHeight());
    const float x = atRight ? frame_.right - (width + kSymbolInset) : frame_.left + kSymbolInset;
    const float y = frame_.top + (frame_.Height() - height) * 0.5f;
    symbols->SelectTile(IsEnabled() ? 0 : 1, row);
    symbols->SetPosition(x, y);
    port->DrawDrawable(symbols, 1.0f);
}

void GMenuEntry::DrawCheckMark(GPort* port) const {
    if (IsMarked()) DrawSymbol(port, kCheckRow, false);
}

void GMenuEntry::DrawSubMenuArrow(GPort* port) const {
    if (subMenu_ && (flags_ & kSubMenuArrow)) DrawSymbol(port, kArrowRow, true);
}

// ---- Text entry ----

GMenuTextEntry::GMenuTextEntry(const char* text, const char* keyEquivalent, long tag) : GMenuEntry(text, tag) {
    SetKeyEquivalent(keyEquivalent);
}

GGeoPoint<float> GMenuTextEntry::GetContentSize() {
    GGeoPoint<float> size = GMenuEntry::GetContentSize();
    if ((size.x != 0 || size.y != 0) || Text().empty()) return size;
    GPortFont* font = GLookUpPortFont(gDefaultText.GetTextFont());
    if (!font) return size;
    if (!font->MeasureText(Text(), gDefaultText.GetTextSize(), size)) size = {0, 0};
    font->ReleaseFont();
    SetContentSize(size);
    return size;
}

void GMenuTextEntry::Draw(GPort* port) {
    if (!port) return;
    GPortSaver saver(port);
    const GGeoRect<float>& frame = GetFrame();
    if (GetValue() == 0) {
        // The frame's own size as the extent puts the text at its corner
        // whatever the port's alignment.
        port->DrawText(frame, {frame.Width(), frame.Height()}, Text());
        return;
    }
    const GGeoPoint<float> margins = GetMargins();
    const GGeoPoint<float> origin(frame.left + margins.x, frame.top + margins.y);
    if (IsEnabled()) {
        if (IsHighlighted()) {
            port->GIFill::SetColor(kHighlightFill);
            port->GIFill::SetMode(GMode(kModeAddition, kChannelsAll, 255));
            port->FillRect(frame);
        }
        if (IsFramed()) port->FrameRectLightDark(frame);
        port->GIText::SetColor(kBlackText);
    } else {
        port->GIText::SetColor(kGreyText);
    }
    const GGeoPoint<float> content = GetContentSize();
    port->DrawText(GGeoRect<float>(origin.x, origin.y, origin.x + content.x, origin.y + content.y), content, Text());
    DrawCheckMark(port);
    DrawSubMenuArrow(port);
}

// ---- Separator ----

void GMenuSeparator::Draw(GPort* port) {
    if (!port) return;
    GPortSaver saver(port);
    const GGeoRect<float>& frame = GetFrame();
    port->DrawHLineDarkLight(Trunc(frame.left) + 2, Trunc(frame.right) - 2, Trunc((frame.top + frame.bottom) * 0.5f));
}
