#include "toolkit/editors/factory/image_value_control.h"

#include <algorithm>

#include "toolkit/images/image.h"

long GImageValueControl::ShownFrame(long frames) {
    const long step = std::max(0L, GetValue(0) - GetMinValue(0));
    return std::min(step, std::max(1L, frames) - 1);
}

long GImageValueControl::GetShownColumn() {
    const GRP<GImage> image = GetImage(0);
    if (!image || image->GetTilingKind() != kTilingTiled) return 0;
    return ShownFrame(image->GetTileColumns());
}

long GImageValueControl::GetShownRow() {
    const GRP<GImage> image = GetImage(0);
    if (!image || image->GetTilingKind() != kTilingTiled || image->GetTileColumns() > 1) return 0;
    return ShownFrame(image->GetTileRows());
}

void GImageValueControl::Draw(GPort* port) {
    const GRP<GImage> image = GetImage(0);
    if (!image) return;
    if (image->GetTilingKind() == kTilingTiled)
        DrawImageFrameInPort(port, {0, 0}, 0, GetShownColumn(), GetShownRow());
    else
        DrawImageInPort(port, {0, 0}, 0);
}
