// Start-up, open-file requests and quit of the application delegate, with a
// recording set of services in place of the engine, the documents and the
// windows.

#include "app/shell/app_delegate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

class RecordingServices : public SvShellServices {
 public:
  Calls calls;
  bool engineStarts = true;
  bool initializing = false;
  bool busy = false;
  bool engineExistsNow = true;
  int startActionValue = 1;
  int documents = 0;
  std::vector<std::string> openable;  // document paths that open

  void setupMultithreading() override { calls.push_back("setupMultithreading"); }
  void createDocumentController() override { calls.push_back("createDocumentController"); }
  void openSplashWindow() override { calls.push_back("openSplashWindow"); }
  bool engineInit() override {
    calls.push_back("engineInit");
    return engineStarts;
  }
  bool engineIsInitializing() override { return initializing; }
  void showEngineInitFailed() override { calls.push_back("showEngineInitFailed"); }
  void enterMovies() override { calls.push_back("enterMovies"); }
  void closeSplashWindow() override { calls.push_back("closeSplashWindow"); }
  void primeSystemVersion() override { calls.push_back("primeSystemVersion"); }
  void installResourceFlippers() override { calls.push_back("installResourceFlippers"); }
  void openMainLevelMeter() override { calls.push_back("openMainLevelMeter"); }
  void updateLevelMeterMenuTitle() override { calls.push_back("updateLevelMeterMenuTitle"); }
  void setupHelpMenu() override { calls.push_back("setupHelpMenu"); }
  void fixActionsForArrowKeyCommands() override { calls.push_back("fixActionsForArrowKeyCommands"); }
  int startAction() override { return startActionValue; }
  void newDocument() override {
    calls.push_back("newDocument");
    ++documents;
  }
  void runOpenPanel() override { calls.push_back("runOpenPanel"); }
  void reopenDocuments() override { calls.push_back("reopenDocuments"); }
  bool openDocument(const std::string& path) override {
    calls.push_back("openDocument " + path);
    const bool opens = std::find(openable.begin(), openable.end(), path) != openable.end();
    documents += opens ? 1 : 0;
    return opens;
  }
  bool isAudioFile(const std::string& path) override { return SvIsAudioFile(path); }
  bool addRegionToFrontDocument(const std::string& path) override {
    if (documents == 0) return false;
    calls.push_back("addRegion " + path);
    return true;
  }
  bool engineIsBusy() override { return busy; }
  bool engineExists() override { return engineExistsNow; }
  void stopPlaying() override { calls.push_back("stopPlaying"); }
  void saveOpenDocumentsList() override { calls.push_back("saveOpenDocumentsList"); }
  void detachCursorViews() override { calls.push_back("detachCursorViews"); }
  void levelMeterSaveAndClose() override { calls.push_back("levelMeterSaveAndClose"); }
  void exitMovies() override { calls.push_back("exitMovies"); }
  void terminate() override { calls.push_back("terminate"); }
  void documentsAppDidBecomeActive() override { calls.push_back("documentsAppDidBecomeActive"); }
  void releaseTooltip() override { calls.push_back("releaseTooltip"); }
  void pluginWindowsActivation(bool active) override {
    calls.push_back(active ? "pluginWindowsActivation YES" : "pluginWindowsActivation NO");
  }
};

const Calls kFirstHalf = {"setupMultithreading", "createDocumentController", "openSplashWindow", "engineInit",
                          "enterMovies", "closeSplashWindow"};
const Calls kSecondHalf = {"primeSystemVersion", "installResourceFlippers", "openMainLevelMeter",
                           "updateLevelMeterMenuTitle", "setupHelpMenu", "fixActionsForArrowKeyCommands"};

