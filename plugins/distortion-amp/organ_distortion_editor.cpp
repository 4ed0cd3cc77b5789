// Krazzel II's editor in the organ look: Pre Gain, Drive and Tone knobs in
// a row and the distortion type's field below them, in an amber text.

#include "plugins/distortion-amp/organ_distortion_shell.h"
#include "toolkit/editors/factory/mpl5_create.h"
#include "toolkit/images/rgb.h"
#include "toolkit/views/controls/image_view.h"

namespace {

constexpr const char* kBackground = "mpl5_back_04";
constexpr GRGB kFieldText{255, 255, 155, 0};

}  // namespace

void COrganDistortionShell::BuildEditor() {
    GView* background = CreateBackground(kBackground, 1, 0, 0);
    GMPL5Create factory(this);
    factory.SetParent(background);
    factory.Text().SetColor(kFieldText);
    factory.CreateKnob(7, kPreGain, 57, 21);
    factory.CreateKnob(8, kDrive, 117, 21);
    factory.CreateKnob(9, kTone, 177, 21);
    factory.CreateEditField(10, kDistType, 112, 64, 38, 12);
}
