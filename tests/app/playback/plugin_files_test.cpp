#include "app/playback/plugin_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <array>
#include <cstring>
#include <fstream>

#include "app/playback/plugin_chains.h"
#include "engine/plugins/unit_loader.h"
#include "platform/audiounit/component.h"
#include "app/playback/sequencer_setting.h"
#include "platform/carbon/finder_info.h"
#include "tests/app/playback/pi_fixture.h"

namespace {

using namespace playback_test;
namespace fs = std::filesystem;
namespace pf = platform::foundation;
using Bytes = std::vector<uint8_t>;

void put32(Bytes& out, uint32_t v, bool big) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (big ? 24 - 8 * i : 8 * i)));
}
void put16(Bytes& out, uint16_t v, bool big) {
  out.push_back(static_cast<uint8_t>(big ? v >> 8 : v));
  out.push_back(static_cast<uint8_t>(big ? v : v >> 8));
}
constexpr uint32_t kBRST = 0x42525354, kPPST = 0x50505354;

// A setting file's header, written field by field in one byte order.
Bytes header(bool big, uint32_t total, uint16_t version, uint32_t count, uint32_t tag, uint32_t pluginID = 0,
             uint32_t maker = kBRST) {
  Bytes out;
  put32(out, total, big);
  put16(out, version, big);
  out.push_back(0);
  out.push_back(0);
  put32(out, count, big);
  put32(out, maker, big);
  put32(out, tag, big);
  put32(out, pluginID, big);
  return out;
}
// An older-format file: the header, then one value per parameter.
Bytes olderFile(bool big, uint16_t version, const std::vector<uint32_t>& values) {
  Bytes out = header(big, static_cast<uint32_t>(24 + 4 * values.size()), version, static_cast<uint32_t>(values.size()), 0);
  for (uint32_t v : values) put32(out, v, big);
  return out;
}

