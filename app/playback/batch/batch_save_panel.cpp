// The bounce and conversion save panels on the window layer: the accessory
// of the bounce (file type, sample size, channel layout, dithering, apply to
// all) or of the conversion (apply to all only), with the batch's checks as
// the panel's delegate.

#include "app/playback/batch/batch_window_host.h"
#include "app/playback/batch/nav_audio_descr.h"
#include "platform/appkit/save_panel_accessory.h"

namespace {

using platform::appkit::AccessoryCheckBox;
using platform::appkit::AccessoryPopUp;
using platform::appkit::AccessorySavePanelOptions;
using platform::appkit::AccessoryState;

// The accessory's controls in the order the panel lists them.
enum SaverPopUp { kFileTypePopUp, kSampleSizePopUp, kFileModePopUp };
enum SaverBox { kDitheringBox, kApplyToAllBox };

std::string nav(const char* key) { return SvBatch_Str(key, "StrNavigation"); }

std::vector<AccessoryPopUp> saverPopUps(const SvNavAudioSaverControls& controls) {
  return {
      {nav("File Type:"), {nav("Sound Designer II"), nav("AIFF"), nav("WAVE")}, controls.fileTypeItem},
      {nav("Sample Size:"), {nav("8-bit"), nav("16-bit"), nav("24-bit")}, controls.sampleSizeItem},
      {nav("Channels:"),
       {nav("Interleaved Stereo"), nav("Split Stereo"), nav("Left Channel (Mono File)"),
        nav("Right Channel (Mono File)")},
       controls.fileModeItem},
  };
}

void takeSaverState(const AccessoryState& state, SvNavAudioSaverControls& controls) {
  if (state.popUps.size() > kFileModePopUp) {
    controls.fileTypeItem = state.popUps[kFileTypePopUp];
    controls.sampleSizeItem = state.popUps[kSampleSizePopUp];
    controls.fileModeItem = state.popUps[kFileModePopUp];
  }
  if (state.checkBoxes.size() > kApplyToAllBox) {
    controls.doDithering = state.checkBoxes[kDitheringBox];
    controls.applyToAll = state.checkBoxes[kApplyToAllBox];
  }
}

AccessoryCheckBox applyToAllBox(const SvSavePanelRequest& request) {
  // Offered only with a flag to write to; else cleared and disabled.
  return {nav("Apply to all"), request.applyToAllEnabled && request.applyToAllState, request.applyToAllEnabled};
}

}  // namespace

SvSavePanelAnswer SvBatchWindowHost::runSavePanel(
    const SvSavePanelRequest& request, const std::function<bool(const std::string& fileName)>& validate,
    const std::function<std::optional<std::string>(const std::string& path)>& confirm) {
  SvNavAudioSaverControls* saver = request.kind == SvSavePanelKind::bounce ? audioSaverControls() : nullptr;
  AccessorySavePanelOptions options;
  options.title = request.title;
  options.message = request.message;
  options.directory = request.directory;
  options.suggestedName = request.defaultFileName;
  options.requiredExtension = request.requiredFileType;
  options.minimumWidth = request.minimumWidth;
  if (saver) {
    options.popUps = saverPopUps(*saver);
    options.checkBoxes = {{nav("Dithering"), saver->doDithering, true}, applyToAllBox(request)};
    // The delegate judges split stereo by the pop-up as it stands now.
    options.controlsChanged = [saver](const AccessoryState& state) {
      takeSaverState(state, *saver);
      return std::string(SvNavAudioSaver::requiredFileTypeForItem(saver->fileTypeItem));
    };
  } else {
    options.checkBoxes = {applyToAllBox(request)};
  }
  options.isValidFilename = validate;
  options.userEnteredFilename = [&confirm](const std::filesystem::path& path) { return confirm(path.string()); };

  const auto result = platform::appkit::runSavePanelWithAccessory(options);
  if (saver) takeSaverState(result.state, *saver);
  SvSavePanelAnswer answer;
  answer.confirmed = result.confirmed;
  answer.directory = result.directory.string();
  answer.fileName = result.fileName;
  const size_t applyIndex = saver ? kApplyToAllBox : 0;
  answer.applyToAll = applyIndex < result.state.checkBoxes.size() && result.state.checkBoxes[applyIndex];
  return answer;
}
