// Snabbel's editor: the Drive slider along the top, Tone, Clip Filter and
// Mix faders, the LP Filter knob and the high shelf's two knobs, the
// Symmetry slider below a plane picture whose shape, light and brightness
// follow the first six settings. Input and Output Gain have no control here.

#include "plugins/distortion-amp/clip_drive_shell.h"
#include "plugins/distortion-amp/plane_picture.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/images/rgb.h"
#include "toolkit/planes/plane.h"
#include "toolkit/views/controls/image_view.h"
#include "toolkit/views/special/fx_talvenor.h"

namespace {

constexpr const char* kBackground = "uv_fx_back_snabbel";
constexpr GRGB kTextColour{255, 133, 210, 245};
constexpr float kTextSize = 11.0f;
constexpr long kTextStyle = 4;
constexpr int kPictureKey = 0;

// The picture's light: it swings with the LP Filter and brightens with Mix.
GImgEffect LightFor(float lpFilter, float mix) {
    GImgEffect effect;
    effect.SetAngle((1.0f - lpFilter) * 320.0f - 70.0f);
    effect.SetElevation(45.0f);
    effect.SetScale(82.0f);
    effect.SetWord4(1.4f * mix + 1.4f);
    effect.SetWord3(0.3f);
    return effect;
}

}  // namespace

void CClipDriveShell::BuildEditor() {
    GView* background = CreateBackground(kBackground, 1, 0, 0);
    GFXCreate factory(this, background, kTextColour, kTextSize, kTextStyle, false, true);
    factory.CreateHorizontalSlider(kDriveSlider, 7, kDrive, 15, 13);
    factory.CreateHorizontalSlider(kSymmetrySlider, 9, kSymmetry, 77, 176);
    factory.CreateVerticalFader(kToneFader, 8, kTone, 14, 71);
    factory.CreateVerticalFader(kClipFilterFader, 10, kClipFilter, 172, 24);
    factory.CreateVerticalFader(kMixFader, 18, kMix, 243, 24);
    factory.CreateKnob(kLpFilterKnob, 11, kLpFilter, 295, 77);
    factory.CreateKnob(kShelfFrequencyKnob, 12, kShelfFrequency, 376, 29);
    factory.CreateCenterKnob2(kShelfGainKnob, 13, kShelfGain, 376, 124);
    factory.CreateClipDistortionGraph(kPicture, 75, 73);
}

void CClipDriveShell::EditorOpened() { pictureShown_ = false; }

// Redrawn only when one of the six settings has moved, whoever moved it;
// the idle's update follows, so the new picture shows in the same pass.
void CClipDriveShell::IdleHook() {
    if (GFXTalvenor* picture = FindPlanePicture(*this, kPicture)) DrawPicture(*picture);
}

void CClipDriveShell::DrawPicture(GFXTalvenor& picture) {
    std::array<float, 6> now{};
    for (long index = kDrive; index <= kLpFilter; ++index) now[index - kDrive] = ControllerPosition(*this, index);
    if (pictureShown_ && now == drawn_) return;
    const float drive = now[0], tone = now[1], symmetry = now[2], mix = now[3], clipFilter = now[4],
                lpFilter = now[5];
    GImgPlaneSetPair& planes = picture.GetPlaneSetPair();
    planes.SetPlaneParam(52, 0.72f * tone);
    planes.SetPlaneParam(2, 0.4f - 0.12f * tone);
    planes.SetPlaneParam(50, 1.0f - drive);
    planes.SetPlaneParam(46, 0.92f - 0.32f * drive);
    planes.SetPlaneParam(9, 300.0f * drive - 55.0f);
    planes.SetPlaneParam(45, 0.5f * clipFilter);
    planes.SetPlaneParam(15, -symmetry);
    planes.SetEffect(LightFor(lpFilter, mix));
    planes.SetPlaneWord(&kTextColour);
    planes.Render(kPictureKey, true);
    picture.InvalidateFrame(true);
    drawn_ = now;
    pictureShown_ = true;
}
