// Pending runs with the fake validation tool.

#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <thread>

#include "au-cache/window_side.h"
#include "cache_fixture.h"

namespace pluvex_test {
namespace {

class ScriptedDelegate : public PLVCacheDelegate {
 public:
  std::optional<bool> showPanel;
  std::optional<bool> disableFailed;
  PLVResultsView* resultsView = nullptr;
  std::optional<bool> plvcacheShouldShowProgressPanel() override { return showPanel; }
  std::optional<bool> plvcacheShouldDisableFailedAUs() override { return disableFailed; }
  std::optional<PLVResultsView*> plvcacheResultsViewForShowingAuvalOutput() override {
    return resultsView ? std::optional<PLVResultsView*>(resultsView) : std::nullopt;
  }
};

class RecordingPanel : public PLVProgressPanel {
 public:
  void open() override {
    ++opened;
    requestAbort = abortWhenOpened;
  }
  void setProgress(double v, double m) override { value = v, maximum = m; }
  double progressValue() const override { return value; }
  double progressMaximum() const override { return maximum; }
  void setMainText(const std::string& t) override { mainText = t; }
  void setSecondaryText(const std::string& t) override { secondaryTexts.push_back(t); }
  bool abortRequested() const override { return requestAbort; }
  void clearAbortRequest() override { requestAbort = false; }
  void runModalSessionOnce() override {}
  void close() override { ++closed; }
  int opened = 0, closed = 0;
  double value = 0, maximum = 0;
  bool requestAbort = false;
  bool abortWhenOpened = false;
  std::string mainText;
  std::vector<std::string> secondaryTexts;
};

bool processGone(int pid) { return ::kill(pid, 0) == -1 && errno == ESRCH; }

// Gone, or dead and waiting for a parent that is not this process to reap
// it; waits a little, since a process dies some time after its signal.
bool processEnded(int pid) {
  for (int attempt = 0; attempt < 200; ++attempt) {
    if (processGone(pid)) return true;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t afterName = line.rfind(')');
    if (afterName != std::string::npos && line.compare(afterName, 3, ") Z") == 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

constexpr std::size_t kKeptOutputBytes = 256 * 1024;

TEST(ValidatorTest, ExitStatusesMapToValidationStatuses) {
  const struct {
    int exit;
    std::int16_t modern, old;
  } cases[] = {
      {0, 1, 1},     {1, -6, -5},   {2, -4, -5},    {127, -6, -6}, {255, -3, -3},
      {65280, -3, -3}, {-1, -3, -3}, {3, -5, -5},   {134, -5, -5},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PLVValidator::statusForExitStatus(c.exit, 0x10200), c.modern) << c.exit;
    EXPECT_EQ(PLVValidator::statusForExitStatus(c.exit, 0x10100), c.old) << c.exit;
  }
}

TEST(ValidatorTest, VersionLineAndArguments) {
  EXPECT_EQ(PLVValidator::parseVersionOutput("1.2.0 (tool)\n"), 0x10200u);
  EXPECT_EQ(PLVValidator::parseVersionOutput("banner\n  1.6.40\n"), 0x10628u);
  EXPECT_EQ(PLVValidator::parseVersionOutput("21.0.0\n"), 0u);   // major beyond 20
  EXPECT_EQ(PLVValidator::parseVersionOutput("1.2.41\n"), 0u);   // revision beyond 40
  EXPECT_EQ(PLVValidator::parseVersionOutput("version 1.2\n"), 0u);

  const au::ComponentDescription offline{au::fourCharCode("auol"), au::fourCharCode("Sub1"), au::fourCharCode("Mkr1"), 0, 0};
  const std::vector<std::string> modern{"-v", "auol", "Sub1", "Mkr1", "-q", "-de", "-work_ui"};
  EXPECT_EQ(PLVValidator::validationArguments(offline, false, 0x10200), modern);
  const std::vector<std::string> old{"-v", "aufc", "Sub1", "Mkr1", "-qp", "-de", "-work_ui"};
  EXPECT_EQ(PLVValidator::validationArguments(offline, true, 0x10100), old);
}

TEST_F(CacheTest, EachToolExitStatusGivesItsVerdict) {
  const struct {
    const char* exit;
    const char* toolVersion;
    std::int16_t status;
  } cases[] = {
      {"0", "1.2.0", 1},  {"1", "1.2.0", -6}, {"2", "1.2.0", -4}, {"127", "1.2.0", -6}, {"255", "1.2.0", -3},
      {"3", "1.2.0", -5}, {"signal", "1.2.0", -5}, {"1", "1.1.0", -5}, {"2", "1.1.0", -5},
  };
  PLVCache* cache = create();
  PLVPlugInInfo* gain = unitNamed(cache, "Stereo Gain");
  std::string toolVersion;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("exit ") + c.exit + " from tool " + c.toolVersion);
    setenv("PLV_FAKE_EXIT", c.exit, 1);
    if (toolVersion != c.toolVersion) {
      toolVersion = c.toolVersion;
      setenv("PLV_FAKE_VERSION", c.toolVersion, 1);
      PLVValidator::setToolPath(FAKE_VALIDATOR);  // forgets the tool version
      learnToolVersion();
    }
    gain->setDisabled(false);
    gain->setAuvalStatus(std::nullopt);
    gain->setPropertiesStatus(std::nullopt);
    gain->setPropertiesInfo(nullptr);
    const std::uint32_t disabled = cache->performPendingValidationAndPropertyUpdatesForAudioUnits({gain}, nullptr);
    EXPECT_EQ(gain->auvalStatus(), c.status);
    EXPECT_EQ(gain->isDisabled(), c.status != 1);
    EXPECT_EQ(disabled, c.status != 1 ? 1u : 0u);
    EXPECT_EQ(gain->propertiesStatus(), c.status == 1 ? kPLVPropertiesRead : kPLVPropertiesNotRead);
  }
}

TEST_F(CacheTest, MissingToolCountsAsInternalErrorAndDisables) {
  PLVValidator::setToolPath(dir_ / "no-such-tool");
  PLVCache* cache = create();
  PLVPlugInInfo* gain = unitNamed(cache, "Stereo Gain");
  EXPECT_EQ(cache->performPendingValidationAndPropertyUpdatesForAudioUnits({gain}, nullptr), 1u);
  EXPECT_EQ(gain->auvalStatus(), kPLVInternalError);
  EXPECT_TRUE(gain->isDisabled());
  EXPECT_EQ(gain->lastAuvalVersionUsed(), 0u);  // the tool's version could not be found out
}

TEST_F(CacheTest, ToolGetsTheUnitsCodesAsItsArguments) {
  PLVCache* cache = create();
  PLVPlugInInfo* gain = unitNamed(cache, "Stereo Gain");
  cache->performPendingValidationAndPropertyUpdatesForAudioUnits({gain}, nullptr);
  PLVTextBuffer output;
  ScriptedDelegate withOutput;
  withOutput.resultsView = &output;
  PLVPlugInInfo* nan = unitNamed(cache, "NaN Gain");
  cache->performPendingValidationAndPropertyUpdatesForAudioUnits({nan}, &withOutput);
  const auto runs = toolRuns();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].arguments, (std::vector<std::string>{"-v", "aufx", codeText(gain->subTypeID()),
                                                         codeText(gain->manufacturerID()), "-q", "-de", "-work_ui"}));
  EXPECT_EQ(runs[1].arguments, (std::vector<std::string>{"-v", "aufx", codeText(nan->subTypeID()),
                                                         codeText(nan->manufacturerID()), "-qp", "-de", "-work_ui"}));
}

