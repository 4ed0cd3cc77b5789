#include "app/shell/dialogs/set_pauses_form.h"

#include "app/shell/dialogs/field_values.h"

namespace {

int64_t g_lastDuration = 0;

bool blank(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }

}  // namespace

int64_t SvSetPausesForm::rememberedDuration() { return g_lastDuration; }
void SvSetPausesForm::forgetDuration() { g_lastDuration = 0; }

SvSetPausesForm::SvSetPausesForm() : duration(SvTextFromFrames(g_lastDuration)) {}

bool SvSetPausesForm::durationIsValid() const {
  return blank(duration) || SvFramesFromText(duration, false).has_value();
}

SvPauseSetting SvSetPausesForm::confirm() const {
  SvPauseSetting setting;
  setting.pause = SvFramesFromText(duration, false).value_or(0);
  setting.ignoreGaps = ignoreGaps;
  setting.shiftRegions = shiftRegions;
  g_lastDuration = setting.pause;
  return setting;
}
