// The built-in Panoskel multi-display meter in a document's mix chain, made
// through the program's registration and the real built-in loader, with an
// endless peak hold so that it meters without an editor: played in real
// time through the null audio device and bounced by the batch runner. The
// bounce equals the source, and the meter's correlation and goniometer
// points are those the test computes from the file it wrote.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/document/region.h"
#include "app/playback/batch/batch_list.h"
#include "app/playback/player.h"
#include "app/playback/plugin_chain_owner.h"
#include "app/playback/plugin_chains.h"
#include "app/playback/plugin_instance.h"
#include "engine/catalogue.h"
#include "engine/engine_interface.h"
#include "engine/plugins/builtin_library.h"
#include "engine/plugins/builtin_node.h"
#include "engine/plugins/builtin_table.h"
#include "platform/foundation/run_loop.h"
#include "plugins/metering-utility/meter_suite_shell.h"
#include "plugins/metering-utility/metering_family.h"
#include "tests/app/playback/batch/builtin_family_fixture.h"
#include "tests/app/playback/fake_player_controller.h"

namespace fs = std::filesystem;

namespace {

using W = CMultiMeterWrapper;
constexpr long kFrames = 6 * 44100;
constexpr double kPhase = M_PI / 3.0;  // the right channel leads by 60 degrees

// Interleaved 16-bit frames: a 441 Hz sine on the left, the same shifted
// by kPhase on the right.
std::vector<int16_t> SourceFrames() {
  std::vector<int16_t> frames(2 * kFrames);
  for (long n = 0; n < kFrames; ++n) {
    const double t = 2.0 * M_PI * 441.0 * n / 44100.0;
    frames[2 * n] = static_cast<int16_t>(std::lround(12000.0 * std::sin(t)));
    frames[2 * n + 1] = static_cast<int16_t>(std::lround(12000.0 * std::sin(t + kPhase)));
  }
  return frames;
}

std::vector<int16_t> ReadShorts(const fs::path& path, SF_INFO& info) {
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  EXPECT_NE(file, nullptr) << path;
  std::vector<int16_t> samples;
  if (!file) return samples;
  samples.resize(static_cast<size_t>(info.frames * info.channels));
  sf_readf_short(file, samples.data(), info.frames);
  sf_close(file);
  return samples;
}

// Where a frame lands on the goniometer's plane: left at -45 and right at
// +45 degrees, full scale reaching half way, mapped by v x 0.5 + 0.5.
std::pair<double, double> PlanePoint(double left, double right) {
  const double s = std::sin(M_PI / 4.0);
  return {0.5 + 0.25 * s * (right - left), 0.5 + 0.25 * s * (left + right)};
}

class MeterSuiteEndToEnd : public batch_test::BuiltInFamilyTest {
 protected:
  MeterSuiteEndToEnd() : BuiltInFamilyTest([] { return RegisterMeteringPlugIns(&CPlugTab::RegisterFactory); }) {}
  void SetUp() override {
    BuiltInFamilyTest::SetUp();
    platform::foundation::setMainRunLoop(&loop_);
  }
  void TearDown() override {
    SvPlayer::stopPlaying();
    platform::foundation::setMainRunLoop(nullptr);
    BuiltInFamilyTest::TearDown();
  }

  fs::path writeSource() {
    const fs::path path = dir_ / "phase.wav";
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    EXPECT_NE(file, nullptr);
    if (!file) return path;
    const std::vector<int16_t> frames = SourceFrames();
    sf_writef_short(file, frames.data(), kFrames);
    sf_close(file);
    return path;
  }

  // Sets the meter's parameter of that name to a step through the engine's
  // parameter interface, as a host would.
  static void setStep(SvPluginInstance& meter, const std::string& name, uint32_t step) {
    SKestinPlugin* plugin = meter.kestinPlugin();
    for (int32_t i = 0; i < KestinGetParameterCount(plugin); ++i) {
      SKestinParameter* parameter = KestinGetPluginParameter(plugin, i);
      if (KestinGetParameterCFName(parameter) != name) continue;
      ASSERT_TRUE(KestinSetParameterValue(parameter, step)) << name;
      return;
    }
    ADD_FAILURE() << "no parameter " << name;
  }

  void play(SvDocData& doc, double seconds) {
    playback_test::FakeController controller;
    controller.cursor = 0;
    auto player = SvPlayer::create(&doc, &controller);
    ASSERT_NE(player, nullptr);
    controller.cursor = 88200;  // the region's start, after the disc's pause
    player->doPlayStart();
    ASSERT_TRUE(player->isPlaying());
    const auto started = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - started < std::chrono::duration<double>(seconds)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      loop_.advance(std::chrono::milliseconds(50));
    }
    EXPECT_GT(controller.cursor, 88200) << "the device pulled audio";
    SvPlayer::stopPlaying();
  }

  platform::foundation::ManualRunLoop loop_;
};

