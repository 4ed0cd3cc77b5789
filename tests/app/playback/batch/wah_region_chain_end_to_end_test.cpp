// A region whose chain holds the built-in Grelvo wah pedal, made through
// the program's registration and the real built-in loader and bounced by
// the batch runner. The source is a stepped sweep of steady tones; sox
// measures each tone before and after, and the change must match the
// resonant filter's response worked out here from the pedal's model.
#include <cmath>
#include <complex>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/document/region.h"
#include "app/playback/batch/batch_list.h"
#include "app/playback/engine_glue.h"
#include "app/playback/plugin_chain_owner.h"
#include "app/playback/plugin_chains.h"
#include "app/playback/plugin_files.h"
#include "app/playback/plugin_instance.h"
#include "engine/catalogue.h"
#include "engine/plugins/builtin_library.h"
#include "engine/plugins/builtin_table.h"
#include "plugins/eq-filter/wah/wah_family.h"
#include "tests/app/playback/batch/builtin_family_fixture.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kGrelvo = 155;
constexpr int32_t kMovikelor = 162;
constexpr double kRate = 44100.0;
constexpr double kPi = 3.14159265358979323846;
constexpr double kToneSeconds = 0.5;
const double kTones[] = {80, 200, 400, 632, 900, 1500, 4000, 12000};

using cplx = std::complex<double>;

// Controller steps: mode menu entry 3 ("Peak", model 5), level step 100 of
// 0.5 dB from -50 (0 dB), pedal step 100 of 200 (0.5), relative Q step 0
// (-1), automatic gain entry 0 (off).
constexpr uint32_t kPeakEntry = 3, kLevelStep = 100, kPedalStep = 100, kRelativeQStep = 0, kAutoGainOff = 0;

// Model 5 at pedal 0.5 sits on a breakpoint: pitch 0.5, damping input 0.97,
// raised to 4^-(relative Q) = 4.
constexpr double kPitch = 0.5, kDamping = 0.97, kQExponent = 4.0;

// The band filter's coefficient as its table gives it: 2 sin(pi f / fs) at
// 128 positions 20 Hz .. 20 kHz, interpolated linearly at pitch x 127.
double FrequencyCoefficient(double pitch) {
  auto entry = [](int i) {
    const double hz = std::min(0.45 * kRate, 20.0 * std::pow(10.0, 3.0 * i / 127.0));
    return 2.0 * std::sin(kPi * hz / kRate);
  };
  const double p = pitch * 127.0;
  const int i = static_cast<int>(p);
  return entry(i) + (entry(i + 1) - entry(i)) * (p - i);
}

// The state-variable filter high = x - q band - low, band += F high,
// low += F band, whose output here is high - low:
// H = (d^2 - F^2) / (d^2 + q F z^-1 d + F^2 z^-1), d = 1 - z^-1.
double PeakModelDb(double at) {
  const double x = std::pow(kDamping, kQExponent);
  const double q = std::max(0.01, std::min(1.4, 1.4 - 1.39 * x * x));
  const double F = FrequencyCoefficient(kPitch);
  const cplx zi = std::polar(1.0, -2 * kPi * at / kRate);
  const cplx d = 1.0 - zi;
  const cplx h = (d * d - F * F) / (d * d + q * F * zi * d + F * F * zi);
  return 20 * std::log10(std::abs(h));
}

class WahRegionChainEndToEnd : public batch_test::BuiltInFamilyTest {
 protected:
  WahRegionChainEndToEnd() : BuiltInFamilyTest([] { return RegisterWahFilterPlugIns(&CPlugTab::RegisterFactory); }) {}
  // The RMS of a stretch of a file, by sox.
  static double Rms(const fs::path& file, double start, double length) {
    char trim[64];
    std::snprintf(trim, sizeof trim, "trim %.4f %.4f", start, length);
    const std::string stat = batch_test::runAndRead("sox '" + file.string() + "' -n " + trim + " stat 2>&1");
    const auto at = stat.find("RMS     amplitude:");
    return at == std::string::npos ? -1.0 : std::stod(stat.substr(at + 18));
  }
  // One stereo region over the tones, one after the other, quiet enough
  // that the resonance cannot clip.
  std::unique_ptr<SvRegion> MakeSweepRegion(SvDocData& doc) {
    std::string parts;
    for (size_t i = 0; i < std::size(kTones); ++i) {
      const fs::path part = dir_ / ("tone" + std::to_string(i) + ".wav");
      const std::string make = "sox -r 44100 -n -b 16 -c 2 '" + part.string() + "' synth " +
                               std::to_string(kToneSeconds) + " sine " + std::to_string(kTones[i]) +
                               " vol 0.05 2>/dev/null";
      EXPECT_EQ(std::system(make.c_str()), 0);
      parts += "'" + part.string() + "' ";
    }
    const fs::path sweep = dir_ / "sweep.wav";
    EXPECT_EQ(std::system(("sox " + parts + "'" + sweep.string() + "' 2>/dev/null").c_str()), 0);
    return SvRegion::fileRegionWithPathArray({sweep.string()}, &doc, 0);
  }
  template <typename Value>
  void CheckSettingsRoundTrip(SvPluginChainOwner& chain, int32_t plugInId,
                              const std::vector<std::pair<int32_t, uint32_t>>& steps, Value value);
  static void SetSteps(SvPluginInstance& pi, const std::vector<std::pair<int32_t, uint32_t>>& steps) {
    for (auto [index, step] : steps)
      ASSERT_TRUE(KestinSetParameterValue(KestinGetPluginParameter(pi.kestinPlugin(), index), step)) << index;
  }
};

