#include "app/playback/plugin_parameter.h"

#include <cmath>
#include <unordered_set>

#include "app/document/doc_data.h"
#include "app/playback/plugin_instance.h"

namespace {

// One scrub at a time in the whole application.
struct ScrubState {
  SvScrubberCell* cell = nullptr;
  bool scrubbing = false;
};

ScrubState& scrub() {
  static ScrubState state;
  return state;
}

// The instances alive now: the engine hands back whatever owner it was
// given, so only these are ever treated as instances.
std::unordered_set<const void*>& liveInstances() {
  static std::unordered_set<const void*> instances;
  return instances;
}

// A dragged value as a fader value: 0 .. 2^32 - 1, truncated.
uint32_t faderValueFromCell(double value) {
  if (std::isnan(value) || value <= 0.0) return 0;
  if (value >= 4294967295.0) return UINT32_MAX;
  return static_cast<uint32_t>(value);
}

}  // namespace

// ---- Parameters ----

std::optional<SvPluginParameter> SvPluginParameter::piParamWithFader(SKestinParameter* fader) {
  if (!fader) return std::nullopt;
  return SvPluginParameter(fader);
}

SvPluginParameter::SvPluginParameter(SKestinParameter* fader)
    : m_kestinFader(fader), m_isReadOnly(KestinIsParameterReadOnly(fader)) {}

uint32_t SvPluginParameter::maxFaderVal() const { return KestinGetParameterMax(m_kestinFader); }
uint32_t SvPluginParameter::currFaderVal() const { return KestinGetParameterValue(m_kestinFader); }

void SvPluginParameter::updateOutlineRow() const {
  if (!scrub().scrubbing && m_outlineView) m_outlineView->setNeedsDisplay();
}

void SvPluginParameter::updateOutlineView() const {
  if (m_outlineView) m_outlineView->display();
}

void SvPluginParameter::startScrubberAction(SvScrubberCell* cell) const {
  if (m_isReadOnly || !cell) {
    scrub().cell = nullptr;
    return;
  }
  scrub().cell = cell;
  cell->setIncrements(1.0, 1.0, 1.0);
  cell->setDoubleValue(currFaderVal());
  cell->setMinValue(0.0);
  cell->setMaxValue(maxFaderVal());
  scrub().scrubbing = true;
}

void SvPluginParameter::settingParamScrubbingAction(SvScrubberCell*) const {
  if (SvScrubberCell* cell = scrub().cell) KestinSetParameterValue(m_kestinFader, faderValueFromCell(cell->doubleValue()));
}

void SvPluginParameter::endScrubberAction(SvScrubberCell*) const {
  scrub().cell = nullptr;
  scrub().scrubbing = false;
}

void SvPluginParameter::settingParamIncrementAction() const {
  if (m_isReadOnly) return;
  const uint32_t value = currFaderVal();
  if (value < maxFaderVal()) KestinSetParameterValue(m_kestinFader, value + 1);
}

void SvPluginParameter::settingParamDecrementAction() const {
  if (m_isReadOnly) return;
  const uint32_t value = currFaderVal();
  if (value > 0) KestinSetParameterValue(m_kestinFader, value - 1);
}

bool SvPluginParameter::isScrubbing() { return scrub().scrubbing; }
SvScrubberCell* SvPluginParameter::scrubCell() { return scrub().cell; }

// ---- The instance's side ----

void SvPi_RegisterLiveInstance(const SvPluginInstance* instance) { liveInstances().insert(instance); }
void SvPi_UnregisterLiveInstance(const SvPluginInstance* instance) { liveInstances().erase(instance); }

void SvPluginInstance::parameterWasChanged(int32_t index) {
  if (m_expandedRow) {
    const int32_t count = KestinGetParameterCount(m_kestinPlugin);
    if (index < 1 || index >= count) return;
    // Hidden parameters have no row and are simply not found.
    SKestinParameter* fader = KestinGetPluginParameter(m_kestinPlugin, index);
    for (const SvPluginParameter& parameter : m_piParamArray) {
      if (parameter.kestinFader() == fader) {
        parameter.updateOutlineRow();
        break;
      }
    }
  }
  // The main level meter has no owner and so no document.
  if (SvDocData* doc = docData()) doc->setDocumentDirty(true);
}

void SvPluginInstance::setOutlineView(SvParameterListView* view) {
  m_outlineView = view;
  for (SvPluginParameter& parameter : m_piParamArray) parameter.setOutlineView(view);
}

void SvPluginInstance::updateOutlineView() {
  if (m_outlineView) m_outlineView->display();
}

void SvPi_ParameterChangedCallback(int32_t parameterIndex, void* owner) {
  if (parameterIndex == 0 || !owner || liveInstances().count(owner) == 0) return;
  static_cast<SvPluginInstance*>(owner)->parameterWasChanged(parameterIndex);
}
