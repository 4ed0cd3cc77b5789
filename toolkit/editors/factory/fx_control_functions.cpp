// The table-kept effect controls: knobs, sliders, faders, labels, buttons
// and menus with the standard "fx_" images, each stored in the caller's
// table and bound to the plug-in shell without a factory.

#include "toolkit/editors/factory/fx_control_functions.h"

#include <cstdint>
#include <initializer_list>

#include "toolkit/drawing/attributes.h"
#include "toolkit/editors/factory/factory_views.h"
#include "toolkit/editors/factory/widget_factory.h"
#include "toolkit/editors/knobs/fx_knob.h"
#include "toolkit/editors/sliders/fx_slider_linear.h"
#include "toolkit/editors/sliders/fx_slider_linear2.h"
#include "toolkit/editors/sliders/fx_slider_linear_text.h"
#include "toolkit/editors/sliders/fx_slider_mirror_linear.h"
#include "toolkit/foundation/exceptions.h"
#include "toolkit/images/colour_constants.h"
#include "toolkit/images/image.h"
#include "toolkit/views/controls/image_button.h"
#include "toolkit/views/controls/image_view.h"
#include "toolkit/views/controls/pop_up_menu.h"
#include "toolkit/views/controls/text_control.h"
#include "toolkit/views/core/root_view.h"

using factory_views::Make;
using factory_views::WidgetInfo;

