// A region whose chain holds the built-in voice enhancer Vokarin, made
// through the program's registration and the real built-in loader and
// bounced by the batch runner. The source is a speech-like tone under
// noise, made by sox; the bounce must equal the enhancer's three processors
// run over the source offline, with the delay the plug-in reports taken
// back out by the engine.
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/document/region.h"
#include "app/playback/batch/batch_list.h"
#include "app/playback/engine_glue.h"
#include "app/playback/plugin_chain_owner.h"
#include "app/playback/plugin_chains.h"
#include "app/playback/plugin_instance.h"
#include "engine/catalogue.h"
#include "engine/engine_interface.h"
#include "engine/plugins/builtin_library.h"
#include "engine/plugins/builtin_table.h"
#include "plugins/metering-utility/metering_family.h"
#include "plugins/metering-utility/voice_enhance_shell.h"
#include "plugins/metering-utility/voice_enhance_tables.h"
#include "tests/app/playback/batch/builtin_family_fixture.h"

namespace fs = std::filesystem;

namespace {

using Shell = CVoiceEnhanceShell;
constexpr long kOfflineBlock = 512;

std::vector<std::vector<float>> ReadChannels(const fs::path& path, long* frames) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  EXPECT_NE(file, nullptr) << path;
  std::vector<std::vector<float>> channels;
  if (!file) return channels;
  std::vector<float> interleaved(static_cast<size_t>(info.frames * info.channels));
  sf_readf_float(file, interleaved.data(), info.frames);
  sf_close(file);
  channels.assign(static_cast<size_t>(info.channels), std::vector<float>(static_cast<size_t>(info.frames)));
  for (sf_count_t i = 0; i < info.frames; ++i)
    for (int c = 0; c < info.channels; ++c) channels[c][i] = interleaved[i * info.channels + c];
  *frames = static_cast<long>(info.frames);
  return channels;
}

// The three processors as the shell sets them up for these controls:
// denoise -50 dB, the generic microphone curve on, "Male Voice Over".
std::vector<std::vector<float>> Offline(std::vector<std::vector<float>> signal, long* delay,
                                        long mode = Shell::kMaleVoiceOver, bool correct = true) {
  const long channels = static_cast<long>(signal.size());
  CNoiseReductionDSP noise(44100.0f, channels);
  noise.SetParameters(-50.0f, -9.0f, -0.9f, 500.0f, 450.0f, 0.52f);
  CBiquadProcessor eq(44100.0f, channels, 512, 8);
  const TMicModel* generic = FindMicModel(kGenericMicId);
  for (long b = 0; b < 8; ++b) {
    const TMicBand& band = generic->bands[b];
    CBiquadChain& chain = eq.GetChain();
    chain.SetBandActive(-1, b, correct && band.enabled, false);
    chain.SetType(-1, b, band.type, true);
    chain.SetFrequency(-1, b, band.frequency, true);
    chain.SetResonance(-1, b, band.q, -3.0f, true);
    chain.SetGain(-1, b, band.gain, true);
    chain.SetLevel(-1, b, band.slope, true);
  }
  eq.Reset();
  CMultibandCompressor compressor(44100.0f, channels, 4096);
  const Shell::TEnhancePreset preset = Shell::EnhancePreset(mode);
  compressor.SetParameters(3.0f, 0.2f, preset.outputGainDb, preset.bands, 0.0f);
  compressor.Reset();
  *delay = CNoiseReductionDSP::kDelayFrames + compressor.GetDelaySamples();
  const long frames = static_cast<long>(signal[0].size());
  std::vector<std::vector<float>> out = signal;
  std::vector<float*> ins(channels), outs(channels);
  for (long at = 0; at < frames; at += kOfflineBlock) {
    for (long c = 0; c < channels; ++c) {
      ins[c] = signal[c].data() + at;
      outs[c] = out[c].data() + at;
    }
    TBufferList list{static_cast<int32_t>(at), static_cast<int32_t>(std::min(kOfflineBlock, frames - at)), ins.data(),
                     outs.data()};
    noise.ProcessBlock(list);
    TBufferList inPlace = list;
    inPlace.inputs = list.outputs;
    eq.ProcessBlock(inPlace);
    compressor.ProcessBlock(inPlace);
  }
  return out;
}

class VoiceEnhanceRegionEndToEnd : public batch_test::BuiltInFamilyTest {
 protected:
  VoiceEnhanceRegionEndToEnd() : BuiltInFamilyTest([] { return RegisterMeteringPlugIns(&CPlugTab::RegisterFactory); }) {}
  // The host lists the plug-in's controllers without the empty slots: by name.
  static void SetStep(SvPluginInstance& pi, const std::string& name, uint32_t step) {
    for (int32_t i = 0; i < KestinGetParameterCount(pi.kestinPlugin()); ++i) {
      SKestinParameter* p = KestinGetPluginParameter(pi.kestinPlugin(), i);
      if (KestinGetParameterCFName(p) == name) {
        ASSERT_TRUE(KestinSetParameterValue(p, step)) << name;
        return;
      }
    }
    FAIL() << "no controller " << name;
  }
};