void writeFile(const fs::path& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
Bytes readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

TEST(SequencerSettingReader, RecognisesBothFormatsInBothByteOrdersAndRefusesWhatDoesNotAddUp) {
  struct Case {
    const char* what;
    Bytes file;
    bool preset, full;
    int32_t values;
  };
  auto withExtraByte = [](Bytes b) { b.push_back(0); return b; };
  auto full = [](bool big, uint32_t dataBytes) {
    Bytes b = header(big, 24 + dataBytes, 1, 0, kPPST, 500);
    b.resize(24 + dataBytes, 7);
    return b;
  };
  const std::vector<uint32_t> nine{1, 2, 3, 4, 5, 6, 7, 8, 9};
  const std::vector<Case> cases = {
      {"full, big-endian", full(true, 8), true, true, 0},
      {"full, little-endian", full(false, 8), true, true, 0},
      {"full with one byte too many", withExtraByte(full(true, 8)), false, false, 0},
      {"full without data", full(true, 0), true, true, 0},
      {"older version 0 skips its first value", olderFile(true, 0, nine), true, false, 8},
      {"older version 1 keeps all", olderFile(true, 1, nine), true, false, 9},
      {"older little-endian", olderFile(false, 1, nine), true, false, 9},
      {"older whose count disagrees", [&] { Bytes b = olderFile(true, 1, nine); b[11] = 8; return b; }(), false, false, 0},
      {"unknown tag", header(true, 24, 1, 0, 0x41424344), false, false, 0},
      {"another maker", header(true, 24, 1, 0, kPPST, 0, 0x41424344), false, false, 0},
      {"short file", [&] { Bytes b = full(true, 0); b.pop_back(); return b; }(), false, false, 0},
      {"total length below the header", header(true, 4, 1, 0, 0), false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SvCantrixPiPresetReader reader(c.file, true);
    EXPECT_EQ(reader.IsCantrixPreset(), c.preset);
    EXPECT_EQ(reader.IsCantrix5Format(), c.full);
    EXPECT_EQ(reader.GetNumChunks(), c.values);
    if (c.preset) {
      EXPECT_EQ(reader.GetDataLen(), static_cast<int64_t>(c.file.size()) - 24);
      // The buffer holds the file as it is, header included.
      EXPECT_EQ(reader.GetWholeData(), c.file.size() > 24 ? c.file : Bytes{});
    }
  }
  // The values come out the same whatever the file's byte order.
  EXPECT_EQ(SvCantrixPiPresetReader(olderFile(false, 0, nine), true).GetChunkValues(),
            (std::vector<uint32_t>{2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(SvCantrixPiPresetReader(olderFile(true, 0, nine), true).GetChunkValues(),
            (std::vector<uint32_t>{2, 3, 4, 5, 6, 7, 8, 9}));
}

// A plug-in whose setting data is the full setting format ("PPST", plug-in
// ID 500, values of parameters 1 and 2), or an XML property list.
class FormatPlugin : public CZEPTPlugInProcessor {
 public:
  static constexpr uint32_t kID = 500;
  explicit FormatPlugin(bool plist) : CZEPTPlugInProcessor(2, 2, 0), plist_(plist) {
    AddFader(new FlaggedFader("Level", 100, this, false, false));
    AddFader(new FlaggedFader("Tone", 10, this, false, false));
  }
  void Process(CZEPTBuffer** in, CZEPTBuffer** out) override { ProcessBypassed(in, out); }
  int32_t GetSettingData(void* buffer) override {
    const Bytes data = plist_ ? plistData() : ppstData();
    if (buffer) std::memcpy(buffer, data.data(), data.size());
    return static_cast<int32_t>(data.size());
  }
  int SetSettingData(const void* buffer, int32_t size) override {
    const auto values = parse(buffer, size);
    if (!values) return 0;
    Parameter(1)->SetValue(static_cast<int>((*values)[0]), true);
    Parameter(2)->SetValue(static_cast<int>((*values)[1]), true);
    return 1;
  }
  bool AcceptsSetting(const void* buffer, int32_t size) const override { return parse(buffer, size).has_value(); }

 private:
  Bytes ppstData() const {
    Bytes b = header(true, 32, 1, 2, kPPST, kID);
    put32(b, static_cast<uint32_t>(Parameter(1)->GetValue()), true);
    put32(b, static_cast<uint32_t>(Parameter(2)->GetValue()), true);
    return b;
  }
  Bytes plistData() const {
    pf::PlistArray values{int64_t{Parameter(1)->GetValue()}, int64_t{Parameter(2)->GetValue()}};
    const auto xml = pf::toXmlPropertyList(pf::PropertyList(pf::PlistDictionary{{"values", values}}));
    return Bytes(xml->begin(), xml->end());
  }
  std::optional<std::array<uint32_t, 2>> parse(const void* buffer, int32_t size) const {
    if (!buffer || size <= 0) return std::nullopt;
    const auto* p = static_cast<const uint8_t*>(buffer);
    if (plist_) {
      const auto plist = pf::parsePropertyList(std::string_view(reinterpret_cast<const char*>(p), static_cast<size_t>(size)));
      const pf::PropertyList* values = plist ? plist->find("values") : nullptr;
      if (!values || !values->asArray() || values->asArray()->size() != 2) return std::nullopt;
      return std::array<uint32_t, 2>{static_cast<uint32_t>(*(*values->asArray())[0].asInteger()),
                                     static_cast<uint32_t>(*(*values->asArray())[1].asInteger())};
    }
    if (size != 32 || Bytes(p, p + 24) != header(true, 32, 1, 2, kPPST, kID)) return std::nullopt;
    auto at = [p](int o) { return (uint32_t{p[o]} << 24) | (uint32_t{p[o + 1]} << 16) | (uint32_t{p[o + 2]} << 8) | p[o + 3]; };
    return std::array<uint32_t, 2>{at(24), at(28)};
  }
  bool plist_;
};

struct FormatDescriptor : FakeDescriptor {
  bool plist;
  FormatDescriptor(const char* name, int32_t id, bool plist) : FakeDescriptor(name, id, 0, 2, 2), plist(plist) {}
  CZEPTPlugInProcessor* CreateInstance(int32_t) override { return new FormatPlugin(plist); }
};

constexpr SvPiID kPpstID{FormatPlugin::kID, 0, 2, 2};
constexpr SvPiID kPlistID{501, 0, 2, 2};

struct RecordingAlerts : SvAlerts {
  std::vector<std::string> messages;
  void showForFile(const std::string& m, const std::string&) override { messages.push_back(m); }
  bool askOpenAsMono(const std::string&, const std::string&) override { return false; }
  bool askContinueLoading(const std::string&) override { return true; }
  void showMessage(const std::string& m, const std::string&) override { messages.push_back(m); }
};

class PluginFilesTest : public PiTest {
 protected:
  void SetUp() override {
    PiTest::SetUp();
    static ParamDescriptor params("Senvola:Test:Params", 400, 0, 2, 2);
    static FormatDescriptor ppst("Senvola:Test:Setting", FormatPlugin::kID, false);
    static FormatDescriptor plist("Senvola:Test:Preset", 501, true);
    SetCatalogueBuilder([] {
      auto list = fakeCatalogue();
      list.insert(list.end(), {&params, &ppst, &plist});
      return list;
    });
    KestinRescanPlugins();
    SvSetAlerts(&alerts_);
    dir_ = tempDir();
    doc_.setDocument(&document_);
    fill(doc_, {{44100, 0}});
  }
  void TearDown() override {
    SvSetAlerts(nullptr);
    PiTest::TearDown();
  }
  std::unique_ptr<SvPluginInstance> make(const SvPiID& id) {
    auto pi = SvPluginInstance::piWithID(&id, &SvPluginChainRegistry::shared().mixChain(doc_));
    EXPECT_NE(pi, nullptr);
    return pi;
  }
  static void set(SvPluginInstance& pi, int32_t index, uint32_t v) { KestinSetParameterValue(parameter(pi, index), v); }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  RecordingAlerts alerts_;
  fs::path dir_;
  RecordingDocument document_;
  SvDocData doc_;
};

TEST_F(PluginFilesTest, SettingDataFilesRoundTripWithTheirCodesAndNameTheSetting) {
  auto pi = make(kPpstID);
  set(*pi, 1, 42);
  set(*pi, 2, 7);
  // Capital letters in the extension still mark the plug-in's own format.
  const std::string file = path("Warm Room.PST");
  ASSERT_TRUE(SvPiSettingFile_Save(file, pi.get()));
  platform::carbon::TypeAndCreator codes;
  ASSERT_EQ(platform::carbon::getTypeAndCreator(file, codes), platform::carbon::Status::ok);
  EXPECT_EQ(codes.creator, platform::carbon::fourCharCode("BRST"));
  EXPECT_EQ(codes.type, platform::carbon::fourCharCode("BR9S"));
  Bytes expected(32);
  KestinGetPluginSettingData(pi->kestinPlugin(), expected.data());
  EXPECT_EQ(readFile(file), expected);
  EXPECT_TRUE(SvPiSettingFile_IsCantrixFile(file));

  auto other = make(kPpstID);
  EXPECT_TRUE(SvPiSettingFile_CanLoad(file, other->piID(), other->kestinPlugin()));
  ASSERT_TRUE(SvPiSettingFile_Load(file, other.get()));
  EXPECT_EQ(value(*other, 1), 42u);
  EXPECT_EQ(value(*other, 2), 7u);
  EXPECT_EQ(other->settingName(), "Warm Room");

  // Without the extension, the file codes alone mark the format.
  const std::string bare = path("Warm Room");
  fs::copy_file(file, bare);
  platform::carbon::setTypeAndCreator(bare, codes);
  EXPECT_TRUE(SvPiSettingFile_IsCantrixFile(bare));

  // Another plug-in refuses it and stays as it was.
  auto params = make(kParamID);
  const std::string name = params->settingName();
  EXPECT_FALSE(SvPiSettingFile_CanLoad(file, params->piID(), params->kestinPlugin()));
  EXPECT_FALSE(SvPiSettingFile_Load(file, params.get()));
  EXPECT_EQ(params->settingName(), name);
}

TEST_F(PluginFilesTest, PropertyListSettingsRoundTripAndLoadByTheirExtension) {
  auto pi = make(kPlistID);
  EXPECT_TRUE(pi->presetDataIsXML());
  set(*pi, 1, 9);
  const std::string file = path("Bright.aupreset");
  ASSERT_TRUE(SvPiSettingFile_Write(file, pi.get()));
  const auto plist = SvPi_PropertyListFromFile(file);
  ASSERT_TRUE(plist.has_value());
  EXPECT_EQ(*plist->find("values"), pf::PropertyList(pf::PlistArray{int64_t{9}, int64_t{0}}));

  auto other = make(kPlistID);
  ASSERT_TRUE(SvPiSettingFile_Load(file, other.get()));
  EXPECT_EQ(value(*other, 1), 9u);
  EXPECT_EQ(other->settingName(), "Bright");
  // Taken on its extension alone, without opening the file.
  EXPECT_TRUE(SvPiSettingFile_CanLoad(path("absent.aupreset"), other->piID(), other->kestinPlugin()));
  EXPECT_FALSE(SvPiSettingFile_CanLoad(path("absent.AUPRESET"), other->piID(), other->kestinPlugin()));
}

TEST_F(PluginFilesTest, SettingsOfAnLv2PlugInRoundTripAsPropertyLists) {
  namespace au = platform::audiounit;
  const char* previous = std::getenv("LV2_PATH");
  const std::string saved = previous ? previous : "";
  setenv("LV2_PATH", SENVOLA_BINARY_DIR "/test-lv2", 1);
  au::reloadComponents();
  au::Component component = nullptr;
  au::ComponentDescription description;
  for (au::Component c = au::findNextComponent(nullptr, {}); c && !component; c = au::findNextComponent(c, {})) {
    std::string name;
    if (au::getComponentInfo(c, &description, &name) == au::kNoError && name.ends_with("Stereo Gain")) component = c;
  }
  ASSERT_NE(component, nullptr);
  CAudioUnitsDescriptor gain("Stereo Gain", "Senvola Tests", 2, 2, description, component, false);
  SetCatalogueBuilder([&gain] { return std::vector<CKestinDescriptor*>{&gain}; });
  KestinRescanPlugins();
  const SvPiID id{static_cast<uint32_t>(gain.UniqueID()), gain.SubID(), 2, 2};

  auto pi = make(id);
  ASSERT_NE(pi, nullptr);
  EXPECT_TRUE(pi->presetDataIsXML());
  ASSERT_GE(KestinGetParameterCount(pi->kestinPlugin()), 2);
  const uint32_t loud = KestinGetParameterMax(parameter(*pi, 1)) - 10;
  set(*pi, 1, loud);
  const std::string file = path("Loud.aupreset");
  ASSERT_TRUE(SvPiSettingFile_Save(file, pi.get()));
  EXPECT_TRUE(SvPi_PropertyListFromFile(file).has_value());

  auto other = make(id);
  ASSERT_NE(value(*other, 1), loud);
  ASSERT_TRUE(SvPiSettingFile_Load(file, other.get()));
  EXPECT_EQ(value(*other, 1), loud);
  EXPECT_EQ(other->settingName(), "Loud");
  pi.reset();
  other.reset();

  if (previous) setenv("LV2_PATH", saved.c_str(), 1);
  else unsetenv("LV2_PATH");
  au::reloadComponents();
}

TEST_F(PluginFilesTest, OlderSequencerValuesGoToTheParametersAfterTheBypassInEitherByteOrder) {
  for (bool big : {true, false}) {
    SCOPED_TRACE(big ? "big-endian" : "little-endian");
    auto pi = make(kParamID);
    set(*pi, 0, 1);
    // Version 0: the first value is not applied.
    const std::string file = path(big ? "Old.pst" : "Old le.pst");
    writeFile(file, olderFile(big, 0, {99, 4, 50, 2, 6, 3}));
    ASSERT_TRUE(SvPiSettingFile_Load(file, pi.get()));
    for (int32_t i = 1; i <= 5; ++i) EXPECT_EQ(value(*pi, i), (std::vector<uint32_t>{4, 50, 2, 6, 3})[i - 1]);
    EXPECT_EQ(value(*pi, 0), 1u);
    EXPECT_EQ(pi->settingName(), big ? "Old" : "Old le");
    EXPECT_TRUE(SvPiSettingFile_CanLoad(file, pi->piID(), pi->kestinPlugin()));
  }
  EXPECT_TRUE(alerts_.messages.empty());

  // Version 1 keeps all six values: one more than the plug-in has
  // parameters behind the bypass.
  auto pi = make(kParamID);
  set(*pi, 1, 8);
  const std::string name = pi->settingName();
  const std::string file = path("Too many.pst");
  writeFile(file, olderFile(true, 1, {4, 50, 2, 6, 3, 1}));
  EXPECT_FALSE(SvPiSettingFile_Load(file, pi.get()));
  EXPECT_EQ(value(*pi, 1), 8u);
  EXPECT_EQ(pi->settingName(), name);
  ASSERT_EQ(alerts_.messages.size(), 1u);
  EXPECT_EQ(alerts_.messages[0], "Senvola can only load plug-in settings that were saved with Cantrix 5 or later.");
}

TEST_F(PluginFilesTest, DamagedOrEmptySettingFilesChangeNothing) {
  auto pi = make(kPpstID);
  set(*pi, 1, 5);
  pi->setSettingName("Kept");
  Bytes good(32);
  KestinGetPluginSettingData(pi->kestinPlugin(), good.data());
  const std::vector<std::pair<std::string, Bytes>> files = {
      {"truncated.pst", Bytes(good.begin(), good.begin() + 30)},
      {"header only.pst", header(true, 24, 1, 0, kPPST, FormatPlugin::kID)},
      {"empty.pst", {}},
      {"noise.jpr", Bytes(300, 0xA5)},
      {"broken.aupreset", Bytes{'<', '?', 'x', 'm', 'l'}},
  };
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    writeFile(path(name), bytes);
    EXPECT_FALSE(SvPiSettingFile_Load(path(name), pi.get()));
    EXPECT_EQ(value(*pi, 1), 5u);
    EXPECT_EQ(pi->settingName(), "Kept");
  }
  EXPECT_FALSE(SvPiSettingFile_Load(path("missing.pst"), pi.get()));
  EXPECT_FALSE(SvPiSettingFile_CanLoad(path("header only.pst"), pi->piID(), pi->kestinPlugin()));

  // A write that cannot be made leaves no file behind, and keeps an old one.
  EXPECT_FALSE(SvPiSettingFile_Write(path("no such folder/x.pst"), pi.get()));
  EXPECT_FALSE(fs::exists(path("no such folder/x.pst")));
  auto none = make(SvPiID{300, 1, 2, 2});  // keeps no setting data
  writeFile(path("old.pst"), good);
  EXPECT_FALSE(SvPiSettingFile_Write(path("old.pst"), none.get()));
  EXPECT_EQ(readFile(path("old.pst")), good);
}

TEST_F(PluginFilesTest, ChainFilesRoundTripEveryPluginsStoredStateAndSkipMissingPlugins) {
  SvPluginChainOwner& source = SvPluginChainRegistry::shared().regionChain(*doc_.rgnArray()[0]);
  for (const SvPiID& id : {kParamID, kPpstID, kPlistID}) ASSERT_TRUE(source.addPluginAtEnd(make(id)));
  SvPluginInstance& first = *source.piSpecs()[0];
  first.setComment("first");
  first.setSettingName("Soft");
  first.setActive(false);
  first.updateBypassEffect();
  first.setExpandedRow(true);
  set(first, 2, 77);
  source.piSpecs()[1]->setComment("second");
  set(*source.piSpecs()[2], 2, 3);

  const std::string file = path("Chain.jpp");
  ASSERT_TRUE(SvPiChainFile_Save(file, &source));
  EXPECT_TRUE(SvPiChainFile_IsChainFile(file));
  const auto stored = SvPi_PropertyListFromFile(file);
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(*stored, pf::PropertyList(pf::PlistDictionary{{kSvPlugInPathData, source.piPathDocDict()}}));

  SvPluginChainOwner& target = SvPluginChainRegistry::shared().mixChain(doc_);
  ASSERT_TRUE(SvPiChainFile_Load(file, &target));
  EXPECT_EQ(*pf::toXmlPropertyList(pf::PropertyList(target.piPathDocDict())),
            *pf::toXmlPropertyList(pf::PropertyList(source.piPathDocDict())));
  EXPECT_EQ(value(*target.piSpecs()[0], 2), 77u);

  // A plug-in that is not installed is left out; the others load.
  pf::PropertyList edited = *stored;
  auto& entries = *(*edited.asDictionary())[kSvPlugInPathData].asDictionary()->at(kSvPiPathArray).asArray();
  (*entries[1].asDictionary())[kSvPiMainID] = int64_t{999};
  ASSERT_TRUE(pf::writePropertyListFile(path("Missing.jpp"), edited));
  ASSERT_TRUE(SvPiChainFile_Load(path("Missing.jpp"), &target));
  ASSERT_EQ(target.piSpecs().size(), 2u);
  EXPECT_EQ(target.piSpecs()[0]->comment(), "first");
  EXPECT_EQ(*target.piSpecs()[1]->piID(), kPlistID);
}

TEST_F(PluginFilesTest, FilesThatAreNoChainLeaveTheChainAsItWas) {
  SvPluginChainOwner& owner = SvPluginChainRegistry::shared().mixChain(doc_);
  ASSERT_TRUE(owner.addPluginAtEnd(make(kParamID)));
  const pf::PlistDictionary before = owner.piPathDocDict();
  pf::PlistDictionary noArray{{kSvPlugInPathData, pf::PlistDictionary{}}};
  pf::PlistDictionary otherKey{{"sv_Other", pf::PlistDictionary{{kSvPiPathArray, pf::PlistArray{}}}}};
  ASSERT_TRUE(pf::writePropertyListFile(path("no array.jpp"), pf::PropertyList(noArray)));
  ASSERT_TRUE(pf::writePropertyListFile(path("other key.jpp"), pf::PropertyList(otherKey)));
  writeFile(path("noise.jpp"), Bytes(100, 0x5A));
  for (const char* name : {"other key.jpp", "noise.jpp", "missing.jpp"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(SvPiChainFile_IsChainFile(path(name)));
    EXPECT_FALSE(SvPiChainFile_Load(path(name), &owner));
    EXPECT_EQ(owner.piPathDocDict(), before);
  }
  EXPECT_FALSE(SvPiChainFile_IsChainFile(path("no array.jpp")));
  EXPECT_FALSE(SvPiChainFile_Save(path("no such folder/x.jpp"), &owner));
}

}  // namespace
