// Set-up, the store, per-host state, user dictionaries and the scan rules.

#include <chrono>
#include <optional>
#include <set>

#include "au-cache/user_dict.h"
#include "cache_fixture.h"

namespace pluvex_test {
namespace {

// The test gain states minor version 2 and micro version 4: LV2 has no
// major version, so that is 0.2.4.
const std::uint32_t kGainVersion = (0u << 16) | (2u << 8) | 4u;
const std::uint32_t kFakeToolVersion = 0x10200;

std::set<std::string> hostIDs(const PLVPlugInInfo* unit, const char* relationship) {
  std::set<std::string> ids;
  for (const auto* host : unit->related(relationship)) ids.insert(static_cast<const PLVHostInfo*>(host)->identifier());
  return ids;
}

class RefusingDelegate : public PLVCacheDelegate {
 public:
  explicit RefusingDelegate(std::string refused) : refused_(std::move(refused)) {}
  std::optional<bool> plvcacheShouldManageFoundAudioUnit(PLVPlugInInfo& unit) override {
    asked_.push_back(unit.name());
    return unit.name() != refused_;
  }
  std::string refused_;
  std::vector<std::string> asked_;
};

TEST_F(CacheTest, ScansTheTestPluginsIntoRecords) {
  PLVCache* cache = create();
  ASSERT_NE(cache, nullptr);
  EXPECT_EQ(PLVCache::sharedAUCache(), cache);
  ASSERT_EQ(cache->numAudioUnits(), 3u);
  PLVPlugInInfo* gain = unitNamed(cache, "Stereo Gain");
  ASSERT_NE(gain, nullptr);
  EXPECT_EQ(gain->manufacturer(), "Senvola Tests");
  EXPECT_EQ(gain->version(), kGainVersion);
  EXPECT_EQ(gain->archAsString(), "i386");
  EXPECT_EQ(gain->auvalStatus(), 0);
  EXPECT_EQ(gain->propertiesInfo(), nullptr);
  EXPECT_NE(gain->component(), nullptr);
  EXPECT_EQ(cache->audioUnitWithType(gain->typeID(), gain->subTypeID(), gain->manufacturerID()), gain);
  EXPECT_EQ(cache->audioUnitWithType(gain->typeID(), gain->subTypeID(), 0), nullptr);
  EXPECT_EQ(cache->audioUnitAtIndex(3), nullptr);

  PLVPlugInInfo* notes = unitNamed(cache, "Note Gain");
  ASSERT_NE(notes, nullptr);
  EXPECT_EQ(notes->manufacturer(), codeText(notes->manufacturerID()));  // a name without a maker
  EXPECT_EQ(notes->version(), 0u);
}

TEST_F(CacheTest, MasksChooseWhatIsListed) {
  const au::ComponentDescription effects{au::fourCharCode("aufx"), 0, 0, 0, 0};
  const au::ComponentDescription noteEffects{au::fourCharCode("aumf"), 0, 0, 0, 0};
  EXPECT_EQ(create("h", "H", true, nullptr, nullptr, 5)->numAudioUnits(), 3u);  // null masks: the nine defaults
  EXPECT_EQ(create("h", "H", true, nullptr, &noteEffects, 1)->numAudioUnits(), 1u);
  const au::ComponentDescription twice[] = {effects, effects};
  EXPECT_EQ(create("h", "H", true, nullptr, twice, 2)->numAudioUnits(), 4u);  // each mask lists on its own
}

TEST_F(CacheTest, SlotsFollowTheProcessorCount) {
  const struct {
    long reported;
    unsigned slots;
  } cases[] = {{-1, 1}, {0, 1}, {1, 1}, {3, 3}, {8, 8}, {16, 8}};
  for (const auto& c : cases) EXPECT_EQ(PLVCache::slotCountForProcessors(c.reported), c.slots) << c.reported;
  options_.processorCount = 16;
  EXPECT_EQ(create()->numProcs(), 8u);
}

TEST(StoredVersionTest, ImplausibleVersionsAreStoredAsZero) {
  const struct {
    std::uint32_t read, stored;
  } cases[] = {{0x00300000, 0x00300000}, {0x00300001, 0}, {0x00310000, 0}, {0x7FFFFFFF, 0},
               {0x80000000, 0x80000000}, {0x00010203, 0x00010203}};
  for (const auto& c : cases) EXPECT_EQ(PLVCache::storedVersionFor(c.read), c.stored) << std::hex << c.read;
}

TEST_F(CacheTest, HostRowsAreMadeRenamedAndKeptApart) {
  PLVCache* first = create("org.senvola.a", "Old Name");
  ASSERT_TRUE(first->save());
  PLVCache* second = create("org.senvola.a", "New Name");
  EXPECT_EQ(PLVCache::sharedAUCache(), second);
  EXPECT_EQ(second->hostInfo()->name(), "New Name");
  ASSERT_TRUE(second->save());
  EXPECT_FALSE(create("org.senvola.a", "New Name")->hostInfo()->hasChanges());  // same name: untouched
  PLVCache* other = create("org.senvola.b", "B");
  EXPECT_EQ(other->context().fetch(PLVHostInfo::kEntityName).size(), 2u);

  PLVCache* unnamed = PLVCache::newSharedAUCache(std::nullopt, "Tester", true, nullptr, 0, nullptr, options_);
  EXPECT_EQ(unnamed->hostID(), "au_cache_tests");  // the program's own name
}

TEST_F(CacheTest, StoreFileAppearsAtFirstSave) {
  options_.storeFolder = dir_ / "fresh" / "cache";
  PLVCache* cache = create();
  EXPECT_TRUE(std::filesystem::is_directory(options_.storeFolder));
  EXPECT_FALSE(std::filesystem::exists(options_.storeFolder / PLVCache::kStoreFileName));
  ASSERT_TRUE(cache->save());
  EXPECT_TRUE(std::filesystem::exists(options_.storeFolder / PLVCache::kStoreFileName));
}

TEST_F(CacheTest, StoreLivesInTheUsersCacheFolder) {
  const char* before = std::getenv("XDG_CACHE_HOME");
  const std::string saved = before ? before : "";
  setenv("XDG_CACHE_HOME", (dir_ / "xdg").c_str(), 1);
  options_.storeFolder.clear();
  const bool savedOk = create()->save();
  before ? setenv("XDG_CACHE_HOME", saved.c_str(), 1) : unsetenv("XDG_CACHE_HOME");
  ASSERT_TRUE(savedOk);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "xdg" / "org.senvola.pluvex.audiounits.cache"));
}

