// At a root scale other than 1 each point of the host is that many pixels
// of the editor's picture: the host is shown the picture enlarged, each
// host pixel taking the editor pixel under it, so that the picture covers
// the host exactly where the mouse (divided by the scale) finds the views.

#include <cmath>
#include <cstring>
#include <vector>

#include "toolkit/views/core/root_view.h"

GImage* GBaseView::ScaledScreen() {
    const long sourceWidth = screenImage_->GetWidth(), sourceHeight = screenImage_->GetHeight();
    const long width = std::lround(static_cast<double>(sourceWidth) * scale_);
    const long height = std::lround(static_cast<double>(sourceHeight) * scale_);
    if (width < 1 || height < 1) return nullptr;
    if (!scaledScreen_ || scaledScreen_->GetWidth() != width || scaledScreen_->GetHeight() != height)
        scaledScreen_ = GImage::CreateBlank(width, height, kPixelFormatARGB);
    if (!scaledScreen_) return nullptr;
    std::vector<long> fromColumn(static_cast<size_t>(width));
    for (long x = 0; x < width; ++x)
        fromColumn[static_cast<size_t>(x)] = std::min(sourceWidth - 1, static_cast<long>(std::floor(x / scale_)));
    long lastSourceRow = -1;
    for (long y = 0; y < height; ++y) {
        const long sourceRow = std::min(sourceHeight - 1, static_cast<long>(std::floor(y / scale_)));
        auto* to = reinterpret_cast<GRGB*>(scaledScreen_->GetPtr(0, y));
        if (!to) continue;
        // Rows that take the same editor row are copies of the one before.
        if (sourceRow == lastSourceRow) {
            std::memcpy(to, scaledScreen_->GetPtr(0, y - 1), static_cast<size_t>(width) * sizeof(GRGB));
            continue;
        }
        const auto* from = reinterpret_cast<const GRGB*>(screenImage_->GetPtr(0, sourceRow));
        if (!from) continue;
        for (long x = 0; x < width; ++x) to[x] = from[fromColumn[static_cast<size_t>(x)]];
        lastSourceRow = sourceRow;
    }
    return scaledScreen_.Get();
}