TEST_F(CacheTest, SlotsValidateInParallel) {
  setenv("PLV_FAKE_WAIT_STARTS", "2", 1);
  PLVCache* cache = create();
  std::vector<PLVPlugInInfo*> units{addRow(cache, "Tst1", "Mkr1"), addRow(cache, "Tst2", "Mkr2"),
                                    addRow(cache, "Tst3", "Mkr3"), addRow(cache, "Tst4", "Mkr4")};
  EXPECT_EQ(cache->performPendingValidationAndPropertyUpdatesForAudioUnits(units, nullptr), 0u);
  for (PLVPlugInInfo* unit : units) {
    EXPECT_EQ(unit->auvalStatus(), kPLVValidated);
    EXPECT_EQ(unit->propertiesStatus(), kPLVPropertiesCannotOpen);  // no component behind these rows
  }
  const auto runs = toolRuns();
  ASSERT_EQ(runs.size(), 4u);
  int mostAtOnce = 0;
  for (const auto& run : runs) {
    int atOnce = 0;
    for (const auto& other : runs) atOnce += run.startLine < other.endLine && other.startLine <= run.startLine;
    mostAtOnce = std::max(mostAtOnce, atOnce);
  }
  EXPECT_EQ(mostAtOnce, 2);
}

TEST_F(CacheTest, AGroupNeverRunsSideBySideWithItself) {
  setenv("PLV_FAKE_WAIT_STARTS", "2", 1);
  PLVCache* cache = create();
  // Three makers of one group, and one other; the other comes first in the
  // list but the larger group starts first.
  std::vector<PLVPlugInInfo*> units{addRow(cache, "Oth1", "Othr"), addRow(cache, "Grp1", "HpNo"),
                                    addRow(cache, "Grp2", "Mode"), addRow(cache, "Grp3", "UpMi")};
  cache->performPendingValidationAndPropertyUpdatesForAudioUnits(units, nullptr);
  const auto runs = toolRuns();
  ASSERT_EQ(runs.size(), 4u);
  std::vector<ToolRun> group;
  const ToolRun* other = nullptr;
  for (const auto& run : runs) {
    if (run.subtype() == "Oth1")
      other = &run;
    else
      group.push_back(run);
  }
  ASSERT_NE(other, nullptr);
  for (std::size_t i = 0; i < group.size(); ++i)
    for (std::size_t j = i + 1; j < group.size(); ++j) EXPECT_FALSE(group[i].overlaps(group[j]));
  EXPECT_TRUE(std::any_of(group.begin(), group.end(), [&](const ToolRun& r) { return r.overlaps(*other); }));
}