TEST_F(CacheTest, WithoutAUserCacheFolderNoStoreGoesToTheSharedTemporaryFolder) {
  const auto keep = [](const char* name) {
    const char* value = std::getenv(name);
    return std::make_pair(std::string(name), value ? std::optional<std::string>(value) : std::nullopt);
  };
  const auto saved = {keep("XDG_CACHE_HOME"), keep("HOME"), keep("TMPDIR")};
  const std::filesystem::path shared = dir_ / "shared-tmp";
  std::filesystem::create_directories(shared);
  unsetenv("XDG_CACHE_HOME");
  unsetenv("HOME");
  setenv("TMPDIR", shared.c_str(), 1);
  options_.storeFolder.clear();
  PLVCache* cache = create();
  for (const auto& [name, value] : saved) value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
  EXPECT_EQ(cache, nullptr);
  EXPECT_TRUE(std::filesystem::is_empty(shared));
}

TEST_F(CacheTest, DamagedStoreIsKeptAsideAndReplaced) {
  std::ofstream(storeFile()) << "not a cache at all";
  PLVCache* cache = create("org.senvola.test", "Mixer");
  ASSERT_NE(cache, nullptr);
  EXPECT_EQ(cache->numAudioUnits(), 3u);
  ASSERT_EQ(alerts_.size(), 1u);
  EXPECT_EQ(alerts_[0].title, "The plug-in cache could not be read.");
  EXPECT_EQ(alerts_[0].text.find("^P"), std::string::npos);
  EXPECT_EQ(alerts_[0].text.rfind("Mixer could not read", 0), 0u);
  int kept = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
    if (entry.path().filename().string().find(".damaged-") == std::string::npos) continue;
    ++kept;
    std::ifstream in(entry.path());
    std::string content;
    std::getline(in, content);
    EXPECT_EQ(content, "not a cache at all");
  }
  EXPECT_EQ(kept, 1);
  ASSERT_TRUE(cache->save());
  alerts_.clear();
  EXPECT_NE(create(), nullptr);
  EXPECT_TRUE(alerts_.empty());
}

