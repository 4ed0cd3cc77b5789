#include "toolkit/views/controls/image_view.h"

#include "toolkit/drawing/port.h"
#include "toolkit/foundation/exceptions.h"

GImageView::GImageView(GView* parent, const TInfo& info, const char* name, bool decode, int32_t mode)
    : GView(parent, info), mode_(mode), fill_(gDefaultFill) {
    TakePicture(GImage::Create(name, decode ? 1 : 0));
}

GImageView::GImageView(GView* parent, const TInfo& info, const GResFormatImagePNG* record, bool decode,
                       int32_t mode)
    : GView(parent, info), mode_(mode), fill_(gDefaultFill) {
    TakePicture(GImage::CreateFromResource(record, decode ? 1 : 0));
}

GImageView::GImageView(GView* parent, const TInfo& info, const GRP<GImage>& image, int32_t mode)
    : GView(parent, info), mode_(mode), fill_(gDefaultFill) {
    TakePicture(image);
}

GImageView* GImageView::Create(GView* parent, const TInfo& info, const GResFormatImagePNG* record, bool decode,
                               int32_t mode) {
    return new GImageView(parent, info, record, decode, mode);
}

GImageView* GImageView::Create(GView* parent, const TInfo& info, const GRP<GImage>& image, int32_t mode) {
    return new GImageView(parent, info, image, mode);
}

// A view without its picture would stand empty in the editor: the builder
// hears of it instead (the half-made view leaves its parent as it unwinds).
void GImageView::TakePicture(const GRP<GImage>& image) {
    SetImage(kPictureId, image, 0);
    GThrowIf(!GetImage(kPictureId));
    FitSizesToPicture();
}

void GImageView::FitSizesToPicture() {
    const GRP<GImage> picture = GetImage(kPictureId);
    const float width = picture ? static_cast<float>(picture->GetWidth()) : 1.0f;
    const float height = picture ? static_cast<float>(picture->GetHeight()) : 1.0f;
    SetMinWidth(width);
    SetPrefWidth(width);
    SetMaxWidth(width);
    SetMinHeight(height);
    SetPrefHeight(height);
    SetMaxHeight(height);
}

void GImageView::ApplyScale(float factor) {
    ScaleImages(factor);
    FitSizesToPicture();
}

GRP<GImage> GImageView::ShownPicture() const {
    if (!IsEnabled() && HasImage(kDisabledPictureId)) return GetImage(kDisabledPictureId);
    return GetImage(kPictureId);
}

void GImageView::Draw(GPort* port) {
    if (port == nullptr) return;
    GPortSaver saver(port);
    if (mode_ == kDrawableMode) {
        const GRP<GImage> picture = ShownPicture();
        if (picture) DrawAsDrawable(port, *picture);
        return;
    }
    DrawImageFrameInPort(port, {0, 0}, kPictureId, GetImageFrame(kPictureId), 0);
}

// The picture is shared with the image cache and other views: its place
// and fill are lent for this drawing only.
void GImageView::DrawAsDrawable(GPort* port, GImage& image) {
    const Rect bounds = GetBounds();
    const GGeoPoint<float> kept = image.GetPosition();
    const GIFill keptFill = static_cast<const GIFill&>(image);
    const float x = (bounds.left + bounds.right) / 2 - static_cast<float>(image.GetWidth()) / 2;
    const float y = (bounds.top + bounds.bottom) / 2 - static_cast<float>(image.GetHeight()) / 2;
    image.SetPosition(x, y);
    image.GIFill::Assign(fill_);
    image.DrawInPort(port);
    image.GIFill::Assign(keptFill);
    image.SetPosition(kept);
}
