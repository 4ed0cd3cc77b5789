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

class BassAmpEndToEnd : public batch_test::BuiltInFamilyTest {
 protected:
  BassAmpEndToEnd() : BuiltInFamilyTest([] { return RegisterDistortionAmpPlugIns(&CPlugTab::RegisterFactory); }) {}

  // Bounces a sine through Grumbal in the mix chain with the host's
  // parameters of the given names at the given steps, as 24-bit samples without dither.
  std::vector<float> Bounce(const batch_test::TNamedSteps& steps, const char* name) {
    SvDocData doc;
    fill(doc, {{44100, 44100}});
    return BounceMixThrough(doc, CBassAmpModelShell::kPlugInId, steps, name);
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