TEST_F(CacheTest, SystemUnitsRunSideBySide) {
  setenv("PLV_FAKE_WAIT_STARTS", "2", 1);
  PLVCache* cache = create();
  cache->performPendingValidationAndPropertyUpdatesForAudioUnits({addRow(cache, "Sys1", "orvn"), addRow(cache, "Sys2", "orvn")},
                                                                 nullptr);
  const auto runs = toolRuns();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_TRUE(runs[0].overlaps(runs[1]));
}

TEST_F(CacheTest, OneProcessorKeepsTheGivenOrder) {
  options_.processorCount = 1;
  PLVCache* cache = create();
  std::vector<PLVPlugInInfo*> units{addRow(cache, "Oth1", "Othr"), addRow(cache, "Grp1", "HpNo"),
                                    addRow(cache, "Grp2", "Mode")};
  cache->performPendingValidationAndPropertyUpdatesForAudioUnits(units, nullptr);
  std::vector<std::string> order;
  for (const auto& run : toolRuns()) order.push_back(run.subtype());
  EXPECT_EQ(order, (std::vector<std::string>{"Oth1", "Grp1", "Grp2"}));
}

TEST_F(CacheTest, SortPutsLargerGroupsFirstThenLowerCodes) {
  const std::map<std::uint32_t, int> counts{{au::fourCharCode("PiMa"), 3}, {au::fourCharCode("Bbbb"), 1},
                                            {au::fourCharCode("Aaaa"), 1}, {au::fourCharCode("orvn"), 5}};
  PLVCache* cache = create("h", "H", false);
  PLVPlugInInfo* pima = addRow(cache, "Tst1", "Mode");
  PLVPlugInInfo* a = addRow(cache, "Tst2", "Aaaa");
  PLVPlugInInfo* b = addRow(cache, "Tst3", "Bbbb");
  PLVPlugInInfo* sys = addRow(cache, "Tst4", "orvn");
  EXPECT_EQ(pima->uniqueManufacturerHackID(), au::fourCharCode("PiMa"));
  EXPECT_EQ(addRow(cache, "PM5s", "VST ")->uniqueManufacturerHackID(), au::fourCharCode("TCW "));
  EXPECT_EQ(addRow(cache, "Tst5", "VST ")->uniqueManufacturerHackID(), au::fourCharCode("VST "));
  EXPECT_EQ(addRow(cache, "Tst6", "SPAU")->uniqueManufacturerHackID(), au::fourCharCode("TCW "));
  EXPECT_EQ(PLVSortFunction(*pima, *a, counts), -1);
  EXPECT_EQ(PLVSortFunction(*a, *b, counts), -1);
  EXPECT_EQ(PLVSortFunction(*b, *a, counts), 1);
  EXPECT_EQ(PLVSortFunction(*a, *a, counts), 0);
  EXPECT_EQ(PLVSortFunction(*sys, *a, counts), 1);  // the system's group counts as one: 'Aaaa' < 'orvn'
}

