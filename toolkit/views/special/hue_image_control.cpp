#include "toolkit/views/special/hue_image_control.h"

#include <string>

#include "toolkit/drawing/port.h"

GHueImageControl::GHueImageControl(GView* parent, const TInfo& info) : GControl(parent, info, 0, 0, 0, 0, 1) {}

bool GHueImageControl::SetImage(const GRP<GImage>& image, long row) {
    if (!image || (image.Get() == source_.Get() && row == row_)) return false;
    source_ = image;
    row_ = row;
    return true;
}

void GHueImageControl::SetColors(const GRGB& atMinimum, const GRGB& atMaximum) {
    atMinimum_ = atMinimum;
    atMaximum_ = atMaximum;
}

// The redraw comes from the value change itself, as the setter asked.
void GHueImageControl::UpdateValuePos(bool, bool, bool, long id) {
    if (id != 0 || !source_) return;
    const GRGB mixed = GMixRGBA(GetNormValue(0), atMinimum_, atMaximum_);
    int hue = 0, lightness = 0, saturation = 0;
    GRGB::ToHLS(mixed, hue, lightness, saturation);
    const GRP<GImage> recoloured = GImage::CreateVariant(source_, hue, std::to_string(hue).c_str());
    if (recoloured) shown_ = recoloured;
}

void GHueImageControl::Draw(GPort* port) {
    if (port == nullptr || !shown_) return;
    if (shown_->GetTilingKind() == kTilingTiled) shown_->SelectTile(0, row_);
    shown_->DrawInPort(port);
}
