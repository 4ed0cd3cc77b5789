// The DSP object's two ways back into its shell.

#include "plugin-framework/dsp_object.h"
#include "plugin-framework/plugin_shell.h"

CCTRLController* CDSPObject::GetHostController(long index) const {
    return shell_ ? shell_->GetController(index) : nullptr;
}

void CDSPObject::SetOutLevel(float level) {
    if (shell_ == nullptr) return;
    shell_->SetGainFactor(0, level);
    shell_->EnableGainStage();
}