namespace fx_controls {
namespace {

using Point = GGeoPoint<float>;

constexpr long kLabelHeight = 12;
constexpr long kLabelStyle = 3;
constexpr float kLabelTextSize = 11.0f;
constexpr long kMenuTextStyle = 4;
const Point kThumbCentre{11.5f, 11.5f};

// The caller's table is written only inside its bounds.
void CheckId(const TPlace& place, long id) {
    if (place.table) GThrowIf(id < 0 || id >= static_cast<long>(place.table->size()));
}

void Store(const TPlace& place, GControl* control, long id) {
    if (place.table) (*place.table)[static_cast<size_t>(id)] = control;
}

void Bind(const TPlace& place, GControl* control, std::initializer_list<long> parameters) {
    long valueId = 0;
    for (long parameter : parameters)
        BindControlToParameter(place.shell, control, place.listener, parameter, valueId++);
}

// Index 0 names no colour (it would be transparent): its labels keep the
// default text colour so that they stay readable.
GRGB LabelColour(long colourIndex) {
    if (colourIndex == 0) return gDefaultText.GetTextColor();
    const bool named = colourIndex >= 1 && colourIndex <= static_cast<long>(gNamedColours.size());
    return GetNamedColour(named ? static_cast<int32_t>(colourIndex) : -1);
}

GIText LabelText(long colourIndex, long style) {
    GIText text = gDefaultText;
    text.SetColor(LabelColour(colourIndex));
    text.SetAlignment(style);
    text.SetSize(kLabelTextSize);
    return text;
}

GTextControl* MakeLabel(const TPlace& place, long parameter, long id, long x, long y, long width, long colourIndex,
                        long style, bool bound) {
    CheckId(place, id);
    auto* label = Make<GTextControl>(place.parent, WidgetInfo(id, x, y, width, kLabelHeight), id,
                                     gDefaultText.GetTextFont(), true);
    label->SetTextInfo(LabelText(colourIndex, style), 0, 0);
    Store(place, label, id);
    if (bound) BindControlToParameter(place.shell, label, place.listener, parameter, 0);
    return label;
}

GTextControl* Label(const TPlace& place, long parameter, long id, long x, long y, long width, long colourIndex) {
    return MakeLabel(place, parameter, id, x, y, width, colourIndex, kLabelStyle, true);
}

void Colour(GView& view, long colourIndex) {
    if (colourIndex != 0) GCreate::ApplyColourScheme(view, colourIndex);
}

GFXKnob* Knob(const TPlace& place, long parameter, long x, long y, long id, long colourIndex, long w, long h,
              const Point& centre, float radius, float startAngle, float endAngle, const char* body) {
    GCreate::RequireImages({"fx_thumb_01_00", body});
    CheckId(place, id);
    auto* knob = Make<GFXKnob>(place.parent, WidgetInfo(id, x, y, w, h), static_cast<unsigned long>(id), centre,
                               radius, startAngle, endAngle, 0);
    Store(place, knob, id);
    knob->SetImageByName(0, "fx_thumb_01_00", 0, false);
    knob->GSliderRadial::SetThumbOffset(kThumbCentre, 0);
    knob->SetImageByName(2, body, 0, false);
    Bind(place, knob, {parameter});
    Colour(*knob, colourIndex);
    return knob;
}

struct TTrack {
    Point start, end, thumbOffset;
};

GFXSliderLinear* Slider(const TPlace& place, long parameter, long x, long y, long id, long colourIndex, long w,
                        long h, const TTrack& track, const char* thumb, const char* bar) {
    if (bar) GCreate::RequireImages({thumb, bar}); else GCreate::RequireImages({thumb});
    CheckId(place, id);
    auto* slider = Make<GFXSliderLinear>(place.parent, WidgetInfo(id, x, y, w, h), static_cast<unsigned long>(id),
                                         track.start, track.end);
    Store(place, slider, id);
    slider->SetImageByName(GFXSliderLinear::kThumbImage, thumb, 0, false);
    slider->SetThumbOffset(track.thumbOffset, 0);
    if (bar) slider->SetImageByName(GFXSliderLinear::kBarImage, bar, 0, false);
    Bind(place, slider, {parameter});
    Colour(*slider, colourIndex);
    return slider;
}

TTrack HorizontalTrack(long trackEndX, const Point& thumbOffset) {
    return {{12, 12}, {static_cast<float>(trackEndX), 12}, thumbOffset};
}

TTrack VerticalTrack(long height) {
    return {{12, static_cast<float>(height - 12)}, {12, 12}, kThumbCentre};
}

struct TFaderShape {
    long width;
    Point textOffset;
    float trackX;
    Point thumbOffset;
    const char* thumb;
};

// The fader writes its own value text in the label colour; its scheme is
// applied for every index, 0 included, before it is bound.
GFXSliderLinearText* Fader(const TPlace& place, long parameter, long x, long y, long colourIndex, long id,
                           const TFaderShape& shape) {
    GCreate::RequireImages({shape.thumb, "fx_vert_03_00"});
    CheckId(place, id);
    auto* fader = Make<GFXSliderLinearText>(place.parent, WidgetInfo(id, x, y, shape.width, 158),
                                            static_cast<unsigned long>(id), Point{shape.trackX, 143},
                                            Point{shape.trackX, 13}, shape.textOffset);
    Store(place, fader, id);
    fader->SetImageByName(GFXSliderLinearText::kThumbImage, shape.thumb, 0, false);
    fader->SetThumbOffset(shape.thumbOffset, 0);
    fader->SetImageByName(GFXSliderLinearText::kBarImage, "fx_vert_03_00", 0, false);
    fader->SetTextInfo(LabelText(colourIndex, kLabelStyle), 0, 0);
    GCreate::ApplyColourScheme(*fader, colourIndex);
    Bind(place, fader, {parameter});
    return fader;
}

void DoubleSlider(const TPlace& place, long parameter0, long parameter1, long x, long y, long colourIndex, long id,
                  long label0Id, long label1Id, float secondY) {
    GCreate::RequireImages({"fx_thumb_03_00", "fx_thumb_04_00", "fx_horiz_01_00", "fx_horiz_02_00"});
    CheckId(place, id);
    auto* slider = Make<GFXSliderLinear2>(place.parent, WidgetInfo(id, x, y, 144, 42),
                                          static_cast<unsigned long>(id));
    Store(place, slider, id);
    slider->AddGeometrie({12, 13}, {132, 13}, {11.5f, 12}, 0);
    slider->AddGeometrie({12, secondY}, {132, secondY}, {11.5f, 15}, 1);
    slider->SetImageByName(0, "fx_thumb_03_00", 0, false);
    slider->SetImageByName(1, "fx_thumb_04_00", 0, false);
    slider->SetImageByName(2, "fx_horiz_01_00", 0, false);
    slider->SetImageByName(5, "fx_horiz_02_00", 0, false);
    Bind(place, slider, {parameter0, parameter1});
    Colour(*slider, colourIndex);
    Label(place, parameter0, label0Id, x + 90, y - 13, 48, colourIndex);
    Label(place, parameter1, label1Id, x + 90, y + 49, 48, colourIndex);
}

}  // namespace

void GrowControlFrame(const ControlTable& table, long dx, long dy, long id) {
    if (id < 0 || id >= static_cast<long>(table.size())) return;
    GControl* control = table[static_cast<size_t>(id)];
    if (!control) return;
    GView::Rect frame = control->GetFrame();
    (dx > 0 ? frame.right : frame.left) += static_cast<float>(dx);
    (dy > 0 ? frame.bottom : frame.top) += static_cast<float>(dy);
    control->SetFrame(frame, true);
}

std::unique_ptr<GBaseView> CreateBaseView(long x, long y, long w, long h, bool shown) {
    GView::TInfo info;
    info.Set(0, x, y, w, h, false, true, false, false, false, false);
    std::unique_ptr<GBaseView> root(GCheckAlloc(new GBaseView(info)));
    root->Open(true, shown, true);
    return root;
}

GImageView* CreateImageViewNamed(GView* parent, long id, long x, long y, const char* imageName, long mode) {
    long width = 0;
    long height = 0;
    GCreate::GetImageSize(imageName, &width, &height);
    const GRP<GImage> image = GImage::Create(imageName, 0);
    if (!image) throw GResException(imageName);
    return Make<GImageView>(parent, WidgetInfo(id, x, y, width, height), image, static_cast<int32_t>(mode));
}

GImageView* CreateImageViewRes(GView* parent, long id, long x, long y, const GResFormatImagePNG* record, long mode) {
    if (!record) throw GResException("no image record");
    const GRP<GImage> image = GImage::CreateFromResource(record, 0);
    if (!image) throw GResException(record->GetName());
    long width = 0;
    long height = 0;
    GCreate::GetImageSize(image, &width, &height);
    return Make<GImageView>(parent, WidgetInfo(id, x, y, width, height), image, static_cast<int32_t>(mode));
}

GTextControl* CreateColorLabel(const TPlace& place, long parameter, long x, long y, long colourIndex, long id,
                               long width, long style) {
    return MakeLabel(place, parameter, id, x, y, width, colourIndex, style, true);
}

GImageButton* CreateImageButtonForParameter(const TPlace& place, long parameter, long x, long y, long row, long id,
                                            const char* imageName, long kind) {
    long width = 0;
    long height = 0;
    GCreate::GetImageSize(imageName, &width, &height);
    CheckId(place, id);
    auto* button = Make<GImageButton>(place.parent, WidgetInfo(id, x, y, width, height), id, kind);
    button->SetImageByName(0, imageName, 0, false);
    button->SetFrameIndex(row);
    // Without a table the button is made but neither kept nor bound.
    if (place.table) {
        Store(place, button, id);
        BindControlToParameter(place.shell, button, place.listener, parameter, 0);
    }
    return button;
}

GPopUpMenu* CreateMenuForParameter(const TPlace& place, long parameter, long x, long y, long w, long h,
                                   const TMenuLook& look) {
    if (look.image) GCreate::RequireImages({look.image});
    CheckId(place, look.id);
    const GView::Rect textRect{static_cast<float>(look.textLeft), static_cast<float>(look.textTop),
                               static_cast<float>(look.textLeft + look.textWidth),
                               static_cast<float>(look.textTop + look.textHeight)};
    const GView::Point offset{static_cast<float>(look.offsetX), static_cast<float>(look.offsetY)};
    auto* menu = Make<GPopUpMenu>(place.parent, WidgetInfo(look.id, x, y, w, h), look.id, textRect, offset, true,
                                  false, false);
    Store(place, menu, look.id);
    menu->SetImageRow(look.imageRow);
    GIText text = gDefaultText;
    text.SetColor(look.colour);
    text.SetSize(static_cast<float>(look.textSize));
    text.SetAlignment(kMenuTextStyle);
    menu->SetTextInfo(text, 0, 0);
    if (look.image) menu->SetImageByName(0, look.image, look.imageRow, false);
    BindMenuToParameter(place.shell, menu, place.listener, parameter, 0);
    return menu;
}

GFXKnob* CreateFxKnob64(const TPlace& place, long parameter, long x, long y, long colourIndex, long id, long labelId,
                        long labelDx, long labelDy) {
    GFXKnob* knob = Knob(place, parameter, x, y, id, colourIndex, 64, 64, {31, 31}, 20, 250, -70, "fx_rad_02_00");
    if (labelId > 0) Label(place, parameter, labelId, x + labelDx, y + labelDy, 48, colourIndex);
    return knob;
}

GFXKnob* CreateFxKnob74(const TPlace& place, long parameter, long x, long y, long colourIndex, long id,
                        long labelId) {
    GFXKnob* knob = Knob(place, parameter, x, y, id, colourIndex, 74, 73, {35, 35}, 24, 270, 270, "fx_rad_03_00");
    if (labelId > 0) Label(place, parameter, labelId, x + 10, y + 74, 48, colourIndex);
    return knob;
}

GFXKnob* CreateFxKnob74Label(const TPlace& place, long parameter, long x, long y, long colourIndex, long id,
                             long labelId, long labelDx, long labelDy) {
    GFXKnob* knob = Knob(place, parameter, x, y, id, colourIndex, 74, 73, {35, 35}, 24, 250, -70, "fx_rad_01_00");
    if (labelId > 0) Label(place, parameter, labelId, x + labelDx + 10, y + labelDy + 74, 52, colourIndex);
    return knob;
}

GFXSliderLinear* CreateFxSlider(const TPlace& place, long parameter, long x, long y, long labelX, long labelY,
                                long colourIndex, long id, long labelId, long trackEndX) {
    GFXSliderLinear* slider = Slider(place, parameter, x, y, id, colourIndex, 144, 25,
                                     HorizontalTrack(trackEndX, kThumbCentre), "fx_thumb_01_00", "fx_horiz_01_00");
    if (labelId > 0) Label(place, parameter, labelId, labelX, labelY, 50, colourIndex);
    return slider;
}

GFXSliderLinear* CreateFxSlider165(const TPlace& place, long parameter, long x, long y, long colourIndex, long id,
                                   long labelId, long trackEndX) {
    GFXSliderLinear* slider = Slider(place, parameter, x, y, id, colourIndex, 165, 25,
                                     HorizontalTrack(trackEndX, {12, 12}), "fx_thumb_01_00", "fx_horiz_04_00");
    if (labelId > 0) Label(place, parameter, labelId, x + trackEndX - 44, y - 13, 50, colourIndex);
    return slider;
}

GFXSliderLinear* CreateFxSliderLabelEnd(const TPlace& place, long parameter, long x, long y, long colourIndex,
                                        long id, long labelId, long trackEndX) {
    GFXSliderLinear* slider = Slider(place, parameter, x, y, id, colourIndex, 144, 25,
                                     HorizontalTrack(trackEndX, kThumbCentre), "fx_thumb_01_00", "fx_horiz_01_00");
    if (labelId > 0) Label(place, parameter, labelId, x + trackEndX - 41, y - 13, 50, colourIndex);
    return slider;
}

GFXSliderLinear* CreateFxSliderTwoLabels(const TPlace& place, long parameter, long x, long y, long colourIndex,
                                         long id, long label0Id, long label1Id, long labelDy) {
    GFXSliderLinear* slider = Slider(place, parameter, x, y, id, colourIndex, 144, 25,
                                     HorizontalTrack(131, kThumbCentre), "fx_thumb_02_00", nullptr);
    MakeLabel(place, parameter, label0Id, x + 3, y + labelDy + 25, 42, colourIndex, kLabelStyle, false);
    Label(place, parameter, label1Id, x + 99, y + labelDy + 25, 42, colourIndex);
    return slider;
}

void CreateFxMirrorSlider(const TPlace& place, long parameter0, long parameter1, long x, long y, long colourIndex,
                          long id, long labelId) {
    GCreate::RequireImages({"fx_thumb_09_00", "fx_thumb_10_00", "fx_horiz_03_00"});
    CheckId(place, id);
    auto* slider = Make<GFXSliderMirrorLinear>(place.parent, WidgetInfo(id, x, y, 144, 25),
                                               static_cast<unsigned long>(id), Point{12, 12}, Point{131, 12});
    Store(place, slider, id);
    slider->SetImageByName(GFXSliderMirrorLinear::kThumb0Image, "fx_thumb_09_00", 0, false);
    slider->SetThumbOffset(kThumbCentre, 0);
    slider->SetImageByName(GFXSliderMirrorLinear::kThumb1Image, "fx_thumb_10_00", 0, false);
    slider->SetThumbOffset(kThumbCentre, 1);
    slider->SetImageByName(GFXSliderMirrorLinear::kBarImage, "fx_horiz_03_00", 0, false);
    Bind(place, slider, {parameter0, parameter1});
    Colour(*slider, colourIndex);
    // A negative label id still makes the label; it names no entry of the
    // table, so the label is shown and bound but not kept.
    if (labelId > 0) Label(place, parameter0, labelId, x + 90, y - 13, 48, colourIndex);
    if (labelId < 0) {
        const TPlace unkept{place.shell, place.listener, place.parent, nullptr};
        Label(unkept, parameter0, labelId, x + 90, y - 13, 48, colourIndex);
    }
}

void CreateFxDoubleSlider(const TPlace& place, long parameter0, long parameter1, long x, long y, long colourIndex,
                          long id, long label0Id, long label1Id) {
    DoubleSlider(place, parameter0, parameter1, x, y, colourIndex, id, label0Id, label1Id, 34);
}

void CreateFxDoubleSlider2(const TPlace& place, long parameter0, long parameter1, long x, long y, long colourIndex,
                           long id, long label0Id, long label1Id) {
    DoubleSlider(place, parameter0, parameter1, x, y, colourIndex, id, label0Id, label1Id, 33);
}

GFXSliderLinear* CreateFxVerticalSlider(const TPlace& place, long parameter, long x, long y, long colourIndex,
                                        long id, long labelId, long height) {
    GFXSliderLinear* slider = Slider(place, parameter, x, y, id, colourIndex, 25, height, VerticalTrack(height),
                                     "fx_thumb_01_00", "fx_vert_01_00");
    if (labelId > 0) Label(place, parameter, labelId, x - 12, y + height + 20, 48, colourIndex);
    return slider;
}

GFXSliderLinear* CreateFxVerticalSliderNear(const TPlace& place, long parameter, long x, long y, long colourIndex,
                                            long id, long labelId, long height) {
    GFXSliderLinear* slider = Slider(place, parameter, x, y, id, colourIndex, 25, height, VerticalTrack(height),
                                     "fx_thumb_01_00", "fx_vert_01_00");
    if (labelId > 0) Label(place, parameter, labelId, x - 12, y + height + 1, 48, colourIndex);
    return slider;
}

GFXSliderLinearText* CreateFxFader(const TPlace& place, long parameter, long x, long y, long colourIndex, long id) {
    return Fader(place, parameter, x, y, colourIndex, id, {56, {-39, -4}, 39, {40, 12}, "fx_thumb_08_00"});
}

GFXSliderLinearText* CreateFxFaderNarrow(const TPlace& place, long parameter, long x, long y, long colourIndex,
                                         long id) {
    return Fader(place, parameter, x, y, colourIndex, id, {54, {5, -4}, 15, {15, 12}, "fx_thumb_07_00"});
}

GFXSliderLinearText* CreateFxFader6(const TPlace& place, long parameter, long x, long y, long colourIndex, long id) {
    return Fader(place, parameter, x, y, colourIndex, id, {56, {-39, -5}, 41, {40, 12}, "fx_thumb_06_00"});
}

GFXSliderLinearText* CreateFxFader5(const TPlace& place, long parameter, long x, long y, long colourIndex, long id) {
    return Fader(place, parameter, x, y, colourIndex, id, {56, {5, -4}, 15, {15, 12}, "fx_thumb_05_00"});
}

}  // namespace fx_controls
