// The registry lists installed plug-in folders from a store where they are
// unchanged, reads a folder again when it changed, forgets a removed one,
// and loads a plug-in's full description from its own folder only when an
// instance is made.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <thread>

#include "platform/audiounit/component.h"
#include "platform/audiounit/component_listing.h"
#include "platform/audiounit/instance.h"

namespace au = platform::audiounit;
namespace fs = std::filesystem;

namespace {

// Keeps listings in memory, as a host's store would across runs.
class MemoryStore : public au::ComponentListingStore {
 public:
  std::optional<au::BundleListing> find(const std::string& path) override {
    auto it = kept.find(path);
    if (it == kept.end()) return std::nullopt;
    return it->second;
  }
  void keep(const au::BundleListing& listing) override { kept[listing.path] = listing; }
  void finish(const std::vector<std::string>& presentPaths) override {
    const std::set<std::string> present(presentPaths.begin(), presentPaths.end());
    std::erase_if(kept, [&](const auto& item) { return !present.count(item.first); });
  }
  std::map<std::string, au::BundleListing> kept;
};

const fs::path kBuiltTestBundle = SENVOLA_BINARY_DIR "/test-lv2/senvola-test.lv2";

// A plug-in with no binary of its own: enough to be listed, never made.
constexpr const char* kListedOnlyManifest = R"(@prefix lv2: <http://lv2plug.in/ns/lv2core#> .
@prefix doap: <http://usefulinc.com/ns/doap#> .
<urn:senvola:test:listed-only> a lv2:Plugin , lv2:DelayPlugin ; lv2:binary <missing.so> ; doap:name "Listed Only" ;
    lv2:port [ a lv2:AudioPort , lv2:InputPort ; lv2:index 0 ; lv2:symbol "in" ; lv2:name "In" ] ,
             [ a lv2:AudioPort , lv2:OutputPort ; lv2:index 1 ; lv2:symbol "out" ; lv2:name "Out" ] .
)";

// The gain plug-in's description with one more control port, which its
// binary leaves unconnected.
constexpr const char* kTrimPort =
    R"(        [ a lv2:ControlPort , lv2:InputPort ; lv2:index 5 ; lv2:symbol "trim" ; lv2:name "Trim" ;
          lv2:default 0.0 ; lv2:minimum -6.0 ; lv2:maximum 6.0 ] ,
)";

std::string readText(const fs::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeText(const fs::path& file, const std::string& text) {
  std::ofstream(file) << text;
}

class BundleListingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = testing::TempDir() + "bundles-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    fs::copy(kBuiltTestBundle, gainBundle(), fs::copy_options::recursive);
    fs::create_directories(listedOnlyBundle());
    writeText(listedOnlyBundle() / "manifest.ttl", kListedOnlyManifest);
    setenv("LV2_PATH", dir_.c_str(), 1);
    au::setComponentListingStore(&store_);
  }
  void TearDown() override {
    au::deferChangedFolders(false);
    au::setComponentListingStore(nullptr);
    au::reloadComponents();
    fs::remove_all(dir_);
  }

  fs::path gainBundle() const { return dir_ / "gain.lv2"; }
  fs::path listedOnlyBundle() const { return dir_ / "listed-only.lv2"; }

  // Makes a file's change visible even where timestamps are coarse.
  static void markChanged(const fs::path& file) {
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(2));
  }

  static std::map<std::string, au::ComponentDescription> listed() {
    std::map<std::string, au::ComponentDescription> found;
    for (au::Component c = au::findNextComponent(nullptr, {}); c; c = au::findNextComponent(c, {})) {
      std::string name;
      au::ComponentDescription description;
      au::getComponentInfo(c, &description, &name);
      found[name] = description;
    }
    return found;
  }

  static au::Component named(const std::string& wanted) {
    for (au::Component c = au::findNextComponent(nullptr, {}); c; c = au::findNextComponent(c, {})) {
      std::string name;
      au::getComponentInfo(c, nullptr, &name);
      if (name == wanted) return c;
    }
    return nullptr;
  }

  static std::vector<std::string> parameterNames(au::Component component) {
    std::string error;
    auto instance = au::Instance::open(component, &error);
    EXPECT_TRUE(instance) << error;
    std::vector<std::string> names;
    if (instance)
      for (const auto& p : instance->parameters()) names.push_back(p.name);
    return names;
  }

  fs::path dir_;
  MemoryStore store_;
};

