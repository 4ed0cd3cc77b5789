#pragma once
// A scripted stand-in for the application around the batches: it records
// alerts and panel requests and answers panels and questions from queues.

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/playback/batch/batch_host.h"
#include "app/prefs/prefs_sv2.h"
#include "platform/foundation/user_defaults.h"

namespace batch_test {

// One scripted panel answer: a file name in the folder, or Cancel.
struct PanelScript {
  std::optional<std::string> fileName;  // nothing cancels
  bool applyToAll = false;
  std::optional<SvNavAudioSaverControls> controls;  // set before confirming
};

class FakeBatchHost : public SvBatchHost {
 public:
  explicit FakeBatchHost(std::filesystem::path prefsFile) : defaults_(prefsFile) {}

  void showAlert(const std::string& message) override { alerts.push_back(message); }
  bool askReplace(const std::string& title, const std::string& message) override {
    replaceQuestions.push_back(title + " | " + message);
    return replaceAnswer;
  }
  SvNavAudioSaverControls* audioSaverControls() override { return accessoryMissing ? nullptr : &controls; }
  SvSavePanelAnswer runSavePanel(const SvSavePanelRequest& request,
                                 const std::function<bool(const std::string&)>& validate,
                                 const std::function<std::optional<std::string>(const std::string&)>& confirm) override {
    requests.push_back(request);
    SvSavePanelAnswer answer;
    answer.directory = folder.string();
    PanelScript script;
    if (!panels.empty()) {
      script = panels.front();
      panels.pop_front();
    }
    answer.applyToAll = script.applyToAll;
    if (!script.fileName) return answer;
    if (script.controls) controls = *script.controls;
    if (!validate(*script.fileName)) return answer;
    auto taken = confirm((folder / *script.fileName).string());
    panelStayedOpen = !taken.has_value();
    if (!taken) return answer;  // the user then gives up
    answer.confirmed = true;
    answer.fileName = *taken;
    return answer;
  }
  bool runNormalizeDialog(double* amount, bool* individually) override {
    normalizeDialogOffered.push_back(individually != nullptr);
    if (!normalizeAnswer) return false;
    *amount = *normalizeAnswer;
    if (individually) *individually = normalizeIndividually;
    return true;
  }
  SvProgressView* progressView(bool single) override { return single ? singleView : severalView; }
  void runResultsWindow(SvDlogBatchResults& results) override {
    ++resultsShown;
    if (onResults) onResults(results);
  }
  void bringWindowToFront(void*) override { ++broughtToFront; }
  int32_t timeFormatOfWindow(void* window) override {
    return windowTimeFormat ? windowTimeFormat : SvBatchHost::timeFormatOfWindow(window);
  }
  void stopPlaying() override { ++playersStopped; }
  platform::foundation::UserDefaults* userDefaults() override { return &defaults_; }

  std::filesystem::path folder;
  std::vector<std::string> alerts;
  std::vector<std::string> replaceQuestions;
  bool replaceAnswer = false;
  bool accessoryMissing = false;
  bool panelStayedOpen = false;
  SvNavAudioSaverControls controls;
  std::deque<PanelScript> panels;
  std::vector<SvSavePanelRequest> requests;
  std::optional<double> normalizeAnswer;
  bool normalizeIndividually = true;
  std::vector<bool> normalizeDialogOffered;
  SvProgressView* singleView = nullptr;
  SvProgressView* severalView = nullptr;
  int resultsShown = 0;
  int32_t windowTimeFormat = 0;  // 0: the program's shared format
  std::function<void(SvDlogBatchResults&)> onResults;
  int broughtToFront = 0;
  int playersStopped = 0;

 private:
  platform::foundation::UserDefaults defaults_;
};

inline std::filesystem::path makeTempDir(const char* tag) {
  std::string pattern = testing::TempDir() + "/" + tag + "-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  const char* dir = mkdtemp(buffer.data());
  EXPECT_NE(dir, nullptr);
  return std::filesystem::path(dir ? dir : testing::TempDir());
}

// Sets one of the preferences dialog's boxes as the dialog stores it.
inline void setPrefsBox(platform::foundation::UserDefaults& defaults, const char* key, bool on) {
  SvPrefsSv2 prefs(&defaults);
  prefs.setBoolean(on, key);
  prefs.synchronizeDefaults();
}

inline void touch(const std::filesystem::path& path, const std::string& text = "x") { std::ofstream(path) << text; }

// Installs a fresh fake host over a fresh folder for each test.
class HostTest : public testing::Test {
 protected:
  void SetUp() override {
    dir = makeTempDir("batch");
    host = std::make_unique<FakeBatchHost>(dir / "prefs.plist");
    host->folder = dir;
    SvBatch_SetHost(host.get());
  }
  void TearDown() override { SvBatch_SetHost(nullptr); }

  std::filesystem::path dir;
  std::unique_ptr<FakeBatchHost> host;
};

}  // namespace batch_test