TEST_F(CacheTest, ValidatedUnitsOnlyGetTheirPropertiesRead) {
  PLVCache* cache = create();
  PLVPlugInInfo* gain = unitNamed(cache, "Stereo Gain");
  gain->setAuvalStatus(kPLVValidated);
  EXPECT_EQ(cache->performPendingValidationAndPropertyUpdatesForAudioUnits({gain}, nullptr), 0u);
  EXPECT_TRUE(toolRuns().empty());
  ASSERT_NE(gain->propertiesInfo(), nullptr);
  const PLVData expected{2, 0, 2, 0};  // one pair {2 in, 2 out}, 16-bit each, this machine's byte order
  EXPECT_EQ(gain->propertiesInfo()->supportedNumChannels(), expected);
  EXPECT_EQ(gain->propertiesInfo()->defaultOutputConfig(), std::vector<std::int64_t>{2});
  EXPECT_EQ(gain->propertiesInfo()->numCocoaViews(), 0u);
  ASSERT_TRUE(cache->save());

  gain = unitNamed(create(), "Stereo Gain");  // the snapshot comes back from the store
  ASSERT_NE(gain->propertiesInfo(), nullptr);
  EXPECT_EQ(gain->propertiesInfo()->supportedNumChannels(), expected);
  EXPECT_EQ(gain->propertiesInfo()->description(),
            "- AU exports channel info with 1 entries: (2, 2).\n- Input scope: element count 'is not writable', "
            "default config is '2', ACL tags: not supported\n- Output Scope: element count 'is not writable', "
            "default config is '2', ACL tags: not supported\n- 0 custom Carbon view(s) are provided, 0 custom Cocoa "
            "view(s) are provided.\n- AU does not support plug-in migration\n");
  gain->setPropertiesStatus(kPLVPropertiesReadUnderWay);
  EXPECT_EQ(gain->propertiesInfo(), nullptr);  // a stored snapshot is not shown while a read is marked
}

