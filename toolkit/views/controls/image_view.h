#pragma once
// A plain view that shows one picture: an editor's background or a fixed
// picture in it. It keeps no value. Layout gives it exactly the room of its
// picture (its minimum, preferred and maximum sizes are the picture's). A
// second picture, when set under id 1, stands in while the view is
// disabled; the drawable mode paints the picture centred through the
// view's own fill style instead of copying it.

#include <cstdint>

#include "toolkit/drawing/attributes.h"
#include "toolkit/foundation/resource_format.h"
#include "toolkit/views/controls/image_array_mixin.h"
#include "toolkit/views/core/view.h"

class GImageView : public GView, public GImageArrayMixin {
public:
    enum GDrawMode : int32_t {
        kCopyMode = 0,
        kDrawableMode = 1,  // centred, coloured by the fill style
        kMultiFrameMode = 2,
    };
    static constexpr long kPictureId = 0;
    static constexpr long kDisabledPictureId = 1;

    // Each throws when no picture comes of the source (GResException for a
    // name that is not found, GSystemException for a source that gives no
    // image); the view is then not made.
    GImageView(GView* parent, const TInfo& info, const char* name, bool decode, int32_t mode);
    GImageView(GView* parent, const TInfo& info, const GResFormatImagePNG* record, bool decode, int32_t mode);
    GImageView(GView* parent, const TInfo& info, const GRP<GImage>& image, int32_t mode);
    ~GImageView() override = default;

    static GImageView* Create(GView* parent, const TInfo& info, const GResFormatImagePNG* record, bool decode,
                              int32_t mode);
    static GImageView* Create(GView* parent, const TInfo& info, const GRP<GImage>& image, int32_t mode);

    int32_t GetMode() const { return mode_; }
    GIFill& GetFillStyle() { return fill_; }

    void Draw(GPort* port) override;

protected:
    // The pictures follow the view's scale; the sizes follow the pictures.
    void ApplyScale(float factor) override;

private:
    void TakePicture(const GRP<GImage>& image);
    void FitSizesToPicture();
    // The picture for the enable state: the disabled one when there is one.
    GRP<GImage> ShownPicture() const;
    void DrawAsDrawable(GPort* port, GImage& image);

    int32_t mode_;
    GIFill fill_;
};
