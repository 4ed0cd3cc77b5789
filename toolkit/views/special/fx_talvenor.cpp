#include "toolkit/views/special/fx_talvenor.h"

#include <algorithm>

#include "toolkit/drawing/port.h"
#include "toolkit/images/image.h"

namespace {

constexpr long kLargestSide = 0xFFFF;

uint32_t PictureSide(long size) { return static_cast<uint32_t>(std::clamp(size, 0L, kLargestSide)); }

}  // namespace

GFXTalvenor::GFXTalvenor(GView* parent, const TInfo& info, const GRGB& background)
    : GView(parent, info), background_(background) {}

GFXTalvenor::GFXTalvenor(GView* parent, const TInfo& info, long size)
    : GView(parent, info), planes_(PictureSide(size), PictureSide(size)), background_(255, 0, 0, 0) {}

// A fresh picture every time: the plane set may have rendered anew.
void GFXTalvenor::Draw(GPort* port) {
    if (port == nullptr) return;
    GPortSaver saver(port);
    const Rect bounds = GetBounds();
    const GRP<GImage> image =
        GImage::CreateFromRect(GGeoRect<long>(static_cast<long>(bounds.left), static_cast<long>(bounds.top),
                                              static_cast<long>(bounds.right), static_cast<long>(bounds.bottom)),
                               kPixelFormatARGB);
    if (!image) return;
    image->Fill(background_);
    if (const GRP<GImage>& picture = planes_.GetKey(0).GetResult()) {
        picture->SetPosition((bounds.left + bounds.right) / 2 - picture->GetWidth() / 2.0f,
                             (bounds.top + bounds.bottom) / 2 - picture->GetHeight() / 2.0f);
        picture->DrawInto(image);
    }
    DrawImage(image, {0, 0}, 0);
    image->DrawInPort(port);
}
