// Kopira, the spectrum-matching EQ, made through the program's
// registration and the real built-in loader: a setting holding a stereo
// template and a current-material spectrum survives a setting file and
// the document dictionary byte for byte, and a cut setting file is refused
// without touching the instance.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "app/playback/engine_glue.h"
#include "app/playback/plugin_chain_owner.h"
#include "app/playback/plugin_chains.h"
#include "app/playback/plugin_files.h"
#include "app/playback/plugin_instance.h"
#include "engine/catalogue.h"
#include "engine/plugins/builtin_library.h"
#include "engine/plugins/builtin_table.h"
#include "plugins/eq-filter/channel-eq/channel_eq_family.h"
#include "plugins/eq-filter/channel-eq/spectrum_template_eq_dsp.h"
#include "plugins/eq-filter/channel-eq/spectrum_template_eq_shell.h"
#include "tests/app/playback/batch/builtin_family_fixture.h"
#include "tests/plugin-framework/test_host.h"

namespace {

constexpr int32_t kKopira = 246;

class SpectrumMatchEqSettingsEndToEnd : public batch_test::BuiltInFamilyTest {
 protected:
  SpectrumMatchEqSettingsEndToEnd() : BuiltInFamilyTest([] { return RegisterChannelEqPlugIns(&CPlugTab::RegisterFactory); }) {}

  // A stereo Kopira setting with a template and a current-material
  // spectrum, an apply amount of 70 % and Match on, made by a shell of its
  // own at the engine's rate.
  static std::vector<unsigned char> MadeSetting() {
    CTestHost host;
    CSpectrumTemplateEQShell shell;
    shell.SetSampleRate(44100.0f);
    shell.SetHost(&host);
    EXPECT_TRUE(shell.SelectConfiguration(shell.FindConfiguration(2, 2)));
    EXPECT_EQ(shell.Init(), 0);
    CSpectrumTemplateEQDSP& engine = *shell.GetEngine();
    for (long which : {0L, 1L}) {
      std::vector<std::vector<float>> levels(2, std::vector<float>(engine.LevelPoints()));
      for (long c = 0; c < 2; ++c)
        for (long i = 0; i < engine.LevelPoints(); ++i) levels[c][i] = -20.0f - 10.0f * which - 0.04f * i + 1.5f * c;
      const float* rows[2] = {levels[0].data(), levels[1].data()};
      EXPECT_GT(engine.SetSpectrum(which, 2, engine.LevelPoints(), engine.LevelFrequencies(), rows), 0);
    }
    engine.Update();
    shell.SetParameter(CSpectrumTemplateEQShell::kApplyAmount, 70.0f);
    shell.SetParameter(CSpectrumTemplateEQShell::kMatch, 1.0f);
    std::vector<unsigned char> record(static_cast<size_t>(shell.ExportSetting(nullptr)));
    shell.ExportSetting(record.data());
    return record;
  }

  static std::vector<unsigned char> SettingOf(SvPluginInstance& pi) {
    std::vector<unsigned char> data(static_cast<size_t>(KestinGetPluginSettingData(pi.kestinPlugin(), nullptr)));
    KestinGetPluginSettingData(pi.kestinPlugin(), data.data());
    return data;
  }
};

TEST_F(SpectrumMatchEqSettingsEndToEnd, SpectraRoundTripThroughSettingFilesAndDocuments) {
  SvDocData doc;
  fill(doc, {{4410, 0}});
  SvPluginChainOwner& chain = SvPluginChainRegistry::shared().mixChain(doc);
  const SvPiID id{kKopira, CDSPLibDescriptor::kMakerCode, 2, 2};
  auto make = [&] { return SvPluginInstance::piWithID(&id, &chain); };
  auto original = make();
  ASSERT_NE(original, nullptr);
  const std::vector<unsigned char> made = MadeSetting();
  ASSERT_GT(made.size(), static_cast<size_t>(CSpectrumTemplateEQShell::kSettingSize));
  ASSERT_TRUE(KestinSetPluginSettingData(original->kestinPlugin(), made.data(), static_cast<int32_t>(made.size())));
  const std::vector<unsigned char> setting = SettingOf(*original);
  // Both spectra and the values are there (the modify set, which the
  // setting had not, comes back cleared).
  ASSERT_GE(setting.size(), made.size());
  EXPECT_TRUE(std::equal(made.begin() + 4, made.end(), setting.begin() + 4));

  const std::string file = (outDir / "Kopira setting.pst").string();
  ASSERT_TRUE(SvPiSettingFile_Save(file, original.get()));
  auto loaded = make();
  ASSERT_TRUE(SvPiSettingFile_Load(file, loaded.get()));
  EXPECT_EQ(SettingOf(*loaded), setting);

  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 8u);
  const std::string cut = (outDir / "cut.pst").string();
  std::ofstream(cut, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size() - 8));
  auto fresh = make();
  const std::vector<unsigned char> before = SettingOf(*fresh);
  EXPECT_FALSE(SvPiSettingFile_Load(cut, fresh.get()));
  EXPECT_EQ(SettingOf(*fresh), before);

  auto restored = SvPluginInstance::piWithDocDict(platform::foundation::PropertyList(original->docDict()), &chain);
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(SettingOf(*restored), setting);
}

}  // namespace