// What the tool hands back is outside data: a snapshot that does not decode
// is left, and the unit's properties are read here as without one.
TEST_F(CacheTest, ASnapshotTheToolHandsBackDamagedIsReadHereInstead) {
  setenv("PLV_FAKE_PROPERTIES", "bplist00 cut short", 1);
  PLVCache* cache = create();
  PLVPlugInInfo* gain = unitNamed(cache, "Stereo Gain");
  EXPECT_EQ(cache->performPendingValidationAndPropertyUpdatesForAudioUnits({gain}, nullptr), 0u);
  EXPECT_EQ(gain->auvalStatus(), kPLVValidated);
  EXPECT_EQ(gain->propertiesStatus(), kPLVPropertiesRead);
  ASSERT_NE(gain->propertiesInfo(), nullptr);
  const PLVData expected{2, 0, 2, 0};  // one pair {2 in, 2 out}, 16-bit each, this machine's byte order
  EXPECT_EQ(gain->propertiesInfo()->supportedNumChannels(), expected);
}

TEST_F(CacheTest, WithoutValidationOnlyPropertiesAreRead) {
  PLVCache* cache = create("h", "H", false);
  EXPECT_EQ(cache->performPendingValidationAndPropertyUpdatesForAudioUnits(cache->audioUnits(), nullptr), 0u);
  EXPECT_TRUE(toolRuns().empty());
  for (PLVPlugInInfo* unit : cache->audioUnits()) {
    EXPECT_EQ(unit->auvalStatus(), 0) << unit->name();
    EXPECT_EQ(unit->propertiesStatus(), kPLVPropertiesRead) << unit->name();
  }
}

TEST_F(CacheTest, DelegateMayKeepFailedUnitsEnabled) {
  setenv("PLV_FAKE_EXIT", "255", 1);
  PLVCache* cache = create();
  ScriptedDelegate keep;
  keep.disableFailed = false;
  PLVPlugInInfo* gain = unitNamed(cache, "Stereo Gain");
  EXPECT_EQ(cache->performPendingValidationAndPropertyUpdatesForAudioUnits({gain}, &keep), 0u);
  EXPECT_EQ(gain->auvalStatus(), kPLVFailedValidation);
  EXPECT_FALSE(gain->isDisabled());
  EXPECT_NE(gain->propertiesInfo(), nullptr);
}

TEST_F(CacheTest, DisabledUnitsAreLeftOut) {
  PLVCache* cache = create();
  PLVPlugInInfo* gain = unitNamed(cache, "Stereo Gain");
  gain->setDisabled(true);
  cache->performPendingValidationAndPropertyUpdatesForAudioUnits({gain}, nullptr);
  EXPECT_TRUE(toolRuns().empty());
  EXPECT_EQ(gain->propertiesStatus(), kPLVPropertiesNotRead);
}

TEST_F(CacheTest, ToolRunningTooLongIsEndedAndCountsAsCrashed) {
  setenv("PLV_FAKE_DELAY_MS", "20000", 1);
  options_.validationTimeLimitSeconds = 0.3;
  PLVCache* cache = create();
  PLVPlugInInfo* gain = unitNamed(cache, "Stereo Gain");
  EXPECT_EQ(cache->performPendingValidationAndPropertyUpdatesForAudioUnits({gain}, nullptr), 1u);
  EXPECT_EQ(gain->auvalStatus(), kPLVCrashedValidation);
  EXPECT_TRUE(gain->isDisabled());
  const auto pids = startedPids();
  ASSERT_EQ(pids.size(), 1u);
  EXPECT_TRUE(processGone(pids[0]));
}

