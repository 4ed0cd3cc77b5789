// Zellvana's shell: identity and controllers, the performance estimate,
// the band re-spreading when the band count changes, the tail report and
// the family's 600-byte setting.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "plugin-framework/setting_data.h"
#include "plugins/eq-filter/filterbank/filterbank_dsp.h"
#include "tests/plugins/eq-filter/filterbank/filterbank_test_support.h"

namespace {

using P = CZellFilterbankDSP;
using Shell = CZellFilterbankShell;
constexpr long kRoleOffset = 24;

class FilterbankShell : public filterbank_test::FamilyFixture {
protected:
    std::unique_ptr<CPlugInShell> Start(long inputs = 2) { return FamilyFixture::Start(Shell::kPlugInId, inputs, 2); }

    static std::vector<unsigned char> Export(CPlugInShell& shell) {
        std::vector<unsigned char> record(static_cast<size_t>(shell.GetSetting(nullptr)));
        EXPECT_EQ(shell.GetSetting(record.data()), static_cast<long>(record.size()));
        return record;
    }
    static float Role(const std::vector<unsigned char>& record, long role) {
        float v;
        std::memcpy(&v, record.data() + kRoleOffset + 4 * role, 4);
        return v;
    }
    static void SetRole(std::vector<unsigned char>& record, long role, float v) {
        std::memcpy(record.data() + kRoleOffset + 4 * role, &v, 4);
    }
    template <typename T>
    static T Field(const std::vector<unsigned char>& record, size_t offset) {
        T v;
        std::memcpy(&v, record.data() + offset, sizeof v);
        return v;
    }
    template <typename T>
    static void SetField(std::vector<unsigned char>& record, size_t offset, T v) {
        std::memcpy(record.data() + offset, &v, sizeof v);
    }
    static std::vector<float> Levels(CPlugInShell& shell, long first) {
        std::vector<float> levels;
        for (long i = 0; i < P::kBands; ++i) levels.push_back(Value(shell, first + i));
        return levels;
    }
};

TEST_F(FilterbankShell, IdentityControllersAndDefaults) {
    auto shell = Start();
    ASSERT_NE(shell, nullptr);
    EXPECT_STREQ(shell->GetLongName(), "Zellvana");
    EXPECT_STREQ(shell->GetShortName(), "Zellvan");
    EXPECT_STREQ(shell->GetCategory(), "Filter");
    EXPECT_EQ(shell->GetInfoFlags(), 0x20001u);
    EXPECT_EQ(shell->GetControllerCount(), 65);
    for (long index : {0L, 62L, 63L, 64L}) EXPECT_EQ(shell->GetController(index), nullptr) << index;
    struct Name {
        long index;
        const char* longName;
        const char* shortName;
    };
    const Name names[] = {{1, "Level  1 A", "Lvl 1A"},  {9, "Level  9 A", "Lvl 9A"}, {10, "Level 10 A", "Lvl10A"},
                          {33, "Level  1 B", "Lvl 1B"}, {52, "Level 20 B", "Lvl20B"}, {24, "Stereo Mode", "StrMde"},
                          {31, "LFO Waveform", "Lfo1Wv"}, {59, "LFO Waveform", "Lfo2Wv"}, {61, "Output Level", "OutLvl"}};
    for (const Name& n : names) {
        EXPECT_STREQ(shell->GetController(n.index)->GetLongName(), n.longName) << n.index;
        EXPECT_STREQ(shell->GetController(n.index)->GetShortName(), n.shortName) << n.index;
    }
    // The family defaults of the controllers' roles.
    const std::pair<long, float> defaults[] = {
        {1, 100}, {20, 100}, {21, 0}, {22, 10}, {23, 1}, {24, 0}, {25, 80}, {26, 8000}, {27, 0}, {28, 1},
        {29, 1}, {30, 1}, {31, 0}, {32, 0}, {33, 100}, {52, 100}, {53, 0}, {54, 0}, {55, 0}, {56, 0},
        {57, 0}, {58, 5}, {59, 0}, {60, 0}, {61, 0}};
    for (auto [index, value] : defaults)
        EXPECT_FLOAT_EQ(Value(*shell, index), Quantised(*shell, index, value)) << index;
    // The resonant bands ring on: a tail of half a second, never a delay.
    filterbank_test::Signal silence(2, std::vector<float>(512, 0.0f));
    Process(*shell, silence, 2);
    EXPECT_EQ(shell->GetTailLength(), 22050);
    EXPECT_EQ(shell->GetLatency(), 0);
    EXPECT_EQ(shell->GetDelaySamples(), 0);
}

TEST_F(FilterbankShell, PerformanceEstimateFollowsBandsAndStereoMode) {
    auto shell = Start();
    struct Case {
        float bands, mode, cost;
    };
    const Case cases[] = {{5, 1, 5}, {8, 1, 5}, {9, 1, 7}, {12, 1, 7}, {13, 1, 9}, {16, 1, 9}, {17, 1, 11},
                          {20, 1, 11}, {5, 0, 3}, {9, 0, 4}, {13, 0, 5}, {20, 0, 5}};
    for (const Case& c : cases) {
        Set(*shell, P::kBandCount, c.bands);
        Set(*shell, P::kStereoMode, c.mode);
        EXPECT_EQ(shell->GetPerformance(), c.cost) << c.bands << " bands, mode " << c.mode;
    }
}

TEST_F(FilterbankShell, MonoInputCannotChooseThePairMode) {
    auto mono = Start(1);
    Set(*mono, P::kStereoMode, 1);
    EXPECT_EQ(Value(*mono, P::kStereoMode), 0.0f);
    EXPECT_FALSE(mono->IsParameterStepEnabled(P::kStereoMode, 1));
    auto stereo = Start(2);
    Set(*stereo, P::kStereoMode, 1);
    EXPECT_EQ(Value(*stereo, P::kStereoMode), 1.0f);
}

// Ten bands alternating 100 and 0, stretched over 20: band j takes the old
// profile at position j x 9 / 19, linear between neighbouring old bands.
TEST_F(FilterbankShell, RaisingTheBandCountStretchesTheProfile) {
    auto shell = Start();
    for (long i = 0; i < 10; ++i) {
        Set(*shell, P::kLevelA1 + i, i % 2 ? 0.0f : 100.0f);
        Set(*shell, P::kLevelB1 + i, i % 2 ? 100.0f : 0.0f);
    }
    host.notifications.clear();
    Set(*shell, P::kBandCount, 20);
    for (long j = 0; j < 20; ++j) {
        const double x = j * 9.0 / 19.0;
        const long i = static_cast<long>(x);
        const double t = x - i;
        auto old = [](long band, bool a) { return (band % 2 == 0) == a ? 100.0 : 0.0; };
        const double a = i >= 9 ? old(9, true) : old(i, true) + t * (old(i + 1, true) - old(i, true));
        const double b = i >= 9 ? old(9, false) : old(i, false) + t * (old(i + 1, false) - old(i, false));
        EXPECT_FLOAT_EQ(Value(*shell, P::kLevelA1 + j), Quantised(*shell, P::kLevelA1 + j, float(a))) << j;
        EXPECT_FLOAT_EQ(Value(*shell, P::kLevelB1 + j), Quantised(*shell, P::kLevelB1 + j, float(b))) << j;
    }
    // The host hears of the band count only; the levels follow from it.
    for (const auto& n : host.notifications) EXPECT_EQ(n.index, P::kBandCount);
}

// Every step of one run of band-count changes stretches the snapshot taken
// when the run began; a change of another parameter ends the run.
TEST_F(FilterbankShell, ARunOfBandChangesStretchesOneSnapshot) {
    const float profile[10] = {100, 0, 50, 100, 25, 0, 75, 100, 0, 50};
    auto load = [&](CPlugInShell& shell) {
        for (long i = 0; i < 10; ++i) Set(shell, P::kLevelA1 + i, profile[i]);
    };
    auto direct = Start();
    load(*direct);
    Set(*direct, P::kBandCount, 15);
    const std::vector<float> expected = Levels(*direct, P::kLevelA1);

    auto stepped = Start();
    load(*stepped);
    Set(*stepped, P::kBandCount, 12);
    Set(*stepped, P::kBandCount, 15);
    EXPECT_EQ(Levels(*stepped, P::kLevelA1), expected);

    // After another change the next run snapshots the 15-band profile.
    Set(*stepped, P::kResonance, 2);
    const std::vector<float> fifteen = Levels(*stepped, P::kLevelA1);
    Set(*stepped, P::kBandCount, 10);
    for (long j = 0; j < 10; ++j) {
        const float x = j * 14.0f / 9.0f;
        const long i = static_cast<long>(x);
        const float t = x - i;
        const float want = i >= 14 ? fifteen[14] : fifteen[i] + t * (fifteen[i + 1] - fifteen[i]);
        EXPECT_FLOAT_EQ(Value(*stepped, P::kLevelA1 + j), Quantised(*stepped, P::kLevelA1 + j, want)) << j;
    }
}

TEST_F(FilterbankShell, SettingFollowsTheFamilyLayout) {
    auto shell = Start();
    EXPECT_EQ(shell->GetSetting(nullptr), 600);
    Set(*shell, P::kBandCount, 14);
    Set(*shell, P::kLevelB1 + 2, 0);
    Set(*shell, P::kOutputLevel, -6);
    const std::vector<unsigned char> record = Export(*shell);
    ASSERT_EQ(record.size(), 600u);
    EXPECT_EQ(Field<uint32_t>(record, 0), 600u);
    EXPECT_EQ(Field<uint16_t>(record, 4), 1u);
    EXPECT_EQ(record[6], 0);
    EXPECT_EQ(record[7], 0);
    EXPECT_EQ(Field<uint32_t>(record, 8), 144u);
    EXPECT_EQ(Field<uint32_t>(record, 12), MakeFourCharCode('B', 'R', 'S', 'T'));
    EXPECT_EQ(Field<uint32_t>(record, 16), MakeFourCharCode('P', 'P', 'S', 'T'));
    EXPECT_EQ(Field<uint32_t>(record, 20), 221u);
    // Roles of the controllers; empty roles and role 0 are 0.
    const std::pair<long, float> roles[] = {
        {0, 0}, {1, 0}, {2, 0}, {3, 14}, {4, 80}, {5, 8000}, {8, 1}, {12, 1}, {20, -6}, {21, 100},
        {40, 100}, {41, 1}, {46, 100}, {48, 0}, {87, 0}, {99, 0}, {108, 0}, {143, 0}};
    for (auto [role, value] : roles) EXPECT_FLOAT_EQ(Role(record, role), value) << "role " << role;
    EXPECT_FLOAT_EQ(Role(record, 42), Value(*shell, P::kLfo1Rate));
    EXPECT_FLOAT_EQ(Role(record, 85), Value(*shell, P::kLfo2Rate));
}

TEST_F(FilterbankShell, SettingsRoundTripAndSampleTagIsRead) {
    auto source = Start();
    Set(*source, P::kBandCount, 16);
    Set(*source, P::kLevelA1 + 5, 0);
    Set(*source, P::kFormantShift, 1);
    Set(*source, P::kLfo2Rate, 20);
    std::vector<unsigned char> record = Export(*source);

    auto copy = Start();
    ASSERT_TRUE(copy->ImportSetting(record.data(), static_cast<long>(record.size()), 0));
    EXPECT_EQ(Export(*copy), record);

    SetField(record, 16, MakeFourCharCode('S', 'A', 'M', 'P'));
    SetRole(record, 3, 7);
    auto sampled = Start();
    EXPECT_TRUE(sampled->AcceptsSetting(record.data(), static_cast<long>(record.size())));
    ASSERT_TRUE(sampled->ImportSetting(record.data(), static_cast<long>(record.size()), 0));
    EXPECT_EQ(Value(*sampled, P::kBandCount), 7.0f);
    EXPECT_EQ(Value(*sampled, P::kFormantShift), Value(*source, P::kFormantShift));
}

// Foreign IDs, versions and tags and records cut short are refused and
// change nothing.
TEST_F(FilterbankShell, ForeignAndShortRecordsAreRefused) {
    auto source = Start();
    Set(*source, P::kBandCount, 18);
    const std::vector<unsigned char> good = Export(*source);
    struct Damage {
        const char* what;
        size_t offset;
        uint32_t value;
        size_t keep;
        int width;
    };
    const Damage damages[] = {
        {"foreign plug-in ID", 20, 168, 600, 4},
        {"version 2", 4, 2, 600, 2},
        {"unknown tag", 16, MakeFourCharCode('X', 'X', 'S', 'T'), 600, 4},
        {"count beyond the bytes", 8, 145, 600, 4},
        {"negative count", 8, 0xFFFFFFFFu, 600, 4},
        {"cut inside the values", 0, 0, 500, 0},
        {"header only, counting values", 0, 0, 24, 0},
        {"cut inside the header", 0, 0, 20, 0},
    };
    for (const Damage& d : damages) {
        std::vector<unsigned char> record(good.begin(), good.begin() + static_cast<long>(d.keep));
        if (d.width == 4) SetField<uint32_t>(record, d.offset, d.value);
        if (d.width == 2) SetField<uint16_t>(record, d.offset, static_cast<uint16_t>(d.value));
        auto shell = Start();
        const std::vector<unsigned char> before = Export(*shell);
        // Straight to the reader, past the import's own length check.
        EXPECT_FALSE(shell->SetSetting(record.data(), static_cast<long>(record.size()), 0)) << d.what;
        EXPECT_EQ(Export(*shell), before) << d.what;
    }
}

// A record that holds fewer roles sets the ones it has; the rest end at
// their defaults. The reader works on its own copy of the values, and a
// tempo-synced LFO rate is not restored.
TEST_F(FilterbankShell, ShortCountsSyncedRatesAndTheCallersRecord) {
    auto source = Start();
    Set(*source, P::kBandCount, 6);
    Set(*source, P::kLowFrequency, 150);
    Set(*source, P::kLevelB1 + 1, 0);
    std::vector<unsigned char> record = Export(*source);
    SetField<uint32_t>(record, 8, 30);  // roles 0..29 held
    SetRole(record, 99, 1000.0f);       // an older layout's frequency in Hz
    SetRole(record, 42, -3.0f);         // a tempo-synced rate
    const std::vector<unsigned char> given = record;

    auto shell = Start();
    Set(*shell, P::kLevelB1 + 1, 25);
    Set(*shell, P::kLfo1Rate, 40);
    ASSERT_TRUE(shell->SetSetting(record.data(), static_cast<long>(record.size()), 0));
    EXPECT_EQ(record, given) << "the caller's record stays as given";
    EXPECT_EQ(Value(*shell, P::kBandCount), 6.0f);
    EXPECT_EQ(Value(*shell, P::kLowFrequency), Value(*source, P::kLowFrequency));
    // Role 47 (Level 2 B) and role 42 (LFO1 Rate) lie beyond the count.
    EXPECT_EQ(Value(*shell, P::kLevelB1 + 1), 100.0f);
    const float rateDefault = Quantised(*shell, P::kLfo1Rate, 1.0f);
    EXPECT_EQ(Value(*shell, P::kLfo1Rate), rateDefault);

    SetField<uint32_t>(record, 8, 144);
    Set(*shell, P::kLfo1Rate, 40);
    ASSERT_TRUE(shell->SetSetting(record.data(), static_cast<long>(record.size()), 0));
    EXPECT_EQ(Value(*shell, P::kLfo1Rate), rateDefault) << "a synced rate falls back to the default";
    EXPECT_EQ(Value(*shell, P::kLevelB1 + 1), 0.0f);
}

}  // namespace
