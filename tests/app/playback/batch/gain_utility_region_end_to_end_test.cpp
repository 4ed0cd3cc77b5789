// Tolp, the gain utility, in a region chain: made through the program's
// registration and the real built-in loader, restored from the dictionary a
// document stores for its chains, bounced by the batch runner, and compared
// sample by sample with the gain stage run offline on the same source.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/document/region.h"
#include "app/playback/batch/batch_list.h"
#include "app/playback/engine_glue.h"
#include "app/playback/plugin_chain_owner.h"
#include "app/playback/plugin_chains.h"
#include "app/playback/plugin_files.h"
#include "app/playback/plugin_instance.h"
#include "dsp/eq_gain_stage.h"
#include "engine/catalogue.h"
#include "engine/plugins/builtin_library.h"
#include "engine/plugins/builtin_table.h"
#include "plugins/metering-utility/gain_utility_shell.h"
#include "plugins/metering-utility/metering_family.h"
#include "tests/app/playback/batch/builtin_family_fixture.h"

namespace fs = std::filesystem;

namespace {

class GainUtilityRegionEndToEnd : public batch_test::BuiltInFamilyTest {
 protected:
  GainUtilityRegionEndToEnd() : BuiltInFamilyTest([] { return RegisterMeteringPlugIns(&CPlugTab::RegisterFactory); }) {}

  fs::path Sox(const std::string& name, const std::string& inputs, const std::string& effects = "") {
    const fs::path path = dir_ / name;
    const std::string command = "sox " + inputs + " '" + path.string() + "' " + effects + " 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return path;
  }

  // The host's parameter of that name: the hidden controllers of the older
  // layout are not among the host's parameters, so indexes differ.
  static SKestinParameter* Named(SKestinPlugin* plugin, const std::string& name) {
    for (int32_t i = 0; i < KestinGetParameterCount(plugin); ++i) {
      SKestinParameter* parameter = KestinGetPluginParameter(plugin, i);
      if (parameter && KestinGetParameterCFName(parameter) == name) return parameter;
    }
    return nullptr;
  }

