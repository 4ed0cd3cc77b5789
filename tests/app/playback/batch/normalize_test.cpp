// Peak search over regions and normalizing their gains to a chosen level.
#include "app/playback/batch/normalize.h"

#include <cmath>

#include "app/document/region.h"
#include "app/playback/playlist.h"
#include "tests/app/playback/batch/batch_doc_fixture.h"

using batch_test::BatchDocTest;

namespace {

// The level less 100 steps of 16-bit full scale, from the definition.
double expectedTarget(double db) {
  const double level = std::min(1.0, std::pow(10.0, db / 20.0));
  return (level * 32767.0 - 100.0) / 32767.0;
}

// Decibels of a gain or a level, with the sign and two decimals.
std::string decibels(double gain, const char* pattern = "%+.2f dB") {
  char text[32];
  std::snprintf(text, sizeof text, pattern, 20.0 * std::log10(gain));
  return text;
}

TEST(NormalizeTarget, FollowsTheChosenLevelLessOneHundredSteps) {
  EXPECT_NEAR(SvNormalize_Target(0.0), 0.99694815, 5e-9);
  EXPECT_DOUBLE_EQ(SvNormalize_Target(3.0), SvNormalize_Target(0.0));
  for (double db : {-0.5, -6.0, -20.0, -50.0}) EXPECT_NEAR(SvNormalize_Target(db), expectedTarget(db), 1e-12) << db;
  EXPECT_LT(SvNormalize_Target(-60.0), 0.0);
  EXPECT_EQ(SvNormalize_JointGain(SvNormalize_Target(-60.0), 0.5), 0.0);
  EXPECT_EQ(SvNormalize_JointGain(0.99, 0.05), 8.0);
  EXPECT_EQ(SvNormalize_JointGain(0.99, 0.0), 0.0);
}

class NormalizeTest : public BatchDocTest {
 protected:
  // Regions of 30000 frames with one pulse each: (sample value, frame).
  void pulses(const std::vector<std::pair<int16_t, int64_t>>& list) {
    std::vector<std::unique_ptr<SvRegion>> regions;
    for (auto [value, frame] : list) {
      regions.push_back(makePulseRegion(doc, 30000, frame, value, 88200));
      // Gains that the search must neither use nor keep changed.
      regions.back()->setGain(0.3, 0);
      regions.back()->setGain(0.7, 1);
    }
    doc.setRgnArray(std::move(regions));
    doc.updateMakingCddaCompliantNO();
  }
  std::vector<SvRegion*> all() const {
    std::vector<SvRegion*> list;
    for (const auto& region : doc.rgnArray()) list.push_back(region.get());
    return list;
  }
  double gain(size_t region, int channel) const { return doc.rgnArray()[region]->gainForChannel(channel); }

  SvDocData doc;
  int window = 0;
};

TEST_F(NormalizeTest, PeakSearchRendersAtUnityGainAndKeepsTheGains) {
  pulses({{8192, 1000}, {16384, 20000}, {16384, 3000}});
  float peak = -1;
  int64_t position = -2;
  EXPECT_TRUE(SvBatch_SearchRegionsPeak(&doc, all(), &position, &peak, &window));
  EXPECT_NEAR(peak, 0.5, 1e-6);
  // Equal peaks: the first region's, where its engine pull began.
  EXPECT_EQ(position, 20000 / 8192 * 8192);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(gain(i, 0), 0.3);
    EXPECT_EQ(gain(i, 1), 0.7);
  }
  EXPECT_EQ(host->resultsShown, 0);
}

TEST_F(NormalizeTest, PeakSearchRefusesWithoutSourcesOrWithABusyEngine) {
  pulses({{8192, 1000}});
  float peak = -1;
  int64_t position = -2;
  EXPECT_FALSE(SvBatch_SearchRegionsPeak(nullptr, all(), &position, &peak, &window));
  EXPECT_EQ(peak, 0.0f);
  EXPECT_EQ(position, -1);
  EXPECT_FALSE(SvBatch_SearchRegionsPeak(&doc, {}, &position, &peak, &window));
  ASSERT_TRUE(SvEngine_SetBouncePlaylist(&doc, nullptr, 1, false, false, true, false));
  EXPECT_FALSE(SvBatch_SearchRegionsPeak(&doc, all(), &position, &peak, &window));
  EXPECT_EQ(host->playersStopped, 0);
}

TEST_F(NormalizeTest, OneRegionAtZeroDecibelsAndTheAmountsThatActLikeIt) {
  struct Case {
    double amount;
    double expectedGain;
  };
  const Case cases[] = {{0.0, 1.99389630}, {3.0, 1.99389630}, {-60.0, 0.0}, {-6.0, expectedTarget(-6.0) / 0.5}};
  int file = 0;
  for (const Case& c : cases) {
    pulses({{16384, 5000}});
    ++file;
    host->normalizeAnswer = c.amount;
    host->alerts.clear();
    SvBatch_NormalizeRegions(&doc, all(), &window);
    EXPECT_NEAR(gain(0, 0), c.expectedGain, 1e-7) << c.amount;
    EXPECT_NEAR(gain(0, 1), c.expectedGain, 1e-7) << c.amount;
    // The results name the gain that was set.
    const std::string shown = c.expectedGain > 0 ? decibels(c.expectedGain) : "-inf dB";
    EXPECT_EQ(host->alerts, std::vector<std::string>{"Normalize set these gains:\n\"pulse" +
                                                     std::to_string(file) + "\": " + shown})
        << c.amount;
  }
  // A single region is offered no individually box.
  EXPECT_EQ(host->normalizeDialogOffered.front(), false);
}

