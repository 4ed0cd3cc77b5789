#include "plugins/delay/sample_delay_shell.h"

#include <algorithm>

#include "plugin-framework/controller.h"
#include "plugin-framework/menu_controllers.h"
#include "plugin-framework/numeric_controllers.h"
#include "plugin-framework/shell_constants.h"
#include "toolkit/foundation/exceptions.h"

namespace {

constexpr float kMaxDelay = 10000.0f;
constexpr uint32_t kLinkedDelayFlags = 0x180000;
constexpr uint32_t kLinkFlags = 0x80000;

}  // namespace

CDEPSampleDelayLink::CDEPSampleDelayLink(CPlugInShell* shell, long link, long left, long right, bool mono)
    : CDEPDependency(shell),
      link_(link),
      left_(left),
      right_(right),
      linkController_(GetShellControllerThrow(link)),
      leftController_(GetShellControllerThrow(left)),
      rightController_(GetShellControllerThrow(right)),
      mono_(mono) {
    leftController_->AddStateFlags(kLinkedDelayFlags);
    rightController_->AddStateFlags(kLinkedDelayFlags);
    linkController_->AddStateFlags(kLinkFlags);
    for (CCTRLController* watched : {leftController_, rightController_, linkController_})
        Watch(watched, kDependAfterChange);
}

void CDEPSampleDelayLink::AfterChange(long index, long step, long reason) {
    if (reason == kReasonRestore) {
        if (mono_ && (index == left_ || index == right_))
            rightController_->SetValue(leftController_->GetValue(), kReasonSilent, this);
        return;
    }
    if (reason > kReasonRestore) return;
    if (index == link_) {
        if (step == 1) rightController_->SetValue(leftController_->GetValue(), reason, this);
        return;
    }
    if (index != left_ && index != right_) return;
    if (!mono_ && linkController_->GetValue() == 0.0f) return;
    CCTRLController* changed = index == left_ ? leftController_ : rightController_;
    CCTRLController* other = index == left_ ? rightController_ : leftController_;
    other->SetValue(changed->GetValue(), reason, this);
}

CSampleDelayShell::CSampleDelayShell() : CPlugInShell("Tikkel", "Tikkl", nullptr, 0) {
    SetPlugInInfo(kPlugInId, 0, "Delay");
}

CSampleDelayShell::~CSampleDelayShell() {
    // The link unregisters from the controllers, which must still exist.
    ClearDependencies();
}

CPlugInShell* CSampleDelayShell::Create(int32_t) { return new CSampleDelayShell; }

TConfigurationTable CSampleDelayShell::GetConfigurations() { return kConfigurationSetB; }

CCTRLController* CSampleDelayShell::GetController(long index) {
    return index > 0 && index < kParameterCount ? table_[index].get() : nullptr;
}

long CSampleDelayShell::InitPlugIn() {
    const long inputs = std::max(1L, GetInputChannels(0));
    const long outputs = std::max(1L, GetOutputChannels(0));
    const bool mono = outputs == 1;
    dsp_ = std::make_unique<CSampleDelayDSP>(GetEngineSampleRate(), inputs, outputs,
                                             kRingLength);
    const char* leftName = mono ? "Delay" : "Delay L";
    const char* leftShort = mono ? "Delay" : "Del L";
    table_[kDelayLeft].reset(new CCTRLLinear(leftName, leftShort, " sam", 0.0f, kMaxDelay, 10000, this, 0, "%.0f", 0));
    table_[kDelayRight].reset(new CCTRLLinear("Delay R", "Del R", " sam", 0.0f, kMaxDelay, 10000, this, 0, "%.0f", 0));
    table_[kLink].reset(new CCTRLMenuOnOff("Link L & R", "Link", this, 0));
    for (long i = 1; i < kParameterCount; ++i) table_[i]->SetIndex(i);
    SetDefaults({0.0, 0.0, 0.0, mono ? 1.0 : 0.0});
    if (mono) {
        table_[kDelayRight]->AddStateFlags(kCtrlHidden);
        table_[kLink]->AddStateFlags(kCtrlHidden);
    }
    AddDependency(new CDEPSampleDelayLink(this, kLink, kDelayLeft, kDelayRight, mono));
    table_[kLink]->SetValue(table_[kLink]->GetDefault(), kReasonSilent, nullptr);
    ResetParameters(0);
    return 0;
}

long CSampleDelayShell::ProcessBuffers(TBufferList& list) { return dsp_ ? dsp_->ProcessBlock(list) : 0; }

void CSampleDelayShell::ResetDSP() {
    if (dsp_) dsp_->Reset();
}

CDataExchange* CSampleDelayShell::GetDSPObject() {
    return dsp_ ? static_cast<CDataExchange*>(dsp_.get()) : CPlugInShell::GetDSPObject();
}

void CSampleDelayShell::AllParametersChanged(long) {
    // Restored settings arrive here; the delays are taken as they stand.
    ParameterChanged(kDelayLeft);
    ParameterChanged(kDelayRight);
}

void CSampleDelayShell::ParameterChanged(long index) {
    if (!dsp_) return;
    if (index == kDelayLeft) dsp_->SetDelay(0, table_[kDelayLeft]->GetValue());
    else if (index == kDelayRight && GetOutputChannels(0) >= 2) dsp_->SetDelay(1, table_[kDelayRight]->GetValue());
}