TEST_F(CacheTest, DisablingIsPerHostAndValidationIsShared) {
  PLVCache* b = create("org.senvola.b", "B");
  ASSERT_TRUE(b->save());
  PLVCache* a = create("org.senvola.a", "A");
  PLVPlugInInfo* gain = unitNamed(a, "Stereo Gain");
  gain->setDisabled(true);
  gain->setDisabled(true);
  EXPECT_EQ(gain->related("disabledForHosts").size(), 1u);
  gain->setDisabledForRemote(true);
  gain->setAuvalStatus(kPLVValidated);
  gain->setLastAuvalVersionUsed(kFakeToolVersion);
  ASSERT_TRUE(a->save());
  EXPECT_FALSE(a->context().hasChanges());
  unitNamed(a, "NaN Gain")->setDisabled(false);  // already enabled: nothing changes
  EXPECT_FALSE(a->context().hasChanges());

  b = create("org.senvola.b", "B");
  gain = unitNamed(b, "Stereo Gain");
  EXPECT_FALSE(gain->isDisabled());
  EXPECT_FALSE(gain->isDisabledForRemote());
  EXPECT_EQ(hostIDs(gain, "remoteDisabledForHosts"), std::set<std::string>{"org.senvola.a"});
  EXPECT_TRUE(gain->hasPassedAuval());
  EXPECT_EQ(hostIDs(gain, "disabledForHosts"), std::set<std::string>{"org.senvola.a"});
}

TEST_F(CacheTest, UserDictionariesArePerHostAndRememberTheVersion) {
  PLVCache* a = create("org.senvola.a", "A");
  PLVUserDictProxy* dict = unitNamed(a, "Stereo Gain")->userDictionary();
  ASSERT_NE(dict, nullptr);
  EXPECT_EQ(unitNamed(a, "Stereo Gain")->userDictionary(), dict);
  dict->setObject("layout", std::string("wide"));
  dict->setObject("uses", 3);
  EXPECT_TRUE(dict->hasChanges());
  EXPECT_EQ(dict->lastSavedForVersion(), 0u);
  ASSERT_TRUE(a->save());
  EXPECT_FALSE(dict->hasChanges());
  EXPECT_EQ(dict->lastSavedForVersion(), kGainVersion);

  a = create("org.senvola.a", "A");
  PLVPlugInInfo* gain = unitNamed(a, "Stereo Gain");
  dict = gain->userDictionary();
  ASSERT_EQ(dict->count(), 2u);
  EXPECT_EQ(*dict->objectForKey("layout"), PLVArchiveValue(std::string("wide")));
  EXPECT_EQ(*dict->objectForKey("uses"), PLVArchiveValue(3));
  gain->setVersion(0x50000);  // an unchanged dictionary keeps the version it was saved for
  ASSERT_TRUE(a->save());
  EXPECT_EQ(dict->lastSavedForVersion(), kGainVersion);

  PLVCache* b = create("org.senvola.b", "B");
  EXPECT_EQ(unitNamed(b, "Stereo Gain")->userDictionary()->count(), 0u);
}

TEST_F(CacheTest, DeletingAUnitRowTakesItsDictionariesAndOnlyUnlinksHosts) {
  PLVCache* cache = create();
  PLVPlugInInfo* gain = unitNamed(cache, "Stereo Gain");
  gain->userDictionary()->setObject("k", 1);
  gain->setDisabled(true);
  gain->markUserModified();
  cache->context().deleteObject(gain);
  EXPECT_TRUE(cache->context().fetch(PLVUserDict::kEntityName).empty());
  EXPECT_TRUE(cache->hostInfo()->related("disabledPlugIns").empty());
  EXPECT_TRUE(cache->hostInfo()->related("userModifiedPlugIns").empty());
  EXPECT_EQ(cache->context().fetch(PLVHostInfo::kEntityName).size(), 1u);
}

