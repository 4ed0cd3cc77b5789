#pragma once
// What the batch machinery asks of the application around it: alerts, the
// save panels, the normalize dialog, the progress sheets, the results window,
// the document window and the file converter. The application installs its
// own host; every hook has a quiet default so that batches also run without
// windows (tests install fakes).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class SvConversionProgress;
class SvDlogBatchResults;
class SvProgressView;

namespace platform::foundation {
class UserDefaults;
}

// The controls of the bounce save panel's accessory, as pop-up positions
// and check boxes (their meaning is fixed by SvNavAudioSaver).
struct SvNavAudioSaverControls {
  int fileTypeItem = 1;    // 0 Sound Designer II, 1 AIFF, 2 WAVE
  int sampleSizeItem = 1;  // 0 8-bit, 1 16-bit, 2 24-bit
  int fileModeItem = 0;    // 0 interleaved, 1 split stereo, 2 left mono, 3 right mono
  bool doDithering = false;
  bool applyToAll = false;
};

enum class SvSavePanelKind { bounce, conversion };

// One run of a save panel.
struct SvSavePanelRequest {
  SvSavePanelKind kind = SvSavePanelKind::bounce;
  std::string title;
  std::string message;
  std::string directory;        // folder the panel opens in
  std::string defaultFileName;
  std::string requiredFileType;  // "aiff", "wav" or "sd2"
  int minimumWidth = 650;             // a narrower panel is widened to it
  bool canSelectHiddenExtension = true;
  bool applyToAllEnabled = false;  // the box is offered
  bool applyToAllState = false;    // its state when offered
};

struct SvSavePanelAnswer {
  bool confirmed = false;
  std::string directory;  // the panel's folder
  std::string fileName;   // as the panel hands it out
  bool applyToAll = false;
};

class SvBatchHost {
 public:
  virtual ~SvBatchHost() = default;

  // A string of a table ("StrMessages", "StrNavigation"): the key itself
  // unless the table has an entry.
  virtual std::string localized(const std::string& key, const std::string& /*table*/) { return key; }
  // One-button modal alert.
  virtual void showAlert(const std::string& /*message*/) {}
  // The replace question of the save panel: true for "Replace".
  virtual bool askReplace(const std::string& /*title*/, const std::string& /*message*/) { return false; }

  // The accessory of the bounce panel; nothing when its interface file
  // cannot be loaded. The controls keep the user's last choices.
  virtual SvNavAudioSaverControls* audioSaverControls() { return &m_saverControls; }
  // Runs a save panel modally. The panel calls back `validate` for a name
  // the user typed (false keeps the panel open) and, when confirmed,
  // `confirm` with the chosen path (nothing keeps the panel open, else the
  // name the panel takes). The default cancels.
  virtual SvSavePanelAnswer runSavePanel(
      const SvSavePanelRequest& request, const std::function<bool(const std::string& fileName)>& /*validate*/,
      const std::function<std::optional<std::string>(const std::string& path)>& /*confirm*/) {
    return {false, request.directory, {}, request.applyToAllState};
  }

  // The normalize dialog: amount in dB (field starts at 0.0) and, when a
  // pointer is given, the individually box. False for Cancel.
  virtual bool runNormalizeDialog(double* /*amount*/, bool* /*individually*/) { return false; }

  // The view of a progress sheet ("Progress1" for one element, "Progress2"
  // for several); nothing runs no sheet.
  virtual SvProgressView* progressView(bool /*single*/) { return nullptr; }
  // Runs the results window modally until OK.
  virtual void runResultsWindow(SvDlogBatchResults& /*results*/) {}

  // The document window.
  virtual void bringWindowToFront(void* /*window*/) {}
  // The time format the window shows its times in; the program's shared
  // one when the window has none of its own.
  virtual int32_t timeFormatOfWindow(void* window);
  virtual bool isDocumentWindow(void* window) { return window != nullptr; }
  // Stops the player that plays, before a batch.
  virtual void stopPlaying();

  // Where the batch preferences are kept; the process-wide defaults when none.
  virtual platform::foundation::UserDefaults* userDefaults() { return nullptr; }

 private:
  SvNavAudioSaverControls m_saverControls;
};

// The file converter: whether a foreign file can be converted, and the
// conversion into the destination path (the written path with result 1, or
// nothing with result 3 cancelled or 4 failed, the partial output removed).
// The document layer's converter is installed from the start; with an empty
// one nothing converts and every conversion fails with result 4.
struct SvBatchConverter {
  std::function<bool(const std::string& path)> canOpen;
  std::function<std::optional<std::string>(const std::string& source, const std::string& destination,
                                           SvConversionProgress* progress, int* result)>
      convert;
};
void SvBatch_SetConverter(SvBatchConverter converter);
SvBatchConverter SvBatch_DocumentConverter();
// Not of the extensions "xml", "mid" or "m4p" (any case), and the converter
// can open it.
bool SvBatch_IsConvertible(const std::string& path);
std::optional<std::string> SvBatch_ConvertToAudioFile(const std::string& source, const std::string& destination,
                                                      SvConversionProgress* progress, int* result);

// The installed host; null restores the quiet default.
SvBatchHost& SvBatch_Host();
void SvBatch_SetHost(SvBatchHost* host);

// Localised through the host.
std::string SvBatch_Str(const std::string& key, const char* table = "StrMessages");
// printf-style formatting of a localised pattern.
std::string SvBatch_Format(const char* pattern, ...);
// A pattern whose "%@" places are filled in turn.
std::string SvBatch_FillObjects(const std::string& pattern, const std::vector<std::string>& values);
