// Onset detection and the tempo analysis: where a click's marker lies, the
// band layout, click trains folded into 80..160 beats per minute, the offline
// estimate, restarts on positions that go backwards, and score saturation.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "dsp/beat_detect.h"
#include "dsp/biquad_chain.h"
#include "dsp/section_cascade.h"
#include "platform/quarrix/dot_api.h"
#include "plugin-framework/proc_data.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr long kBlock = 512;
constexpr long kClickLength = 16;

// A detector on its own context, fed block by block from a generator.
struct Rig {
    explicit Rig(bool stereo = false) : context(kBlock), stereo(stereo) { context.SetSampleRate(kRate); }

    template <typename Generator>
    void Run(float seconds, Generator generator, int64_t start = 0) {
        std::vector<float> left(kBlock), right(kBlock);
        const long blocks = long(seconds * kRate) / kBlock;
        for (long b = 0; b < blocks; ++b) {
            const int64_t position = start + b * kBlock;
            for (long i = 0; i < kBlock; ++i) left[i] = right[i] = generator(position + i);
            if (stereo) for (float& v : right) v = -v * mirror;
            context.BeginBlock(kBlock, long(position));
            detect.SetInput(0, left.data());
            detect.SetInput(1, stereo ? right.data() : nullptr);
            detect.Analyse(nullptr, 1);
            for (long k = 0; k < detect.GetChannelCount(); ++k) {
                long count = 0;
                const auto* list = detect.GetMarkers(&count, k);
                for (long m = 0; m < count; ++m) markers[k].push_back(list[m]);
            }
        }
    }

    CProcData context;
    CBeatDetect detect{&context, false, 8, true};
    bool stereo;
    float mirror = 1.0f;
    std::vector<CTransientDetect::TMarker> markers[CTransientDetect::kMaxChannels];
};

// Clicks of kClickLength samples every 60 / bpm seconds, the first at `first`.
auto ClickTrain(float bpm, int64_t first = 1000) {
    const double period = 60.0 * kRate / bpm;
    return [=](int64_t n) {
        if (n < first) return 0.0f;
        const double phase = std::fmod(double(n - first), period);
        return phase < kClickLength ? 0.8f : 0.0f;
    };
}

TEST(TransientDetect, DefaultBandLayout) {
    CProcData context(kBlock);
    context.SetSampleRate(kRate);
    CTransientDetect detect(&context, false, 8, true);
    const double spread = std::pow(12500.0 / 250.0, 1.0 / 8.0);
    EXPECT_NEAR(detect.SpreadFactor(), spread, 1e-5);
    EXPECT_NEAR(detect.BandWidth(), std::sqrt(spread) - 1.0 / std::sqrt(spread), 1e-5);
    for (long k = 0; k < 8; ++k) EXPECT_NEAR(detect.GetBandCentre(k), 250.0 * std::pow(spread, k), 0.01 * std::pow(spread, k));
    EXPECT_EQ(detect.GetChannelCount(), 9);
    EXPECT_EQ(detect.GetPeakWindow(), long(30 * 44.1f));
    EXPECT_EQ(detect.GetChannelOffset(8), long(500 * 44.1f) - 16);
    EXPECT_NEAR(detect.GetRiseThresholdFactor(0), 1.0 - std::pow(10.0, -3.0 / 20.0), 1e-6);
    EXPECT_NEAR(detect.GetLevelFloor(), std::pow(10.0, -30.0 / 20.0), 1e-6);
    // Eight bands is the most.
    CTransientDetect many(&context, false, 12, false);
    EXPECT_EQ(many.GetBandCount(), 8);
    EXPECT_EQ(many.GetChannelCount(), 8);
}

TEST(TransientDetect, ThresholdFloorOnlyWithTheWideChannel) {
    CProcData context(kBlock);
    context.SetSampleRate(kRate);
    struct Case { bool wide; float floorDb, expected; };
    for (Case c : {Case{false, -60.0f, 0.01f}, {false, -10.0f, 0.01f}, {true, -60.0f, 0.001f}, {true, -20.0f, 0.1f}}) {
        CTransientDetect detect(&context, false, 8, c.wide);
        detect.SetThreshold(c.floorDb, 6.0f);
        EXPECT_NEAR(detect.GetLevelFloor(), c.expected, c.expected * 1e-5) << c.wide << " " << c.floorDb;
        EXPECT_NEAR(detect.GetRiseThresholdFactor(0), 1.0 - std::pow(10.0, -6.0 / 20.0), 1e-6);
    }
}