TEST_F(CacheTest, VersionChangeResetsResultsAndKeepsOnlyHandMadeDisables) {
  for (const char* host : {"org.senvola.b", "org.senvola.c"}) ASSERT_TRUE(create(host, host)->save());
  PLVCache* c = create("org.senvola.c", "C");
  unitNamed(c, "Stereo Gain")->setDisabled(true);
  unitNamed(c, "Stereo Gain")->markUserModified();
  ASSERT_TRUE(c->save());
  PLVCache* b = create("org.senvola.b", "B");
  unitNamed(b, "Stereo Gain")->setDisabled(true);
  ASSERT_TRUE(b->save());
  PLVCache* a = create("org.senvola.a", "A");
  PLVPlugInInfo* gain = unitNamed(a, "Stereo Gain");
  gain->setDisabled(true);
  gain->setVersion(0x10000);  // as if 1.0.0 had been installed before
  gain->setAuvalStatus(kPLVFailedValidation);
  gain->setPropertiesStatus(kPLVPropertiesRead);
  gain->setValue("name", std::string("Old Name"));
  ASSERT_TRUE(a->save());

  a = create("org.senvola.a", "A");
  gain = unitNamed(a, "Stereo Gain");
  ASSERT_NE(gain, nullptr);  // renamed from the component
  EXPECT_EQ(gain->version(), kGainVersion);
  EXPECT_FALSE(gain->hasAuvalStatus());
  EXPECT_FALSE(gain->hasValue("propertiesStatus"));
  EXPECT_EQ(hostIDs(gain, "disabledForHosts"), std::set<std::string>{"org.senvola.c"});
}

// A unit that states no version is told from its earlier self by its
// folder's modification time: checked again when the folder changes, not at
// every start.
TEST_F(CacheTest, AnUnversionedUnitIsCheckedAgainOnlyWhenItsFolderChanges) {
  const std::filesystem::path plugins = dir_ / "lv2";
  std::filesystem::copy(kTestPlugins, plugins, std::filesystem::copy_options::recursive);
  setenv("LV2_PATH", plugins.c_str(), 1);
  au::reloadComponents();
  PLVCache* cache = create();
  for (const char* name : {"Note Gain", "Stereo Gain"}) {
    PLVPlugInInfo* unit = unitNamed(cache, name);
    ASSERT_NE(unit, nullptr) << name;
    unit->setAuvalStatus(kPLVValidated);
    unit->setLastAuvalVersionUsed(kFakeToolVersion);
  }
  EXPECT_EQ(unitNamed(cache, "Note Gain")->version(), 0u);
  ASSERT_TRUE(cache->save());

  cache = create();
  EXPECT_EQ(unitNamed(cache, "Note Gain")->auvalStatus(), kPLVValidated);
  ASSERT_TRUE(cache->save());

  const std::filesystem::path description = plugins / "senvola-test.lv2" / "plugins.ttl";
  std::filesystem::last_write_time(description, std::filesystem::last_write_time(description) + std::chrono::seconds(5));
  au::reloadComponents();
  cache = create();
  EXPECT_FALSE(unitNamed(cache, "Note Gain")->hasAuvalStatus());
  EXPECT_EQ(unitNamed(cache, "Stereo Gain")->auvalStatus(), kPLVValidated);  // its version says it is the same
  unitNamed(cache, "Note Gain")->setAuvalStatus(kPLVValidated);
  ASSERT_TRUE(cache->save());
  EXPECT_EQ(unitNamed(create(), "Note Gain")->auvalStatus(), kPLVValidated);  // checked once, then trusted
}

TEST_F(CacheTest, StoredFailureDisablesAtScanUnlessModifiedByHand) {
  ASSERT_TRUE(create("org.senvola.b", "B")->save());
  PLVCache* a = create("org.senvola.a", "A");
  PLVPlugInInfo* gain = unitNamed(a, "Stereo Gain");
  gain->setAuvalStatus(kPLVFailedValidation);
  gain->setLastAuvalVersionUsed(kFakeToolVersion);
  gain->markUserModified();
  ASSERT_TRUE(a->save());

  EXPECT_FALSE(unitNamed(create("org.senvola.a", "A"), "Stereo Gain")->isDisabled());
  EXPECT_FALSE(unitNamed(create("org.senvola.b", "B", false), "Stereo Gain")->isDisabled());  // no validation
  PLVCache* b = create("org.senvola.b", "B");
  EXPECT_TRUE(unitNamed(b, "Stereo Gain")->isDisabled());
  EXPECT_EQ(unitNamed(b, "Stereo Gain")->auvalStatus(), kPLVFailedValidation);
}