TEST_F(NormalizeTest, GainTextsOfTheResults) {
  EXPECT_EQ(SvNormalize_GainText(1.5), "+3.52 dB");
  EXPECT_EQ(SvNormalize_GainText(0.5), "-6.02 dB");
  EXPECT_EQ(SvNormalize_GainText(1.0), "+0.00 dB");
  EXPECT_EQ(SvNormalize_GainText(0.0), "-inf dB");
}

TEST_F(NormalizeTest, CancelledDialogChangesNothing) {
  pulses({{16384, 5000}, {8192, 5000}});
  SvBatch_NormalizeRegions(&doc, all(), &window);
  EXPECT_EQ(host->normalizeDialogOffered, std::vector<bool>{true});
  EXPECT_EQ(gain(0, 0), 0.3);
  EXPECT_EQ(host->broughtToFront, 0);
}

TEST_F(NormalizeTest, TogetherEveryRegionGetsTheGainOfTheHighestPeak) {
  pulses({{8192, 5000}, {16384, 9000}, {1638, 100}});
  host->normalizeAnswer = 0.0;
  host->normalizeIndividually = false;
  SvBatch_NormalizeRegions(&doc, all(), &window);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(gain(i, 0), expectedTarget(0.0) / 0.5, 1e-7) << i;
    EXPECT_NEAR(gain(i, 1), expectedTarget(0.0) / 0.5, 1e-7) << i;
  }
  const std::string common = decibels(expectedTarget(0.0) / 0.5);
  EXPECT_EQ(host->alerts, std::vector<std::string>{"Normalize set these gains:\n\"pulse1\": " + common +
                                                   "\n\"pulse2\": " + common + "\n\"pulse3\": " + common});
}

TEST_F(NormalizeTest, TogetherSilentRegionsSayWhyAndKeepTheirGains) {
  pulses({{0, 5000}, {0, 9000}});
  host->normalizeAnswer = 0.0;
  host->normalizeIndividually = false;
  SvBatch_NormalizeRegions(&doc, all(), &window);
  EXPECT_EQ(host->alerts, std::vector<std::string>{"The selected regions can't be normalized: they are silent, so "
                                                   "they have no peak to raise."});
  EXPECT_EQ(gain(0, 0), 0.3);
  EXPECT_EQ(gain(1, 1), 0.7);
}

TEST_F(NormalizeTest, IndividuallyQuietAndSilentRegionsAreLeftWithAnAlert) {
  pulses({{1638, 5000}, {0, 5000}, {16384, 100}});
  host->normalizeAnswer = 0.0;
  host->normalizeIndividually = true;
  SvBatch_NormalizeRegions(&doc, all(), &window);
  ASSERT_EQ(host->alerts.size(), 3u);
  // 1638 of 32768 would need T / 0.0499878 = 19.9 times, beyond 8 (+18 dB).
  EXPECT_EQ(host->alerts[0], "The file \"pulse1\" can't be normalized nondestructively: its peak of " +
                                 decibels(1638.0 / 32768.0, "% 2.2f dB") + " would need more than +18 dB of gain.");
  EXPECT_EQ(host->alerts[1], "The file \"pulse2\" can't be normalized: it is silent, so it has no peak to raise.");
  EXPECT_EQ(host->alerts[2], "Normalize set these gains:\n\"pulse3\": " + decibels(expectedTarget(0.0) / 0.5));
  EXPECT_EQ(gain(0, 0), 0.3);
  EXPECT_EQ(gain(1, 1), 0.7);
  EXPECT_NEAR(gain(2, 0), expectedTarget(0.0) / 0.5, 1e-7);
}

TEST_F(NormalizeTest, BusyEngineMakesEveryRegionUnreadableIndividuallyAndChangesNothingTogether) {
  pulses({{16384, 1000}, {8192, 1000}});
  ASSERT_TRUE(SvEngine_SetBouncePlaylist(&doc, nullptr, 1, false, false, true, false));
  host->normalizeAnswer = 0.0;
  host->normalizeIndividually = true;
  SvBatch_NormalizeRegions(&doc, all(), &window);
  EXPECT_EQ(host->alerts, (std::vector<std::string>{"Couldn't read the Peak of the file \"pulse1\"",
                                                    "Couldn't read the Peak of the file \"pulse2\""}));
  host->alerts.clear();
  host->normalizeIndividually = false;
  SvBatch_NormalizeRegions(&doc, all(), &window);
  EXPECT_TRUE(host->alerts.empty());
  EXPECT_EQ(gain(0, 0), 0.3);
  EXPECT_EQ(gain(1, 1), 0.7);
}

}  // namespace