TEST(TransientDetect, BandFilterHasUnityGainAtItsCentre) {
    CProcData context(kBlock);
    context.SetSampleRate(kRate);
    CTransientDetect detect(&context, false, 8, false);
    // Magnitude of the three sections' product at the centre, from the
    // designed coefficients: H(z) = (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2).
    for (long k = 0; k < 8; ++k) {
        const double w = 2.0 * 3.14159265358979 * detect.GetBandCentre(k) / kRate;
        double magnitude = 1.0;
        for (long s = 0; s < 3; ++s) {
            const auto* b = detect.GetFilter()->GetBand(k, s);
            ASSERT_NE(b, nullptr);
            const double nr = b->b0 + b->b1 * std::cos(w) + b->b2 * std::cos(2 * w);
            const double ni = -b->b1 * std::sin(w) - b->b2 * std::sin(2 * w);
            const double dr = 1.0 + b->a1 * std::cos(w) + b->a2 * std::cos(2 * w);
            const double di = -b->a1 * std::sin(w) - b->a2 * std::sin(2 * w);
            magnitude *= std::hypot(nr, ni) / std::hypot(dr, di);
        }
        EXPECT_NEAR(magnitude, 1.0, 0.01) << "band " << k;
    }
}

TEST(TransientDetect, ClickMarkerLiesAtTheOnsetPlusTheOffset) {
    Rig rig;
    const int64_t click = 30000;
    rig.Run(1.5f, [&](int64_t n) { return n >= click && n < click + kClickLength ? 0.8f : 0.0f; });
    const long wide = 8;
    ASSERT_EQ(rig.markers[wide].size(), 1u);
    // The beat analysis places markers 300 ms after their onsets, less 16 samples.
    EXPECT_EQ(rig.markers[wide][0].position, click + long(300 * 44.1f) - 16);
    EXPECT_GE(rig.markers[wide][0].strength, 1.0f);
}

TEST(TransientDetect, StereoIsAnalysedAsItsMid) {
    // Right equal to left: the same clicks; right the negated left: no signal.
    for (float mirror : {-1.0f, 1.0f}) {
        Rig rig(true);
        rig.mirror = mirror;
        rig.Run(3.0f, ClickTrain(120.0f));
        const size_t found = rig.markers[8].size();
        if (mirror < 0.0f) EXPECT_GE(found, 4u);
        else EXPECT_EQ(found, 0u);
    }
}

// The stereo input is mixed and then tamed exactly as a mono input of that
// mix is: a non-finite mix is silence, a huge one is held at the limit. Odd
// block lengths leave tails after every run of eight samples.
TEST(TransientDetect, StereoMixIsTamedAsAMonoInputOfTheMix) {
    const auto clicks = ClickTrain(130.0f, 500);
    std::vector<CTransientDetect::TMarker> found[2][CTransientDetect::kMaxChannels];
    for (const bool stereo : {true, false}) {
        CProcData context(kBlock);
        context.SetSampleRate(kRate);
        CTransientDetect detect(&context, false, 8, true);
        std::vector<float> left(kBlock), right(kBlock), mid(kBlock);
        uint32_t noise = 777;
        int64_t position = 0;
        for (long b = 0; position < int64_t(3 * kRate); ++b) {
            const long length = b % 3 == 0 ? kBlock : (b % 3 == 1 ? 37 : 13);
            for (long i = 0; i < length; ++i) {
                const int64_t n = position + i;
                noise = noise * 1664525u + 1013904223u;
                left[i] = clicks(n) + float(int32_t(noise)) * 1.0e-12f;
                noise = noise * 1664525u + 1013904223u;
                right[i] = 0.25f * clicks(n) + float(int32_t(noise)) * 1.0e-12f;
                if (n == 20003) left[i] = std::nanf("");
                if (n == 40005) right[i] = INFINITY;
                if (n == 60007) left[i] = right[i] = -INFINITY;
                if (n == 80009) left[i] = 3.0e30f;
                if (n == 80011) right[i] = -5.0e6f;
                mid[i] = (left[i] + right[i]) * 0.5f;
            }
            context.BeginBlock(length, long(position));
            detect.SetInput(0, stereo ? left.data() : mid.data());
            detect.SetInput(1, stereo ? right.data() : nullptr);
            detect.Process();
            for (long k = 0; k < detect.GetChannelCount(); ++k) {
                long count = 0;
                const auto* list = detect.GetMarkers(&count, k);
                for (long m = 0; m < count; ++m) found[stereo ? 0 : 1][k].push_back(list[m]);
            }
            position += length;
        }
    }
    long total = 0;
    for (long k = 0; k < CTransientDetect::kMaxChannels; ++k) {
        ASSERT_EQ(found[0][k].size(), found[1][k].size()) << "channel " << k;
        for (std::size_t m = 0; m < found[1][k].size(); ++m) {
            EXPECT_EQ(found[0][k][m].position, found[1][k][m].position) << "channel " << k;
            EXPECT_EQ(found[0][k][m].strength, found[1][k][m].strength) << "channel " << k;
        }
        total += long(found[1][k].size());
    }
    EXPECT_GT(total, 20);
}

