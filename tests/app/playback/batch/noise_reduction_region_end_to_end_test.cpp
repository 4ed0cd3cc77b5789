// Clarvik on a region's chain, made through the program's registration and
// the real built-in loader and bounced by the batch runner: the bounce must
// be what the noise reduction makes of the region's samples offline, one
// frame earlier (the engine places the chain by its latency), to the
// resolution of the 24-bit file.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <random>
#include <vector>

#include "app/document/region.h"
#include "app/playback/batch/batch_list.h"
#include "app/playback/engine_glue.h"
#include "app/playback/plugin_chain_owner.h"
#include "app/playback/plugin_chains.h"
#include "app/playback/plugin_instance.h"
#include "dsp/noise_reduction_dsp.h"
#include "engine/catalogue.h"
#include "engine/plugins/builtin_library.h"
#include "engine/plugins/builtin_table.h"
#include "plugins/metering-utility/metering_family.h"
#include "plugins/metering-utility/noise_reduction_shell.h"
#include "tests/app/playback/batch/builtin_family_fixture.h"

namespace fs = std::filesystem;

namespace {

using Shell = CNoiseReductionShell;
constexpr int kRate = 44100;
constexpr long kDelay = 1024;

// Two seconds of stereo 16-bit: a tone in each channel over quiet noise.
void WriteSource(const fs::path& path) {
  const long frames = 2 * kRate;
  std::mt19937 random(3);
  std::uniform_real_distribution<float> noise(-0.003f, 0.003f);
  std::vector<float> samples(static_cast<size_t>(2 * frames));
  for (long i = 0; i < frames; ++i) {
    const double t = double(i) / kRate;
    samples[2 * i] = float(0.3 * std::sin(2 * std::numbers::pi * 440.0 * t)) + noise(random);
    samples[2 * i + 1] = float(0.2 * std::sin(2 * std::numbers::pi * 2500.0 * t)) + noise(random);
  }
  SF_INFO info{};
  info.samplerate = kRate;
  info.channels = 2;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(file, nullptr);
  sf_writef_float(file, samples.data(), frames);
  sf_close(file);
}

class NoiseReductionRegionEndToEnd : public batch_test::BuiltInFamilyTest {
 protected:
  NoiseReductionRegionEndToEnd() : BuiltInFamilyTest([] { return RegisterMeteringPlugIns(&CPlugTab::RegisterFactory); }) {}
};

TEST_F(NoiseReductionRegionEndToEnd, BouncedRegionEqualsTheNoiseReductionOffline) {
  bool listed = false;
  for (int32_t i = 0; i < SvEngine_GetCatalogueCount(); ++i)
    listed = listed || KestinGetDescriptorUniqueID(SvEngine_GetCatalogueEntry(i)) == Shell::kPlugInId;
  ASSERT_TRUE(listed) << "the catalogue lists the noise reduction";

  const fs::path sourcePath = outDir / "source.wav";
  WriteSource(sourcePath);
  SvDocData doc;
  std::vector<std::unique_ptr<SvRegion>> regions;
  regions.push_back(SvRegion::fileRegionWithPathArray({sourcePath.string()}, &doc, 0));
  ASSERT_NE(regions.back(), nullptr);
  doc.setRgnArray(std::move(regions));
  doc.updateMakingCddaCompliantNO();
  SvRegion* region = doc.rgnArray()[0].get();

  // Steps: threshold -100 + k dB, reduce the same, noise type -1 + k / 50,
  // both smoothings 10 k, transition 100 at the top step.
  struct Step { int32_t index; uint32_t step; };
  const Step steps[] = {{Shell::kThreshold, 55}, {Shell::kReduce, 70}, {Shell::kNoiseType, 60},
                        {Shell::kFrequencySmoothing, 10}, {Shell::kTimeSmoothing, 8}, {Shell::kTransition, 100}};
  SvPluginChainOwner& chain = SvPluginChainRegistry::shared().regionChain(*region);
  const SvPiID id{Shell::kPlugInId, CDSPLibDescriptor::kMakerCode, 2, 2};
  auto pi = SvPluginInstance::piWithID(&id, &chain);
  ASSERT_NE(pi, nullptr);
  for (const Step& s : steps)
    ASSERT_TRUE(KestinSetParameterValue(KestinGetPluginParameter(pi->kestinPlugin(), s.index), s.step)) << s.index;
  ASSERT_TRUE(chain.addPluginAtEnd(std::move(pi)));

  const fs::path out = outDir / "clarvik.wav";
  {
    SvBatchList list(nullptr);
    auto destination = SvNavAudioDescr::withFormat(2, 1, 3, false);
    destination->setFilePath_forDiscImage(out.string());
    list.addElement(SvBatchElem::fromRgn(region, kSvBatchBounceRegion, std::move(destination)));
    list.runAllCalculations();
    ASSERT_EQ(list.batchElems()[0]->result(), kSvBatchOk);
  }

  // The same samples through the noise reduction offline, with the values
  // the steps stand for, one frame longer than the bounce reads.
  SF_INFO sourceInfo, outInfo;
  const std::vector<float> source = sound_file::ReadInterleaved(sourcePath, sourceInfo);
  const std::vector<float> bounced = sound_file::ReadInterleaved(out, outInfo);
  ASSERT_EQ(outInfo.channels, 2);
  ASSERT_GE(outInfo.frames, sourceInfo.frames) << "the chain's latency is made up for";
  const long frames = static_cast<long>(sourceInfo.frames) + kDelay;
  std::vector<float> left(frames, 0.0f), right(frames, 0.0f), outLeft(frames), outRight(frames);
  for (long i = 0; i < sourceInfo.frames; ++i) {
    left[i] = source[2 * i];
    right[i] = source[2 * i + 1];
  }
  CNoiseReductionDSP offline(float(kRate), 2);
  ASSERT_EQ(offline.SetParameters(-45.0f, -30.0f, 0.2f, 100.0f, 80.0f, 100.0f), 0);
  float* ins[] = {left.data(), right.data()};
  float* outs[] = {outLeft.data(), outRight.data()};
  TBufferList list{0, static_cast<int32_t>(frames), ins, outs};
  offline.ProcessBlock(list);

  double largest = 0.0, energy = 0.0, removed = 0.0;
  for (long i = 0; i < sourceInfo.frames; ++i) {
    for (int c = 0; c < 2; ++c) {
      const double expected = (c == 0 ? outLeft : outRight)[i + kDelay];
      largest = std::max(largest, std::fabs(double(bounced[2 * i + c]) - expected));
      energy += expected * expected;
      removed = std::max(removed, std::fabs(expected - std::pow(10.0, 0.05) * source[2 * i + c]));
    }
  }
  EXPECT_GT(energy, 100.0) << "the tones come through";
  EXPECT_GT(removed, 0.001) << "the noise between the tones was lowered";
  // 24-bit output: one step is 2^-23.
  EXPECT_LE(largest * 8388608.0, 2.0) << "largest difference, in 24-bit steps";
}

}  // namespace
