// A document whose mix chain holds the built-in bass amp Grumbal, made
// through the program's registration and the real built-in loader and
// bounced by the batch runner: the amp makes sound, every sample is finite,
// and the host's "Output Level" reaches the plug-in's output gain: at -60 dB
// the bounce is the 0 dB bounce scaled by 10^(-60/20) once the fade that a
// deferred change makes is over.
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/document/region.h"
#include "app/playback/batch/batch_list.h"
#include "app/playback/plugin_chain_owner.h"
#include "app/playback/plugin_chains.h"
#include "app/playback/plugin_instance.h"
#include "engine/catalogue.h"
#include "engine/plugins/builtin_library.h"
#include "engine/plugins/builtin_table.h"
#include "plugins/distortion-amp/bass_amp_shell.h"
#include "plugins/distortion-amp/distortion_amp_family.h"
#include "tests/app/playback/batch/builtin_family_fixture.h"

namespace fs = std::filesystem;

namespace {

std::vector<float> ReadFloats(const fs::path& path) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  EXPECT_NE(file, nullptr) << path;
  std::vector<float> samples;
  if (!file) return samples;
  samples.resize(static_cast<size_t>(info.frames * info.channels));
  sf_readf_float(file, samples.data(), info.frames);
  sf_close(file);
  return samples;
}

class BassAmpEndToEnd : public batch_test::BuiltInFamilyTest {
 protected:
  BassAmpEndToEnd() : BuiltInFamilyTest([] { return RegisterDistortionAmpPlugIns(&CPlugTab::RegisterFactory); }) {}

  // Bounces a sine through Grumbal in the mix chain with the host's
  // parameters of the given names at the given steps, as 24-bit samples without dither.
  std::vector<float> Bounce(const std::vector<std::pair<std::string, uint32_t>>& steps, const char* name) {
    SvDocData doc;
    fill(doc, {{44100, 44100}});
    SvPluginChainOwner& chain = SvPluginChainRegistry::shared().mixChain(doc);
    const SvPiID piId{CBassAmpModelShell::kPlugInId, CDSPLibDescriptor::kMakerCode, 2, 2};
    auto plugin = SvPluginInstance::piWithID(&piId, &chain);
    EXPECT_NE(plugin, nullptr);
    if (!plugin) return {};
    for (const auto& [parameterName, step] : steps) {
      SKestinParameter* found = nullptr;
      for (int32_t i = 0; i < KestinGetParameterCount(plugin->kestinPlugin()); ++i)
        if (KestinGetParameterCFName(KestinGetPluginParameter(plugin->kestinPlugin(), i)) == parameterName)
          found = KestinGetPluginParameter(plugin->kestinPlugin(), i);
      EXPECT_NE(found, nullptr) << parameterName;
      if (found) EXPECT_TRUE(KestinSetParameterValue(found, step)) << parameterName;
    }
    EXPECT_TRUE(chain.addPluginAtEnd(std::move(plugin)));
    const fs::path out = outDir / name;
    SvBatchList list(nullptr);
    auto destination = SvNavAudioDescr::withFormat(2, 1, 3, false);
    destination->setFilePath_forDiscImage(out.string());
    list.addElement(SvBatchElem::fromMix(&doc, kSvBatchBounceMix, std::move(destination)));
    list.runAllCalculations();
    EXPECT_EQ(list.batchElems()[0]->result(), kSvBatchOk);
    return ReadFloats(out);
  }
};

TEST_F(BassAmpEndToEnd, OutputLevelScalesTheBouncedAmp) {
  // "Top Class DI Warm", Output Level steps 120 (0 dB) and 0 (-60 dB).
  const std::vector<float> loud = Bounce({{"Model", 6}, {"Output Level", 120}}, "grumbal-0db.wav");
  const std::vector<float> quiet = Bounce({{"Model", 6}, {"Output Level", 0}}, "grumbal-60db.wav");
  ASSERT_FALSE(loud.empty());
  ASSERT_EQ(loud.size(), quiet.size());
  double peak = 0.0, worst = 0.0;
  size_t where = 0;
  // The model preset's deferred menus fade the first blocks out and in
  // again; from then on the output gain alone tells the two apart.
  const size_t settled = 2 * 4096;
  for (size_t n = 0; n < loud.size(); ++n) {
    ASSERT_TRUE(std::isfinite(loud[n]) && std::isfinite(quiet[n])) << n;
    if (n < settled) continue;
    peak = std::max(peak, double(std::fabs(loud[n])));
    const double d = std::fabs(double(quiet[n]) - double(loud[n]) * std::pow(10.0, -60.0 / 20.0));
    if (d > worst) { worst = d; where = n; }
  }
  EXPECT_GT(peak, 0.05) << "the amp made sound";
  EXPECT_LE(worst * 8388608.0, 2.0) << "largest difference, in 24-bit steps, at " << where << " of " << loud.size();
}

}  // namespace