TEST(BeatDetect, ClickTrainsFoldIntoOneOctave) {
    struct Case { float bpm, expected; };
    for (Case c : {Case{120.0f, 120.0f}, {60.0f, 120.0f}, {200.0f, 100.0f}, {90.0f, 90.0f}}) {
        Rig rig;
        rig.Run(20.0f, ClickTrain(c.bpm));
        EXPECT_NEAR(rig.detect.GetCurrentTempo(), c.expected, c.expected * 0.01f) << c.bpm;
        EXPECT_EQ(rig.detect.GetState(), CBeatDetect::kLocked) << c.bpm;
        float kept = 0.0f, confidence = 0.0f;
        EXPECT_TRUE(rig.detect.GetTempo(&kept, &confidence));
        EXPECT_NEAR(kept, c.expected, c.expected * 0.01f) << c.bpm;
        EXPECT_GT(confidence, 200.0f);
        for (long i = 0; i < CBeatDetect::kCandidates; ++i) EXPECT_LE(rig.detect.GetCandidate(i).score, 1000);
    }
}

TEST(BeatDetect, SilenceFindsNothingAndActivityRunsOut) {
    Rig rig;
    EXPECT_TRUE(rig.detect.HasActivity());
    rig.Run(2.5f, [](int64_t) { return 0.0f; });
    EXPECT_EQ(rig.detect.GetState(), CBeatDetect::kNothing);
    EXPECT_EQ(rig.detect.GetCurrentTempo(), 0.0f);
    EXPECT_FALSE(rig.detect.HasActivity());
    rig.Run(1.0f, ClickTrain(120.0f, 100), int64_t(2.5f * kRate));
    EXPECT_TRUE(rig.detect.HasActivity());
    EXPECT_EQ(rig.detect.GetState(), CBeatDetect::kSearching);
}

std::vector<BeatMarker> Markers(double intervalSeconds, long count, uint64_t first = 0, float strength = 2.0f) {
    std::vector<BeatMarker> markers;
    for (long i = 0; i < count; ++i)
        markers.push_back({first + uint64_t(std::llround(i * intervalSeconds * kRate)), strength});
    return markers;
}

TEST(BeatDetect, EstimateTempoFoldsTowardsNear) {
    Rig rig;
    const auto markers = Markers(60.0 / 150.0, 30);
    struct Case { float near, expected; };
    for (Case c : {Case{0.0f, 150.0f}, {100.0f, 150.0f}, {50.0f, 75.0f}, {400.0f, 300.0f}, {-5.0f, 150.0f}})
        EXPECT_NEAR(rig.detect.EstimateTempo(markers, 1.0f, c.near), c.expected, 0.5f) << c.near;
    EXPECT_EQ(rig.detect.EstimateTempo({}, 1.0f, 100.0f), 0.0f);
    // Records that do not move forward, or are too weak, are passed over.
    auto mixed = markers;
    mixed.insert(mixed.begin() + 5, BeatMarker{mixed[4].position, 2.0f});
    mixed.insert(mixed.begin() + 8, BeatMarker{mixed[7].position + 1000, 0.5f});
    EXPECT_NEAR(rig.detect.EstimateTempo(mixed, 1.0f, 0.0f), 150.0f, 0.5f);
}

