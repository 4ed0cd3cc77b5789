// The Pindo editor: the note name and octave as frames of two picture
// strips, an arc of 31 lights of which at most one is lit, and the
// reference knob that writes its value under its needle. Main thread only.

#include "plugin-framework/controller.h"
#include "plugins/metering-utility/tuner_shell.h"
#include "toolkit/editors/factory/factory_views.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/editors/knobs/tuning_needle.h"
#include "toolkit/images/image.h"
#include "toolkit/views/controls/image_view.h"

namespace {

constexpr GRGB kTextColour{255, 0, 255, 255};
constexpr float kTextSize = 20.0f;
constexpr long kTextStyle = 4;

struct LightPlace {
    const char* image;
    long x, y;
};

// In arc order: flat from the left end, the centre, sharp to the right end.
constexpr LightPlace kLightPlaces[CTunerShell::kLights] = {
    {"hjq_l2", 52, 160},   {"hjq_l3", 50, 152},   {"hjq_l4", 50, 142},   {"hjq_l5", 50, 131},
    {"hjq_l6", 52, 119},   {"hjq_l7", 54, 108},   {"hjq_l8", 59, 98},    {"hjq_l9", 64, 88},
    {"hjq_l10", 70, 79},   {"hjq_l11", 78, 72},   {"hjq_l12", 87, 65},   {"hjq_l13", 97, 60},
    {"hjq_l14", 107, 55},  {"hjq_l15", 118, 52},  {"hjq_l16", 129, 51},  {"hjq_center", 140, 50},
    {"hjq_r16", 150, 51},  {"hjq_r15", 159, 52},  {"hjq_r14", 167, 55},  {"hjq_r13", 175, 59},
    {"hjq_r12", 181, 65},  {"hjq_r11", 188, 71},  {"hjq_r10", 194, 79},  {"hjq_r9", 199, 88},
    {"hjq_r8", 204, 98},   {"hjq_r7", 207, 108},  {"hjq_r6", 210, 119},  {"hjq_r5", 211, 131},
    {"hjq_r4", 212, 142},  {"hjq_r3", 211, 152},  {"hjq_r2", 209, 160},
};

// The note and octave pictures are strips whose labels run down, one per
// row; the view's frame picks the row.
class GStripDisplay : public GImageView {
public:
    using GImageView::GImageView;
    void Draw(GPort* port) override {
        DrawImageFrameInPort(port, {0, 0}, kPictureId, 0, GetImageFrame(kPictureId));
    }
};

GImageView* CreateStripDisplay(GFXCreate& factory, long x, long y, const char* image) {
    const GRP<GImage> picture = GImage::Create(image, 0);
    long width = 0, height = 0;
    GCreate::GetImageSize(picture, &width, &height);
    auto* display = factory_views::Make<GStripDisplay>(factory.GetParent(), factory_views::WidgetInfo(0, x, y, width, height),
                                                      picture, GImageView::kMultiFrameMode);
    display->SetImageFrame(GImageView::kPictureId, 0);
    return display;
}

GFXTuningNeedle* CreateReferenceKnob(GFXCreate& factory) {
    GView::TInfo info = factory_views::WidgetInfo(CTunerShell::kReferenceKnob, 74, 207, 152, 59);
    auto* knob = factory_views::Make<GFXTuningNeedle>(factory.GetParent(), info, CTunerShell::kReferenceKnob,
                                                      GGeoPoint<float>{76.0f, -49.0f}, 84.0f, 225.0f, -45.0f, 1);
    knob->SetImageByName(GFXKnob::kThumbImage, "hjq_thumb_01", 0, false);
    knob->GSliderRadial::SetThumbOffset({11.0f, 9.0f}, 0);
    GIText& text = knob->GetValueTextStyle();
    text.SetColor(kTextColour);
    text.SetFont(gDefaultText.GetTextFont());
    text.SetSize(kTextSize);
    text.SetAlignment(kTextStyle);
    factory.RegisterControl(knob, CTunerShell::kReferenceKnob);
    factory.BindControl(knob, CTunerShell::kReference, 0);
    return knob;
}

}  // namespace

void CTunerShell::BuildEditor() {
    GView* background = CreateBackground("hjq_back", 1, 0, 0);
    GFXCreate factory(this, background, kTextColour, kTextSize, kTextStyle, false, false);
    factory.SetControlOptions(false, false);
    CreateReferenceKnob(factory);
    noteDisplay_ = CreateStripDisplay(factory, 120, 127, "hjq_keynotes");
    octaveDisplay_ = CreateStripDisplay(factory, 142, 163, "hjq_octaves");
    for (long i = 0; i < kLights; ++i) {
        const LightPlace& place = kLightPlaces[i];
        lights_[static_cast<size_t>(i)] = factory.CreateImage(0, place.x, place.y, place.image, 0, 0, 0);
    }
}

void CTunerShell::EditorOpened() {
    CheckHostTuning();
    HideAllLights();
    // The views are new: nothing of an earlier editor is on them.
    currentLight_ = kNoLight;
    shownNoteFrame_ = shownOctaveFrame_ = -1;
    needle_ = static_cast<float>(kCentreLight);
    lastRefresh_ = NowSeconds();
    RefreshDisplay();
}

void CTunerShell::EditorClosing() {
    lights_.fill(nullptr);
    noteDisplay_ = octaveDisplay_ = nullptr;
}

void CTunerShell::SetDisplayFrame(GImageView* display, long frame) {
    if (!display || display->GetImageFrame(GImageView::kPictureId) == frame) return;
    display->SetImageFrame(GImageView::kPictureId, frame);
    display->InvalidateFrame(true);
}
