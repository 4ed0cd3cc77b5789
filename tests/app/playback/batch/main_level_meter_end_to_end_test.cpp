// The program's main level meter is the built-in Pegmora, made through the
// program's registration and the real built-in loader: made at launch, last
// in the play chain, left out of bounces (it measures nothing of them while
// the bounce equals its source), and its bar mode kept in the preferences
// across launches.
#include <cmath>
#include <filesystem>

#include "app/document/region.h"
#include "app/playback/batch/batch_list.h"
#include "app/playback/level_meter.h"
#include "app/playback/playlist.h"
#include "app/playback/plugin_instance.h"
#include "engine/catalogue.h"
#include "engine/plugins/builtin_library.h"
#include "engine/plugins/builtin_node.h"
#include "engine/plugins/builtin_table.h"
#include "platform/foundation/user_defaults.h"
#include "plugins/metering-utility/bar_meter_shell.h"
#include "plugins/metering-utility/metering_family.h"
#include "tests/app/playback/batch/builtin_family_fixture.h"

namespace fs = std::filesystem;

namespace {

class MainLevelMeterEndToEnd : public batch_test::BuiltInFamilyTest {
 protected:
  MainLevelMeterEndToEnd() : BuiltInFamilyTest([] { return RegisterMeteringPlugIns(&CPlugTab::RegisterFactory); }) {}
  void SetUp() override {
    BuiltInFamilyTest::SetUp();
    prefsFile_ = outDir / "meter-prefs.plist";
    launch();
  }
  void TearDown() override {
    SvLevelMeter_Release();
    SvLevelMeter_SetHost({});
    defaults_.reset();
    BuiltInFamilyTest::TearDown();
  }
  // A new launch: new preferences read from the same file, the meter made again.
  void launch() {
    SvLevelMeter_Release();
    defaults_ = std::make_unique<platform::foundation::UserDefaults>(prefsFile_.string());
    SvLevelMeter_SetHost({[] { return sv::Rect{{0, 0}, {1440, 900}}; }, defaults_.get()});
    SvLevelMeter_Setup();
  }
  static CBarMeterShell* shellOf(SvPluginInstance* pi) {
    if (!pi) return nullptr;
    auto* node = dynamic_cast<CZEPTDSPLibProcessor*>(reinterpret_cast<CZEPTPlugInProcessor*>(pi->kestinPlugin()));
    return node ? dynamic_cast<CBarMeterShell*>(node->Instance()->Shell()) : nullptr;
  }

  fs::path prefsFile_;
  std::unique_ptr<platform::foundation::UserDefaults> defaults_;
};

TEST_F(MainLevelMeterEndToEnd, PegmoraIsMadeAtLaunchPlaysLastAndIsLeftOutOfBounces) {
  SvPluginInstance* meter = SvLevelMeter_Instance();
  ASSERT_NE(meter, nullptr);
  CBarMeterShell* shell = shellOf(meter);
  ASSERT_NE(shell, nullptr) << "the main meter is the built-in level meter";
  EXPECT_STREQ(shell->GetLongName(), "Pegmora");
  EXPECT_EQ(meter->pluginOwner(), nullptr);

  SvDocData doc;
  fill(doc, {{44100, 88200}});  // a full-scale 440 Hz sine
  ASSERT_GT(SvEngine_SetDocPlaylist(&doc, 0), 0);
  ASSERT_FALSE(SvEngine_CurrentPlaylist()->mixPlugins().empty());
  EXPECT_EQ(SvEngine_CurrentPlaylist()->mixPlugins().back(), meter->kestinPlugin());
  SvEngine_Release();

  const std::string source = doc.rgnArray()[0]->audioFilePath();
  const fs::path out = outDir / "mix.wav";
  {
    SvBatchList list(nullptr);
    auto destination = SvNavAudioDescr::withFormat(2, 1, 2, false);
    destination->setFilePath_forDiscImage(out.string());
    list.addElement(SvBatchElem::fromMix(&doc, kSvBatchBounceMix, std::move(destination)));
    list.runAllCalculations();
    ASSERT_EQ(list.batchElems()[0]->result(), kSvBatchOk);
  }
  // The bounce is the source itself, and the meter saw none of it.
  const batch_test::SoxFacts in = batch_test::soxFacts(source), bounced = batch_test::soxFacts(out);
  EXPECT_EQ(bounced.frames, in.frames);
  EXPECT_NEAR(bounced.maxAmplitude, in.maxAmplitude, 1.0 / 32768.0);
  for (long channel : {0L, 1L})
    EXPECT_EQ(shell->GetExchangeFloat(CLevelMeterDSP::kMaximumHeadroom, channel, 2), 1.0e30f) << channel;
}

TEST_F(MainLevelMeterEndToEnd, TheBarModeIsKeptInThePreferences) {
  SvPluginInstance* meter = SvLevelMeter_Instance();
  ASSERT_NE(meter, nullptr);
  SKestinParameter* mode = KestinGetPluginParameter(meter->kestinPlugin(), CBarMeterShell::kBarMode);
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(KestinGetParameterValue(mode), 0u);  // "Peak" at the first launch
  ASSERT_TRUE(KestinSetParameterValue(mode, 2));
  SvLevelMeter_SaveState();
  defaults_->synchronize();

  launch();
  meter = SvLevelMeter_Instance();
  ASSERT_NE(meter, nullptr);
  EXPECT_EQ(KestinGetParameterValue(KestinGetPluginParameter(meter->kestinPlugin(), CBarMeterShell::kBarMode)), 2u);
  float shown = -1.0f;
  ASSERT_NE(shellOf(meter), nullptr);
  shellOf(meter)->GetParameter(CBarMeterShell::kBarMode, &shown);
  EXPECT_EQ(shown, 2.0f);
}

}  // namespace
