// Value texts the shell writes itself because they depend on more than one
// parameter or on the response: the ramp time in seconds, the crossover
// and the filter levels in hertz of the response's own rate.

#include <cmath>
#include <cstdio>
#include <utility>

#include "plugin-framework/controller.h"
#include "plugin-framework/menu_controllers.h"
#include "plugins/reverb/convolution/convolution_reverb_shell.h"
#include "plugins/reverb/convolution/value_mapper.h"
#include "toolkit/views/controls/control.h"

namespace {

void WriteText(GControl* control, const char* text, const char* unit = "") {
    if (!control) return;
    control->SetValueTextAndUnit(text, unit, 0);
    control->Invalidate();
}

}  // namespace

// A response rendered at a divided rate runs longer and lower by the
// divider, unless its length is kept.
float CConvolutionReverbShell::RateFactor() const { return preserveLength_ ? 1.0f : rateDivider_; }

void CConvolutionReverbShell::UpdateRampText() {
    char text[32];
    const float seconds =
        Value(48) * 0.01f * ResponseSeconds() * startFactor_ * lengthFactor_ * RateFactor();
    std::snprintf(text, sizeof text, "%5.2f s", double(seconds));
    WriteText(GetControl(68), text);
}

void CConvolutionReverbShell::UpdateCrossoverText() {
    char text[32];
    // Whole hertz, so that the unit fits beside the number.
    std::snprintf(text, sizeof text, "%.0f", double(Value(kXoverFreq) / RateFactor()));
    WriteText(GetControl(126), text, "Hz");
}

std::string CConvolutionReverbShell::FilterLevelText(float level) const {
    const double hz = 20.0 * std::pow(10.0, 3.0 * level * 0.01) / RateFactor();
    const char* format = hz >= 10000 ? "%5.0f Hz" : hz >= 1000 ? "%4.0f Hz" : hz >= 100 ? "%3.1f Hz" : "%2.1f Hz";
    char text[32];
    std::snprintf(text, sizeof text, format, hz);
    return text;
}

void CConvolutionReverbShell::UpdateFilterLevelTexts() {
    const long texts[3][2] = {{34, 22}, {40, 28}, {46, 34}};
    for (const auto& [id, parameter] : texts) WriteText(GetControl(id), FilterLevelText(Value(parameter)).c_str());
}

// The length reads in seconds of the response in use.
float CConvolutionReverbShell::EffectiveLengthFactor() {
    float factor = RateFactor();
    if (irType_ == kSampled) factor *= startFactor_ * 0.01f * ResponseSeconds();
    return factor;
}

void CConvolutionReverbShell::UpdateLengthMapper() {
    CCTRLController* controller = GetController(kLength);
    GVavoraValueMapper* mapper = mappers_[kLength].get();
    float lo = 0.0f, hi = 0.0f;
    if (!controller || !mapper || !controller->StepToValue(0, &lo) ||
        !controller->StepToValue(controller->GetStepCount(), &hi))
        return;
    const float factor = EffectiveLengthFactor();
    mapper->SetDisplayRange(factor * lo, factor * hi);
}

// Attack reads in seconds from the response's start, decay in seconds
// from the end of the attack; a decay set before the attack's end is moved
// up to it.
void CConvolutionReverbShell::UpdateTimeTexts(long attack, long decay, long attackText, long decayText) {
    if (Value(decay) < Value(attack)) SetValue(decay, Value(attack), 3);
    const float b = ResponseSeconds() * startFactor_ * lengthFactor_ * RateFactor(), a = Value(attack);
    if (GVavoraValueMapper* mapper = mappers_[size_t(attack)].get()) mapper->SetDisplayRange(0.0f, b);
    if (GVavoraValueMapper* mapper = mappers_[size_t(decay)].get()) {
        if (a < 1.0f) mapper->SetDisplayRange(-b * a, b * (1.0f - a));
        else mapper->SetDisplayRange(0.0f, 0.0f);
    }
    for (const auto& [parameter, id] : {std::pair{attack, attackText}, std::pair{decay, decayText}}) {
        CCTRLController* controller = GetController(parameter);
        char text[16] = {};
        if (controller && controller->StepToText(text, sizeof text, controller->GetStep()))
            WriteText(GetControl(static_cast<unsigned long>(id)), text);
    }
}

// Entry i of "Start position" (value -i) reads where the response starts
// then: i percent of the file, in seconds at the rate it is rendered at.
// Entry 0 keeps its text. Relabelled only when the factor or the length
// changed, since the menu has a hundred entries.
void CConvolutionReverbShell::UpdateStartLabels() {
    const float factor = 0.01f * RateFactor();
    const float length = ResponseSeconds();
    if (factor == labelFactor_ && length == labelLength_) return;
    labelFactor_ = factor;
    labelLength_ = length;
    auto* menu = dynamic_cast<CCTRLMenu*>(GetController(kStartPosition));
    if (!menu) return;
    for (long i = 1; i < menu->GetEntryCount(); ++i) {
        char text[32];
        std::snprintf(text, sizeof text, "%2.3f s", double(i) * double(factor) * double(length));
        menu->SetEntry(i, text, -float(i));
    }
    // The editor's refresh clears the marks of the parameters it passes,
    // also of one marked while it runs: the idle pass marks it once more.
    menu->SetChanged(true);
    startLabelsChanged_ = true;
}
