// A document whose mix chain holds the built-in Brutzel overdrive, made
// through the program's registration and the real built-in loader, bounced
// by the batch runner: the bounce equals the overdrive's stage run offline
// on the source with the same parameters, and so does one holding the
// Krumblar bit and sample-rate reducer.
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "app/document/region.h"
#include "app/playback/batch/batch_list.h"
#include "app/playback/plugin_chain_owner.h"
#include "app/playback/plugin_chains.h"
#include "app/playback/plugin_instance.h"
#include "engine/catalogue.h"
#include "engine/plugins/builtin_library.h"
#include "engine/plugins/builtin_table.h"
#include "plugins/distortion-amp/bit_reduction_dsp.h"
#include "plugins/distortion-amp/bit_reduction_shell.h"
#include "plugins/distortion-amp/distortion_amp_family.h"
#include "plugins/distortion-amp/drive_shell.h"
#include "plugins/distortion-amp/overdrive_dsp.h"
#include "tests/app/playback/batch/builtin_family_fixture.h"

namespace fs = std::filesystem;

namespace {

class DistortionMixChainEndToEnd : public batch_test::BuiltInFamilyTest {
 protected:
  DistortionMixChainEndToEnd() : BuiltInFamilyTest([] { return RegisterDistortionAmpPlugIns(&CPlugTab::RegisterFactory); }) {}
};

TEST_F(DistortionMixChainEndToEnd, BouncedOverdriveEqualsItsStageOffline) {
  SvDocData doc;
  fill(doc, {{44100, 88200}});  // a full-scale 440 Hz sine
  SvPluginChainOwner& chain = SvPluginChainRegistry::shared().mixChain(doc);
  const SvPiID id{COverdriveShell::kPlugInId, CDSPLibDescriptor::kMakerCode, 2, 2};
  auto overdrive = SvPluginInstance::piWithID(&id, &chain);
  ASSERT_NE(overdrive, nullptr);
  // Drive step 24 of 0.25 dB (6 dB), tone at its default 1000 Hz, output
  // step 60 of 0.5 dB from -40 (-10 dB).
  const std::pair<int32_t, uint32_t> steps[] = {{CDriveShellBase::kDrive, 24}, {CDriveShellBase::kOutput, 60}};
  for (auto [index, step] : steps)
    ASSERT_TRUE(KestinSetParameterValue(KestinGetPluginParameter(overdrive->kestinPlugin(), index), step));
  ASSERT_TRUE(chain.addPluginAtEnd(std::move(overdrive)));

  const std::string source = doc.rgnArray()[0]->audioFilePath();
  const fs::path out = outDir / "brutzel.wav";
  {
    SvBatchList list(nullptr);
    auto destination = SvNavAudioDescr::withFormat(2, 1, 2, false);
    destination->setFilePath_forDiscImage(out.string());
    list.addElement(SvBatchElem::fromMix(&doc, kSvBatchBounceMix, std::move(destination)));
    list.runAllCalculations();
    ASSERT_EQ(list.batchElems()[0]->result(), kSvBatchOk);
  }
  SF_INFO inInfo{}, outInfo{};
  const std::vector<float> in = sound_file::ReadInterleaved(source, inInfo), bounced = sound_file::ReadInterleaved(out, outInfo);
  ASSERT_EQ(outInfo.frames, inInfo.frames) << "no latency, no tail";
  ASSERT_EQ(outInfo.channels, 2);
  ASSERT_EQ(inInfo.channels, 2);

  // The stage offline: planar channels, reset with the settings given
  // before the bounce, as the bounce resets the plug-in.
  std::vector<float> left(static_cast<size_t>(inInfo.frames)), right(left.size());
  for (size_t n = 0; n < left.size(); ++n) left[n] = in[2 * n], right[n] = in[2 * n + 1];
  COverdriveDSP offline(44100.0f, 2);
  offline.SetParameters(6.0f, 1000.0f, -10.0f);
  offline.Reset();
  float* io[] = {left.data(), right.data()};
  TBufferList list{0, static_cast<int32_t>(left.size()), io, io};
  offline.ProcessBlock(list);

  double worst = 0.0, loudest = 0.0;
  for (size_t n = 0; n < left.size(); ++n) {
    worst = std::max({worst, double(std::fabs(bounced[2 * n] - left[n])), double(std::fabs(bounced[2 * n + 1] - right[n]))});
    loudest = std::max(loudest, double(std::fabs(left[n])));
  }
  EXPECT_GT(loudest, 0.2) << "the overdrive made sound";
  EXPECT_LE(worst * 32768.0, 1.5) << "largest difference, in 16-bit steps";
}

TEST_F(DistortionMixChainEndToEnd, BouncedBitReductionEqualsItsDspOffline) {
  SvDocData doc;
  fill(doc, {{44100, 88200}});  // a full-scale 440 Hz sine
  SvPluginChainOwner& chain = SvPluginChainRegistry::shared().mixChain(doc);
  const SvPiID id{CBitReductionShell::kPlugInId, CDSPLibDescriptor::kMakerCode, 2, 2};
  auto reducer = SvPluginInstance::piWithID(&id, &chain);
  ASSERT_NE(reducer, nullptr);
  // Fold (step 2), 6 bits (step 5) and groups of 5 samples (step 4); drive
  // and clip level keep their defaults of 6 dB and 0 dB.
  const std::pair<int32_t, uint32_t> steps[] = {
      {CBitReductionShell::kClipMode, 2}, {CBitReductionShell::kResolution, 5}, {CBitReductionShell::kDownsampling, 4}};
  for (auto [index, step] : steps)
    ASSERT_TRUE(KestinSetParameterValue(KestinGetPluginParameter(reducer->kestinPlugin(), index), step));
  ASSERT_TRUE(chain.addPluginAtEnd(std::move(reducer)));

  const std::string source = doc.rgnArray()[0]->audioFilePath();
  const fs::path out = outDir / "krumblar.wav";
  {
    SvBatchList list(nullptr);
    auto destination = SvNavAudioDescr::withFormat(2, 1, 2, false);
    destination->setFilePath_forDiscImage(out.string());
    list.addElement(SvBatchElem::fromMix(&doc, kSvBatchBounceMix, std::move(destination)));
    list.runAllCalculations();
    ASSERT_EQ(list.batchElems()[0]->result(), kSvBatchOk);
  }
  SF_INFO inInfo{}, outInfo{};
  const std::vector<float> in = sound_file::ReadInterleaved(source, inInfo), bounced = sound_file::ReadInterleaved(out, outInfo);
  ASSERT_EQ(outInfo.frames, inInfo.frames) << "no latency, no tail";
  ASSERT_EQ(outInfo.channels, 2);

  std::vector<float> left(static_cast<size_t>(inInfo.frames)), right(left.size());
  for (size_t n = 0; n < left.size(); ++n) left[n] = in[2 * n], right[n] = in[2 * n + 1];
  CBitReductionDSP offline(2, 0);
  offline.SetParameters(6.0f, 0.0f, 3.0f, 6.0f, 5.0f, 1.0f);
  float* io[] = {left.data(), right.data()};
  TBufferList list{0, static_cast<int32_t>(left.size()), io, io};
  offline.ProcessBlock(list);

  double worst = 0.0, loudest = 0.0;
  for (size_t n = 0; n < left.size(); ++n) {
    worst = std::max({worst, double(std::fabs(bounced[2 * n] - left[n])), double(std::fabs(bounced[2 * n + 1] - right[n]))});
    loudest = std::max(loudest, double(std::fabs(left[n])));
  }
  EXPECT_GT(loudest, 0.2) << "the reducer made sound";
  EXPECT_LE(worst * 32768.0, 1.5) << "largest difference, in 16-bit steps";
}

}  // namespace