TEST(BeatDetect, FirstMarkersAndIntervalLimitsGiveNoVote) {
    const double d = 0.5;  // the newest interval in seconds
    struct Case { std::vector<double> beats; bool votes; };
    const Case cases[] = {
        {{0.0, d}, false},              // two markers: no strength threshold yet
        {{0.0, 15 * d, 16 * d}, true},  // 16 newest intervals back
        {{0.0, 17.5 * d, 18.5 * d}, false},  // 18.5: too far back
        {{0.0, 0.5 * d, 1.5 * d}, false},    // 1.5 rounds to 2 but lies outside the tolerance
        {{0.0, 0.2 * d, 1.2 * d}, false},    // 1.2: below a multiple of 2
    };
    for (const Case& c : cases) {
        Rig rig;
        std::vector<BeatMarker> markers;
        for (double t : c.beats) markers.push_back({uint64_t(std::llround(t * kRate)), 2.0f});
        rig.detect.Restart();
        rig.detect.AnalyseMarkers(markers, 1.0f);
        long voted = 0;
        for (long i = 0; i < CBeatDetect::kCandidates; ++i) voted += rig.detect.GetCandidate(i).score;
        EXPECT_EQ(voted > 0, c.votes) << c.beats.back();
        EXPECT_NE(rig.detect.GetState(), CBeatDetect::kNothing);
    }
}

TEST(BeatDetect, PositionsGoingBackwardsRestart) {
    Rig rig;
    rig.detect.AnalyseMarkers(Markers(0.5, 20, 1000000), 1.0f);
    ASSERT_NEAR(rig.detect.GetCurrentTempo(), 120.0f, 1.0f);
    rig.detect.TakeTempoChanged();
    const CTransientDetect::TMarker back{500000, 2.0f};
    rig.detect.Analyse(&back, 1);
    EXPECT_EQ(rig.detect.GetCurrentTempo(), 0.0f);
    EXPECT_EQ(rig.detect.GetState(), CBeatDetect::kNothing);
    EXPECT_TRUE(rig.detect.TakeTempoChanged());
    EXPECT_EQ(rig.detect.GetHistory(0, 0).strength, 0.0f);
}

TEST(BeatDetect, SaturationTakesTheExcessFromEveryCandidate) {
    Rig rig;
    // A long 120 train, then a 150 train: the first candidate saturates at
    // 1000 and the rivals keep their distance below it.
    auto markers = Markers(0.5, 60);
    const auto later = Markers(0.4, 40, markers.back().position + 20000);
    markers.insert(markers.end(), later.begin(), later.end());
    rig.detect.Restart();
    long highest = 0;
    for (const auto& m : markers) {
        rig.detect.AnalyseMarkers({m}, 1.0f);
        for (long i = 0; i < CBeatDetect::kCandidates; ++i) {
            EXPECT_LE(rig.detect.GetCandidate(i).score, 1000);
            EXPECT_GE(rig.detect.GetCandidate(i).score, 0);
            highest = std::max(highest, rig.detect.GetCandidate(i).score);
        }
    }
    EXPECT_EQ(highest, 1000);
}

TEST(BeatDetect, RequestsAreCarriedOutByTheAnalysis) {
    Rig rig;
    rig.Run(10.0f, ClickTrain(120.0f));
    ASSERT_NEAR(rig.detect.GetCurrentTempo(), 120.0f, 1.5f);
    rig.detect.RequestReset();
    EXPECT_NE(rig.detect.GetState(), CBeatDetect::kNothing);
    rig.Run(float(kBlock) / kRate, [](int64_t) { return 0.0f; }, int64_t(10 * kRate));
    // A reset keeps the shown tempo and the histories.
    EXPECT_EQ(rig.detect.GetState(), CBeatDetect::kNothing);
    EXPECT_NEAR(rig.detect.GetCurrentTempo(), 120.0f, 1.5f);
    rig.detect.RequestRestart();
    rig.Run(float(kBlock) / kRate, [](int64_t) { return 0.0f; }, int64_t(11 * kRate));
    EXPECT_EQ(rig.detect.GetCurrentTempo(), 0.0f);
}

