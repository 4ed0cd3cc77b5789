// The factory's images and buttons: each sized from its image (one frame
// of a tiled image) unless the caller gives the size, registered under its
// id and bound to its parameter.

#include "plugin-framework/editor/editor_shell.h"
#include "toolkit/editors/factory/factory_views.h"
#include "toolkit/editors/factory/image_value_control.h"
#include "toolkit/editors/factory/remote_button.h"
#include "toolkit/editors/factory/widget_factory.h"
#include "toolkit/foundation/exceptions.h"
#include "toolkit/images/image.h"
#include "toolkit/views/controls/image_button.h"
#include "toolkit/views/controls/image_view.h"
#include "toolkit/views/controls/light_button.h"
#include "toolkit/views/controls/slide_activation.h"
#include "toolkit/views/controls/step_button.h"

using factory_views::Make;
using factory_views::WidgetInfo;

namespace {

// The record's picture; a missing or undecodable record names itself.
GRP<GImage> Decoded(const GResFormatImagePNG* record) {
    if (!record) throw GResException("no image record");
    GRP<GImage> image = GImage::CreateFromResource(record, 0);
    if (!image) throw GResException(record->GetName());
    return image;
}

void SetButtonImage(GImageButton& button, const char* image, long row) {
    button.SetImageByName(0, image, 0, false);
    button.SetFrameIndex(row);
}

void AddSlide(GImageButton& button, const GRP<GSlideActivation>& slide) {
    if (slide) button.AddSlideActivation(slide);
}

}  // namespace

void GCreate::RegisterAndBind(GControl* control, long id, long parameter) {
    RegisterControl(control, id);
    BindControl(control, parameter, 0);
}

void GCreate::RegisterAndBind2(GControl* control, long id, long parameter) {
    RegisterControl(control, id);
    BindControl2(control, id, parameter, 0);
}

GImageView* GCreate::CreateImage(long id, long x, long y, const char* image, long loadFlag, long, long frame) {
    const GRP<GImage> picture = GImage::Create(image, loadFlag);
    long width = 0, height = 0;
    GetImageSize(picture, &width, &height);
    const bool tiled = picture->GetTilingKind() == kTilingTiled;
    auto* view = Make<GImageView>(parent_, WidgetInfo(id, x, y, width, height), picture,
                                  tiled ? GImageView::kMultiFrameMode : GImageView::kCopyMode);
    if (tiled) view->SetImageFrame(GImageView::kPictureId, frame);
    return view;
}

GImageValueControl* GCreate::CreateImageControl(long id, long parameter, long x, long y, const char* image,
                                                bool enabled) {
    const TImageSize size = ImageSizeOf(image);
    auto* control =
        Make<GImageValueControl>(parent_, WidgetInfo(id, x, y, size.width, size.height), id, GetTextFont());
    RegisterAndBind(control, id, parameter);
    control->SetImageByName(0, image, 0, false);
    for (long valueId : control->GetValueIds()) control->SetValueEnabled(enabled, valueId);
    return control;
}

GImageValueControl* GCreate::CreateImageControl(long id, long parameter, long x, long y,
                                                const GResFormatImagePNG* record, bool enabled) {
    const GRP<GImage> image = Decoded(record);
    auto* control = Make<GImageValueControl>(parent_, WidgetInfo(id, x, y, image->GetWidth(), image->GetHeight()),
                                             id, GetTextFont());
    RegisterAndBind(control, id, parameter);
    control->SetImage(0, image, 0);
    for (long valueId : control->GetValueIds()) control->SetValueEnabled(enabled, valueId);
    return control;
}

GImageButton* GCreate::CreateImageButton(long id, long parameter, long x, long y, long w, long h, long mode,
                                         const GRP<GSlideActivation>& slide) {
    auto* button = Make<GImageButton>(parent_, WidgetInfo(id, x, y, w, h), id, mode);
    AddSlide(*button, slide);
    RegisterAndBind2(button, id, parameter);
    return button;
}

GImageButton* GCreate::CreateButton(long id, long parameter, long x, long y, const char* image, long row,
                                    long mode, long) {
    const TImageSize size = ImageSizeOf(image);
    GImageButton* button = CreateImageButton(id, parameter, x, y, size.width, size.height, mode);
    SetButtonImage(*button, image, row);
    return button;
}

