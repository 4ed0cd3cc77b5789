#include <gtest/gtest.h>

#include "app/playback/plugin_instance.h"
#include "app/playback/plugin_names.h"
#include "tests/app/playback/glue_fixture.h"

namespace {

using namespace playback_test;
using platform::foundation::PlistData;
using platform::foundation::PlistDictionary;
using platform::foundation::PropertyList;

class PluginInstanceTest : public GlueTest {
 protected:
  void SetUp() override {
    GlueTest::SetUp();
    ASSERT_TRUE(SvEngine_Init());
  }
  void TearDown() override {
    SvPi_SetEditorFactory(nullptr);
    GlueTest::TearDown();
  }
  static uint32_t bypassValue(const SvPluginInstance& pi) {
    return KestinGetParameterValue(KestinGetPluginParameter(pi.kestinPlugin(), 0));
  }
};

TEST(PluginNames, ComponentsOfCatalogueNames) {
  struct Case {
    std::optional<std::string> name;
    std::optional<std::string> plugin, maker;
    bool audioUnit;
  };
  const Case cases[] = {
      {"Senvola:Dynamics:Squeeze", "Squeeze", "Orvane", false},
      {"Audio Units:M:U", "U", "M", true},
      {"Audio Units", "Audio Units", std::nullopt, true},
      {"Single", "Single", std::nullopt, false},
      {std::nullopt, std::nullopt, std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.value_or("<none>"));
    EXPECT_EQ(SvPiName_PluginName(c.name), c.plugin);
    EXPECT_EQ(SvPiName_ManufacturerName(c.name), c.maker);
    EXPECT_EQ(SvPiName_IsAudioUnit(c.name), c.audioUnit);
  }
}

TEST_F(PluginInstanceTest, NewInstanceDefaults) {
  const SvPiID id{300, 2, 2, 2};
  auto pi = SvPluginInstance::piWithID(&id, nullptr);
  ASSERT_NE(pi, nullptr);
  EXPECT_EQ(pi->name(), "Squeeze");  // the first entry of the identity
  EXPECT_EQ(pi->manufacturerName(), "Orvane");
  EXPECT_FALSE(pi->isAudioUnit());
  EXPECT_EQ(pi->comment(), "");
  EXPECT_EQ(pi->settingName(), "Default");
  EXPECT_TRUE(pi->isActive());
  EXPECT_FALSE(pi->piEditorIsOpen());
  EXPECT_EQ(pi->editorRect(), sv::Rect{});
  EXPECT_EQ(bypassValue(*pi), 0u);
  EXPECT_TRUE(pi->piParamArray().empty());  // the bypass has no row

  const SvPiID unit{301, 0, 2, 2};
  auto au = SvPluginInstance::piWithID(&unit, nullptr);
  ASSERT_NE(au, nullptr);
  EXPECT_EQ(au->name(), "Unit U");
  EXPECT_EQ(au->manufacturerName(), "Maker M");
  EXPECT_TRUE(au->isAudioUnit());
}

TEST_F(PluginInstanceTest, UnknownIdentitiesAndIncompleteDictionariesGiveNoInstance) {
  EXPECT_EQ(SvPluginInstance::piWithID(nullptr, nullptr), nullptr);
  const SvPiID missing{999, 0, 2, 2};
  EXPECT_EQ(SvPluginInstance::piWithID(&missing, nullptr), nullptr);
  const SvPiID wrongChannels{300, 1, 1, 2};
  EXPECT_EQ(SvPluginInstance::piWithID(&wrongChannels, nullptr), nullptr);

  const PlistDictionary full{{kSvPiMainID, int64_t{300}}, {kSvPiSubID, int64_t{1}},
                             {kSvPiNumIns, int64_t{2}}, {kSvPiNumOuts, int64_t{2}}};
  EXPECT_NE(SvPluginInstance::piWithDocDict(full, nullptr), nullptr);
  for (const char* key : {kSvPiMainID, kSvPiSubID, kSvPiNumIns, kSvPiNumOuts}) {
    PlistDictionary lacking = full;
    lacking.erase(key);
    EXPECT_EQ(SvPluginInstance::piWithDocDict(lacking, nullptr), nullptr) << key;
  }
  // Channel counts are kept in 8 bits: 258 reads as 2.
  PlistDictionary wide = full;
  wide[kSvPiNumIns] = int64_t{258};
  auto pi = SvPluginInstance::piWithDocDict(wide, nullptr);
  ASSERT_NE(pi, nullptr);
  EXPECT_EQ(pi->piID()->m_numIns, 2);
}

TEST_F(PluginInstanceTest, DocDictRoundTripKeepsEveryStoredValue) {
  const SvPiID id{300, 1, 2, 2};
  auto pi = SvPluginInstance::piWithID(&id, nullptr);
  ASSERT_NE(pi, nullptr);
  pi->setComment("warm");
  pi->setSettingName("Mastering");
  pi->setActive(false);
  pi->updateBypassEffect();
  pi->setExpandedRow(true);
  pi->setEditorPos({120.5, 40});

  PlistDictionary dict = pi->docDict();
  // This plug-in keeps no setting data: the key is left out, the other ten stay.
  EXPECT_EQ(dict.size(), 10u);
  EXPECT_EQ(dict.count(kSvPiSettingData), 0u);
  ASSERT_TRUE(dict[kSvPiEditorFrame].isString());
  EXPECT_EQ(*dict[kSvPiEditorFrame].asString(), "{{120.5, 40}, {0, 0}}");

  auto copy = SvPluginInstance::piWithDocDict(dict, nullptr);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->comment(), "warm");
  EXPECT_EQ(copy->settingName(), "Mastering");
  EXPECT_FALSE(copy->isActive());
  EXPECT_EQ(bypassValue(*copy), 1u);  // stored inactive: the engine bypasses it
  EXPECT_TRUE(copy->isExpanded());
  EXPECT_EQ(copy->editorRect(), (sv::Rect{{120.5, 40}, {0, 0}}));
  EXPECT_FALSE(copy->editorOpenPending());
  EXPECT_EQ(copy->docDict(), dict);