TEST_F(VoiceEnhanceRegionEndToEnd, BouncedRegionEqualsTheThreeProcessorsOffline) {
  bool listed = false;
  for (int32_t i = 0; i < SvEngine_GetCatalogueCount(); ++i)
    listed = listed || KestinGetDescriptorUniqueID(SvEngine_GetCatalogueEntry(i)) == Shell::kPlugInId;
  ASSERT_TRUE(listed) << "the catalogue lists the voice enhancer";

  const fs::path speech = dir_ / "speech.wav";
  ASSERT_EQ(std::system(("sox -r 44100 -n -b 16 -c 2 '" + speech.string() +
                         "' synth 2 sine 180 synth pinknoise mix tremolo 3 80 vol 0.3 2>/dev/null")
                            .c_str()),
            0);
  SvDocData doc;
  std::vector<std::unique_ptr<SvRegion>> regions;
  regions.push_back(SvRegion::fileRegionWithPathArray({speech.string()}, &doc, 0));
  ASSERT_NE(regions.back(), nullptr);
  doc.setRgnArray(std::move(regions));
  doc.updateMakingCddaCompliantNO();
  SvRegion* region = doc.rgnArray()[0].get();

  SvPluginChainOwner& chain = SvPluginChainRegistry::shared().regionChain(*region);
  const SvPiID id{Shell::kPlugInId, CDSPLibDescriptor::kMakerCode, 2, 2};
  auto vokarin = SvPluginInstance::piWithID(&id, &chain);
  ASSERT_NE(vokarin, nullptr);
  SetStep(*vokarin, "Denoise", 10);  // -60 + 10 dB
  SetStep(*vokarin, "Mic Correction", 1);
  SetStep(*vokarin, "Voice Enhance", 1);
  SetStep(*vokarin, "Enhance Mode", Shell::kMaleVoiceOver);
  ASSERT_TRUE(chain.addPluginAtEnd(std::move(vokarin)));

  const fs::path out = outDir / "vokarin.wav";
  {
    SvBatchList list(nullptr);
    auto destination = SvNavAudioDescr::withFormat(2, 1, 3, false);
    destination->setFilePath_forDiscImage(out.string());
    list.addElement(SvBatchElem::fromRgn(region, kSvBatchBounceRegion, std::move(destination)));
    list.runAllCalculations();
    ASSERT_EQ(list.batchElems()[0]->result(), kSvBatchOk);
  }
  long sourceFrames = 0, bouncedFrames = 0, delay = 0;
  const auto source = ReadChannels(speech, &sourceFrames);
  const auto bounced = ReadChannels(out, &bouncedFrames);
  ASSERT_EQ(bounced.size(), 2u);
  std::vector<std::vector<float>> padded = source;
  for (auto& channel : padded) channel.resize(static_cast<size_t>(sourceFrames + 4096), 0.0f);
  const auto expected = Offline(padded, &delay);
  EXPECT_EQ(delay, 1024 + std::lround(0.0002 * 44100));
  ASSERT_GE(bouncedFrames, sourceFrames);
  double largest = 0.0, energy = 0.0;
  for (int c = 0; c < 2; ++c)
    for (long i = 0; i < sourceFrames; ++i) {
      const double want = expected[c][static_cast<size_t>(i + delay)];
      largest = std::max(largest, std::fabs(bounced[c][i] - want));
      energy += want * want;
    }
  EXPECT_GT(energy, 100.0) << "the bounce carries sound";
  // The engine's blocks and its reading of the 16-bit source leave the
  // bounce within about -80 dB of the offline run; another preset, or the
  // microphone curve left off, would be 20 dB or more away.
  EXPECT_LT(largest, 1e-3);
  for (auto [mode, correct] : {std::pair{Shell::kFemaleSolo, true}, std::pair{Shell::kMaleVoiceOver, false}}) {
    long otherDelay = 0;
    const auto other = Offline(padded, &otherDelay, mode, correct);
    double nearest = 0.0;
    for (long i = 0; i < sourceFrames; ++i)
      nearest = std::max(nearest, std::fabs(bounced[0][i] - double(other[0][static_cast<size_t>(i + otherDelay)])));
    EXPECT_GT(nearest, 1e-2) << "preset " << mode << ", correction " << correct;
  }
}

}  // namespace
