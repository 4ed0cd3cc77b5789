// The factory's operations for pictures and buttons that no built-in editor
// calls: kept for editors outside the built-in set.

#include "toolkit/editors/factory/factory_views.h"
#include "toolkit/editors/factory/widget_factory.h"
#include "toolkit/images/image.h"
#include "toolkit/views/controls/blink_button.h"
#include "toolkit/views/controls/image_button.h"
#include "toolkit/views/controls/image_view.h"
#include "toolkit/views/controls/preset_button.h"
#include "toolkit/views/controls/text_button.h"
#include "toolkit/views/special/flash_light.h"

using factory_views::Make;
using factory_views::WidgetInfo;

namespace {

template <typename Button>
void Dress(Button& button, const char* image, long row, const GRP<GSlideActivation>& slide) {
    button.SetImageByName(0, image, 0, false);
    button.SetFrameIndex(row);
    if (slide) button.AddSlideActivation(slide);
}

GView::Rect TextRect(long tx, long ty, long tw, long th) {
    return {static_cast<float>(tx), static_cast<float>(ty), static_cast<float>(tx + tw), static_cast<float>(ty + th)};
}

}  // namespace

GImageView* GCreate::CreateImageInView(GView* view, long id, long x, long y, const char* image, long loadFlag,
                                       long) {
    const GRP<GImage> picture = GImage::Create(image, loadFlag);
    long width = 0, height = 0;
    GetImageSize(picture, &width, &height);
    return Make<GImageView>(view, WidgetInfo(id, x, y, width, height), picture, GImageView::kCopyMode);
}

GFlashLight* GCreate::CreateFlashLight(long id, long x, long y, long intervalMs, long running, const char* image) {
    const TImageSize size = ImageSizeOf(image);
    auto* light = Make<GFlashLight>(parent_, WidgetInfo(id, x, y, size.width, size.height), intervalMs, running != 0);
    light->SetImageByName(0, image, 0, false);
    return light;
}

GImageButton2* GCreate::CreateButton2(long id, long parameter, long x, long y, const char* image, long row,
                                      long mode, const GRP<GSlideActivation>& slide) {
    const TImageSize size = ImageSizeOf(image);
    auto* button = Make<GImageButton2>(parent_, WidgetInfo(id, x, y, size.width, size.height), id, mode);
    Dress(*button, image, row, slide);
    RegisterAndBind(button, id, parameter);
    return button;
}

GBlinkButton* GCreate::CreateBlinkButton(long id, long parameter, long x, long y, const char* image, long mode,
                                         const GRP<GSlideActivation>& slide) {
    const TImageSize size = ImageSizeOf(image);
    auto* button = Make<GBlinkButton>(parent_, WidgetInfo(id, x, y, size.width, size.height), id, mode);
    Dress(*button, image, 0, slide);
    RegisterAndBind(button, id, parameter);
    return button;
}

GPresetButton* GCreate::CreatePresetButton(long id, long, long x, long y, const char* image, long row, long mode,
                                           const GRP<GSlideActivation>& slide) {
    const TImageSize size = ImageSizeOf(image);
    auto* button = Make<GPresetButton>(parent_, WidgetInfo(id, x, y, size.width, size.height), id, mode);
    Dress(*button, image, row, slide);
    RegisterControl(button, id);
    return button;
}

GTextButton2* GCreate::CreateImageTextButton(long id, long parameter, long x, long y, const char* image, long row,
                                             long mode, const GRP<GSlideActivation>& slide) {
    const TImageSize size = ImageSizeOf(image);
    auto* button = Make<GTextButton2>(parent_, WidgetInfo(id, x, y, size.width, size.height), id, mode);
    button->TextStyle() = Text();
    Dress(*button, image, row, slide);
    RegisterAndBind(button, id, parameter);
    return button;
}

GTextButton* GCreate::MakeTextButton(long id, long x, long y, long w, long h, long tx, long ty, long tw, long th,
                                     long mode, const GRP<GSlideActivation>& slide) {
    auto* button = Make<GTextButton>(parent_, WidgetInfo(id, x, y, w, h), id, TextRect(tx, ty, tw, th), mode);
    button->TextStyle() = Text();
    if (slide) button->AddSlideActivation(slide);
    return button;
}

GTextButton* GCreate::CreateTextButton(long id, long parameter, long x, long y, long w, long h, long mode,
                                       const GRP<GSlideActivation>& slide) {
    return CreateTextButton(id, parameter, x, y, w, h, 0, 0, w, h, mode, slide);
}

GTextButton* GCreate::CreateTextButton(long id, long parameter, long x, long y, long w, long h, long tx, long ty,
                                       long tw, long th, long mode, const GRP<GSlideActivation>& slide) {
    GTextButton* button = MakeTextButton(id, x, y, w, h, tx, ty, tw, th, mode, slide);
    RegisterAndBind2(button, id, parameter);
    return button;
}

GTextButton* GCreate::CreateTextButton(long id, long parameter, long x, long y, long tx, long ty, long tw, long th,
                                       const char* image, long row, long mode, const GRP<GSlideActivation>& slide) {
    const TImageSize size = ImageSizeOf(image);
    GTextButton* button = MakeTextButton(id, x, y, size.width, size.height, tx, ty, tw, th, mode, slide);
    button->SetImageByName(0, image, 0, false);
    button->SetFrameIndex(row);
    RegisterAndBind(button, id, parameter);
    return button;
}

GTextButton2* GCreate::CreateTextButton2(long id, long parameter, long x, long y, long w, long h, long mode,
                                         const GRP<GSlideActivation>& slide) {
    auto* button = Make<GTextButton2>(parent_, WidgetInfo(id, x, y, w, h), id, mode);
    button->TextStyle() = Text();
    if (slide) button->AddSlideActivation(slide);
    RegisterAndBind2(button, id, parameter);
    return button;
}