TEST_F(BundleListingTest, AnUnchangedFolderIsListedFromTheStoreWithTheSameCodesAsAFullRead) {
  const auto firstRead = listed();
  ASSERT_EQ(firstRead.size(), 4u);  // three of the gain folder, one listed only
  EXPECT_EQ(au::bundlesReadSinceReload(), (std::vector<std::string>{gainBundle().string(), listedOnlyBundle().string()}));
  ASSERT_EQ(store_.kept.size(), 2u);

  au::reloadComponents();
  const auto fromStore = listed();
  EXPECT_TRUE(au::bundlesReadSinceReload().empty());
  ASSERT_EQ(fromStore.size(), firstRead.size());
  for (const auto& [name, description] : firstRead) {
    ASSERT_TRUE(fromStore.count(name)) << name;
    EXPECT_EQ(fromStore.at(name).type, description.type) << name;
    EXPECT_EQ(fromStore.at(name).subtype, description.subtype) << name;
    EXPECT_EQ(fromStore.at(name).manufacturer, description.manufacturer) << name;
  }

  // Without any store, every folder is read, and the codes are the same.
  au::setComponentListingStore(nullptr);
  au::reloadComponents();
  const auto withoutStore = listed();
  EXPECT_EQ(au::bundlesReadSinceReload().size(), 2u);
  for (const auto& [name, description] : firstRead) EXPECT_EQ(withoutStore.at(name).subtype, description.subtype);
}

TEST_F(BundleListingTest, AnEditedDescriptionIsReadOnceAndItsNewPortsAreUsed) {
  ASSERT_EQ(parameterNames(named("Senvola Tests: Stereo Gain")), (std::vector<std::string>{"Gain"}));

  const fs::path description = gainBundle() / "plugins.ttl";
  std::string text = readText(description);
  const std::string gainPort = "        [ a lv2:ControlPort , lv2:InputPort ; lv2:index 4 ; lv2:symbol \"gain\"";
  const auto firstGainPort = text.find(gainPort);
  ASSERT_NE(firstGainPort, std::string::npos);
  text.insert(firstGainPort, kTrimPort);
  writeText(description, text);
  markChanged(description);

  au::reloadComponents();
  const au::Component gain = named("Senvola Tests: Stereo Gain");
  ASSERT_TRUE(gain);
  EXPECT_EQ(au::bundlesReadSinceReload(), (std::vector<std::string>{gainBundle().string()}));
  EXPECT_EQ(parameterNames(gain), (std::vector<std::string>{"Gain", "Trim"}));

  au::reloadComponents();
  named("Senvola Tests: Stereo Gain");
  EXPECT_TRUE(au::bundlesReadSinceReload().empty());  // read once, then kept
}

TEST_F(BundleListingTest, ARemovedFoldersPlugInsAreGone) {
  ASSERT_TRUE(named("Listed Only"));
  fs::remove_all(listedOnlyBundle());
  au::reloadComponents();
  EXPECT_FALSE(named("Listed Only"));
  EXPECT_TRUE(named("Senvola Tests: Stereo Gain"));
  EXPECT_EQ(store_.kept.count(listedOnlyBundle().string()), 0u);
}

