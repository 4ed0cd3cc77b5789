// The Bindoral editor: the correlation bar on its background, fed on the
// host's pulse from the correlation DSP's exchange; main thread only.

#include "plugins/metering-utility/correlation_meter_shell.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/editors/meters/correlation_meter_gradient_bar.h"
#include "toolkit/views/controls/image_view.h"

namespace {

constexpr long kDsp = 0;
constexpr long kSecondPartner = 1;
constexpr float kTextSize = 11.0f;
constexpr long kTextStyle = 4;
const GRGB kTextColour{255, 100, 100, 100};
const GRGB kHoldColour{200, 180, 200, 180};
const GRGB kTransparent{0, 0, 0, 0};
constexpr long kBarLeft = 36, kBarTop = 32, kBarWidth = 302, kBarHeight = 6;

using R = CCorrelationDSP::Request;

}  // namespace

void CPhaseCorrelationShell::BuildEditor() {
    GView* background = CreateBackground("uv_fx_back_bindoral", 1, 0, 0);
    if (!background) return;
    GFXCreate factory(this, background, kTextColour, kTextSize, kTextStyle, false, false);
    factory.SetControlOptions(true, true);
    GView::TInfo info;
    info.Set(kBarId, kBarLeft, kBarTop, kBarWidth, kBarHeight, true, true, false, false, false, false);
    // Not a control: the bar is fed by the refresh, not bound to a parameter.
    bar_ = new GCorrelationMeterGradientBar(background, info);
    if (!bar_) return;
    bar_->gradientStartColour = kTransparent;
    bar_->gradientEndColour = kTransparent;
    bar_->holdColour = kHoldColour;
    bar_->bottomInset = 0.0f;
    bar_->SetClickCallback(this, &CPhaseCorrelationShell::OnBarClicked);
}

void CPhaseCorrelationShell::OnBarClicked(void* target) {
    auto* shell = static_cast<CPhaseCorrelationShell*>(target);
    if (!shell) return;
    shell->GetExchangeData(R::kLatchLowest, 4, 0, kDsp, false);
    shell->GetExchangeData(R::kLatchLowest, 4, 0, kSecondPartner, false);
}

float CPhaseCorrelationShell::SecondsSinceLastBlock() {
    return GetExchangeFloat(R::kSecondsSinceBlock, 0, kDsp);
}

void CPhaseCorrelationShell::RefreshDisplay() {
    if (!bar_ || !dsp_) return;
    if (!GetExchangeBool(R::kNewData, 0, kDsp) && SecondsSinceLastBlock() > kIdleClearSeconds)
        GetExchangeData(R::kClear, 4, 0, kDsp, false);
    if (!GetExchangeBool(R::kNewData, 0, kDsp)) return;
    GetExchangeData(R::kTakeNewData, 4, 0, kDsp, false);
    bar_->SetCorrelation(GetExchangeFloat(R::kCorrelation, 0, kDsp), true);
    bar_->SetLowestHold(GetExchangeFloat(R::kLowestHold, 0, kDsp), true);
    bar_->SetHighestHold(GetExchangeFloat(R::kHighestHold, 0, kDsp), true);
    bar_->SetLowestLatched(GetExchangeFloat(R::kLowestLatched, 0, kDsp), true);
}
