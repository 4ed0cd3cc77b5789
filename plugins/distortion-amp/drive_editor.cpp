// Brutzel's and Krazzel's editor: the Drive and Output faders on either
// side, the Tone knob between them and a plane picture above the knob whose
// shape grows with Drive and whose light turns with Tone.

#include "plugins/distortion-amp/drive_shell.h"
#include "plugins/distortion-amp/plane_picture.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/images/rgb.h"
#include "toolkit/planes/plane.h"
#include "toolkit/views/controls/image_view.h"
#include "toolkit/views/special/fx_talvenor.h"

namespace {

constexpr GRGB kTextColour{255, 133, 210, 245};
constexpr float kTextSize = 11.0f;
constexpr long kTextStyle = 4;
constexpr long kPictureX = 103;
constexpr int kPictureKey = 0;

}  // namespace

void CDriveShellBase::BuildEditor() {
    GView* background = CreateBackground(layout_.background, 1, 0, 0);
    GFXCreate factory(this, background, kTextColour, kTextSize, kTextStyle, false, true);
    factory.CreateVerticalFader(kDriveFader, kDriveField, kDrive, layout_.driveX, 29);
    factory.CreateVerticalFader(kOutputFader, kOutputField, kOutput, layout_.outputX, 29);
    factory.CreateKnob(layout_.toneKnob, kToneField, kTone, 99, 92);
    if (layout_.toneKnob == kOverdriveToneKnob)
        factory.CreateOverdriveGraph(kPicture, kPictureX, layout_.pictureY);
    else
        factory.CreateDistortionGraph(kPicture, kPictureX, layout_.pictureY);
}

void CDriveShellBase::EditorOpened() { ControlsUpdated(kDrive, 0); }

// Only the three settings the editor shows touch the picture; a control's
// own message (index 0) is followed by its parameter's refresh.
void CDriveShellBase::ControlsUpdated(long index, long) {
    if (index >= kDrive && index <= kOutput) SetStateFlags(GetStateFlags() | kPictureStale);
}

void CDriveShellBase::IdleHook() {
    if ((GetStateFlags() & kPictureStale) == 0) return;
    SetStateFlags(GetStateFlags() & ~kPictureStale);
    DrawPicture();
}

void CDriveShellBase::DrawPicture() {
    GFXTalvenor* picture = FindPlanePicture(*this, kPicture);
    if (!picture) return;
    // Where the fader and the knob stand, as the controls' steps over their
    // step counts.
    const float drive = ControllerPosition(*this, kDrive);
    const float tone = ControllerPosition(*this, kTone);
    GImgPlaneSetPair& planes = picture->GetPlaneSetPair();
    planes.SetPlaneParam(52, layout_.driveSwing * drive);
    planes.SetPlaneParam(2, 0.4f - 0.12f * drive);
    planes.SetPlaneParam(50, 1.0f - tone);
    planes.SetPlaneParam(9, 300.0f * tone - 55.0f);
    planes.SetPlaneParam(46, layout_.toneLightBase - layout_.toneLightSwing * tone);
    planes.Render(kPictureKey, true);
    picture->InvalidateFrame(true);
}
