#include "tools/bundle-images/label_art.h"

#include "toolkit/drawing/attributes.h"
#include "tools/bundle-images/paint.h"

namespace bundle_art {

namespace {

// Nine pixels is the smallest size of the built-in font whose lower-case
// letters stay apart at scale 1.
constexpr float kLabelSize = 9.0f;

long Alignment(bundle_labels::Align align) {
    switch (align) {
        case bundle_labels::Align::kLeft: return kAlignMiddleLeft;
        case bundle_labels::Align::kRight: return kAlignMiddleRight;
        case bundle_labels::Align::kCentre: break;
    }
    return kAlignCentre;
}

}  // namespace

bool DrawControlLabels(GPort& port, const Tile& tile, GPortFont& font,
                       const std::vector<bundle_labels::Label>& labels, std::string& error) {
    const GRGB base = ParseColour(tile.row.colour);
    const GRGB text = Shade(base, 1.75), shadow = Shade(base, 0.35);
    port.GIText::SetFont(tile.font);
    port.GIText::SetSize(kLabelSize);
    for (const bundle_labels::Label& label : labels) {
        if (label.background != tile.row.name) continue;
        const Rect box{label.left, label.top, label.left + label.width, label.top + label.height};
        const std::string where = "label line " + std::to_string(label.line) + " \"" + label.text + "\": ";
        if (box.right > tile.row.width || box.bottom > tile.row.height) {
            error = where + "the box leaves the background";
            return false;
        }
        GGeoPoint<float> extent{0, 0};
        if (!font.MeasureText(label.text, kLabelSize, extent) || extent.x > label.width + 0.5f) {
            error = where + "the text (" + std::to_string(static_cast<int>(extent.x + 0.5f)) + " x " +
                    std::to_string(static_cast<int>(extent.y + 0.5f)) + ") does not fit its box";
            return false;
        }
        port.GIText::SetAlignment(Alignment(label.align));
        port.GIText::SetColor(shadow);
        port.GIFill::SetColor(shadow);
        port.DrawText({box.left - 1, box.top - 1, box.right - 1, box.bottom - 1}, {0, 0}, label.text);
        port.GIText::SetColor(text);
        port.GIFill::SetColor(text);
        port.DrawText(box, {0, 0}, label.text);
    }
    return true;
}

}  // namespace bundle_art
