// A document whose region carries the built-in Spulvo tape echo and whose mix
// chain carries the Duplenne stereo delay, both made through the program's
// registration and the real built-in loader and brought back from the
// dictionaries a saved document keeps; the batch runner bounces the mix. The
// bounce must equal the two shells run offline on the same pulse, sample for
// sample, with no pre-roll from the tape echo's endless tail.
#include <cmath>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "app/document/region.h"
#include "app/playback/batch/batch_list.h"
#include "app/playback/engine_glue.h"
#include "app/playback/plugin_chain_owner.h"
#include "app/playback/plugin_chains.h"
#include "app/playback/plugin_files.h"
#include "app/playback/plugin_instance.h"
#include "engine/catalogue.h"
#include "engine/plugins/builtin_instance.h"
#include "engine/plugins/builtin_library.h"
#include "engine/plugins/builtin_table.h"
#include "plugins/delay/delay_family.h"
#include "plugins/delay/dual_delay_shell.h"
#include "plugins/delay/multitap/multi_tap_delay_shell.h"
#include "plugins/delay/tape_echo_dsp.h"
#include "plugins/delay/tape_echo_shell.h"
#include "tests/app/playback/batch/builtin_family_fixture.h"
#include "tests/plugin-framework/test_host.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kTapeEcho = 147;
constexpr int32_t kStereoDelay = 148;
constexpr int32_t kMultiTap = 248;
// Tappolin with tap A at 250 ms feeding back at its default -6 dB:
// controller index and value.
constexpr std::pair<int32_t, float> kMultiTapValues[] = {
    {CMultiTapDelayShell::TapIndex(0, 1), 250.0f}, {7, 0.0f}, {6, 1.0f}};
constexpr int64_t kFrames = 2 * 44100;
constexpr int64_t kPulseAt = 22050;
constexpr int16_t kPulse = 16384;

class DelayChainEndToEnd : public batch_test::BuiltInFamilyTest {
 protected:
  DelayChainEndToEnd() : BuiltInFamilyTest([] { return RegisterDelayPlugIns(&CPlugTab::RegisterFactory); }) {}

  // The instance as a reopened document makes it again: from the dictionary
  // the document stores for it.
  static std::unique_ptr<SvPluginInstance> reopened(int32_t plugInId, SvPluginChainOwner& chain) {
    const SvPiID id{static_cast<uint32_t>(plugInId), CDSPLibDescriptor::kMakerCode, 2, 2};
    auto made = SvPluginInstance::piWithID(&id, &chain);
    if (!made) return nullptr;
    return SvPluginInstance::piWithDocDict(platform::foundation::PropertyList(made->docDict()), &chain);
  }

