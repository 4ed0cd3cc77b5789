// Vorquen's editor in the organ look: three speed buttons that work as one
// radio group on "Rotor Speed", fields for cabinet, deflector and motor
// control, and sliders for the fast rate, inertia and the microphones.

#include "plugins/modulation-pitch/rotary_speaker_shell.h"
#include "toolkit/editors/factory/mpl5_create.h"
#include "toolkit/views/controls/button.h"
#include "toolkit/views/controls/image_view.h"

namespace {

constexpr const char* kBackground = "mpl5_back_05";
// One frame a row: 0 Chorale, 1 Tremolo, 2 Brake.
constexpr const char* kSpeedButtons = "mpl5_button_05";
constexpr long kFieldWidth = 38, kFieldHeight = 12;

}  // namespace

void CRotarySpeakerShell::BuildEditor() {
    GView* background = CreateBackground(kBackground, 1, 0, 0);
    GMPL5Create factory(this);
    factory.SetParent(background);
    factory.SetControlOptions(true, true);
    factory.CreateFader(7, kFastRate, 132, 36);
    factory.CreateFader(8, kInertiaScale, 132, 54);
    factory.CreateFader(9, kMicDistance, 132, 72);
    factory.CreateFader(10, kMicAngle, 132, 90);
    factory.SetControlOptions(false, false);
    factory.CreateEditField2(11, kCabinetType, 61, 36, kFieldWidth, kFieldHeight);
    factory.SetControlOptions(true, true);
    factory.CreateTextField(12, kHornDeflector, 61, 61, kFieldWidth, kFieldHeight);
    factory.CreateEditField(13, kMotorControl, 61, 86, kFieldWidth, kFieldHeight);
    // The buttons belong to no parameter: the group sets "Rotor Speed" to
    // the position of the one clicked and lights the one that matches.
    factory.SetControlOptions(false, false);
    factory.SetBindToShell(false);
    factory.CreateLightButton(kChoraleButton, 0, 64, 7, kSpeedButtons, 0, GButton::kToggle);
    factory.CreateLightButton(kBrakeButton, 0, 110, 7, kSpeedButtons, 2, GButton::kToggle);
    factory.CreateLightButton(kTremoloButton, 0, 157, 7, kSpeedButtons, 1, GButton::kToggle);
    factory.SetBindToShell(true);
    factory.CreateRemoteGroup(kSpeedGroup, kRotorSpeed, {kChoraleButton, kBrakeButton, kTremoloButton});
}