  // Wrong types are ignored, refused setting data is dropped silently.
  dict[kSvPiComm] = int64_t{5};
  dict[kSvPiSettingData] = PlistData{1, 2, 3};
  dict[kSvPiEditorIsOpen] = true;
  auto third = SvPluginInstance::piWithDocDict(dict, nullptr);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->comment(), "");
  EXPECT_TRUE(third->editorOpenPending());
  EXPECT_FALSE(third->presetData().has_value());

  // A plug-in with setting data stores it, and a copy loads it back.
  const SvPiID keeping{301, 0, 2, 2};
  auto unit = SvPluginInstance::piWithID(&keeping, nullptr);
  ASSERT_NE(unit, nullptr);
  const auto data = unit->presetData();
  ASSERT_TRUE(data.has_value());
  PlistDictionary unitDict = unit->docDict();
  EXPECT_EQ(unitDict.size(), 11u);
  EXPECT_EQ(sv::getData(unitDict, kSvPiSettingData) ? *sv::getData(unitDict, kSvPiSettingData) : PlistData{}, *data);
  EXPECT_TRUE(unit->setPresetData(&*data));
  EXPECT_FALSE(unit->presetDataIsXML());
}

TEST_F(PluginInstanceTest, FactorySettingsOutOfRangeChangeNothing) {
  const SvPiID id{300, 1, 2, 2};
  auto pi = SvPluginInstance::piWithID(&id, nullptr);
  ASSERT_NE(pi, nullptr);
  EXPECT_FALSE(pi->calculateFactoryPresetsArray().has_value());  // built-in: none
  for (int32_t tag : {-1, 0, 1}) pi->openFactoryPresetAction(tag);
  EXPECT_EQ(pi->settingName(), "Default");
  EXPECT_FALSE(pi->setPresetData(nullptr));
  const PlistData empty;
  EXPECT_FALSE(pi->setPresetData(&empty));
}

