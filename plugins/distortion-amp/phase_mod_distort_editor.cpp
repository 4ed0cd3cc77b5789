// Knickel's editor: Cutoff and Resonance knobs on the left under the Monitor
// button, the Mix fader on the right, the Max. Modulation and Intensity
// sliders below a plane picture whose shape follows Cutoff, Resonance and
// Max. Modulation. Phase Reverse has no control here.

#include "plugins/distortion-amp/phase_mod_distort_shell.h"
#include "plugins/distortion-amp/plane_picture.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/images/rgb.h"
#include "toolkit/views/controls/image_view.h"
#include "toolkit/views/special/fx_talvenor.h"

namespace {

constexpr const char* kBackground = "uv_fx_back_knickel";
constexpr const char* kMonitorButtonImage = "uv_fx_button_01";
constexpr GRGB kTextColour{255, 133, 210, 245};
constexpr float kTextSize = 11.0f;
constexpr long kTextStyle = 4;
constexpr long kToggle = 1;

// The plane parameters the picture moves.
constexpr int kCutoffShape = 45;
constexpr int kResonanceShape = 15;
constexpr int kModulationShape = 16;
constexpr int kPictureKey = 0;

}  // namespace

void CPhaseModDistortShell::BuildEditor() {
    GView* background = CreateBackground(kBackground, 1, 0, 0);
    GFXCreate factory(this, background, kTextColour, kTextSize, kTextStyle, false, true);
    factory.CreateKnob(kCutoffKnob, 12, kCutoff, 11, 57);
    factory.CreateKnob(kResonanceKnob, 13, kResonance, 11, 167);
    factory.CreateVerticalFader(kMixFader, 14, kMix, 218, 22);
    factory.CreateHorizontalSlider(kMaxModulationSlider, 15, kMaxModulation, 109, 179);
    factory.CreateHorizontalSlider(kIntensitySlider, 16, kIntensity, 109, 222);
    factory.CreateButton(kMonitorButton, kMonitor, 11, 15, kMonitorButtonImage, 0, kToggle);
    factory.CreatePhaseDistortionGraph(kPicture, 97, 43);
}

void CPhaseModDistortShell::EditorOpened() { drawn_ = TPictureSettings{}; }

// The picture is redrawn only when one of its three settings has moved,
// whoever moved it: the editor, the host or a loaded setting. The idle's
// update follows, so the new picture is shown in the same pass.
void CPhaseModDistortShell::IdleHook() {
    if (GFXTalvenor* picture = FindPlanePicture(*this, kPicture)) DrawPicture(*picture);
}

void CPhaseModDistortShell::DrawPicture(GFXTalvenor& picture) {
    const TPictureSettings now{ControllerPosition(*this, kCutoff), ControllerPosition(*this, kResonance),
                               ControllerPosition(*this, kMaxModulation)};
    if (now == drawn_) return;
    GImgPlaneSetPair& planes = picture.GetPlaneSetPair();
    planes.SetPlaneParam(kCutoffShape, 0.5f * now.cutoff);
    planes.SetPlaneParam(kResonanceShape, 0.52f * now.resonance - 0.24f);
    planes.SetPlaneParam(kModulationShape, 0.54f * now.maxModulation + 0.2f);
    planes.Render(kPictureKey, true);
    picture.InvalidateFrame(true);
    drawn_ = now;
}
