// A region whose chain holds the built-in Brondel five-band EQ and the
// Ostrel high-pass, made through the program's registration and the real
// built-in loader and bounced by the batch runner. The source is a stepped
// sweep of steady tones; sox measures each tone before and after, and the
// change must match the two filters' responses worked out here.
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
#include "plugins/eq-filter/eq_filter_family.h"
#include "tests/app/playback/batch/builtin_family_fixture.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kBrondel = 173;
constexpr int32_t kOstrel = 141;
constexpr double kRate = 44100.0;
constexpr double kPi = 3.14159265358979323846;
constexpr double kToneSeconds = 0.5;
const double kTones[] = {60, 150, 300, 600, 1000, 2000, 5000, 12000};

using cplx = std::complex<double>;

// A logarithmic controller's value at a step: equal ratios from min to max,
// kept to two significant digits.
double LogStepValue(double min, double max, int steps, int step) {
  const double v = min * std::pow(10.0, step * std::log10(max / min) / steps);
  const double scale = std::pow(10.0, std::floor(std::log10(v)) - 1);
  return std::floor(v / scale + 0.5) * scale;
}

// The steps the test sets, and the values they stand for.
constexpr int kFrequency3Step = 67, kQ3Step = 13, kHighPassStep = 52;
const double kPeakFrequency = LogStepValue(20, 20000, 119, kFrequency3Step);  // 980 Hz
const double kPeakQ = LogStepValue(0.1, 10, 30, kQ3Step);                     // 0.74
const double kHighPassFrequency = LogStepValue(20, 20000, 119, kHighPassStep);  // 410 Hz

// Brondel's middle band: a peak of +12 dB.
double PeakDb(double at) {
  const double G = std::pow(10.0, 12.0 / 20.0), Q = kPeakQ, f = kPeakFrequency;
  const double w = kPi * f / kRate, K = 1 / std::tan(w), t = (kRate / kPi) * std::tan(w) * K / (Q * f);
  const double u = K * K + t + 1;
  const double gc = (G - 1) * t / u, a1 = 2 * (1 - K * K) / u, a2 = 1 - 2 * t / u;
  const cplx z = std::polar(1.0, 2 * kPi * at / kRate);
  return 20 * std::log10(std::abs(((1 + gc) * z * z + a1 * z + (a2 - gc)) / (z * z + a1 * z + a2)));
}

// Ostrel at order 3: three first-order high-pass sections whose corner is
// the frequency divided by 1 + 0.95 (fs/2 - f) / (fs/2).
double HighPassDb(double at) {
  const double half = kRate / 2, f = kHighPassFrequency, fc = f / (1 + 0.95 * (half - f) / half);
  const double K = 1 / std::tan(kPi * fc / kRate), m = K / (K + 1), p = 1 - 2 * m;
  const cplx z = std::polar(1.0, 2 * kPi * at / kRate);
  return 3 * 20 * std::log10(std::abs(m * (z - 1.0) / (z + p)));
}

class EqRegionChainEndToEnd : public batch_test::BuiltInFamilyTest {
 protected:
  EqRegionChainEndToEnd() : BuiltInFamilyTest([] { return RegisterEqFilterPlugIns(&CPlugTab::RegisterFactory); }) {}
  // The RMS of a stretch of a file, by sox.
  static double Rms(const fs::path& file, double start, double length) {
    char trim[64];
    std::snprintf(trim, sizeof trim, "trim %.4f %.4f", start, length);
    const std::string stat = batch_test::runAndRead("sox '" + file.string() + "' -n " + trim + " stat 2>&1");
    const auto at = stat.find("RMS     amplitude:");
    return at == std::string::npos ? -1.0 : std::stod(stat.substr(at + 18));
  }
  // One stereo region over the tones, one after the other.
  std::unique_ptr<SvRegion> MakeSweepRegion(SvDocData& doc) {
    std::string parts;
    for (size_t i = 0; i < std::size(kTones); ++i) {
      const fs::path part = dir_ / ("tone" + std::to_string(i) + ".wav");
      const std::string make = "sox -r 44100 -n -b 16 -c 2 '" + part.string() + "' synth " +
                               std::to_string(kToneSeconds) + " sine " + std::to_string(kTones[i]) +
                               " vol 0.1 2>/dev/null";
      EXPECT_EQ(std::system(make.c_str()), 0);
      parts += "'" + part.string() + "' ";
    }
    const fs::path sweep = dir_ / "sweep.wav";
    EXPECT_EQ(std::system(("sox " + parts + "'" + sweep.string() + "' 2>/dev/null").c_str()), 0);
    return SvRegion::fileRegionWithPathArray({sweep.string()}, &doc, 0);
  }
};