TEST_F(BundleListingTest, MakingAPlugInLoadsOnlyItsOwnFolder) {
  listed();
  au::reloadComponents();
  const au::Component gain = named("Senvola Tests: Stereo Gain");
  ASSERT_TRUE(gain);
  ASSERT_TRUE(au::bundlesReadSinceReload().empty());

  std::string error;
  auto instance = au::Instance::open(gain, &error);
  ASSERT_TRUE(instance) << error;
  auto second = au::Instance::open(named("Senvola Tests: NaN Gain"), &error);
  ASSERT_TRUE(second) << error;
  EXPECT_EQ(au::bundlesReadSinceReload(), (std::vector<std::string>{gainBundle().string()}));

  // A plug-in whose binary is missing fails to open, and says so.
  EXPECT_FALSE(au::Instance::open(named("Listed Only"), &error));
  EXPECT_FALSE(error.empty());
}

// A start that defers changed folders lists them as they were kept, and
// takes them in once they were read on another thread; a new folder is read
// at once, since a document may name its plug-ins.
TEST_F(BundleListingTest, ChangedFoldersCanBeReadAwayFromTheStart) {
  listed();
  const fs::path late = dir_ / "late.lv2";
  fs::create_directories(late);
  std::string manifest = kListedOnlyManifest;
  manifest.replace(manifest.find("listed-only"), 11, "late");
  manifest.replace(manifest.find("Listed Only"), 11, "Late");
  writeText(late / "manifest.ttl", manifest);
  const fs::path edited = listedOnlyBundle() / "manifest.ttl";
  std::string text = readText(edited);
  text.replace(text.find("Listed Only"), 11, "Renamed");
  writeText(edited, text);
  markChanged(edited);

  au::deferChangedFolders(true);
  au::reloadComponents();
  EXPECT_TRUE(named("Listed Only"));  // as kept
  EXPECT_TRUE(named("Late"));
  EXPECT_EQ(au::bundlesReadSinceReload(), (std::vector<std::string>{late.string()}));
  const std::vector<au::InstalledBundle> pending = au::changedFoldersPending();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].path, listedOnlyBundle().string());

  std::vector<au::BundleListing> read;
  std::thread([&] { read = au::readFolders(pending); }).join();
  au::keepReadFolders(read);
  EXPECT_TRUE(au::changedFoldersPending().empty());

  au::reloadComponents();
  EXPECT_TRUE(named("Late"));
  EXPECT_TRUE(named("Renamed"));
  EXPECT_FALSE(named("Listed Only"));
  EXPECT_TRUE(au::bundlesReadSinceReload().empty());
}

// A description numbering a port far past its count would have the
// description backend size a port table of gigabytes: such a plug-in is not
// listed, and the folder's sound plug-ins still are.
TEST_F(BundleListingTest, APlugInNumberingItsPortsPastTheirCountIsNotListed) {
  const struct {
    const char* name;
    const char* outIndex;
  } cases[] = {{"Far", "250000000"}, {"Negative", "-2"}, {"JustPast", "2"}};
  for (const auto& c : cases) {
    const fs::path bundle = dir_ / (std::string(c.name) + ".lv2");
    fs::create_directories(bundle);
    std::string manifest = kListedOnlyManifest;
    manifest.replace(manifest.find("listed-only"), 11, c.name);
    manifest.replace(manifest.find("Listed Only"), 11, c.name);
    manifest.replace(manifest.find("lv2:index 1"), 11, std::string("lv2:index ") + c.outIndex);
    writeText(bundle / "manifest.ttl", manifest);
  }
  au::reloadComponents();
  for (const auto& c : cases) EXPECT_FALSE(named(c.name)) << c.name;
  EXPECT_TRUE(named("Listed Only"));
}

