// The Capstrel editor: gain, lookahead and release faders, the output level
// knob, the soft-knee button and the gain-reduction meter, fed on the
// host's pulse. Main thread only; the limiter is only read.

#include "plugins/dynamics/limiter_shell.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/editors/meters/level_meter_image_bar.h"
#include "toolkit/views/controls/button.h"
#include "toolkit/views/controls/image_view.h"

namespace {

// The editors' light-blue value text.
constexpr GRGB kTextColour{255, 133, 210, 245};
constexpr float kTextSize = 11.0f;
constexpr long kTextStyle = 4;
// The row of the button image that the soft-knee button shows.
constexpr long kSoftKneeRow = 1;
// The meter is left as it is once no block came for this long.
constexpr float kMeterTimeoutSeconds = 0.5f;

}  // namespace

void CLimiterShell::BuildEditor() {
    GView* background = CreateBackground("uv_fx_back_capstrel", 1, 0, 0);
    GFXCreate factory(this, background, kTextColour, kTextSize, kTextStyle, false, true);
    factory.CreateVerticalFader(kGainFader, kGainBox, kGain, 12, 82);
    factory.CreateVerticalFader(kLookaheadFader, kLookaheadBox, kLookahead, 70, 82);
    factory.CreateVerticalFader(kReleaseFader, kReleaseBox, kRelease, 128, 82);
    factory.CreateKnob(kOutputKnob, kOutputBox, kOutputLevel, 189, 78);
    factory.CreateButton(kSoftKneeButton, kSoftKnee, 213, 190, "uv_fx_button_01", kSoftKneeRow, GButton::kToggle);
    factory.CreateGainImageMeter217(kReductionMeter, 37, 31);
}

void CLimiterShell::EditorOpened() {
    // Held only while the editor is shown: no pointer outlives a closed editor.
    meter_ = dynamic_cast<GLevelMeterImageBar*>(GetControl(kReductionMeter));
}

void CLimiterShell::UpdateMeter() {
    if (!meter_ || !limiter_) return;
    constexpr long kLimiter = 2;
    const long position = GetExchangeLong(CLookaheadLimiter::kMeterPosition, 0, kLimiter);
    const float seconds = GetExchangeFloat(CLookaheadLimiter::kSecondsSinceBlock, 0, kLimiter);
    if (seconds <= kMeterTimeoutSeconds) meter_->SetLevel(0, static_cast<float>(position), true);
}