  // The interleaved samples of a file as sox decodes them, in -1..1.
  std::vector<float> Samples(const fs::path& file) {
    const fs::path raw = dir_ / (file.stem().string() + ".f32");
    const std::string command =
        "sox '" + file.string() + "' -t raw -e floating-point -b 32 '" + raw.string() + "' 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(raw, std::ios::binary);
    std::vector<float> samples;
    float x;
    while (in.read(reinterpret_cast<char*>(&x), sizeof x)) samples.push_back(x);
    return samples;
  }
};

// Gain -6 dB (step 900 of 0.1 dB from -96), the right channel inverted,
// balance -40 (the right at 60 %) and the channels swapped: the left output
// is the inverted, lowered right input and the right output the left input.
TEST_F(GainUtilityRegionEndToEnd, BounceEqualsTheGainStageOffline) {
  const fs::path left = Sox("left.wav", "-r 44100 -n -b 16 -c 1", "synth 1 sine 440 vol 0.5");
  const fs::path right = Sox("right.wav", "-r 44100 -n -b 16 -c 1", "synth 1 square 97 vol 0.3");
  const fs::path source = Sox("source.wav", "-M '" + left.string() + "' '" + right.string() + "'");

  SvDocData doc;
  std::vector<std::unique_ptr<SvRegion>> regions;
  regions.push_back(SvRegion::fileRegionWithPathArray({source.string()}, &doc, 0));
  ASSERT_NE(regions.back(), nullptr);
  doc.setRgnArray(std::move(regions));
  doc.updateMakingCddaCompliantNO();
  SvRegion* region = doc.rgnArray()[0].get();
  SvPluginChainOwner& chain = SvPluginChainRegistry::shared().regionChain(*region);

  const std::pair<std::string, uint32_t> steps[] = {
      {"Gain", 900}, {"Phase Right", 1}, {"Balance", 120}, {"Swap L/R", 1}};
  const SvPiID id{static_cast<uint32_t>(CGainUtilityShell::kPlugInId), CDSPLibDescriptor::kMakerCode, 2, 2};
  auto made = SvPluginInstance::piWithID(&id, &chain);
  ASSERT_NE(made, nullptr);
  for (const auto& [name, step] : steps) {
    SKestinParameter* parameter = Named(made->kestinPlugin(), name);
    ASSERT_NE(parameter, nullptr) << name;
    ASSERT_TRUE(KestinSetParameterValue(parameter, step)) << name;
  }
  auto restored = SvPluginInstance::piWithDocDict(platform::foundation::PropertyList(made->docDict()), &chain);
  ASSERT_NE(restored, nullptr);
  for (const auto& [name, step] : steps)
    ASSERT_EQ(KestinGetParameterValue(Named(restored->kestinPlugin(), name)), step) << name;
  ASSERT_TRUE(chain.addPluginAtEnd(std::move(restored)));

  // The region plays through its chain.
  ASSERT_GT(SvEngine_SetDocPlaylist(&doc, 0), 0);
  SvEngine_Release();

  const fs::path out = outDir / "tolp.wav";
  {
    SvBatchList list(nullptr);
    auto destination = SvNavAudioDescr::withFormat(2, 1, 2, false);
    destination->setFilePath_forDiscImage(out.string());
    list.addElement(SvBatchElem::fromRgn(region, kSvBatchBounceRegion, std::move(destination)));
    list.runAllCalculations();
    ASSERT_EQ(list.batchElems()[0]->result(), kSvBatchOk);
  }
  const batch_test::SoxFacts in = batch_test::soxFacts(source), bounced = batch_test::soxFacts(out);
  EXPECT_EQ(bounced.channels, 2);
  EXPECT_EQ(bounced.frames, in.frames) << "no latency";

  // The same source through the gain stage offline. The bounce resets the
  // instance with its restored settings, so its gains start at their
  // targets.
  const std::vector<float> input = Samples(source), output = Samples(out);
  ASSERT_EQ(input.size(), output.size());
  const long frames = static_cast<long>(input.size() / 2);
  std::vector<float> inL(frames), inR(frames), expectL(frames), expectR(frames);
  for (long i = 0; i < frames; ++i) {
    inL[i] = input[2 * i];
    inR[i] = input[2 * i + 1];
  }
  CEQGainStage stage(44100.0f, 2, 2);
  stage.SetParameters(-6.0f, -40.0f, 0.0f, 1.0f, 1.0f, 0.0f);
  stage.Reset();
  float* ins[] = {inL.data(), inR.data()};
  float* outs[] = {expectL.data(), expectR.data()};
  TBufferList list{0, static_cast<int32_t>(frames), ins, outs};
  stage.ProcessBlock(list);
  // Once settled: the right input inverted, at -6 dB and 60 %, on the left.
  const double g = std::pow(10.0, -6.0 / 20.0);
  EXPECT_NEAR(expectL[20000], -0.6 * g * inR[20000], 1e-5);
  double loudest = 0;
  for (long i = 0; i < frames; ++i) {
    // 16-bit output: half a step of rounding, and a step of margin.
    ASSERT_NEAR(output[2 * i], expectL[i], 1.5 / 32768.0) << "left at " << i;
    ASSERT_NEAR(output[2 * i + 1], expectR[i], 1.5 / 32768.0) << "right at " << i;
    if (i > frames / 2) loudest = std::max(loudest, std::fabs(double(output[2 * i + 1])));
  }
  EXPECT_NEAR(loudest, 0.5 * g, 0.01);
}

// The built-in loader lists Tolp in both layouts: a mono region's chain
// takes the mono one, a stereo region's the stereo one, and the mono
// region plays through it.
TEST_F(GainUtilityRegionEndToEnd, AMonoRegionsChainTakesTheMonoLayout) {
  const fs::path mono = Sox("mono.wav", "-r 44100 -n -b 16 -c 1", "synth 0.2 sine 440 vol 0.5");
  const fs::path stereo = Sox("stereo.wav", "-r 44100 -n -b 16 -c 2", "synth 0.2 sine 440 vol 0.5");
  SvDocData doc;
  std::vector<std::unique_ptr<SvRegion>> regions;
  regions.push_back(SvRegion::fileRegionWithPathArray({mono.string()}, &doc, 0));
  regions.push_back(SvRegion::fileRegionWithPathArray({stereo.string()}, &doc, 0));
  ASSERT_NE(regions[0], nullptr);
  ASSERT_NE(regions[1], nullptr);
  doc.setRgnArray(std::move(regions));
  doc.updateMakingCddaCompliantNO();
  SvPluginChainOwner& monoChain = SvPluginChainRegistry::shared().regionChain(*doc.rgnArray()[0]);
  SvPluginChainOwner& stereoChain = SvPluginChainRegistry::shared().regionChain(*doc.rgnArray()[1]);
  ASSERT_EQ(monoChain.chainChannels(), 1);
  ASSERT_EQ(stereoChain.chainChannels(), 2);

  const SvPiID listed{static_cast<uint32_t>(CGainUtilityShell::kPlugInId), CDSPLibDescriptor::kMakerCode, 2, 2};
  for (SvPluginChainOwner* chain : {&monoChain, &stereoChain}) {
    const int channels = chain->chainChannels();
    const SvPiID id = SvEngine_LayoutForChannels(listed, channels);
    EXPECT_EQ(id, (SvPiID{listed.m_uniqueID, listed.m_manufacturerID, static_cast<uint8_t>(channels),
                          static_cast<uint8_t>(channels)}));
    auto made = SvPluginInstance::piWithID(&id, chain);
    ASSERT_NE(made, nullptr) << channels;
    SKestinDescriptor* descriptor = SvEngine_FindDescriptor(id);
    ASSERT_NE(descriptor, nullptr);
    EXPECT_EQ(KestinGetDescriptorNumIns(descriptor), channels);
    EXPECT_EQ(KestinGetDescriptorNumOuts(descriptor), channels);
    ASSERT_TRUE(chain->addPluginAtEnd(std::move(made)));
  }
  EXPECT_GT(SvEngine_SetDocPlaylist(&doc, 0), 0);
  SvEngine_Release();
}

}  // namespace
