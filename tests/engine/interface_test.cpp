#include <gtest/gtest.h>

#include <cstring>

#include "engine/catalogue.h"
#include "engine/descriptor.h"
#include "engine/engine_interface.h"
#include "engine/kestin_engine.h"
#include "engine/playlist/playlist_net.h"
#include "engine/plugin_processor.h"
#include "tests/engine/test_support.h"

namespace {

using namespace engine_test;

TEST(KestinInterface, FixedValuesAndNullHandles) {
  EXPECT_EQ(KestinGetLevelMeterID(), 255);
  EXPECT_EQ(KestinGetHiddenPluginID(), 254);
  EXPECT_EQ(KestinGetCatalogueCount(nullptr), 0);  // before any engine
  EXPECT_EQ(KestinGetCatalogueEntry(nullptr, -1), nullptr);
  EXPECT_EQ(KestinGetCatalogueEntry(nullptr, 0), nullptr);
  KestinDeleteEngine(nullptr);
  KestinDeletePlaylist(nullptr);
  KestinDeletePluginChain(nullptr);
  KestinDeleteDiskFile(nullptr);
  KestinDeleteResampler(nullptr);
  EXPECT_EQ(KestinRunFileDialog("Load audio file", nullptr, nullptr, nullptr, 0, 0, nullptr), -1);
  EXPECT_FALSE(KestinRevealFile("/tmp/response.wav"));
}

TEST(KestinInterface, AnEngineWithoutADeviceRefusesTransport) {
  struct NoDevicesWhileInScope {
    NoDevicesWhileInScope() { CKestinEngine::SetDefaultFactories(nullptr, nullptr); }
    ~NoDevicesWhileInScope() { UsePlaybackNetsAndDevices(); }
  } noDevices;
  SKestinEngine* engine = KestinNewEngine();
  EXPECT_TRUE(CatalogueExists());
  EXPECT_EQ(KestinGetDriverName(engine, -5), "<unknown>");
  EXPECT_FALSE(KestinStart(engine, 0, 0, 0));
  EXPECT_FALSE(KestinStop(engine));
  EXPECT_EQ(KestinGetPlayPosition(engine), 0);
  SKestinPlaylist* playlist = KestinNewPlaylist();
  SKestinPluginChain* chain = KestinNewPluginChain();
  EXPECT_FALSE(KestinSetPlaylist(engine, playlist, chain, 0.0f, false, 0));
  EXPECT_TRUE(KestinClearPlaylist(engine));
  EXPECT_EQ(KestinGetPlaylistLength(engine), 0);
  KestinSetDitherMode(engine, 7);
  EXPECT_FALSE(KestinSelectChannel(engine, 0, 0));
  EXPECT_TRUE(KestinFinishBounce(engine));
  KestinDeletePlaylist(playlist);
  KestinDeletePluginChain(chain);
  KestinDeleteEngine(engine);
  EXPECT_FALSE(CatalogueExists());
}

// A descriptor of a plug-in whose one parameter beyond Bypass has texts.
class LevelFader : public CZEPTFader {
 public:
  explicit LevelFader(CFaderOwner* owner) : CZEPTFader("Level", "Lvl", "dB", 48, owner, true) {}
  int ValueText(char* buffer, size_t size, int value) override {
    std::snprintf(buffer, size, "%d", value - 24);
    return 1;
  }
};

class LevelPlugin : public CZEPTPlugInProcessor {
 public:
  LevelPlugin() : CZEPTPlugInProcessor(2, 2, 0) { AddFader(new LevelFader(this)); }
  void Process(CZEPTBuffer** in, CZEPTBuffer** out) override { ProcessBypassed(in, out); }
};

struct LevelDescriptor : CKestinDescriptor {
  int32_t ins, outs;
  LevelDescriptor(int32_t ins, int32_t outs) : ins(ins), outs(outs) {}
  int32_t UniqueID() const override { return 300; }
  int32_t SubID() const override { return 0x62727374; }  // 'brst'
  int32_t NumIns() const override { return ins; }
  int32_t NumOuts() const override { return outs; }
  CZEPTPlugInProcessor* CreateInstance(int32_t) override { return new LevelPlugin; }
};

struct Other : LevelDescriptor {
  Other() : LevelDescriptor(2, 2) {}
  int32_t UniqueID() const override { return 301; }
};

TEST(KestinInterface, CatalogueGroupsVariantsAndPluginsExposeTheirParameters) {
  static LevelDescriptor mono(1, 1), stereo(2, 2), monoToStereo(1, 2);
  static Other other;
  // Consecutive variants share one entry; the same identity after another starts a new one.
  SetCatalogueBuilder([] { return std::vector<CKestinDescriptor*>{&mono, &stereo, &other, &monoToStereo}; });
  SKestinEngine* engine = KestinNewEngine();
  ASSERT_EQ(KestinGetCatalogueCount(engine), 3);
  EXPECT_EQ(KestinGetCatalogueEntry(engine, 0), reinterpret_cast<SKestinDescriptor*>(static_cast<CKestinDescriptor*>(&stereo)));
  EXPECT_EQ(KestinGetCatalogueEntry(engine, 2), reinterpret_cast<SKestinDescriptor*>(static_cast<CKestinDescriptor*>(&monoToStereo)));
  EXPECT_EQ(KestinGetCatalogueEntry(engine, 3), nullptr);
  KestinRescanPlugins();
  KestinRescanPlugins();
  EXPECT_EQ(KestinGetCatalogueCount(engine), 3);

  SKestinDescriptor* d = KestinGetCatalogueEntry(engine, 0);
  EXPECT_EQ(KestinGetDescriptorName(d), "<no name>");
  EXPECT_EQ(KestinGetDescriptorNumIns(d), 2);
  SKestinPlugin* plugin = KestinCreatePlugin(d);
  ASSERT_NE(plugin, nullptr);
  EXPECT_TRUE(KestinPreparePlugin(plugin, 0));
  ASSERT_EQ(KestinGetParameterCount(plugin), 2);
  EXPECT_EQ(KestinGetPluginParameter(plugin, 2), nullptr);
  SKestinParameter* bypass = KestinGetPluginParameter(plugin, 0);
  SKestinParameter* level = KestinGetPluginParameter(plugin, 1);
  EXPECT_EQ(KestinGetParameterCFName(bypass), "Bypass");
  const char* unit = KestinGetParameterUnit(level);
  EXPECT_STREQ(unit, "dB");
  EXPECT_EQ(KestinGetParameterUnit(bypass), unit);  // the same static buffer, now empty
  EXPECT_STREQ(unit, "");
  EXPECT_STREQ(KestinGetParameterText(level, 30), "6");
  EXPECT_EQ(KestinGetParameterMax(level), 48u);
  EXPECT_TRUE(KestinSetParameterValue(level, 100));
  EXPECT_EQ(KestinGetParameterValue(level), 48u);
  EXPECT_EQ(KestinGetPluginSettingData(plugin, nullptr), 4);
  int32_t setting = 0;
  EXPECT_EQ(KestinGetPluginSettingData(plugin, &setting), 4);
  // Bypass through the parameter sets the process-wide chain-changed flag.
  TakeChainChanged();
  KestinSetParameterValue(bypass, 1);
  EXPECT_TRUE(TakeChainChanged());
  KestinReleasePlugin(plugin);
  KestinDeleteEngine(engine);
  SetCatalogueBuilder(nullptr);
}

TEST(KestinInterface, DiskFilesAndTheirFormatRecords) {
  const auto dir = MakeTempDir();
  const auto path = dir / "tone.wav";
  ASSERT_EQ(RunCommand("sox -n -r 48000 -b 24 -c 1 -t wavpcm " + path.string() + " synth 0.1 sine 440"), 0);
  SKestinFileFormat format{};
  ASSERT_TRUE(KestinGetFileFormat(path, &format));
  EXPECT_EQ(format.dataOffset, 44);
  EXPECT_EQ(format.framesStored, 4800);
  EXPECT_EQ(format.storedRate, 48000);
  EXPECT_EQ(format.rate, 48000);
  EXPECT_EQ(format.bytesPerSample, 3);
  EXPECT_EQ(format.channels, 1);
  EXPECT_EQ(format.fileType, 1);
  EXPECT_EQ(format.littleEndian, 1);
  EXPECT_FALSE(KestinGetFileFormat(dir / "missing.wav", &format));

  SDiskFile* file = KestinNewDiskFile(path);
  EXPECT_TRUE(KestinDiskFileIsValid(file));
  EXPECT_EQ(*KestinGetDiskFileRef(file), path);
  EXPECT_TRUE(KestinOpenDiskFile(file, true));
  EXPECT_FALSE(KestinOpenDiskFile(file, true));
  EXPECT_TRUE(KestinCloseDiskFile(file));
  EXPECT_TRUE(KestinOpenDiskFile(file, true));  // a closed file opens again
  KestinDeleteDiskFile(file);

  SDiskFile* missing = KestinNewDiskFile(dir / "missing.wav");
  EXPECT_FALSE(KestinDiskFileIsValid(missing));
  EXPECT_FALSE(KestinOpenDiskFile(missing, true));
  KestinDeleteDiskFile(missing);
}

}  // namespace
