// Documents whose mix chain holds the built-in clip distortion Snabbel or
// the phase distortion Knickel, made through the program's registration and
// the real built-in loader and bounced by the batch runner. Snabbel's bounce
// equals its stage run offline with the same values; Knickel's dry path is a
// pure delay that the engine compensates by the latency the plug-in
// reports, so with Mix at 0 the bounce lines up with the source sample for
// sample.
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
#include "plugins/distortion-amp/clip_drive_dsp.h"
#include "plugins/distortion-amp/clip_drive_shell.h"
#include "plugins/distortion-amp/distortion_amp_family.h"
#include "plugins/distortion-amp/phase_mod_distort_shell.h"
#include "tests/app/playback/batch/builtin_family_fixture.h"

namespace fs = std::filesystem;

namespace {

class ClipPhaseDistortionEndToEnd : public batch_test::BuiltInFamilyTest {
 protected:
  ClipPhaseDistortionEndToEnd() : BuiltInFamilyTest([] { return RegisterDistortionAmpPlugIns(&CPlugTab::RegisterFactory); }) {}

  // Bounces the document's mix, whose chain holds the one plug-in `id` set to
  // the given steps; answers the source and the bounce, interleaved stereo.
  void bounceThrough(int32_t id, const std::vector<std::pair<int32_t, uint32_t>>& steps, const char* name,
                     std::vector<float>& source, std::vector<float>& bounced) {
    SvDocData doc;
    fill(doc, {{44100, 88200}});  // a full-scale 440 Hz sine
    SvPluginChainOwner& chain = SvPluginChainRegistry::shared().mixChain(doc);
    const SvPiID piId{id, CDSPLibDescriptor::kMakerCode, 2, 2};
    auto plugin = SvPluginInstance::piWithID(&piId, &chain);
    ASSERT_NE(plugin, nullptr);
    for (auto [index, step] : steps)
      ASSERT_TRUE(KestinSetParameterValue(KestinGetPluginParameter(plugin->kestinPlugin(), index), step)) << index;
    ASSERT_TRUE(chain.addPluginAtEnd(std::move(plugin)));
    const fs::path out = outDir / name;
    {
      SvBatchList list(nullptr);
      auto destination = SvNavAudioDescr::withFormat(2, 1, 2, false);
      destination->setFilePath_forDiscImage(out.string());
      list.addElement(SvBatchElem::fromMix(&doc, kSvBatchBounceMix, std::move(destination)));
      list.runAllCalculations();
      ASSERT_EQ(list.batchElems()[0]->result(), kSvBatchOk);
    }
    SF_INFO inInfo{}, outInfo{};
    source = sound_file::ReadInterleaved(doc.rgnArray()[0]->audioFilePath(), inInfo);
    bounced = sound_file::ReadInterleaved(out, outInfo);
    ASSERT_EQ(inInfo.channels, 2);
    ASSERT_EQ(outInfo.channels, 2);
    ASSERT_EQ(outInfo.frames, inInfo.frames);
  }
};

TEST_F(ClipPhaseDistortionEndToEnd, BouncedClipDistortionEqualsItsStageOffline) {
  // Linear controllers on exact steps, the filters at their ends.
  using S = CClipDriveShell;
  const std::vector<std::pair<int32_t, uint32_t>> steps = {
      {S::kDrive, 40},       // 0.5 dB steps: 20 dB
      {S::kTone, 0},         // 20 Hz
      {S::kSymmetry, 70},    // 2 % steps from -100: +40 %
      {S::kMix, 80},         // 80 %
      {S::kClipFilter, 119}, // 20 kHz
      {S::kLpFilter, 119},   // 20 kHz
      {S::kShelfGain, 72},   // 0.5 dB steps from -30: +6 dB
      {S::kShelfFrequency, 119},
      {S::kInputGain, 54},   // -3 dB
      {S::kOutputGain, 50},  // -5 dB
  };
  std::vector<float> in, bounced;
  bounceThrough(S::kPlugInId, steps, "snabbel.wav", in, bounced);
  ASSERT_FALSE(HasFatalFailure());

  const size_t frames = in.size() / 2;
  std::vector<float> left(frames), right(frames);
  for (size_t n = 0; n < frames; ++n) left[n] = in[2 * n], right[n] = in[2 * n + 1];
  CClipDriveDSP offline(44100.0f, 2, 0);
  offline.SetParameters(20, 20, 40, 80, 20000, 20000, 6, 20000, -3, -5, 44100);
  float* io[] = {left.data(), right.data()};
  TBufferList list{0, static_cast<int32_t>(frames), io, io};
  offline.ProcessBlock(list);

  double worst = 0.0, loudest = 0.0;
  for (size_t n = 0; n < frames; ++n) {
    worst = std::max({worst, double(std::fabs(bounced[2 * n] - left[n])), double(std::fabs(bounced[2 * n + 1] - right[n]))});
    loudest = std::max(loudest, double(std::fabs(left[n])));
  }
  EXPECT_GT(loudest, 0.1) << "the clip distortion made sound";
  EXPECT_LE(worst * 32768.0, 1.5) << "largest difference, in 16-bit steps";
}

TEST_F(ClipPhaseDistortionEndToEnd, PhaseDistortionLatencyIsCompensatedInTheBounce) {
  // Mix 0 leaves the dry path alone: the input delayed by trunc(g) + 1
  // samples, which the plug-in reports and the engine takes back out.
  std::vector<float> in, bounced;
  bounceThrough(CPhaseModDistortShell::kPlugInId, {{CPhaseModDistortShell::kMix, 0}}, "knickel.wav", in, bounced);
  ASSERT_FALSE(HasFatalFailure());
  double worst = 0.0, loudest = 0.0;
  for (size_t n = 0; n < in.size(); ++n) {
    worst = std::max(worst, double(std::fabs(bounced[n] - in[n])));
    loudest = std::max(loudest, double(std::fabs(bounced[n])));
  }
  EXPECT_GT(loudest, 0.5);
  EXPECT_LE(worst * 32768.0, 1.5) << "largest difference, in 16-bit steps";
}

}  // namespace