TEST_F(EqRegionChainEndToEnd, BouncedSweepFollowsBothFiltersResponses) {
  SvDocData doc;
  std::vector<std::unique_ptr<SvRegion>> regions;
  regions.push_back(MakeSweepRegion(doc));
  ASSERT_NE(regions.back(), nullptr);
  doc.setRgnArray(std::move(regions));
  doc.updateMakingCddaCompliantNO();
  SvRegion* region = doc.rgnArray()[0].get();

  SvPluginChainOwner& chain = SvPluginChainRegistry::shared().regionChain(*region);
  const SvPiID brondelId{kBrondel, CDSPLibDescriptor::kMakerCode, 2, 2};
  auto brondel = SvPluginInstance::piWithID(&brondelId, &chain);
  ASSERT_NE(brondel, nullptr);
  // "Gain 3" (index 14) step 60 of 0.5 dB from -18: +12 dB; its frequency
  // and Q (12 and 13) at the steps above.
  const std::pair<int32_t, uint32_t> bandSteps[] = {{14, 60}, {12, kFrequency3Step}, {13, kQ3Step}};
  for (auto [index, step] : bandSteps)
    ASSERT_TRUE(KestinSetParameterValue(KestinGetPluginParameter(brondel->kestinPlugin(), index), step));
  ASSERT_TRUE(chain.addPluginAtEnd(std::move(brondel)));
  const SvPiID ostrelId{kOstrel, CDSPLibDescriptor::kMakerCode, 2, 2};
  auto ostrel = SvPluginInstance::piWithID(&ostrelId, &chain);
  ASSERT_NE(ostrel, nullptr);
  // Frequency (1) at its step, order (2) step 2 of 1..12: 3.
  ASSERT_TRUE(KestinSetParameterValue(KestinGetPluginParameter(ostrel->kestinPlugin(), 1), kHighPassStep));
  ASSERT_TRUE(KestinSetParameterValue(KestinGetPluginParameter(ostrel->kestinPlugin(), 2), 2));
  ASSERT_TRUE(chain.addPluginAtEnd(std::move(ostrel)));

  const fs::path source = region->audioFilePath();
  const fs::path out = outDir / "eq.wav";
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
    const double expected = PeakDb(kTones[i]) + HighPassDb(kTones[i]);
    EXPECT_NEAR(20 * std::log10(after / before), expected, 0.1) << kTones[i] << " Hz";
  }
}

// Both plug-ins' states through a setting file and through the dictionary
// a document stores for its chains; a cut-short file is refused and
// changes nothing.
TEST_F(EqRegionChainEndToEnd, SettingsRoundTripThroughSettingFilesAndDocuments) {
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
  // Brondel: mode 2 shelf, frequency 2, gain 4, order 5, master level;
  // Ostrel: frequency, order 12, smoothing. (Frequencies are kept to two
  // significant digits, so the low steps chosen are ones no neighbour
  // shares.)
  const Case cases[] = {{kBrondel, {{7, 1}, {8, 50}, {19, 10}, {23, 7}, {25, 70}}},
                        {kOstrel, {{1, 60}, {2, 11}, {3, 90}}}};
  for (const Case& c : cases) {
    const SvPiID id{c.id, CDSPLibDescriptor::kMakerCode, 2, 2};
    auto make = [&] { return SvPluginInstance::piWithID(&id, &chain); };
    auto original = make();
    ASSERT_NE(original, nullptr) << c.id;
    for (auto [index, step] : c.steps)
      ASSERT_TRUE(KestinSetParameterValue(KestinGetPluginParameter(original->kestinPlugin(), index), step));

    const std::string file = (outDir / ("setting " + std::to_string(c.id) + ".pst")).string();
    ASSERT_TRUE(SvPiSettingFile_Save(file, original.get()));
    auto loaded = make();
    ASSERT_TRUE(SvPiSettingFile_Load(file, loaded.get()));
    for (auto [index, step] : c.steps) EXPECT_EQ(value(*loaded, index), step) << c.id << " " << index;

    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 8u);
    const std::string cut = (outDir / "cut.pst").string();
    std::ofstream(cut, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size() - 8));
    auto fresh = make();
    const uint32_t before = value(*fresh, c.steps[0].first);
    EXPECT_FALSE(SvPiSettingFile_Load(cut, fresh.get())) << c.id;
    EXPECT_EQ(value(*fresh, c.steps[0].first), before) << c.id;

    auto restored = SvPluginInstance::piWithDocDict(platform::foundation::PropertyList(original->docDict()), &chain);
    ASSERT_NE(restored, nullptr) << c.id;
    for (auto [index, step] : c.steps) EXPECT_EQ(value(*restored, index), step) << c.id << " " << index;
  }
}

}  // namespace
