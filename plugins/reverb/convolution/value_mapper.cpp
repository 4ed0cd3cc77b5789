#include "plugins/reverb/convolution/value_mapper.h"

#include <strings.h>

#include <cstring>

GVavoraValueMapper::GVavoraValueMapper(CCTRLController* controller) : controller_(controller) {
    controller_->StepToValue(0, &controlMin_);
    controller_->StepToValue(controller_->GetStepCount(), &controlMax_);
    displayMin_ = controlMin_;
    displayMax_ = controlMax_;
}

void GVavoraValueMapper::SetDisplayRange(float minimum, float maximum) {
    if (minimum == displayMin_ && maximum == displayMax_) return;
    displayMin_ = minimum;
    displayMax_ = maximum;
    controller_->SetChanged(true);
}

bool GVavoraValueMapper::StepToText(char* text, long size, long step) {
    if (!text || size <= 0) return false;
    if (step < 0 || step > controller_->GetStepCount()) {
        text[0] = '\0';
        return false;
    }
    float value = 0.0f;
    const bool ok = controller_->StepToValue(step, &value);
    const float span = controlMax_ - controlMin_;
    const float t = span != 0.0f ? (value - controlMin_) / span : 0.0f;
    controller_->FormatValue(text, size, t * displayMax_ + (1.0f - t) * displayMin_);
    return ok;
}

bool GVavoraValueMapper::TextToStep(const char* text, long* step) {
    *step = 0;
    if (!text) return false;
    const char* special = controller_->GetSpecialText();
    if (special && strncasecmp(special, text, std::strlen(text)) == 0)
        return controller_->ValueToStep(controller_->GetSpecialValue(), step);
    float typed = 0.0f;
    if (!controller_->ParseNumber(text, &typed)) return false;
    const float span = displayMax_ - displayMin_;
    if (span == 0.0f) return false;
    const float t = (typed - displayMin_) / span;
    return controller_->ValueToStep(t * controlMax_ + (1.0f - t) * controlMin_, step);
}