// A folder edited behind the store's back (its time kept) is listed as it
// was; making the plug-in then reads the description as it now is, and
// refuses ports numbered past their count instead of sizing a table for them.
TEST_F(BundleListingTest, MakingAPlugInWhoseStoredListingIsOutOfDateRefusesWildPortNumbers) {
  listed();
  const fs::path description = gainBundle() / "plugins.ttl";
  const auto kept = fs::last_write_time(description);
  std::string text = readText(description);
  const std::string gainIndex = "lv2:index 4 ; lv2:symbol \"gain\"";
  const auto at = text.find(gainIndex);
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 11, "lv2:index 250000000");
  writeText(description, text);
  fs::last_write_time(description, kept);

  au::reloadComponents();
  const au::Component gain = named("Senvola Tests: Stereo Gain");
  ASSERT_TRUE(gain);
  EXPECT_TRUE(au::bundlesReadSinceReload().empty());
  std::string error;
  EXPECT_FALSE(au::Instance::open(gain, &error));
  EXPECT_NE(error.find("port past its number of ports"), std::string::npos) << error;
}

// What a plug-in is listed as follows its ports: one that takes audio and
// gives audio is an effect, whatever class it states, so that spatial and
// mixer plug-ins are offered in a chain as every other effect is.
TEST_F(BundleListingTest, APlugInThatTakesAndGivesAudioIsListedAsAnEffectWhateverItsClass) {
  struct Case {
    const char* name;
    const char* classes;
    int audioIn, audioOut;
    bool midiIn;
    au::FourCharCode type;
  };
  const Case cases[] = {
      {"Width", "lv2:SpatialPlugin", 2, 2, false, au::fourCharCode("aufx")},
      {"Mono Spread", "lv2:SpatialPlugin", 1, 2, false, au::fourCharCode("aufx")},
      {"Crossfade", "lv2:MixerPlugin", 4, 2, false, au::fourCharCode("aufx")},
      {"Keyed Balance", "lv2:SpatialPlugin", 2, 2, true, au::fourCharCode("aumf")},
      {"Plain Delay", "lv2:DelayPlugin", 1, 1, false, au::fourCharCode("aufx")},
      {"Organ", "lv2:InstrumentPlugin", 0, 2, true, au::fourCharCode("aumu")},
      {"Sampler With Input", "lv2:InstrumentPlugin", 2, 2, true, au::fourCharCode("aumu")},
      {"Sine", "lv2:OscillatorPlugin", 0, 1, false, au::fourCharCode("augn")},
      {"Mixer Of Nothing", "lv2:MixerPlugin", 0, 2, false, au::fourCharCode("augn")},
  };
  const fs::path bundle = dir_ / "classes.lv2";
  fs::create_directories(bundle);
  std::string manifest =
      "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n@prefix doap: <http://usefulinc.com/ns/doap#> .\n"
      "@prefix atom: <http://lv2plug.in/ns/ext/atom#> .\n@prefix midi: <http://lv2plug.in/ns/ext/midi#> .\n";
  int n = 0;
  for (const Case& c : cases) {
    manifest += "<urn:senvola:test:class-" + std::to_string(n++) + "> a lv2:Plugin , " + c.classes +
                " ; lv2:binary <missing.so> ; doap:name \"" + c.name + "\" ;\n    lv2:port ";
    int index = 0;
    auto port = [&](const std::string& kinds, const std::string& extra) {
      if (index) manifest += " ,\n      ";
      manifest += "[ a " + kinds + " ; lv2:index " + std::to_string(index) + " ; lv2:symbol \"p" +
                  std::to_string(index) + "\" ; lv2:name \"P" + std::to_string(index) + "\"" + extra + " ]";
      ++index;
    };
    for (int i = 0; i < c.audioIn; ++i) port("lv2:AudioPort , lv2:InputPort", "");
    for (int i = 0; i < c.audioOut; ++i) port("lv2:AudioPort , lv2:OutputPort", "");
    if (c.midiIn) port("atom:AtomPort , lv2:InputPort", " ; atom:bufferType atom:Sequence ; atom:supports midi:MidiEvent");
    manifest += " .\n";
  }
  writeText(bundle / "manifest.ttl", manifest);
  au::reloadComponents();
  const auto found = listed();
  for (const Case& c : cases) {
    ASSERT_TRUE(found.count(c.name)) << c.name << " is not listed";
    EXPECT_EQ(found.at(c.name).type, c.type) << c.name;
  }
}

}  // namespace