  // The 16-bit samples of a stereo file, through sox.
  static std::vector<int16_t> samples(const fs::path& file, const fs::path& raw) {
    batch_test::runAndRead("sox '" + file.string() + "' -t raw -e signed -b 16 '" + raw.string() + "'");
    std::ifstream in(raw, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> values(bytes.size() / 2);
    std::memcpy(values.data(), bytes.data(), values.size() * 2);
    return values;
  }
};

// The two shells, fresh with their defaults, on the pulse: the tape echo as
// the region's effect, then the stereo delay as the mix's.
std::vector<std::vector<float>> offline(int32_t mixEffect = kStereoDelay) {
  CPlugTab::ReplaceRows({{nullptr, kTapeEcho, 0}, {nullptr, kStereoDelay, 0}, {nullptr, kMultiTap, 0}});
  RegisterDelayPlugIns(&CPlugTab::RegisterFactory);
  CTestHost host;
  auto start = [&](int32_t id) {
    std::unique_ptr<CPlugInShell> shell(CPlugTab::CreateByID(id));
    shell->SetSampleRate(44100.0f);
    shell->SetTempo(120.0f);
    shell->SetHost(&host);
    shell->SelectConfiguration(shell->FindConfiguration(2, 2));
    shell->Init();
    return shell;
  };
  auto tape = start(kTapeEcho);
  auto stereo = start(mixEffect);
  if (mixEffect == kMultiTap)
    for (auto [index, value] : kMultiTapValues) stereo->SetParameter(index, value);
  std::vector<std::vector<float>> channels(2, std::vector<float>(kFrames, 0.0f));
  for (auto& channel : channels) channel[kPulseAt] = kPulse / 32768.0f;
  for (int64_t at = 0; at < kFrames; at += 512) {
    const int32_t n = static_cast<int32_t>(std::min<int64_t>(512, kFrames - at));
    float* io[2] = {channels[0].data() + at, channels[1].data() + at};
    TBufferList list{static_cast<int32_t>(at), n, io, io};
    tape->Process(list);
    stereo->Process(list);
  }
  return channels;
}

TEST_F(DelayChainEndToEnd, BounceEqualsTheShellsOfflineWithoutPreRoll) {
  for (int32_t id : {kTapeEcho, kStereoDelay}) {
    bool listed = false;
    for (int32_t i = 0; i < SvEngine_GetCatalogueCount(); ++i)
      listed = listed || KestinGetDescriptorUniqueID(SvEngine_GetCatalogueEntry(i)) == id;
    ASSERT_TRUE(listed) << "the catalogue lists " << id;
  }

  SvDocData doc;
  std::vector<std::unique_ptr<SvRegion>> regions;
  regions.push_back(makePulseRegion(doc, kFrames, kPulseAt, kPulse, 88200));
  doc.setRgnArray(std::move(regions));
  doc.updateMakingCddaCompliantNO();
  SvRegion& region = *doc.rgnArray()[0];
  SvPluginChainOwner& regionChain = SvPluginChainRegistry::shared().regionChain(region);
  SvPluginChainOwner& mixChain = SvPluginChainRegistry::shared().mixChain(doc);
  auto tape = reopened(kTapeEcho, regionChain);
  auto stereo = reopened(kStereoDelay, mixChain);
  ASSERT_NE(tape, nullptr);
  ASSERT_NE(stereo, nullptr);
  ASSERT_TRUE(regionChain.addPluginAtEnd(std::move(tape)));
  ASSERT_TRUE(mixChain.addPluginAtEnd(std::move(stereo)));

  const std::string source = region.audioFilePath();
  const fs::path out = outDir / "delays.wav";
  {
    SvBatchList list(nullptr);
    auto destination = SvNavAudioDescr::withFormat(2, 1, 2, false);
    destination->setFilePath_forDiscImage(out.string());
    list.addElement(SvBatchElem::fromMix(&doc, kSvBatchBounceMix, std::move(destination)));
    list.runAllCalculations();
    ASSERT_EQ(list.batchElems()[0]->result(), kSvBatchOk);
  }
  const batch_test::SoxFacts in = batch_test::soxFacts(source), bounced = batch_test::soxFacts(out);
  EXPECT_EQ(bounced.frames, in.frames) << "the endless tail adds no pre-roll";
  ASSERT_EQ(bounced.channels, 2);

  const std::vector<int16_t> got = samples(out, outDir / "delays.raw");
  ASSERT_EQ(static_cast<int64_t>(got.size()), 2 * kFrames);
  const auto expected = offline();
  // Nothing before the pulse; then the dry pulse, the echoes of both delays
  // and their feedback, each where the offline run has it.
  long largest = 0;
  for (int64_t at = 0; at < kFrames; ++at)
    for (int c = 0; c < 2; ++c) {
      const long want = std::lround(std::clamp(expected[c][at], -1.0f, 1.0f) * 32767.0f);
      largest = std::max(largest, std::labs(got[2 * at + c] - want));
    }
  EXPECT_LE(largest, 2) << "largest difference, in 16-bit steps";
  // What was compared is the effects' work: the pulse's echoes ring on well
  // after the pulse, and nothing sounds before it.
  double before = 0.0, echoes = 0.0;
  for (int64_t at = 0; at < kPulseAt; ++at) before = std::max(before, std::fabs(double(got[2 * at])));
  for (int64_t at = kPulseAt + 4410; at < kFrames; ++at) echoes = std::max(echoes, std::fabs(double(got[2 * at])));
  EXPECT_EQ(before, 0.0);
  EXPECT_GT(echoes, 500.0);
}

// The same with Tappolin on the mix, feedback on: its setting travels in the
// document's dictionary, and its endless tail adds no pre-roll either.
TEST_F(DelayChainEndToEnd, MultiTapWithFeedbackOnTheMixBouncesAsOffline) {
  SvDocData doc;
  std::vector<std::unique_ptr<SvRegion>> regions;
  regions.push_back(makePulseRegion(doc, kFrames, kPulseAt, kPulse, 88200));
  doc.setRgnArray(std::move(regions));
  doc.updateMakingCddaCompliantNO();
  SvRegion& region = *doc.rgnArray()[0];
  SvPluginChainOwner& regionChain = SvPluginChainRegistry::shared().regionChain(region);
  SvPluginChainOwner& mixChain = SvPluginChainRegistry::shared().mixChain(doc);
  const SvPiID id{static_cast<uint32_t>(kMultiTap), CDSPLibDescriptor::kMakerCode, 2, 2};
  auto made = SvPluginInstance::piWithID(&id, &mixChain);
  ASSERT_NE(made, nullptr) << "the catalogue offers Tappolin";
  for (auto [index, value] : kMultiTapValues) {
    CCTRLDSP* fader = nullptr;
    for (int32_t i = 0; i < KestinGetParameterCount(made->kestinPlugin()); ++i) {
      SKestinParameter* parameter = KestinGetPluginParameter(made->kestinPlugin(), i);
      auto* dsp = dynamic_cast<CCTRLDSP*>(reinterpret_cast<CZEPTFader*>(parameter));
      if (dsp && dsp->Index() == index) fader = dsp;
    }
    ASSERT_NE(fader, nullptr) << index;
    ASSERT_EQ(fader->SetValueFromFloat(value, true), 1) << index;
  }
  auto multi = SvPluginInstance::piWithDocDict(platform::foundation::PropertyList(made->docDict()), &mixChain);
  made.reset();
  auto tape = reopened(kTapeEcho, regionChain);
  ASSERT_NE(tape, nullptr);
  ASSERT_NE(multi, nullptr);
  ASSERT_TRUE(regionChain.addPluginAtEnd(std::move(tape)));
  ASSERT_TRUE(mixChain.addPluginAtEnd(std::move(multi)));

  const std::string source = region.audioFilePath();
  const fs::path out = outDir / "multi-tap.wav";
  {
    SvBatchList list(nullptr);
    auto destination = SvNavAudioDescr::withFormat(2, 1, 2, false);
    destination->setFilePath_forDiscImage(out.string());
    list.addElement(SvBatchElem::fromMix(&doc, kSvBatchBounceMix, std::move(destination)));
    list.runAllCalculations();
    ASSERT_EQ(list.batchElems()[0]->result(), kSvBatchOk);
  }
  const batch_test::SoxFacts in = batch_test::soxFacts(source), bounced = batch_test::soxFacts(out);
  EXPECT_EQ(bounced.frames, in.frames) << "the endless tail adds no pre-roll";
  const std::vector<int16_t> got = samples(out, outDir / "multi-tap.raw");
  ASSERT_EQ(static_cast<int64_t>(got.size()), 2 * kFrames);
  const auto expected = offline(kMultiTap);
  long largest = 0;
  for (int64_t at = 0; at < kFrames; ++at)
    for (int c = 0; c < 2; ++c) {
      const long want = std::lround(std::clamp(expected[c][at], -1.0f, 1.0f) * 32767.0f);
      largest = std::max(largest, std::labs(got[2 * at + c] - want));
    }
  EXPECT_LE(largest, 2) << "largest difference, in 16-bit steps";
  // The feedback's second repeat, 500 ms after the pulse, is in the bounce.
  double second = 0.0;
  for (int64_t at = kPulseAt + 22050 - 8; at < kPulseAt + 22050 + 8; ++at)
    second = std::max(second, std::fabs(double(got[2 * at])));
  EXPECT_GT(second, 0.2 * kPulse);
}

// The tape echo's state through a setting file and through the dictionary a
// document stores for its chain; a cut-short file is refused and changes
// nothing.
TEST_F(DelayChainEndToEnd, TapeEchoSettingsRoundTripThroughFilesAndDocuments) {
  SvDocData doc;
  std::vector<std::unique_ptr<SvRegion>> regions;
  regions.push_back(makePulseRegion(doc, 4410, 0, kPulse, 88200));
  doc.setRgnArray(std::move(regions));
  SvPluginChainOwner& chain = SvPluginChainRegistry::shared().regionChain(*doc.rgnArray()[0]);
  const SvPiID id{static_cast<uint32_t>(kTapeEcho), CDSPLibDescriptor::kMakerCode, 2, 2};
  auto make = [&] { return SvPluginInstance::piWithID(&id, &chain); };
  // The engine makes a fader only for controllers with steps, so the shell's
  // index is found among the faders, not taken as their position.
  auto fader = [](SvPluginInstance& pi, int32_t index) -> SKestinParameter* {
    for (int32_t i = 0; i < KestinGetParameterCount(pi.kestinPlugin()); ++i) {
      SKestinParameter* parameter = KestinGetPluginParameter(pi.kestinPlugin(), i);
      auto* dsp = dynamic_cast<CCTRLDSP*>(reinterpret_cast<CZEPTFader*>(parameter));
      if (dsp && dsp->Index() == index) return parameter;
    }
    return nullptr;
  };
  auto value = [&](SvPluginInstance& pi, int32_t index) { return KestinGetParameterValue(fader(pi, index)); };
  auto original = make();
  ASSERT_NE(original, nullptr);
  // Feedback, high cut, freeze and delay time, as steps.
  const std::pair<int32_t, uint32_t> steps[] = {{CTapeEchoShell::kFeedback, 70},
                                                {CTapeEchoShell::kHighCut, 90},
                                                {CTapeEchoShell::kFreeze, 1},
                                                {CTapeEchoShell::kDelayTime, 12345}};
  for (auto [index, step] : steps)
    ASSERT_TRUE(KestinSetParameterValue(fader(*original, index), step)) << index;

  const std::string file = (outDir / "Spulvo setting.pst").string();
  ASSERT_TRUE(SvPiSettingFile_Save(file, original.get()));
  auto loaded = make();
  ASSERT_TRUE(SvPiSettingFile_Load(file, loaded.get()));
  for (auto [index, step] : steps) EXPECT_EQ(value(*loaded, index), step) << index;

  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 8u);
  const std::string cut = (outDir / "cut.pst").string();
  std::ofstream(cut, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size() - 8));
  auto fresh = make();
  const uint32_t before = value(*fresh, CTapeEchoShell::kFeedback);
  EXPECT_FALSE(SvPiSettingFile_Load(cut, fresh.get()));
  EXPECT_EQ(value(*fresh, CTapeEchoShell::kFeedback), before);

  auto restored = SvPluginInstance::piWithDocDict(platform::foundation::PropertyList(original->docDict()), &chain);
  ASSERT_NE(restored, nullptr);
  for (auto [index, step] : steps) EXPECT_EQ(value(*restored, index), step) << index;
}

}  // namespace
