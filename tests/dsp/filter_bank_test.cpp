#include "dsp/filter_bank.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "plugin-framework/proc_data.h"

namespace {

TEST(FilterBank, CentresAreGeometricallySpacedAcrossTheRange) {
    CProcData context(256);
    CFilterBank bank(&context);
    bank.SetBands(20, 200, 8000, 1, 1, 1, 0.5f);
    const double r = std::pow(40.0, 1.0 / 20.0);
    EXPECT_NEAR(bank.CentreHz(0), 200 * std::sqrt(r), 1e-2);
    EXPECT_NEAR(bank.CentreHz(19), 8000 / std::sqrt(r), 1e-1);
    for (int i = 1; i < 20; ++i) EXPECT_NEAR(bank.CentreHz(i) / bank.CentreHz(i - 1), r, 1e-5);
    // Quality from the band ratio: h = sqrt(r) / (r - 1).
    const double h = std::sqrt(r) / (r - 1);
    const double d = std::max(0.0, -6600 * h - 1089 + 10000 * h * h);
    EXPECT_NEAR(bank.BandQ(), 0.7575 * h + 0.25 + 0.00757 * std::sqrt(d), 1e-4);
    // A spread below 1 shrinks the range towards its geometric middle.
    bank.SetBands(10, 100, 10000, 0.5f, 1, 1, 0.5f);
    const double low = std::pow(10.0, (2.0 - 3.0) * -0.5 + 2.0), high = std::pow(10.0, (4.0 - 3.0) * -0.5 + 4.0);
    EXPECT_NEAR(bank.CentreHz(0), low * std::pow(high / low, 0.05), 1e-2);
}

TEST(FilterBank, PanPositionsWalkOutwardsAndReflect) {
    struct Case {
        float bands, width, centre;
        std::vector<float> pans;
    };
    const Case cases[] = {
        {5, 1, 0.5f, {0, 0.25f, 0.5f, 0.75f, 1}},
        {4, 1, 0.5f, {0, 1 / 3.0f, 2 / 3.0f, 1}},
        {5, 2, 0.5f, {0.5f, 0, 0.5f, 1, 0.5f}},
        {3, 0, 0.5f, {0.5f, 0.5f, 0.5f}},
        {5, 1, 0.0f, {0.5f, 0.25f, 0, 0.25f, 0.5f}},
    };
    CProcData context(256);
    CFilterBank bank(&context);
    for (const Case& c : cases) {
        bank.SetBands(c.bands, 200, 8000, 1, 1, c.width, c.centre);
        ASSERT_EQ(bank.BandCount(), static_cast<int>(c.pans.size()));
        for (size_t i = 0; i < c.pans.size(); ++i)
            EXPECT_NEAR(bank.Pan(static_cast<int>(i)), c.pans[i], 1e-6) << c.bands << " bands, band " << i;
    }
}

TEST(FilterBank, SaturationBendsBothSidesDifferently) {
    EXPECT_NEAR(CFilterBank::Saturate(1.5f), 0.857143f, 1e-5);
    EXPECT_NEAR(CFilterBank::Saturate(-1.5f), -0.667f, 1e-5);
    EXPECT_NEAR(CFilterBank::Saturate(0.5f), 0.5f * (1 - 0.142857f * std::pow(0.25f, 3)), 1e-6);
    EXPECT_NEAR(CFilterBank::Saturate(-0.5f), -0.5f * (1 - 0.333f * 0.25f), 1e-6);
}

struct BankRig {
    explicit BankRig(long block) : context(block), input(block), left(block), right(block), levels(20, std::vector<float>(block, 0.0f)) {
        context.SetSampleRate(44100.0f);
        context.BeginBlock(block, 0);
        bank.SetInput(0, input.data());
        bank.SetOutput(0, left.data());
        bank.SetOutput(1, right.data());
        bank.Update();
        for (int i = 0; i < 20; ++i) bank.SetControlInput(i, levels[i].data());
        bank.SetBands(20, 200, 8000, 1, 1, 1, 0.5f);
    }
    // Output power (left + right) for a sine, over the second half of 8 blocks.
    double Power(double hz) {
        double sum = 0;
        long n = 0;
        for (int b = 0; b < 8; ++b) {
            for (size_t j = 0; j < input.size(); ++j)
                input[j] = static_cast<float>(std::sin(2 * M_PI * hz * (n + static_cast<long>(j)) / 44100.0));
            n += static_cast<long>(input.size());
            bank.Process();
            if (b >= 4)
                for (size_t j = 0; j < input.size(); ++j) sum += double(left[j] + right[j]) * (left[j] + right[j]);
        }
        return sum;
    }
    CProcData context;
    CFilterBank bank{&context};
    std::vector<float> input, left, right;
    std::vector<std::vector<float>> levels;
};

TEST(FilterBank, OnlyBandsWithLevelPassTheirCentre) {
    BankRig rig(1024);
    for (float& v : rig.levels[10]) v = 1.0f;
    const double centre = rig.bank.CentreHz(10);
    const double atCentre = rig.Power(centre);
    rig.bank.Reset();
    const double farAway = rig.Power(rig.bank.CentreHz(2));
    EXPECT_GT(atCentre, 0.0);
    EXPECT_GT(atCentre, 1000 * farAway);
    // All levels at 0: silence.
    for (float& v : rig.levels[10]) v = 0.0f;
    rig.bank.Reset();
    EXPECT_LT(rig.Power(centre), 1e-12);
}

TEST(FilterBank, SlopeOtherThanOneSkipsTheSecondStageAndUnusedBandsStaySilent) {
    BankRig steep(512), shallow(512);
    for (auto* rig : {&steep, &shallow})
        for (auto& band : rig->levels) std::fill(band.begin(), band.end(), 1.0f);
    shallow.bank.SetSlope(2.0f);
    const double hz = steep.bank.CentreHz(5) * 1.7;  // between bands: the steep slope loses more
    EXPECT_NE(steep.Power(hz), shallow.Power(hz));

    BankRig few(512);
    for (auto& band : few.levels) std::fill(band.begin(), band.end(), 1.0f);
    few.bank.SetBands(5, 200, 800, 1, 1, 1, 0.5f);
    // 5 kHz lies far above the five bands in use; bands 5..19 would pass it.
    BankRig all(512);
    for (auto& band : all.levels) std::fill(band.begin(), band.end(), 1.0f);
    all.bank.SetBands(20, 200, 8000, 1, 1, 1, 0.5f);
    EXPECT_GT(all.Power(5000), 100 * few.Power(5000));
}

}  // namespace