TEST_F(WahRegionChainEndToEnd, BouncedSweepFollowsThePedalsResonance) {
  bool listed = false;
  for (int32_t i = 0; i < SvEngine_GetCatalogueCount(); ++i)
    listed = listed || KestinGetDescriptorUniqueID(SvEngine_GetCatalogueEntry(i)) == kGrelvo;
  ASSERT_TRUE(listed) << "the catalogue lists the wah";

  SvDocData doc;
  std::vector<std::unique_ptr<SvRegion>> regions;
  regions.push_back(MakeSweepRegion(doc));
  ASSERT_NE(regions.back(), nullptr);
  doc.setRgnArray(std::move(regions));
  doc.updateMakingCddaCompliantNO();
  SvRegion* region = doc.rgnArray()[0].get();

  SvPluginChainOwner& chain = SvPluginChainRegistry::shared().regionChain(*region);
  const SvPiID id{kGrelvo, CDSPLibDescriptor::kMakerCode, 2, 2};
  auto wah = SvPluginInstance::piWithID(&id, &chain);
  ASSERT_NE(wah, nullptr);
  SetSteps(*wah, {{1, kPeakEntry}, {2, kLevelStep}, {3, kPedalStep}, {6, kRelativeQStep}, {10, kAutoGainOff}});
  ASSERT_TRUE(chain.addPluginAtEnd(std::move(wah)));

  const fs::path source = region->audioFilePath();
  const fs::path out = outDir / "wah.wav";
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
  EXPECT_GE(bounced.frames, in.frames) << "no latency: the filters' ring-out may follow";

  // The middle of each tone, clear of the switches between them.
  for (size_t i = 0; i < std::size(kTones); ++i) {
    const double start = i * kToneSeconds + 0.2, length = 0.2;
    const double before = Rms(source, start, length), after = Rms(out, start, length);
    ASSERT_GT(before, 0.0) << kTones[i];
    ASSERT_GT(after, 0.0) << kTones[i];
    EXPECT_NEAR(20 * std::log10(after / before), PeakModelDb(kTones[i]), 0.1) << kTones[i] << " Hz";
  }
}

// The wah's and the modulated filter's states through a setting file and
// through the dictionary a document stores for its chains; a cut-short file
// is refused and changes nothing.
TEST_F(WahRegionChainEndToEnd, SettingsRoundTripThroughSettingFilesAndDocuments) {
  SvDocData doc;
  fill(doc, {{4410, 0}});
  SvPluginChainOwner& chain = SvPluginChainRegistry::shared().regionChain(*doc.rgnArray()[0]);
  auto value = [](SvPluginInstance& pi, int32_t index) {
    return KestinGetParameterValue(KestinGetPluginParameter(pi.kestinPlugin(), index));
  };
  struct Case {
    int32_t id;
    std::vector<std::pair<int32_t, uint32_t>> steps;
  };
  // Grelvo: mode, level, pedal, range end, depth, attack, compressor ratio,
  // fuzz gain and tone, order. Movikelor: cutoff, mode, rate coarse and
  // fine, waveform, attack, main out (the controllers before its hidden
  // beat-sync switch and its empty slot).
  const Case cases[] = {{kGrelvo, {{1, 5}, {2, 90}, {3, 33}, {5, 80}, {7, 60}, {8, 40}, {11, 50}, {12, 25}, {13, 30},
                                   {14, 1}}},
                        {kMovikelor, {{3, 70}, {6, 7}, {7, 40}, {8, 90}, {11, 1}, {17, 30}, {23, 80}}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    CheckSettingsRoundTrip(chain, c.id, c.steps, value);
  }
}

template <typename Value>
void WahRegionChainEndToEnd::CheckSettingsRoundTrip(SvPluginChainOwner& chain, int32_t plugInId,
                                                    const std::vector<std::pair<int32_t, uint32_t>>& steps,
                                                    Value value) {
  const SvPiID id{plugInId, CDSPLibDescriptor::kMakerCode, 2, 2};
  auto make = [&] { return SvPluginInstance::piWithID(&id, &chain); };
  auto original = make();
  ASSERT_NE(original, nullptr);
  SetSteps(*original, steps);
  for (auto [index, step] : steps) ASSERT_EQ(value(*original, index), step) << "set " << index;

  const std::string file = (outDir / ("setting " + std::to_string(plugInId) + ".pst")).string();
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
  const uint32_t before = value(*fresh, steps[0].first);
  EXPECT_FALSE(SvPiSettingFile_Load(cut, fresh.get()));
  EXPECT_EQ(value(*fresh, steps[0].first), before);

  auto restored = SvPluginInstance::piWithDocDict(platform::foundation::PropertyList(original->docDict()), &chain);
  ASSERT_NE(restored, nullptr);
  for (auto [index, step] : steps) EXPECT_EQ(value(*restored, index), step) << index;
}

}  // namespace