TEST_F(CacheTest, NewerToolClearsTheVerdictAndAutomaticDisables) {
  PLVCache* a = create("org.senvola.a", "A");
  PLVPlugInInfo* gain = unitNamed(a, "Stereo Gain");
  gain->setAuvalStatus(kPLVFailedValidation);
  gain->setLastAuvalVersionUsed(0x10100);  // older than the installed 1.2.0
  gain->setPropertiesStatus(kPLVPropertiesNotMade);
  gain->setDisabled(true);
  ASSERT_TRUE(a->save());
  gain = unitNamed(create("org.senvola.a", "A"), "Stereo Gain");
  EXPECT_FALSE(gain->hasAuvalStatus());
  EXPECT_FALSE(gain->isDisabled());
  EXPECT_EQ(gain->propertiesStatus(), kPLVPropertiesNotMade);  // the snapshot state stays
}

TEST_F(CacheTest, DelegateRefusalLeavesKnownRowsAloneAndDropsNewOnes) {
  RefusingDelegate refuseNew("NaN Gain");
  PLVCache* cache = create("h", "H", true, &refuseNew);
  EXPECT_EQ(cache->numAudioUnits(), 2u);
  EXPECT_EQ(cache->context().fetch(PLVPlugInInfo::kEntityName).size(), 2u);  // the new row is gone again
  EXPECT_EQ(refuseNew.asked_.size(), 3u);
  unitNamed(cache, "Stereo Gain")->setAuvalStatus(kPLVFailedValidation);
  ASSERT_TRUE(cache->save());

  RefusingDelegate refuseKnown("Stereo Gain");
  cache = create("h", "H", true, &refuseKnown);
  EXPECT_EQ(unitNamed(cache, "Stereo Gain"), nullptr);
  auto rows = cache->context().fetch(PLVPlugInInfo::kEntityName, [](const auto& o) {
    return static_cast<const PLVPlugInInfo&>(o).name() == "Stereo Gain";
  });
  ASSERT_EQ(rows.size(), 1u);
  auto* row = static_cast<PLVPlugInInfo*>(rows.front());
  EXPECT_EQ(row->auvalStatus(), kPLVFailedValidation);
  EXPECT_FALSE(row->isDisabled());  // refused before any rule was applied
}

TEST_F(CacheTest, DebugDescriptionsFollowTheirFormats) {
  PLVCache* cache = create("org.senvola.a", "A");
  PLVPlugInInfo* gain = unitNamed(cache, "Stereo Gain");
  gain->setDisabled(true);
  const std::string prefix = "Debug info for AU 'Stereo Gain' by 'Senvola Tests' ('aufx' - '" +
                             codeText(gain->subTypeID()) + "' - '" + codeText(gain->manufacturerID()) +
                             "') on architecture i386, version 0.2.4, component 0x";
  const std::string text = gain->description();
  EXPECT_EQ(text.rfind(prefix, 0), 0u) << text;
  EXPECT_NE(text.find(":\nCompatibility is 'not yet validated' with auval version unknown.\nCached Properties:\n"
                      "status not yet validated, no crash reported\nDisabled for hosts:\n'A' (identifier "
                      "'org.senvola.a')\nUser-Modified for hosts:\nRemote-Disabled for hosts:\nUser dictionaries:\n"
                      "no user dictionaries attached.\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(cache->hostInfo()->description(),
            "Debug info for host 'A', using ID 'org.senvola.a':\nuser-disabled AUs:\nplug-in 'Stereo Gain' by "
            "'Senvola Tests' for arch i386\nauto-disabled AUs:\nremote-disabled AUs:\n");
  EXPECT_EQ(cache->description().rfind("PLVCache contains these objects:\n-----------------\n", 0), 0u);
}

}  // namespace
}  // namespace pluvex_test
