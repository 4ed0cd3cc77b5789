// A document whose mix chain holds the built-in guitar amp Vultarin, made
// through the program's registration and the real built-in loader and
// bounced by the batch runner: the amp makes sound, every sample is finite,
// and the host's "Output Gain" reaches the plug-in's output level: the
// bounce at -60 dB is 40 dB quieter than the one at -20 dB; and the bounce
// is the shell itself, run on the region's file outside the engine.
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
#include "plugins/distortion-amp/guitar_amp_shell.h"
#include "plugins/distortion-amp/distortion_amp_family.h"
#include "plugin-framework/controller.h"
#include "plugin-framework/buffer_list.h"
#include "tests/plugin-framework/test_host.h"
#include "tests/app/playback/batch/builtin_family_fixture.h"

namespace fs = std::filesystem;

namespace {

class GuitarAmpEndToEnd : public batch_test::BuiltInFamilyTest {
 protected:
  GuitarAmpEndToEnd() : BuiltInFamilyTest([] { return RegisterDistortionAmpPlugIns(&CPlugTab::RegisterFactory); }) {}

  // Bounces a sine through Vultarin in the mix chain with the host's
  // parameters of the given names at the given steps, as 24-bit samples without dither.
  std::vector<float> Bounce(const batch_test::TNamedSteps& steps, const char* name) {
    SvDocData doc;
    fill(doc, {{44100, 44100}});
    lastSource_ = doc.rgnArray()[0]->audioFilePath();
    return BounceMixThrough(doc, CGuitarAmpModelShell::kPlugInId, steps, name);
  }

  std::string lastSource_;
};

TEST_F(GuitarAmpEndToEnd, OutputGainScalesTheBouncedAmp) {
  // The default amp with the slanted 4x12 (menu entry 3) and its compressor,
  // Output Gain steps 80 (-20 dB; the amp's defaults are loud) and 0 (-60 dB).
  const std::vector<float> loud = Bounce({{"Speaker", 3}, {"Output Gain", 80}}, "vultarin-20db.wav");
  const std::vector<float> quiet = Bounce({{"Speaker", 3}, {"Output Gain", 0}}, "vultarin-60db.wav");
  ASSERT_FALSE(loud.empty());
  ASSERT_EQ(loud.size(), quiet.size());
  double peak = 0.0, loudSum = 0.0, quietSum = 0.0;
  // Once the deferred changes' fades are over, the output gain alone tells
  // the two apart: their levels are 40 dB apart.
  const size_t settled = 2 * 4096;
  for (size_t n = 0; n < loud.size(); ++n) {
    ASSERT_TRUE(std::isfinite(loud[n]) && std::isfinite(quiet[n])) << n;
    if (n < settled) continue;
    peak = std::max(peak, double(std::fabs(loud[n])));
    loudSum += double(loud[n]) * loud[n];
    quietSum += double(quiet[n]) * quiet[n];
  }
  EXPECT_GT(peak, 0.05) << "the amp made sound";
  EXPECT_LT(peak, 0.99) << "the loud bounce is not clipped by the file";
  EXPECT_NEAR(std::sqrt(quietSum / loudSum), std::pow(10.0, -40.0 / 20.0), 0.01 * std::pow(10.0, -40.0 / 20.0));
}

TEST_F(GuitarAmpEndToEnd, BouncedAmpEqualsTheShellOffline) {
  // The slanted 4x12 with its compressor at -20 dB, bounced as 24-bit
  // samples, against a shell made and set the same way and run here on the
  // region's own file in the engine's 512-frame blocks.
  const std::vector<std::pair<std::string, uint32_t>> steps = {{"Speaker", 3}, {"Output Gain", 80}};
  const std::vector<float> bounced = Bounce(steps, "vultarin-offline.wav");
  const std::vector<float> again = Bounce(steps, "vultarin-again.wav");
  ASSERT_FALSE(bounced.empty());
  EXPECT_EQ(bounced, again) << "two bounces of one setting are equal";

  CTestHost host;
  std::unique_ptr<CPlugInShell> shell(CPlugTab::CreateByID(CGuitarAmpModelShell::kPlugInId));
  ASSERT_NE(shell, nullptr);
  shell->SetSampleRate(44100.0f);
  shell->SetHost(&host);
  ASSERT_TRUE(shell->SelectConfiguration(shell->FindConfiguration(2, 2)));
  ASSERT_EQ(shell->Init(), 0);
  for (const auto& [parameterName, step] : steps)
    for (long i = 1; i < shell->GetControllerCount(); ++i)
      if (CCTRLController* c = shell->GetController(i); c && parameterName == c->GetLongName())
        shell->SetParameterStep(i, long(step), 3);
  shell->Reset();

  const std::vector<float> source = sound_file::ReadInterleaved(lastSource_);
  ASSERT_EQ(source.size(), bounced.size());
  const size_t frames = source.size() / 2;
  std::vector<float> left(512), right(512);
  double worst = 0.0;
  for (size_t start = 0; start < frames; start += 512) {
    const size_t n = std::min<size_t>(512, frames - start);
    for (size_t k = 0; k < n; ++k) left[k] = source[2 * (start + k)], right[k] = source[2 * (start + k) + 1];
    float* io[] = {left.data(), right.data()};
    TBufferList list{int32_t(start), int32_t(n), io, io};
    shell->Process(list);
    for (size_t k = 0; k < n; ++k) {
      worst = std::max(worst, double(std::fabs(bounced[2 * (start + k)] - left[k])));
      worst = std::max(worst, double(std::fabs(bounced[2 * (start + k) + 1] - right[k])));
    }
  }
  EXPECT_LE(worst * 8388608.0, 1.0) << "largest difference, in 24-bit steps";
}

}  // namespace