Calls concat(std::initializer_list<Calls> parts) {
  Calls all;
  for (const Calls& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

class AppDelegateTest : public ::testing::Test {
 protected:
  RecordingServices services;
  SvAppDelegate delegate{services};
};

TEST_F(AppDelegateTest, LaunchRunsInOrderThenTheStartAction) {
  struct Case {
    int startAction;
    Calls action;
  };
  const Case cases[] = {{1, {"newDocument"}}, {2, {"runOpenPanel"}}, {3, {"reopenDocuments"}}, {0, {}}, {4, {}},
                        {-1, {}}};
  for (const Case& c : cases) {
    RecordingServices fresh;
    fresh.startActionValue = c.startAction;
    SvAppDelegate launching(fresh);
    EXPECT_TRUE(launching.launchInProgress());
    launching.applicationWillFinishLaunching();
    launching.applicationDidFinishLaunching();
    EXPECT_EQ(fresh.calls, concat({kFirstHalf, kSecondHalf, c.action})) << "start action " << c.startAction;
    EXPECT_FALSE(launching.launchInProgress());
  }
}

TEST_F(AppDelegateTest, EngineFailureShowsTheAlertAndQuits) {
  services.engineStarts = false;
  delegate.applicationWillFinishLaunching();
  EXPECT_TRUE(delegate.launchFailed());
  EXPECT_EQ(services.calls, (Calls{"setupMultithreading", "createDocumentController", "openSplashWindow",
                                   "engineInit", "showEngineInitFailed", "terminate"}));
}

TEST_F(AppDelegateTest, ADocumentOpenedDuringLaunchReplacesTheStartAction) {
  services.openable = {"/discs/Album.sv3"};
  delegate.applicationWillFinishLaunching();
  services.calls.clear();
  delegate.doOpenFiles({"/discs/Album.sv3"});
  EXPECT_EQ(services.calls, Calls{"openDocument /discs/Album.sv3"});  // at once, during launch
  EXPECT_TRUE(delegate.openRequestSeen());
  delegate.applicationDidFinishLaunching();
  EXPECT_EQ(services.calls, concat({{"openDocument /discs/Album.sv3"}, kSecondHalf}));  // no new document
}

TEST_F(AppDelegateTest, PathsArrivingWhileTheEngineStartsOpenAfterLaunchInArrivalOrder) {
  services.initializing = true;
  EXPECT_FALSE(delegate.openFile("/b/Second.sv3"));
  EXPECT_FALSE(delegate.openFile("/a/First.sv3"));
  // A batch that comes in now waits too, sorted by name, and its audio file
  // is imported once the engine runs.
  delegate.doOpenFiles({"/c/Late.sv3", "/c/Tone.wav"});
  services.initializing = false;
  EXPECT_EQ(services.calls, Calls{});
  delegate.applicationDidFinishLaunching();
  EXPECT_EQ(services.calls, concat({kSecondHalf,
                                    {"openDocument /b/Second.sv3", "openDocument /a/First.sv3",
                                     "openDocument /c/Late.sv3", "newDocument", "addRegion /c/Tone.wav"}}));
  EXPECT_FALSE(delegate.queuedPaths().has_value());
}

TEST_F(AppDelegateTest, DroppedAudioFilesBecomeRegionsOfANewDocumentInNameOrder) {
  delegate.doOpenFiles({"/m/track10.wav", "/m/Track2.AIF", "/m/track1.wav"});
  EXPECT_EQ(services.calls, (Calls{"newDocument", "addRegion /m/track1.wav", "addRegion /m/Track2.AIF",
                                   "addRegion /m/track10.wav"}));
  services.calls.clear();
  delegate.applicationDidFinishLaunching();
  EXPECT_EQ(services.calls, kSecondHalf);  // the start action is skipped
}

TEST_F(AppDelegateTest, AfterLaunchAudioFilesBecomeRegionsAndDocumentsOpen) {
  services.startActionValue = 0;
  delegate.applicationDidFinishLaunching();
  EXPECT_FALSE(delegate.openRequestSeen());
  services.calls.clear();
  EXPECT_TRUE(delegate.openFile("/d/Tone.wave"));
  EXPECT_EQ(services.calls, (Calls{"newDocument", "addRegion /d/Tone.wave"}));
  EXPECT_TRUE(delegate.openRequestSeen());
  // A document handed over by a later start opens in the running program.
  services.calls.clear();
  services.openable = {"/d/Disc.sv3"};
  EXPECT_TRUE(delegate.openFile("/d/Disc.sv3"));
  EXPECT_EQ(services.calls, Calls{"openDocument /d/Disc.sv3"});
  // No untitled document is ever made on the platform's request.
  services.calls.clear();
  EXPECT_TRUE(delegate.applicationOpenUntitledFile());
  EXPECT_EQ(services.calls, Calls{});
}

TEST_F(AppDelegateTest, QuitIsRefusedWhileTheEngineIsBusyElseRunsInOrder) {
  services.busy = true;
  EXPECT_EQ(delegate.applicationShouldTerminate(), SvAppDelegate::TerminateReply::cancel);
  EXPECT_EQ(services.calls, Calls{});
  services.busy = false;
  services.engineExistsNow = false;
  EXPECT_EQ(delegate.applicationShouldTerminate(), SvAppDelegate::TerminateReply::now);
  EXPECT_EQ(services.calls, Calls{});
  services.engineExistsNow = true;
  EXPECT_EQ(delegate.applicationShouldTerminate(), SvAppDelegate::TerminateReply::now);
  delegate.applicationWillTerminate();
  EXPECT_EQ(services.calls, (Calls{"stopPlaying", "saveOpenDocumentsList", "detachCursorViews",
                                   "levelMeterSaveAndClose", "exitMovies"}));
}

TEST_F(AppDelegateTest, ActivationReachesDocumentsAndPluginWindows) {
  delegate.applicationWillBecomeActive();
  delegate.applicationDidBecomeActive();
  delegate.applicationWillResignActive();
  EXPECT_EQ(services.calls, (Calls{"pluginWindowsActivation YES", "documentsAppDidBecomeActive", "releaseTooltip",
                                   "pluginWindowsActivation NO"}));
}

TEST(SvIsAudioFileTest, KnowsTheAudioExtensionsInAnyCase) {
  const std::pair<const char*, bool> cases[] = {
      {"/x/a.aiff", true}, {"/x/a.AIF", true},  {"/x/a.sd2", true},   {"/x/a.Wave", true}, {"/x/a.wav", true},
      {"/x/a.caf", true},  {"/x/a.mp3", false}, {"/x/a.sv3", false},  {"/x/wav", false},   {"/x/a.wav.txt", false}};
  for (const auto& [path, audio] : cases) EXPECT_EQ(SvIsAudioFile(path), audio) << path;
}

}  // namespace

#include <sstream>

#include "app/shell/memory_check.h"

namespace {

TEST(MemoryCheckTest, WarnsAboveTheThresholdOnlyInASmallAddressSpace) {
  const struct {
    std::int64_t sizeMiB;
    bool small;
    bool warned;
  } cases[] = {{3800, true, false}, {3801, true, true}, {5000, true, true}, {100000, false, false}};
  for (const auto& c : cases) {
    std::ostringstream console;
    EXPECT_EQ(SvApp_CheckMemory(c.sizeMiB, c.small, console), c.warned) << c.sizeMiB;
    EXPECT_EQ(console.str(), c.warned ? std::string(kSvMemoryWarning) + "\n" : "") << c.sizeMiB;
  }
  // Written again at every wait, with no latch.
  std::ostringstream console;
  SvApp_CheckMemory(3801, true, console);
  SvApp_CheckMemory(3801, true, console);
  EXPECT_EQ(console.str(), std::string(kSvMemoryWarning) + "\n" + kSvMemoryWarning + "\n");
  EXPECT_GT(SvApp_VirtualSizeMiB().value_or(0), 0);
}

}  // namespace
