#include "app/shell/dialogs/prefs_form.h"

#include <exception>

#include "app/playback/engine_glue.h"
#include "app/shell/dialogs/field_values.h"
#include "app/prefs/prefs_sv2.h"

namespace {

// The engine glue may throw when a driver misbehaves; the dialog drops the
// failure and goes on.
template <typename Action>
void guarded(Action&& action) {
  try {
    action();
  } catch (const std::exception&) {
  } catch (...) {
  }
}

int indexInside(int index, size_t count) { return index >= 0 && static_cast<size_t>(index) < count ? index : -1; }

}  // namespace

const std::vector<const char*>& SvPrefsForm::checkBoxKeys() {
  static const std::vector<const char*> keys = {
      "sv_ReplaceBounce",  "sv_stopBounceAtClip", "sv_TextColStart",     "sv_TextColName",
      "sv_TextColLength",  "sv_TextColStop",      "sv_TextColPause",     "sv_TextColCopy",
      "sv_TextColEmph",    "sv_TextColIsrc",      "sv_TextColComm",      "sv_TextColIndexes",
      "sv_Sd2ImportMarkers", "sv_Sd2ImportRegions", "sv_Sd2ImportPauses", "sv_Sd2ShowDialog",
      "sv_WriteCdText",    "sv_WriteIndexes",     "sv_WriteUpcEan",      "sv_WriteIsrc",
      "sv_WritePreEmphasis", "sv_WriteScms",      "sv_OldStyleFades",    "sv_ZoomAroundSpl",
      "sv_TimeFormatSetGlobally"};
  return keys;
}

const std::vector<std::string>& SvPrefsForm::startActionItems() {
  static const std::vector<std::string> items = {"Do Nothing", "Create a New Document", "Show the Open Panel",
                                                 "Reopen the Last Documents"};
  return items;
}

const std::vector<std::string>& SvPrefsForm::ditheringItems() {
  static const std::vector<std::string> items = {"No Dithering", "Dithering", "Dithering and Noise Shaping",
                                                 "Dithering and Strong Noise Shaping"};
  return items;
}

const std::vector<std::string>& SvPrefsForm::sd2MarkerItems() {
  static const std::vector<std::string> items = {"as Index Points", "as Track Starts"};
  return items;
}

void SvPrefsForm::fillDriverLists() {
  guarded([this] {
    driverNames = SvEngine_GetDriverNames();
    driver = indexInside(SvEngine_FindDriver(), driverNames.size());
  });
  guarded([this] {
    outputNames = SvEngine_GetOutputNames();
    output = indexInside(SvEngine_GetOutputIndex(), outputNames.size());
  });
}

void SvPrefsForm::chooseDriver(int index) {
  guarded([this, index] {
    driver = index;
    if (SvEngine_SelectDriver(index)) {
      outputNames = SvEngine_GetOutputNames();
      output = indexInside(SvEngine_GetOutputIndex(), outputNames.size());
    }
  });
}

void SvPrefsForm::chooseOutput(int index) {
  guarded([this, index] {
    if (SvEngine_SelectOutput(index)) output = index;
  });
}

void SvPrefsForm::setupPrefs(SvPrefsSv2& prefs, bool reset) {
  guarded([&] {
    if (reset) prefs.resetToDefaults();
    fillDriverLists();
    const int stored = prefs.startAction();
    startAction = stored >= 0 && static_cast<size_t>(stored) < startActionItems().size() ? stored : 0;
    for (const char* key : checkBoxKeys()) checks[key] = prefs.getStateForKey(key) == 1;
    defPauseLength = SvTextFromFrames(prefs.defaultPause());
    dithering = indexInside(prefs.ditherMode(), ditheringItems().size());
    if (dithering < 0) dithering = 0;
    previewPreRoll = std::to_string(prefs.previewSecsBefore());
    previewPostRoll = std::to_string(prefs.previewSecsAfter());
    sd2Marker = prefs.sd2ImportAsTracks() ? 1 : 0;
    (void)prefs.burnCompletionAction();
  });
  sd2RegionsChanged();
  sd2MarkersChanged();
}

void SvPrefsForm::getPrefs(SvPrefsSv2& prefs) const {
  guarded([&] {
    SvEngine_SaveDriverPrefs();
    prefs.setLong(startAction, "sv_StartAction");
    for (const char* key : checkBoxKeys()) prefs.setState(check(key) ? 1 : 0, key);
    if (const auto pause = SvFramesFromText(defPauseLength, false)) prefs.setLongLong(*pause, "sv_DefaultPause");
    prefs.setLong(dithering, "sv_DitheringMode");
    prefs.setLong(static_cast<int32_t>(SvIntegerFromText(previewPreRoll)), "sv_PreviewBefore");
    prefs.setLong(static_cast<int32_t>(SvIntegerFromText(previewPostRoll)), "sv_PreviewAfter");
    prefs.setState(sd2Marker != 0 ? 1 : 0, "sv_Sd2ImportAsTracks");
    prefs.setLong(1, "sv_BurnComplAction");
    prefs.synchronizeDefaults();
  });
}
