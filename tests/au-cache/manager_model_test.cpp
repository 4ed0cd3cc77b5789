// The plug-in manager's rows, check boxes and buttons, over the test
// plug-ins and the fake validation tool.

#include "au-cache/manager_model.h"

#include "au-cache/user_dict.h"
#include "cache_fixture.h"

namespace pluvex_test {
namespace {

class ManagerModelTest : public CacheTest {
 protected:
  // Every test plug-in validated and read.
  PLVCache* validatedCache(const std::string& hostID = "org.senvola.test", const std::string& hostName = "Tester") {
    PLVCache* cache = create(hostID, hostName);
    EXPECT_EQ(cache->performPendingValidationAndPropertyUpdatesForAudioUnits(cache->audioUnits(), nullptr), 0u);
    return cache;
  }
  static std::vector<std::string> names(const PLVManagerModel& model) {
    std::vector<std::string> list;
    for (const PLVPlugInInfo* unit : model.rows()) list.push_back(unit->name());
    return list;
  }
  // A row made after the scan, listed as the scan would have listed it.
  static PLVPlugInInfo* listed(PLVCache* cache, PLVPlugInInfo* unit) {
    const_cast<std::vector<PLVPlugInInfo*>&>(cache->audioUnits()).push_back(unit);
    return unit;
  }
  static void setType(PLVPlugInInfo* unit, const char (&type)[5]) {
    unit->setValue("typeID", static_cast<std::int64_t>(au::fourCharCode(type)));
  }
  std::size_t rowOf(const PLVManagerModel& model, const std::string& name) {
    for (std::size_t i = 0; i < model.rows().size(); ++i)
      if (model.rows()[i]->name() == name) return i;
    ADD_FAILURE() << name << " is not listed";
    return 0;
  }
};

TEST_F(ManagerModelTest, ListsAllButGeneratorsWithoutEditorsByMakerNameAndTypeAndSortsByColumns) {
  PLVCache* cache = validatedCache();
  PLVPlugInInfo* generator = listed(cache, addRow(cache, "gen1", "zzzz"));
  setType(generator, "augn");
  setType(listed(cache, addRow(cache, "mix1", "AAAA")), "aumx");

  PLVManagerModel model(*cache);
  model.beginRun();
  // Note Gain names no maker.
  EXPECT_EQ(names(model), (std::vector<std::string>{"Note Gain", "mix1", "NaN Gain", "Stereo Gain"}));

  model.setSelectedRows({rowOf(model, "Stereo Gain")});
  model.sortByColumn(PLVManagerColumn::name, false);
  EXPECT_EQ(names(model), (std::vector<std::string>{"Stereo Gain", "Note Gain", "NaN Gain", "mix1"}));
  EXPECT_EQ(model.selectedUnits(), std::vector<PLVPlugInInfo*>{unitNamed(cache, "Stereo Gain")});
  // Ticked "use" boxes first; equal rows stay in the default order.
  model.sortByColumn(PLVManagerColumn::use, true);
  EXPECT_EQ(names(model), (std::vector<std::string>{"Note Gain", "NaN Gain", "Stereo Gain", "mix1"}));
  model.sortByColumn(PLVManagerColumn::type, true);
  EXPECT_EQ(model.cellText(*model.rows().front(), PLVManagerColumn::type), "effect");
  EXPECT_EQ(model.cellText(*model.rows().back(), PLVManagerColumn::type), "mixer");
  model.endRun();
  EXPECT_TRUE(model.rows().empty());
}

TEST_F(ManagerModelTest, DerivedValuesOfUnitsInEachState) {
  PLVCache* cache = validatedCache("org.cantrix.host", "Vitrex Host");
  PLVManagerModel model(*cache);
  model.setShowsNodeColumn(true);
  PLVPlugInInfo* gain = unitNamed(cache, "Stereo Gain");
  PLVPlugInInfo* note = unitNamed(cache, "Note Gain");
  PLVPlugInInfo* row = addRow(cache, "inst", "AAAA");
  setType(row, "aumu");

  struct Case {
    const char* what;
    std::function<void()> arrange;
    PLVPlugInInfo* unit;
    bool use, node;
    const char* status;
    bool failed;
  };
  const std::vector<Case> cases = {
      {"validated effect", [] {}, gain, true, true, "successfully validated", false},
      {"music effect", [] {}, note, true, true, "successfully validated", false},
      {"remote use off", [&] { gain->setDisabledForRemote(true); }, gain, true, false, "successfully validated", false},
      {"disabled", [&] { gain->setDisabled(true); }, gain, false, false, "successfully validated", false},
      // Not yet validated: the box is clear though the unit is not disabled.
      {"not validated", [&] { gain->setAuvalStatus(0); }, gain, false, false, "not yet validated", false},
      {"failed", [&] { gain->setAuvalStatus(kPLVFailedValidation); }, gain, true, true, "failed validation", true},
      {"property read failed", [&] { gain->setPropertiesStatus(kPLVPropertiesCannotOpen); }, gain, false, false,
       "couldn't be opened", true},
      {"instrument", [] {}, row, false, false, "not yet validated", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gain->setDisabled(false);
    gain->setDisabledForRemote(false);
    gain->setAuvalStatus(kPLVValidated);
    c.arrange();
    EXPECT_EQ(PLVManagerModel::enabledForUse(*c.unit), c.use);
    EXPECT_EQ(model.enabledForNode(*c.unit), c.node);
    EXPECT_EQ(PLVManagerModel::compatibilityText(*c.unit), c.status);
    EXPECT_EQ(PLVManagerModel::failedValidation(*c.unit), c.failed);
  }
  model.setShowsNodeColumn(false);
  gain->setAuvalStatus(kPLVValidated);
  EXPECT_FALSE(model.enabledForNode(*gain));
}

TEST_F(ManagerModelTest, UseBoxAppliesToTheWholeSelectionAndCountsOnlyRealChanges) {
  PLVCache* cache = validatedCache();
  PLVManagerModel model(*cache);
  model.beginRun();
  PLVPlugInInfo* gain = unitNamed(cache, "Stereo Gain");
  PLVPlugInInfo* nan = unitNamed(cache, "NaN Gain");
  PLVPlugInInfo* note = unitNamed(cache, "Note Gain");
  nan->setDisabled(true);
  model.setSelectedRows({rowOf(model, "Stereo Gain"), rowOf(model, "NaN Gain"), rowOf(model, "Note Gain")});
  model.setEnabledForUse(*gain, false);
  EXPECT_TRUE(gain->isDisabled() && nan->isDisabled() && note->isDisabled());
  EXPECT_EQ(model.enableChanges(), 2);  // NaN Gain was already off
  EXPECT_TRUE(gain->isUserModified());
  EXPECT_FALSE(nan->isUserModified());
  EXPECT_TRUE(model.changed());
  model.beginRun();
  EXPECT_FALSE(model.changed());
}

TEST_F(ManagerModelTest, CheckingAnUnvalidatedUnitValidatesItAndKeepsItEnabledWhenItFails) {
  PLVCache* cache = create();
  PLVManagerModel model(*cache);
  model.beginRun();
  PLVPlugInInfo* gain = unitNamed(cache, "Stereo Gain");
  PLVPlugInInfo* nan = unitNamed(cache, "NaN Gain");
  setenv(("PLV_FAKE_EXIT_" + codeText(nan->subTypeID())).c_str(), "255", 1);
  // A unit disabled by hand before it was ever validated.
  nan->setDisabled(true);
  int updates = 0;
  model.setUpdateHooks([&] { ++updates; }, {});
  model.setSelectedRows({rowOf(model, "NaN Gain")});
  model.setEnabledForUse(*nan, true);
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(nan->auvalStatus(), kPLVFailedValidation);
  EXPECT_FALSE(nan->isDisabled());

  model.setSelectedRows({rowOf(model, "Stereo Gain")});
  model.setEnabledForUse(*gain, true);
  EXPECT_EQ(gain->auvalStatus(), kPLVValidated);
  EXPECT_NE(gain->propertiesInfo(), nullptr);
  EXPECT_TRUE(PLVManagerModel::enabledForUse(*gain));
  EXPECT_EQ(toolRuns().size(), 2u);
}

TEST_F(ManagerModelTest, NodeBoxesChangeOnlyUnitsThatMayRunOnNodesUnlessThroughTheSelection) {
  PLVCache* cache = validatedCache("org.cantrix.host", "Vitrex Host");
  PLVPlugInInfo* inst = listed(cache, addRow(cache, "inst", "AAAA"));
  setType(inst, "aumu");
  PLVManagerModel model(*cache);
  model.beginRun();
  PLVPlugInInfo* gain = unitNamed(cache, "Stereo Gain");

  model.setEnabledForNode(*gain, false);
  EXPECT_FALSE(gain->isDisabledForRemote());  // no node column: nothing
  model.setShowsNodeColumn(true);

  model.setSelectedRows({rowOf(model, "inst")});
  model.setEnabledForNode(*inst, false);
  EXPECT_FALSE(inst->isDisabledForRemote());
  EXPECT_EQ(model.enableChanges(), 0);

  // Through another selected unit's box the instrument takes the value too.
  model.setSelectedRows({rowOf(model, "inst"), rowOf(model, "Stereo Gain")});
  model.setEnabledForNode(*gain, false);
  EXPECT_TRUE(gain->isDisabledForRemote());
  EXPECT_TRUE(inst->isDisabledForRemote());
  EXPECT_FALSE(model.enabledForNode(*inst));
  EXPECT_EQ(model.enableChanges(), 2);
}

TEST_F(ManagerModelTest, DisableFailedCountsEveryFailedUnitAndRescanStartsTheSelectionAfresh) {
  PLVCache* cache = validatedCache();
  PLVManagerModel model(*cache);
  model.beginRun();
  PLVPlugInInfo* gain = unitNamed(cache, "Stereo Gain");
  PLVPlugInInfo* nan = unitNamed(cache, "NaN Gain");
  PLVPlugInInfo* note = unitNamed(cache, "Note Gain");
  nan->setAuvalStatus(kPLVCrashedValidation);
  nan->setDisabled(true);
  note->setAuvalStatus(kPLVFailedValidation);
  model.disableFailed();
  EXPECT_TRUE(note->isDisabled());
  EXPECT_FALSE(gain->isDisabled());
  EXPECT_EQ(model.enableChanges(), 2);

  // The rescan clears the per-host state and disables what fails now.
  setenv(("PLV_FAKE_EXIT_" + codeText(gain->subTypeID())).c_str(), "255", 1);
  gain->markUserModified();
  gain->setDisabledForRemote(true);
  gain->userDictionary()->setObject("key", PLVArchiveValue("value"));
  PLVTextBuffer output;
  model.setResultsView(&output);
  model.setSelectedRows({rowOf(model, "Stereo Gain"), rowOf(model, "NaN Gain")});
  model.rescanSelected();
  EXPECT_EQ(model.enableChanges(), 4);
  EXPECT_EQ(gain->auvalStatus(), kPLVFailedValidation);
  EXPECT_TRUE(gain->isDisabled());
  EXPECT_FALSE(gain->isUserModified());
  EXPECT_FALSE(gain->isDisabledForRemote());
  EXPECT_EQ(gain->userDictionary()->count(), 0u);
  EXPECT_EQ(nan->auvalStatus(), kPLVValidated);
  EXPECT_FALSE(nan->isDisabled());
  EXPECT_NE(output.text().find("validating Audio Unit Stereo Gain"), std::string::npos);
}

TEST_F(ManagerModelTest, HostNamesChooseTheNodeColumnTheDebugAreaAndTheInstruction) {
  struct Case {
    const char* id;
    const char* name;
    bool nodes, debug;
  };
  for (const Case& c : {Case{"org.cantrix.x", "Vitrex Pro", true, false}, Case{"org.CANTRIX", "my vitrex", true, false},
                        Case{"org.cantrix.x", "Other", false, false}, Case{"org.other", "Vitrex", false, false},
                        Case{"org.x", "My TEST of the cache", false, true}, Case{"org.x", "Testcache", false, true},
                        Case{"org.x", "Test", false, false}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PLVManagerModel::hostShowsNodeColumn(c.id, c.name), c.nodes);
    EXPECT_EQ(PLVManagerModel::hostShowsDebugArea(c.name), c.debug);
  }
  PLVCache* cache = create("org.senvola.test", "Senvola");
  PLVManagerModel model(*cache);
  EXPECT_EQ(model.instructionText(), "Choose which LV2 plug-ins to make available in Senvola:");
  EXPECT_EQ(model.columns().size(), 5u);
  model.setShowsNodeColumn(true);
  EXPECT_EQ(model.instructionText(), "Choose which LV2 plug-ins to make available in ^P and Nodes:");
  EXPECT_EQ(model.columns()[1], PLVManagerColumn::nodes);
  EXPECT_EQ(model.columnTitle(PLVManagerColumn::use), "Senvola");
}

}  // namespace
}  // namespace pluvex_test