TEST_F(MeterSuiteEndToEnd, PlayedAndBouncedMixIsUnchangedAndMeasuredAsComputed) {
  const fs::path source = writeSource();
  SvDocData doc;
  std::vector<std::unique_ptr<SvRegion>> regions;
  regions.push_back(SvRegion::fileRegionWithPathArray({source.string()}, &doc, 0));
  ASSERT_NE(regions.back(), nullptr);
  doc.setRgnArray(std::move(regions));
  doc.updateMakingCddaCompliantNO();

  SvPluginChainOwner& chain = SvPluginChainRegistry::shared().mixChain(doc);
  const SvPiID id{CMeterSuiteShell::kPlugInId, CDSPLibDescriptor::kMakerCode, 2, 2};
  auto meter = SvPluginInstance::piWithID(&id, &chain);
  ASSERT_NE(meter, nullptr);
  auto* node = dynamic_cast<CZEPTDSPLibProcessor*>(reinterpret_cast<CZEPTPlugInProcessor*>(meter->kestinPlugin()));
  auto* shell = node ? dynamic_cast<CMeterSuiteShell*>(node->Instance()->Shell()) : nullptr;
  ASSERT_NE(shell, nullptr) << "Panoskel comes from the built-in loader";
  setStep(*meter, "Display Select", 1);   // the goniometer
  setStep(*meter, "Gonio AutoGain", 0);   // off: a fixed scale
  setStep(*meter, "Peak Hold", 1);
  setStep(*meter, "Peak Hold Time", 3);   // infinite
  ASSERT_TRUE(shell->IsGonioShown());
  ASSERT_TRUE(chain.addPluginAtEnd(std::move(meter)));

  // The correlation of the file's two channels, from its samples.
  const std::vector<int16_t> frames = SourceFrames();
  double lr = 0.0, ll = 0.0, rr = 0.0;
  for (long n = 0; n < kFrames; ++n) {
    const double l = frames[2 * n], r = frames[2 * n + 1];
    lr += l * r, ll += l * l, rr += r * r;
  }
  const double correlation = lr / std::sqrt(ll * rr);
  ASSERT_NEAR(correlation, std::cos(kPhase), 1e-3);

  play(doc, 1.0);
  EXPECT_EQ(shell->GetExchangeLong(W::kTakeFreshDataAndClear, 0, 0), 1) << "metered while playing";
  EXPECT_NEAR(shell->GetExchangeFloat(W::kCorrelation, 0, 0), correlation, 0.01);

  const fs::path out = outDir / "panoskel.wav";
  {
    SvBatchList list(nullptr);
    auto destination = SvNavAudioDescr::withFormat(2, 1, 2, false);
    destination->setFilePath_forDiscImage(out.string());
    list.addElement(SvBatchElem::fromMix(&doc, kSvBatchBounceMix, std::move(destination)));
    list.runAllCalculations();
    ASSERT_EQ(list.batchElems()[0]->result(), kSvBatchOk);
  }
  SF_INFO outInfo{};
  const std::vector<int16_t> bounced = ReadShorts(out, outInfo);
  ASSERT_EQ(outInfo.channels, 2);
  ASSERT_EQ(outInfo.frames, kFrames);
  for (long n = 0; n < 2 * kFrames; ++n) ASSERT_EQ(bounced[n], frames[n]) << "sample " << n;

  EXPECT_EQ(shell->GetExchangeLong(W::kFreshData, 0, 0), 1) << "metered while bouncing";
  EXPECT_NEAR(shell->GetExchangeFloat(W::kCorrelation, 0, 0), correlation, 0.01);

  // The goniometer's newest points are, newest last, frames of the bounce
  // in their order: each matches a frame no later than the next one's.
  const long count = shell->GetExchangeLong(W::kGonioAvailable, 0, 0);
  EXPECT_EQ(count, 4095) << "a full ring";
  const auto* xy = static_cast<const float*>(shell->GetExchangeData(W::kGonioPoints, 8 * count, 0, 0, false));
  ASSERT_NE(xy, nullptr);
  long frame = static_cast<long>(outInfo.frames) - 1;
  for (long k = count - 1; k >= 0; --k) {
    for (; frame >= 0; --frame) {
      const auto [x, y] = PlanePoint(bounced[2 * frame] / 32768.0, bounced[2 * frame + 1] / 32768.0);
      if (std::fabs(x - xy[k]) < 1e-5 && std::fabs(y - xy[count + k]) < 1e-5) break;
    }
    ASSERT_GE(frame, 0) << "point " << k << " (" << xy[k] << ", " << xy[count + k] << ") is no frame of the bounce";
    --frame;
  }
  EXPECT_GT(frame, kFrames / 2) << "the points come from the end of the music";
  SvPluginChainRegistry::shared().mixChain(doc).deleteAllPlugins();
}

}  // namespace
