// Zellvana in a region's chain, made through the program's registration and
// the real built-in loader and bounced by the batch runner. The source is
// two steady tones, one on each of two bands; the same region is bounced
// with two sets of band levels and output levels, and sox measures how much
// each tone changed between the bounces: the band level's law (percent of
// full level) and the output level in dB give the change exactly, since the
// processing is linear in both. Then the filterbank's and the spectral
// gate's states go through setting files and document dictionaries.
#include <cmath>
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
#include "plugins/eq-filter/filterbank/filterbank_family.h"
#include "tests/app/playback/batch/batch_doc_fixture.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kZellvana = 221;
constexpr int32_t kPrismak = 168;
constexpr double kToneSeconds = 1.0;
constexpr int kBands = 10;
constexpr double kLow = 80.0, kHigh = 8000.0;  // the defaults
constexpr int kQuietBand = 2, kLoudBand = 6;   // zero-based
constexpr int kOutputLevel = 61;

// Centre of a band: the range split into equal ratios, each band in the
// geometric middle of its share.
double BandCentre(int band) {
  const double r = std::pow(kHigh / kLow, 1.0 / kBands);
  return kLow * std::sqrt(r) * std::pow(r, band);
}

// A level controller's value at a step: 100 % x (step / 120)^2.
double LevelAtStep(int step) { return 100.0 * (step / 120.0) * (step / 120.0); }

class FilterbankRegionChain : public batch_test::BatchDocTest {
 protected:
  void SetUp() override {
    SvEngine_SetBuiltInFamilies({[] { return RegisterFilterbankPlugIns(&CPlugTab::RegisterFactory); }});
    BatchDocTest::SetUp();
    SetCatalogueBuilder(nullptr);
    SetCatalogueSources(kBuiltInPlugIns);
    RescanCatalogue();
  }
  void TearDown() override {
    SvEngine_SetBuiltInFamilies({});
    SetCatalogueBuilder([] { return playback_test::fakeCatalogue(); });
    RescanCatalogue();
    BatchDocTest::TearDown();
  }
  static double Rms(const fs::path& file, double start, double length) {
    char trim[64];
    std::snprintf(trim, sizeof trim, "trim %.4f %.4f", start, length);
    const std::string stat = batch_test::runAndRead("sox '" + file.string() + "' -n " + trim + " stat 2>&1");
    const auto at = stat.find("RMS     amplitude:");
    return at == std::string::npos ? -1.0 : std::stod(stat.substr(at + 18));
  }
  std::unique_ptr<SvRegion> MakeToneRegion(SvDocData& doc) {
    std::string parts;
    int i = 0;
    for (int band : {kQuietBand, kLoudBand}) {
      const fs::path part = dir_ / ("tone" + std::to_string(i++) + ".wav");
      const std::string make = "sox -r 44100 -n -b 16 -c 2 '" + part.string() + "' synth " +
                               std::to_string(kToneSeconds) + " sine " + std::to_string(BandCentre(band)) +
                               " vol 0.2 2>/dev/null";
      EXPECT_EQ(std::system(make.c_str()), 0);
      parts += "'" + part.string() + "' ";
    }
    const fs::path tones = dir_ / "tones.wav";
    EXPECT_EQ(std::system(("sox " + parts + "'" + tones.string() + "' 2>/dev/null").c_str()), 0);
    return SvRegion::fileRegionWithPathArray({tones.string()}, &doc, 0);
  }
  // Bounces the region with Zellvana at the given level steps of the two
  // bands (every other band silent) and output level step.
  fs::path Bounce(SvRegion* region, int quietStep, int loudStep, int outputStep, const std::string& name) {
    SvPluginChainOwner& chain = SvPluginChainRegistry::shared().regionChain(*region);
    chain.deleteAllPlugins();
    const SvPiID id{kZellvana, CDSPLibDescriptor::kMakerCode, 2, 2};
    auto zell = SvPluginInstance::piWithID(&id, &chain);
    EXPECT_NE(zell, nullptr);
    if (!zell) return {};
    auto set = [&](int32_t index, uint32_t step) {
      EXPECT_TRUE(KestinSetParameterValue(KestinGetPluginParameter(zell->kestinPlugin(), index), step)) << index;
    };
    for (int band = 0; band < 20; ++band)
      set(band + 1, band == kQuietBand ? quietStep : band == kLoudBand ? loudStep : 0);
    set(kOutputLevel, outputStep);
    EXPECT_TRUE(chain.addPluginAtEnd(std::move(zell)));
    const fs::path out = outDir / name;
    SvBatchList list(nullptr);
    auto destination = SvNavAudioDescr::withFormat(2, 1, 2, false);
    destination->setFilePath_forDiscImage(out.string());
    list.addElement(SvBatchElem::fromRgn(region, kSvBatchBounceRegion, std::move(destination)));
    list.runAllCalculations();
    EXPECT_EQ(list.batchElems()[0]->result(), kSvBatchOk);
    return out;
  }
};

TEST_F(FilterbankRegionChain, BouncedTonesFollowBandAndOutputLevels) {
  SvDocData doc;
  std::vector<std::unique_ptr<SvRegion>> regions;
  regions.push_back(MakeToneRegion(doc));
  ASSERT_NE(regions.back(), nullptr);
  doc.setRgnArray(std::move(regions));
  doc.updateMakingCddaCompliantNO();
  SvRegion* region = doc.rgnArray()[0].get();

  // Output level steps are 1 dB from -60 dB: step 60 is 0 dB, 54 is -6 dB.
  const fs::path full = Bounce(region, 120, 120, 60, "full.wav");
  const fs::path scaled = Bounce(region, 60, 120, 54, "scaled.wav");
  const batch_test::SoxFacts in = batch_test::soxFacts(region->audioFilePath()), out = batch_test::soxFacts(scaled);
  EXPECT_EQ(out.channels, 2);
  EXPECT_GE(out.frames, in.frames) << "no latency: the bands' ring-out may follow";

  const double expected[] = {20 * std::log10(LevelAtStep(60) / LevelAtStep(120)) - 6.0, -6.0};
  for (int i = 0; i < 2; ++i) {
    // The middle of each tone, clear of the switch between them.
    const double start = i * kToneSeconds + 0.3, length = 0.5;
    const double before = Rms(full, start, length), after = Rms(scaled, start, length);
    ASSERT_GT(before, 1e-3) << "tone " << i << " passes its band";
    EXPECT_NEAR(20 * std::log10(after / before), expected[i], 0.25) << "tone " << i;
  }
}

// Both plug-ins' states through a setting file and through the dictionary
// a document stores for its chains; a cut-short file is refused and
// changes nothing.
TEST_F(FilterbankRegionChain, SettingsRoundTripThroughSettingFilesAndDocuments) {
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
  // Zellvana: bands 15, Level 3 A, Level 12 B, formant shift, stereo mode,
  // LFO 2 rate (in its range of rates in Hz), output level. Prismak:
  // threshold, centre, high level, gain; its "Blank" has no steps and is
  // not one of the host's parameters, so those after it count one lower.
  const Case cases[] = {{kZellvana, {{22, 10}, {3, 40}, {44, 90}, {27, 70}, {24, 1}, {58, 300}, {61, 50}}},
                        {kPrismak, {{1, 40}, {5, 80}, {10, 100}, {11, 30}}}};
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