GImageButton* GCreate::CreateButton(long id, long parameter, long x, long y, const GResFormatImagePNG* record,
                                    long row, long mode, const GRP<GSlideActivation>& slide) {
    const GRP<GImage> image = Decoded(record);
    long width = 0, height = 0;
    GetImageSize(image, &width, &height);
    GImageButton* button = CreateImageButton(id, parameter, x, y, width, height, mode);
    button->SetImage(0, image, 0);
    button->SetFrameIndex(row);
    AddSlide(*button, slide);
    return button;
}

GImageButton2* GCreate::CreateImageButton2(long id, long parameter, long x, long y, long w, long h, long mode,
                                           const GRP<GSlideActivation>& slide) {
    auto* button = Make<GImageButton2>(parent_, WidgetInfo(id, x, y, w, h), id, mode);
    AddSlide(*button, slide);
    RegisterAndBind2(button, id, parameter);
    return button;
}

GLightButton* GCreate::CreateLightButton(long id, long parameter, long x, long y, const char* image, long row,
                                         long mode, const GRP<GSlideActivation>& slide) {
    const TImageSize size = ImageSizeOf(image);
    auto* button = Make<GLightButton>(parent_, WidgetInfo(id, x, y, size.width, size.height), id, mode);
    SetButtonImage(*button, image, row);
    AddSlide(*button, slide);
    RegisterAndBind(button, id, parameter);
    return button;
}

GLightButton2* GCreate::CreateLightButton2(long id, long parameter, long x, long y, const char* image, long row,
                                           long mode, const GRP<GSlideActivation>& slide) {
    const TImageSize size = ImageSizeOf(image);
    auto* button = Make<GLightButton2>(parent_, WidgetInfo(id, x, y, size.width, size.height), id, mode);
    SetButtonImage(*button, image, row);
    AddSlide(*button, slide);
    RegisterAndBind(button, id, parameter);
    return button;
}

GStepButton* GCreate::CreateStepButton(long id, long parameter, long x, long y, const char* image, long step,
                                       long wrap) {
    const TImageSize size = ImageSizeOf(image);
    auto* button = Make<GStepButton>(parent_, WidgetInfo(id, x, y, size.width, size.height), id);
    SetButtonImage(*button, image, 0);
    button->SetStep(step);
    button->SetWrap(wrap != 0);
    RegisterAndBind(button, id, parameter);
    return button;
}

GRemoteButton* GCreate::MakeLinkedControl(long id, long targetId, long value, long valueId, long x, long y, long w,
                                          long h, long mode, const GRP<GSlideActivation>& slide) {
    GControl* target = GetControl(targetId);
    auto* button = Make<GRemoteButton>(parent_, WidgetInfo(id, x, y, w, h), static_cast<unsigned long>(id), target,
                                       value, valueId, mode);
    AddSlide(*button, slide);
    // Id 0 is a button that only drives its target.
    if (id != 0) RegisterControl(button, id);
    return button;
}

GRemoteButton* GCreate::CreateLinkedControl(long id, long targetId, long value, long x, long y, long w, long h,
                                            long mode, const GRP<GSlideActivation>& slide) {
    return MakeLinkedControl(id, targetId, value, 0, x, y, w, h, mode, slide);
}

GRemoteButton* GCreate::CreateLinkedControl2(long id, long targetId, long value, long valueId, long x, long y,
                                             long w, long h, long mode, const GRP<GSlideActivation>& slide) {
    return MakeLinkedControl(id, targetId, value, valueId, x, y, w, h, mode, slide);
}

GRemoteButton* GCreate::CreateLinkedButton(long id, long targetId, long value, long x, long y, const char* image,
                                           long row, long mode, const GRP<GSlideActivation>& slide) {
    const TImageSize size = ImageSizeOf(image);
    GRemoteButton* button = MakeLinkedControl(id, targetId, value, 0, x, y, size.width, size.height, mode, slide);
    SetButtonImage(*button, image, row);
    return button;
}

GImageButton* GCreate::CreateImageButtonInTable(GListener* listener, long parameter, GView* view,
                                                std::vector<GControl*>& table, long x, long y, long row, long id,
                                                const char* image, long mode) {
    // The table is the caller's: an id outside it must not be written.
    GThrowIf(id < 0 || id >= static_cast<long>(table.size()));
    const TImageSize size = ImageSizeOf(image);
    auto* button = Make<GImageButton>(view, WidgetInfo(id, x, y, size.width, size.height), id, mode);
    table[static_cast<size_t>(id)] = button;
    SetButtonImage(*button, image, row);
    BindToParameter(button, listener, parameter, 0);
    return button;
}