TEST_F(CacheTest, ConfirmedAbortEndsTheToolsAndKeepsUnitsPending) {
  setenv("PLV_FAKE_DELAY_MS", "20000", 1);
  RecordingPanel panel;
  options_.progressPanel = &panel;
  PLVCache* cache = create("h", "Mixer");
  panel.abortWhenOpened = true;
  answer_ = 1;  // "Abort scan"
  std::vector<PLVPlugInInfo*> units = cache->audioUnits();
  EXPECT_EQ(cache->performPendingValidationAndPropertyUpdatesForAudioUnits(units, nullptr), 0u);
  ASSERT_EQ(alerts_.size(), 1u);
  EXPECT_EQ(alerts_[0].title, "You are about to abort the scan process.");
  EXPECT_EQ(alerts_[0].text,
            "Only LV2 plug-ins that have been successfully scanned will be available in Mixer.\nScanning will continue "
            "next time you launch Mixer.");
  EXPECT_EQ(alerts_[0].defaultButton, "Abort scan");
  EXPECT_EQ(alerts_[0].alternateButton, "Continue scan");
  for (PLVPlugInInfo* unit : units) {
    EXPECT_FALSE(unit->hasAuvalStatus() && unit->auvalStatus() != 0) << unit->name();
    EXPECT_FALSE(unit->isDisabled());
  }
  for (int pid : startedPids()) EXPECT_TRUE(processGone(pid));
  EXPECT_EQ(panel.closed, 1);
}

// A panel whose drawing takes longer than the redraw interval, as when
// every pass of the run opens a slow unit: the Abort button's press arrives
// with the panel's events.
class SlowPanel : public RecordingPanel {
 public:
  void redraw() override { std::this_thread::sleep_for(std::chrono::milliseconds(150)); }
  void runModalSessionOnce() override {
    ++eventPasses;
    if (eventPasses == 3) requestAbort = true;
  }
  int eventPasses = 0;
};

TEST_F(CacheTest, APanelGetsItsEventsAndItsAbortWhenEveryPassIsSlow) {
  setenv("PLV_FAKE_DELAY_MS", "5000", 1);
  SlowPanel panel;
  options_.progressPanel = &panel;
  PLVCache* cache = create("h", "Mixer");
  answer_ = 1;  // "Abort scan"
  std::vector<PLVPlugInInfo*> units = cache->audioUnits();
  EXPECT_EQ(cache->performPendingValidationAndPropertyUpdatesForAudioUnits(units, nullptr), 0u);
  EXPECT_GE(panel.eventPasses, 3);
  ASSERT_EQ(alerts_.size(), 1u);
  EXPECT_EQ(alerts_[0].title, "You are about to abort the scan process.");
  // Ended by the abort, not by the tools finishing: no unit has a verdict.
  for (PLVPlugInInfo* unit : units) EXPECT_FALSE(unit->hasAuvalStatus() && unit->auvalStatus() != 0) << unit->name();
  for (int pid : startedPids()) EXPECT_TRUE(processGone(pid));
  EXPECT_EQ(panel.closed, 1);
}

TEST_F(CacheTest, ProgressPanelCountsFinishedUnits) {
  RecordingPanel panel;
  options_.progressPanel = &panel;
  PLVCache* cache = create();
  cache->performPendingValidationAndPropertyUpdatesForAudioUnits(cache->audioUnits(), nullptr);
  EXPECT_EQ(panel.opened, 1);
  EXPECT_EQ(panel.closed, 1);
  EXPECT_EQ(panel.value, 3);
  EXPECT_EQ(panel.mainText, "Scanning LV2 plug-ins (finalized 3 of 3)");
  EXPECT_TRUE(std::any_of(panel.secondaryTexts.begin(), panel.secondaryTexts.end(),
                          [](const std::string& t) { return t.find(", ") != std::string::npos; }));  // two at work

  ScriptedDelegate noPanel;
  noPanel.showPanel = false;
  cache->performPendingValidationAndPropertyUpdatesForAudioUnits(cache->audioUnits(), &noPanel);
  EXPECT_EQ(panel.opened, 1);
}

// A window side that hands out a recording panel and counts manager runs.
class RecordingWindowSide : public PLVWindowSide {
 public:
  class Manager : public PLVManagerSession {
   public:
    explicit Manager(RecordingWindowSide& side) : side_(side) {}
    bool run() override { return ++side_.managerRuns, true; }

   private:
    RecordingWindowSide& side_;
  };
  PLVProgressPanel* progressPanel() override { return &panel; }
  std::unique_ptr<PLVManagerSession> makeManager(PLVCache&) override {
    ++managersMade;
    return std::make_unique<Manager>(*this);
  }
  RecordingPanel panel;
  int managersMade = 0, managerRuns = 0;
};