// The display's side on another thread: it reads and clears the flags and
// asks for restarts and resets while blocks are analysed; afterwards the
// detector still finds the tempo.
TEST(BeatDetect, ConcurrencyDisplayReadsAndRestartsBesideAnalysis) {
    Rig rig;
    std::atomic<bool> running{true};
    std::thread display([&] {
        for (long n = 0; running.load(); ++n) {
            const float tempo = rig.detect.GetCurrentTempo();
            EXPECT_TRUE(tempo == 0.0f || (tempo >= 80.0f && tempo <= 160.0f)) << tempo;
            rig.detect.TakeTempoChanged();
            EXPECT_LE(rig.detect.GetState(), 2);
            rig.detect.TakeStateChanged();
            if (n % 5000 == 1) rig.detect.RequestRestart();
            if (n % 7000 == 2) rig.detect.RequestReset();
            rig.detect.HasActivity();
        }
    });
    rig.Run(4.0f, ClickTrain(120.0f));
    running = false;
    display.join();
    rig.detect.RequestRestart();
    rig.Run(10.0f, ClickTrain(120.0f), int64_t(4 * kRate));
    EXPECT_NEAR(rig.detect.GetCurrentTempo(), 120.0f, 1.5f);
}

using StepForm = CTransientDetect::StepForm;

// The separate form everywhere, the fused form where the processor has it.
std::vector<StepForm> FormsHere() {
    if (CTransientDetect::ProcessorFusesMultiplyAdd()) return {StepForm::kSeparate, StepForm::kFused};
    return {StepForm::kSeparate};
}

const char* NameOf(StepForm form) { return form == StepForm::kFused ? "fused" : "separate"; }

// The vector path that follows the channels side by side against the plain
// per-channel loop of the same form: the same markers, to the sample and to
// the bit, for every layout the detector offers, with blocks whose lengths
// leave tails, and with positions far beyond 32 bits that jump forwards and
// back.
struct LaneCase {
    long bands;
    bool wide;
    long first, last;  // channel range without the wide channel; -1: all
    long block;
    int64_t start;
};

std::vector<std::vector<CTransientDetect::TMarker>> DetectMarkers(const LaneCase& c, bool plain, StepForm form) {
    platform::quarrix::CDotAPI::ForcePlainPath(plain);
    CProcData context(512);
    context.SetSampleRate(kRate);
    CTransientDetect detect(&context, false, c.bands, c.wide);
    detect.UseStepForm(form);
    if (c.first >= 0) detect.SetChannelRange(c.first, c.last);
    std::vector<std::vector<CTransientDetect::TMarker>> markers(CTransientDetect::kMaxChannels);
    std::vector<float> left(c.block), right(c.block);
    uint32_t noise = 12345;
    const auto clicks = ClickTrain(137.0f, 300);
    int64_t position = c.start;
    for (long b = 0; b < long(4.0f * kRate) / c.block; ++b) {
        for (long i = 0; i < c.block; ++i) {
            noise = noise * 1664525u + 1013904223u;
            const float hiss = float(int32_t(noise)) * 2.0e-11f;
            const int64_t n = b * c.block + i;
            left[i] = clicks(n) * (n % 3 == 0 ? 1.0f : 0.6f) + hiss;
            right[i] = 0.5f * left[i] - hiss;
        }
        // A jump ahead by more than 32 bits halfway, and one back later.
        if (b == 150) position += int64_t(1) << 33;
        if (b == 250) position -= int64_t(1) << 32;
        context.BeginBlock(c.block, long(position));
        detect.SetInput(0, left.data());
        detect.SetInput(1, right.data());
        detect.Process();
        for (long k = 0; k < detect.GetChannelCount(); ++k) {
            long count = 0;
            const auto* list = detect.GetMarkers(&count, k);
            for (long m = 0; m < count; ++m) markers[k].push_back(list[m]);
        }
        position += c.block;
    }
    platform::quarrix::CDotAPI::ForcePlainPath(false);
    return markers;
}

class TransientLanes : public testing::TestWithParam<LaneCase> {};