// An editor window that reports how it was used.
struct EditorLog {
  int selects = 0, engineCloses = 0, titles = 0;
  bool open = false;
};

class FakeEditor : public SvPluginEditor {
 public:
  FakeEditor(SvPluginInstance& pi, sv::Point at, EditorLog& log) : pi_(pi), log_(log) {
    frame_ = {at, {300, 200}};
    log_.open = true;
  }
  void doSelectWindow() override { ++log_.selects; }
  sv::Rect getWindFrame() const override { return frame_; }
  void close() override {
    log_.open = false;
    pi_.editorWillClose();
  }
  void doCloseEditor() override { ++log_.engineCloses; }
  void resetPluginWindowTitle() override { ++log_.titles; }
  void moveTo(sv::Point at) { frame_.origin = at; }

 private:
  SvPluginInstance& pi_;
  EditorLog& log_;
  sv::Rect frame_;
};

TEST_F(PluginInstanceTest, EditorFrameIsRememberedAcrossCloses) {
  struct EditorDescriptor : FakeDescriptor {
    using FakeDescriptor::FakeDescriptor;
    bool HasEditor() const override { return true; }
  };
  static EditorDescriptor scope("Senvola:Tools:Scope", 310, 0, 2, 2);
  SetCatalogueBuilder([] {
    auto list = fakeCatalogue();
    list.push_back(&scope);
    return list;
  });
  KestinRescanPlugins();
  EditorLog log;
  FakeEditor* editor = nullptr;
  SvPi_SetEditorFactory([&](SvPluginInstance& pi, sv::Point at) {
    auto made = std::make_unique<FakeEditor>(pi, at, log);
    editor = made.get();
    return made;
  });

  // A plug-in without an editor of its own still opens its window (which
  // shows its parameters).
  const SvPiID plain{300, 1, 2, 2};
  auto without = SvPluginInstance::piWithID(&plain, nullptr);
  ASSERT_NE(without, nullptr);
  without->doOpenEditor();
  EXPECT_TRUE(without->piEditorIsOpen());
  without->closeEditorWithoutClick();
  EXPECT_FALSE(without->piEditorIsOpen());
  log = EditorLog{};

  const SvPiID id{310, 0, 2, 2};
  auto pi = SvPluginInstance::piWithID(&id, nullptr);
  ASSERT_NE(pi, nullptr);
  pi->setEditorPos({10, 20});
  pi->doOpenEditor();
  ASSERT_TRUE(pi->piEditorIsOpen());
  EXPECT_EQ(pi->editorPos(), (sv::Point{10, 20}));
  pi->doOpenEditor();  // already open: to the front
  EXPECT_EQ(log.selects, 1);
  editor->moveTo({50, 60});
  PlistDictionary dict = pi->docDict();
  EXPECT_TRUE(sv::getBoolean(dict, kSvPiEditorIsOpen));
  EXPECT_EQ(sv::getRect(dict, kSvPiEditorFrame), (sv::Rect{{50, 60}, {300, 200}}));

  pi->closeEditorWithoutClick();
  EXPECT_FALSE(log.open);
  EXPECT_FALSE(pi->piEditorIsOpen());
  EXPECT_EQ(log.engineCloses, 1);
  EXPECT_EQ(pi->editorRect(), (sv::Rect{{50, 60}, {300, 200}}));

  // Pending from a stored dictionary: opened once, where it was.
  auto restored = SvPluginInstance::piWithDocDict(dict, nullptr);
  ASSERT_NE(restored, nullptr);
  EXPECT_FALSE(restored->piEditorIsOpen());
  restored->openEditorIfPending();
  EXPECT_TRUE(restored->piEditorIsOpen());
  EXPECT_FALSE(restored->editorOpenPending());
  EXPECT_EQ(restored->editorPos(), (sv::Point{50, 60}));
  restored.reset();  // going away closes its editor
  EXPECT_FALSE(log.open);
  EXPECT_EQ(log.engineCloses, 2);
  SetCatalogueBuilder([] { return fakeCatalogue(); });
  KestinRescanPlugins();
}

}  // namespace