// Installs a side for one test and takes it away again, whatever the test's end.
class InstalledSide {
 public:
  explicit InstalledSide(PLVWindowSide& side) : previous_(PLVSetWindowSide(&side)) {}
  ~InstalledSide() {
    PLVCache::releaseSharedAUCache();
    PLVSetWindowSide(previous_);
  }

 private:
  PLVWindowSide* previous_;
};

TEST_F(CacheTest, WithoutAWindowSideARunShowsNothingAndTheManagerDoesNotRun) {
  ASSERT_EQ(PLVInstalledWindowSide(), nullptr);
  PLVCache* cache = create();
  EXPECT_EQ(cache->performPendingValidationAndPropertyUpdatesForAudioUnits(cache->audioUnits(), nullptr), 0u);
  for (PLVPlugInInfo* unit : cache->audioUnits()) EXPECT_TRUE(unit->hasPassedAuval()) << unit->name();
  EXPECT_FALSE(cache->runAUManager());
}

TEST_F(CacheTest, TheInstalledWindowSideShowsTheRunAndKeepsOneManagerPerCache) {
  RecordingWindowSide side;
  InstalledSide installed(side);
  PLVCache* cache = create();
  cache->performPendingValidationAndPropertyUpdatesForAudioUnits(cache->audioUnits(), nullptr);
  EXPECT_EQ(side.panel.opened, 1);
  EXPECT_EQ(side.panel.closed, 1);
  EXPECT_EQ(side.panel.mainText, "Scanning LV2 plug-ins (finalized 3 of 3)");

  // A panel the host names comes before the side's.
  RecordingPanel own;
  options_.progressPanel = &own;
  PLVCache* named = create();
  named->performPendingValidationAndPropertyUpdatesForAudioUnits(named->audioUnits(), nullptr);
  EXPECT_EQ(own.opened, 1);
  EXPECT_EQ(side.panel.opened, 1);

  EXPECT_TRUE(named->runAUManager());
  EXPECT_TRUE(named->runAUManager());
  EXPECT_EQ(side.managersMade, 1);
  EXPECT_EQ(side.managerRuns, 2);
}

TEST_F(CacheTest, ResultsViewKeepsParallelOutputsInTheirOwnBlocks) {
  setenv("PLV_FAKE_WAIT_STARTS", "2", 1);
  PLVCache* cache = create();
  PLVTextBuffer output;
  output.replaceAll("old text");
  ScriptedDelegate delegate;
  delegate.resultsView = &output;
  // Two makers, so that the two run side by side.
  PLVPlugInInfo* gain = unitNamed(cache, "Stereo Gain");
  PLVPlugInInfo* notes = unitNamed(cache, "Note Gain");
  cache->performPendingValidationAndPropertyUpdatesForAudioUnits({gain, notes}, &delegate);
  const std::string& text = output.text();
  EXPECT_EQ(text.find("old text"), std::string::npos);
  const auto block = [&](PLVPlugInInfo* unit) {
    const std::string by = unit->name() + " by " + unit->manufacturer();
    return "validating Audio Unit " + by + ":\nfake checks " + codeText(unit->subTypeID()) +
           "\n\n\nvalidation result: successfully validated\n\nupdating properties of AU " + by + "...done.\n\n\n\n";
  };
  EXPECT_NE(text.find(block(gain)), std::string::npos) << text;
  EXPECT_NE(text.find(block(notes)), std::string::npos) << text;
  const auto runs = toolRuns();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_TRUE(runs[0].overlaps(runs[1]));
}