TEST_P(TransientLanes, ChannelsInLanesMarkWhereThePlainLoopMarks) {
    const LaneCase c = GetParam();
    for (const StepForm form : FormsHere()) {
        const auto plain = DetectMarkers(c, true, form);
        const auto lanes = DetectMarkers(c, false, form);
        long total = 0;
        for (long k = 0; k < CTransientDetect::kMaxChannels; ++k) {
            ASSERT_EQ(lanes[k].size(), plain[k].size()) << NameOf(form) << ", channel " << k;
            for (std::size_t m = 0; m < plain[k].size(); ++m) {
                EXPECT_EQ(lanes[k][m].position, plain[k][m].position)
                    << NameOf(form) << ", channel " << k << " marker " << m;
                EXPECT_EQ(lanes[k][m].strength, plain[k][m].strength)
                    << NameOf(form) << ", channel " << k << " marker " << m;
            }
            total += long(plain[k].size());
        }
        // The clicks must have been seen, else the comparison shows nothing.
        EXPECT_GT(total, 8) << NameOf(form);
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, TransientLanes,
                         testing::Values(LaneCase{8, true, -1, -1, 512, 0}, LaneCase{8, false, -1, -1, 37, 1000},
                                         LaneCase{3, false, 1, 2, 100, 0}, LaneCase{4, true, -1, -1, 512, 7},
                                         LaneCase{8, false, 2, 6, 64, 0}, LaneCase{1, true, -1, -1, 50, 0}));

// The whole detector along each of its paths (plain, registers of four
// lanes, eight lanes in AVX2's 16 registers, the widest the processor
// offers), in each form, over blocks of every odd length up to 700, with
// NaN, infinite and huge samples now and then, the band range, threshold
// and release changed halfway, the detector reset once, and now and then a
// block on the plain path among the others (the band chain's own step then
// moves the states the lanes keep between blocks): the same markers to the
// bit as the plain path of that form, and band filters that end in the same
// state.
// Clicks over faint hiss mark clear onsets; over loud noise, onsets come and
// go at the threshold, where a decision taken a hair differently shows; with
// a peak window of a few milliseconds, onsets end by their age, across block
// edges too.
enum class EDetectPath { kPlain, kFourLanes, kSixteenRegisters, kBest };

struct DetectRun {
    std::vector<std::vector<CTransientDetect::TMarker>> markers;
    std::vector<double> filterStates;
};

// `hissScale` scales the hiss's 32-bit random integers; a `peakWindowMs`
// above 0 replaces the detector's peak window.
DetectRun DetectInOddBlocks(bool stereo, bool wide, EDetectPath path, StepForm form, float hissScale = 2.0e-15f,
                            float peakWindowMs = 0.0f) {
    platform::quarrix::CDotAPI::ForcePlainPath(path == EDetectPath::kPlain);
    dsp::ForceFourFilterbankLanes(path == EDetectPath::kFourLanes);
    CTransientDetect::ForceFourFollowerLanes(path == EDetectPath::kFourLanes);
    CTransientDetect::ForceSixteenRegisters(path == EDetectPath::kSixteenRegisters);
    constexpr long kLongest = 700;
    CProcData context(kLongest);
    context.SetSampleRate(kRate);
    CTransientDetect detect(&context, false, 8, wide);
    detect.UseStepForm(form);
    if (peakWindowMs > 0.0f) detect.SetPeakWindow(peakWindowMs);
    DetectRun run;
    run.markers.resize(CTransientDetect::kMaxChannels);
    std::vector<float> left(kLongest), right(kLongest);
    const auto clicks = ClickTrain(128.0f, 300);
    uint32_t noise = 4242;
    int64_t position = 0;
    for (int round = 0; round < 2; ++round) {
        for (long length = 1; length <= kLongest; length += 2) {
            for (long i = 0; i < length; ++i) {
                noise = noise * 1664525u + 1013904223u;
                const float hiss = float(int32_t(noise)) * hissScale;
                const int64_t n = position + i;
                left[i] = clicks(n) * (n % 5 == 0 ? 1.0f : 0.5f) + hiss;
                right[i] = 0.7f * left[i] - hiss;
                // A few damaged samples; the huge one comes late, as the
                // envelopes need seconds to forget it.
                if (n == 30001) left[i] = std::nanf("");
                if (n == 60002) right[i] = INFINITY;
                if (n == 90003) left[i] = -INFINITY;
                if (n == 230004) left[i] = 3.0e30f;
            }
            if (round == 1 && length == 351) {
                detect.SetFrequencyRange(180.0f, 9000.0f);
                detect.SetThreshold(-40.0f, 6.0f);
                detect.SetReleaseTime(120.0f);
            }
            if (round == 1 && length == 501) detect.Reset();
            const bool plainBlock = path == EDetectPath::kPlain || length % 11 == 5;
            platform::quarrix::CDotAPI::ForcePlainPath(plainBlock);
            context.BeginBlock(length, long(position));
            detect.SetInput(0, left.data());
            detect.SetInput(1, stereo ? right.data() : nullptr);
            detect.Process();
            for (long k = 0; k < detect.GetChannelCount(); ++k) {
                long count = 0;
                const auto* list = detect.GetMarkers(&count, k);
                for (long m = 0; m < count; ++m) run.markers[k].push_back(list[m]);
            }
            position += length;
        }
    }
    for (long band = 0; band < detect.GetBandCount(); ++band) {
        for (long section = 0; section < 3; ++section) {
            const CBiquadChain::tBiquadData* data = detect.GetFilter()->GetBand(band, section);
            run.filterStates.push_back(data->state1[0]);
            run.filterStates.push_back(data->state2[0]);
        }
    }
    platform::quarrix::CDotAPI::ForcePlainPath(false);
    dsp::ForceFourFilterbankLanes(false);
    CTransientDetect::ForceFourFollowerLanes(false);
    CTransientDetect::ForceSixteenRegisters(false);
    return run;
}

TEST(TransientLanes, EveryPathMarksAlikeOverOddBlocksAndDamagedInput) {
    const struct {
        bool stereo, wide;
        float hissScale, peakWindowMs;
    } layouts[] = {{true, true, 2.0e-15f, 0.0f},
                   {false, true, 2.0e-15f, 0.0f},
                   {true, false, 2.0e-15f, 0.0f},
                   {true, true, 0.3f / 2147483648.0f, 0.0f},
                   {true, true, 2.0e-15f, 2.0f}};
    for (const auto& layout : layouts) {
        for (const StepForm form : FormsHere()) {
            const DetectRun plain = DetectInOddBlocks(layout.stereo, layout.wide, EDetectPath::kPlain, form,
                                                      layout.hissScale, layout.peakWindowMs);
            long total = 0;
            for (const auto& channel : plain.markers) total += long(channel.size());
            // The clicks must have been seen, else the comparison shows nothing.
            EXPECT_GT(total, 50) << NameOf(form);
            for (const EDetectPath path :
                 {EDetectPath::kFourLanes, EDetectPath::kSixteenRegisters, EDetectPath::kBest}) {
                const DetectRun lanes =
                    DetectInOddBlocks(layout.stereo, layout.wide, path, form, layout.hissScale, layout.peakWindowMs);
                const char* const pathName = path == EDetectPath::kBest               ? ", widest lanes"
                                             : path == EDetectPath::kSixteenRegisters ? ", sixteen registers"
                                                                                      : ", four lanes";
                const std::string where = std::string(NameOf(form)) + ", " + (layout.stereo ? "stereo" : "mono") +
                                          (layout.wide ? " with wide channel" : "") +
                                          (layout.hissScale > 1e-12f ? " in loud noise" : "") +
                                          (layout.peakWindowMs > 0.0f ? " with a short peak window" : "") + pathName;
                ASSERT_EQ(lanes.filterStates, plain.filterStates) << where;
                for (long k = 0; k < CTransientDetect::kMaxChannels; ++k) {
                    ASSERT_EQ(lanes.markers[k].size(), plain.markers[k].size()) << where << ": channel " << k;
                    for (std::size_t m = 0; m < plain.markers[k].size(); ++m) {
                        EXPECT_EQ(lanes.markers[k][m].position, plain.markers[k][m].position)
                            << where << ": channel " << k;
                        EXPECT_EQ(lanes.markers[k][m].strength, plain.markers[k][m].strength)
                            << where << ": channel " << k;
                    }
                }
            }
        }
    }
}

// The two forms agree to rounding: over the same clicks (and damaged
// samples) they mark the same onsets, each at most a sample apart, with
// strengths a hair apart.
TEST(TransientLanes, FusedFormMarksTheOnsetsOfTheSeparateForm) {
    if (!CTransientDetect::ProcessorFusesMultiplyAdd()) GTEST_SKIP() << "no fused multiply-add on this processor";
    const DetectRun separate = DetectInOddBlocks(true, true, EDetectPath::kBest, StepForm::kSeparate);
    const DetectRun fused = DetectInOddBlocks(true, true, EDetectPath::kBest, StepForm::kFused);
    for (long k = 0; k < CTransientDetect::kMaxChannels; ++k) {
        ASSERT_EQ(fused.markers[k].size(), separate.markers[k].size()) << "channel " << k;
        for (std::size_t m = 0; m < separate.markers[k].size(); ++m) {
            const auto& a = fused.markers[k][m];
            const auto& b = separate.markers[k][m];
            EXPECT_LE(std::abs(a.position - b.position), 1) << "channel " << k << " marker " << m;
            EXPECT_NEAR(a.strength, b.strength, 1e-3f * b.strength) << "channel " << k << " marker " << m;
        }
    }
}

}  // namespace