TEST_F(CacheTest, AFloodingToolHasOnlyTheFirstPartOfItsOutputKeptAndStillFinishes) {
  const std::size_t floodBytes = 4 * 1024 * 1024;
  setenv("PLV_FAKE_FLOOD_BYTES", std::to_string(floodBytes).c_str(), 1);
  PLVCache* cache = create();
  PLVTextBuffer output;
  ScriptedDelegate delegate;
  delegate.resultsView = &output;
  PLVPlugInInfo* gain = unitNamed(cache, "Stereo Gain");
  EXPECT_EQ(cache->performPendingValidationAndPropertyUpdatesForAudioUnits({gain}, &delegate), 0u);
  EXPECT_EQ(gain->auvalStatus(), kPLVValidated);  // the rest was drained, so the tool could end

  // What the fake writes: its greeting, then lines of 63 'x' each.
  std::string written = "fake checks " + codeText(gain->subTypeID()) + "\n";
  while (written.size() < kKeptOutputBytes + 64) written += std::string(63, 'x') + "\n";
  const std::string header = "validating Audio Unit " + gain->name() + " by " + gain->manufacturer() + ":\n";
  const std::string& text = output.text();
  ASSERT_EQ(text.compare(0, header.size(), header), 0);
  EXPECT_EQ(text.compare(header.size(), kKeptOutputBytes, written, 0, kKeptOutputBytes), 0);
  const std::string afterKept = text.substr(header.size() + kKeptOutputBytes);
  EXPECT_EQ(afterKept.find(std::string(8, 'x')), std::string::npos) << "nothing beyond the cut is kept";
  EXPECT_NE(afterKept.find("256 KiB"), std::string::npos) << afterKept;
  EXPECT_NE(afterKept.find("validation result: successfully validated"), std::string::npos) << afterKept;
  EXPECT_LT(text.size(), kKeptOutputBytes + 4096);
}

TEST_F(CacheTest, AToolFloodingUntilItsTimeOutIsEndedWithItsHelper) {
  setenv("PLV_FAKE_FLOOD_BYTES", "endless", 1);
  setenv("PLV_FAKE_HELPER", "1", 1);
  options_.validationTimeLimitSeconds = 1;
  PLVCache* cache = create();
  PLVTextBuffer output;
  ScriptedDelegate delegate;
  delegate.resultsView = &output;
  PLVPlugInInfo* gain = unitNamed(cache, "Stereo Gain");
  EXPECT_EQ(cache->performPendingValidationAndPropertyUpdatesForAudioUnits({gain}, &delegate), 1u);
  EXPECT_EQ(gain->auvalStatus(), kPLVCrashedValidation);
  EXPECT_LT(output.text().size(), kKeptOutputBytes + 4096);
  EXPECT_NE(output.text().find("256 KiB"), std::string::npos);

  const auto tools = startedPids();
  const auto helpers = helperPids();
  ASSERT_EQ(tools.size(), 1u);
  ASSERT_EQ(helpers.size(), 1u);
  EXPECT_TRUE(processEnded(tools[0]));
  EXPECT_TRUE(processEnded(helpers[0])) << "the tool's helper outlived the time-out";
}

TEST_F(CacheTest, AnAbortEndsTheToolsHelpersToo) {
  setenv("PLV_FAKE_DELAY_MS", "20000", 1);
  setenv("PLV_FAKE_HELPER", "1", 1);
  PLVCache* cache = create();
  PLVPlugInInfo* gain = unitNamed(cache, "Stereo Gain");
  PLVValidator validator;
  ASSERT_TRUE(validator.startValidationForAU({gain->typeID(), gain->subTypeID(), gain->manufacturerID(), 0, 0}, false));
  // The helper is logged before the tool starts waiting.
  for (int i = 0; i < 500 && helperPids().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(helperPids().size(), 1u);
  validator.abort();
  EXPECT_EQ(validator.status(), 0);
  EXPECT_FALSE(validator.isRunning());
  EXPECT_TRUE(processEnded(startedPids().at(0)));
  EXPECT_TRUE(processEnded(helperPids()[0]));
}

}  // namespace
}  // namespace pluvex_test
