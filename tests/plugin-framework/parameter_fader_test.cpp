#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "plugin-framework/parameter_fader.h"
#include "tests/plugin-framework/comma_locale.h"

namespace {

constexpr uint32_t kReadWrite = kParameterFlagReadable | kParameterFlagWritable;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Unit codes as plug-ins name them.
enum : int32_t {
    kGeneric = 0, kPercent = 3, kSeconds = 4, kHertz = 8, kMidiNote = 11, kDecibels = 13, kMeters = 19, kRatio = 25
};

// A parameter held in memory, as a plug-in would describe and keep it.
class CFakeSource : public CParameterSource {
public:
    CFakeSource(int32_t unit, float minValue, float maxValue, uint32_t flags = kReadWrite) {
        description.name = "Fake";
        description.unit = unit;
        description.minValue = minValue;
        description.maxValue = maxValue;
        description.flags = flags;
        value = minValue;
    }
    bool Describe(SParameterDescription* out) const override {
        if (!describable) return false;
        *out = description;
        return true;
    }
    bool ValueStrings(std::vector<std::string>* out) const override {
        if (!hasStrings) return false;
        *out = strings;
        return true;
    }
    float ReadValue() const override { return value; }
    bool WriteValue(float v) override {
        ++writes;
        value = v;
        return true;
    }

    SParameterDescription description;
    std::vector<std::string> strings;
    bool hasStrings = false;
    bool describable = true;
    float value = 0.0f;
    int writes = 0;
};

std::string StepText(const CParameterFader& fader, long step, long size = 32) {
    char text[64];
    std::snprintf(text, sizeof text, "untouched");
    EXPECT_EQ(fader.GetStepText(text, size, step), 1);
    return text;
}

std::string UnitText(const CParameterFader& fader, long size = 32) {
    char text[64];
    std::snprintf(text, sizeof text, "untouched");
    EXPECT_EQ(fader.GetUnitText(text, size), 1);
    return text;
}

TEST(ParameterFader, StepCountsFollowTheRangeAndTheUnit) {
    const struct {
        const char* label;
        int32_t unit;
        float minValue, maxValue;
        uint32_t flags;
        int32_t steps;
    } cases[] = {
        // Scaled by ten to 1020, then one division by ten.
        {"102 dB", kDecibels, -96.0f, 6.0f, kReadWrite, 102},
        // 19980 / 10 = 1998, not a multiple of 10 or 5, then / 2.
        {"19980 Hz", kHertz, 20.0f, 20000.0f, kReadWrite, 999},
        {"a range of 1 reaches the limit exactly", kGeneric, 0.0f, 1.0f, kReadWrite, 1000},
        {"0.5 scaled to 5000", kGeneric, 0.0f, 0.5f, kReadWrite, 500},
        {"24 scaled to 2400", kPercent, 0.0f, 24.0f, kReadWrite, 240},
        {"0.3, whose float is not 3 tenths", kGeneric, 0.0f, 0.3f, kReadWrite, 300},
        {"high resolution", kGeneric, 0.0f, 1.0f, kReadWrite | kParameterFlagHighResolution, 100000},
        {"whole numbers: MIDI notes", kMidiNote, 0.0f, 127.0f, kReadWrite, 127},
        {"whole numbers: a boolean", kParameterUnitBoolean, 0.0f, 1.0f, kReadWrite, 1},
        {"empty", kGeneric, 5.0f, 5.0f, kReadWrite, 0},
        {"inverted", kDecibels, 6.0f, -96.0f, kReadWrite, 0},
        {"inverted whole numbers", kMidiNote, 127.0f, 0.0f, kReadWrite, 0},
        {"NaN maximum", kGeneric, 0.0f, kNaN, kReadWrite, 0},
        {"infinite maximum", kGeneric, 0.0f, kInfinity, kReadWrite, 0},
        {"infinite whole numbers", kMidiNote, -kInfinity, 0.0f, kReadWrite, 0},
    };
    for (const auto& c : cases) {
        CFakeSource source(c.unit, c.minValue, c.maxValue, c.flags);
        CParameterFader fader(&source);
        EXPECT_EQ(fader.GetStepCount(), c.steps) << c.label;
    }
}

TEST(ParameterFader, StepTextsAndUnitTexts) {
    // Steps of 20..20000 Hz are 19980 / 999 = 20 Hz apart.
    const float hertzStep = (20000.0f - 20.0f) / 999.0f;
    ASSERT_EQ(hertzStep, 20.0f);
    const struct {
        const char* label;
        int32_t unit;
        float minValue, maxValue;
        long step;
        const char* text;
        float value;  // the current value, for the unit text
        const char* unitText;
    } cases[] = {
        {"bottom of -96..6 dB", kDecibels, -96.0f, 6.0f, 0, "-96", 0.0f, "dB"},
        {"top of -96..6 dB, signed range", kDecibels, -96.0f, 6.0f, 102, "+6", 0.0f, "dB"},
        {"middle of -96..6 dB", kDecibels, -96.0f, 6.0f, 51, "-45", 0.0f, "dB"},
        {"0 dB has no sign", kDecibels, -96.0f, 6.0f, 96, "0", 0.0f, "dB"},
        {"a value printing as -0.000", kDecibels, -0.0001f, 1.0f, 0, "0", 0.0f, "dB"},
        {"lowest frequency", kHertz, 20.0f, 20000.0f, 0, "20", 20.0f, "Hz"},
        {"highest frequency in kHz", kHertz, 20.0f, 20000.0f, 999, "20", 20000.0f, "kHz"},
        {"1000 Hz is 1 kHz", kHertz, 20.0f, 20000.0f, 49, "1", 1000.0f, "kHz"},
        {"980 Hz stays in Hz", kHertz, 20.0f, 20000.0f, 48, "980", 980.0f, "Hz"},
        {"0.05 s is 50 ms", kSeconds, 0.0f, 1.0f, 50, "50", 0.05f, "ms"},
        {"0.1 s stays in s", kSeconds, 0.0f, 1.0f, 100, "0.1", 0.1f, "s"},
        {"a quarter", kGeneric, 0.0f, 1.0f, 250, "0.25", 0.25f, ""},
        {"three decimals kept", kGeneric, 0.0f, 1.0f, 15, "0.015", 0.0f, ""},
        {"one and a half", kPercent, 0.0f, 24.0f, 15, "1.5", 1.5f, "%"},
        {"a ratio", kRatio, 1.0f, 20.0f, 0, "1", 1.0f, ":1"},
        {"whole numbers with a sign", kMidiNote, -12.0f, 12.0f, 24, "+12", 0.0f, ""},
        {"whole numbers: a negative one", kMidiNote, -12.0f, 12.0f, 0, "-12", 0.0f, ""},
        {"whole numbers: zero has no sign", kMidiNote, -12.0f, 12.0f, 12, "0", 0.0f, ""},
        {"boolean off", kParameterUnitBoolean, 0.0f, 1.0f, 0, "off", 0.0f, ""},
        {"boolean on", kParameterUnitBoolean, 0.0f, 1.0f, 1, "on", 1.0f, ""},
        {"a code no row names", 99, 0.0f, 1.0f, 500, "0.5", 0.5f, ""},
        // Both prefixes on one unit: the unit text takes the prefix the
        // value's text is scaled for. 0..5000 has 500 steps of 10.
        {"thousands on a unit with both prefixes", kMeters, 0.0f, 5000.0f, 200, "2", 2000.0f, "km"},
        {"thousandths on a unit with both prefixes", kMeters, 0.0f, 5000.0f, 0, "0", 0.05f, "mm"},
    };
    for (const auto& c : cases) {
        CFakeSource source(c.unit, c.minValue, c.maxValue);
        source.value = c.value;
        CParameterFader fader(&source);
        EXPECT_EQ(StepText(fader, c.step), c.text) << c.label;
        EXPECT_EQ(UnitText(fader), c.unitText) << c.label;
    }
}

TEST(ParameterFader, IndexedParametersShowTheirValueStrings) {
    CFakeSource modes(kParameterUnitIndexed, 0.0f, 3.0f);
    modes.strings = {"Soft", "Medium", "Hard", "Extreme"};
    modes.hasStrings = true;
    CParameterFader fader(&modes);
    EXPECT_EQ(fader.GetStepCount(), 3);
    EXPECT_EQ(StepText(fader, 2), "Hard");
    EXPECT_EQ(StepText(fader, 3), "Extreme");
    // Past the strings, the number rule: whole numbers from the minimum.
    EXPECT_EQ(StepText(fader, 4), "4");
    EXPECT_EQ(StepText(fader, -1), "-1");
    EXPECT_EQ(StepText(fader, 2, 3), "Ha") << "cut to size - 1 characters";

    // Without strings an indexed parameter counts in whole numbers.
    CFakeSource voices(kParameterUnitIndexed, 1.0f, 8.0f);
    CParameterFader plain(&voices);
    EXPECT_EQ(plain.DisplayFlags() & kParameterDisplayValueTexts, 0u);
    EXPECT_EQ(plain.GetStepCount(), 7);
    EXPECT_EQ(StepText(plain, 3), "4");

    // A custom unit shows its own name; without one it has none.
    CFakeSource bars(kParameterUnitCustom, 0.0f, 16.0f);
    bars.description.customUnitName = "bars";
    EXPECT_EQ(UnitText(CParameterFader(&bars)), "bars");
    bars.description.customUnitName.clear();
    EXPECT_EQ(UnitText(CParameterFader(&bars)), "");
}

TEST(ParameterFader, StepsWriteAndReadTheParameterValue) {
    CFakeSource gain(kDecibels, -96.0f, 6.0f);
    CParameterFader fader(&gain);
    EXPECT_EQ(fader.Name(), "Fake");
    EXPECT_FALSE(fader.IsReadOnly());
    EXPECT_FALSE(fader.IsHidden());
    ASSERT_TRUE(fader.SetStep(90));
    EXPECT_EQ(gain.value, -6.0f);
    EXPECT_EQ(fader.GetStep(), 90);
    ASSERT_TRUE(fader.SetStep(5000));
    EXPECT_EQ(gain.value, 6.0f) << "clamped to the top step";
    ASSERT_TRUE(fader.SetStep(-3));
    EXPECT_EQ(gain.value, -96.0f);

    // Values the plug-in set itself: between steps, outside the range, NaN.
    const struct {
        float value;
        long step;
    } reads[] = {{-95.5f, 0}, {-94.9f, 1}, {100.0f, 102}, {-200.0f, 0}, {kNaN, 0}};
    for (const auto& r : reads) {
        gain.value = r.value;
        EXPECT_EQ(fader.GetStep(), r.step) << r.value;
    }

    // Every step written reads back as itself, also where the value of a
    // step is no exact float.
    const struct {
        int32_t unit;
        float minValue, maxValue;
    } ranges[] = {{kDecibels, -96.0f, 6.0f}, {kHertz, 20.0f, 20000.0f}, {kGeneric, 0.0f, 0.3f}, {kSeconds, 0.001f, 2.5f}};
    for (const auto& r : ranges) {
        CFakeSource source(r.unit, r.minValue, r.maxValue);
        CParameterFader roundTrip(&source);
        for (long step = 0; step <= roundTrip.GetStepCount(); ++step) {
            ASSERT_TRUE(roundTrip.SetStep(step));
            ASSERT_EQ(roundTrip.GetStep(), step) << r.minValue << ".." << r.maxValue;
        }
    }
}

TEST(ParameterFader, ReadOnlyHiddenAndUndescribedParameters) {
    CFakeSource meter(kDecibels, -60.0f, 0.0f, kParameterFlagReadable);
    meter.value = -12.0f;
    CParameterFader readOnly(&meter);
    EXPECT_TRUE(readOnly.IsReadOnly());
    EXPECT_FALSE(readOnly.IsHidden());
    EXPECT_FALSE(readOnly.SetStep(0));
    EXPECT_EQ(meter.writes, 0);
    EXPECT_EQ(meter.value, -12.0f);
    EXPECT_EQ(readOnly.GetStep(), 480) << "(-12 + 60) x 600 / 60";

    CFakeSource hidden(kDecibels, -60.0f, 0.0f, 0);
    EXPECT_TRUE(CParameterFader(&hidden).IsHidden());

    CFakeSource lost(kDecibels, -60.0f, 0.0f);
    lost.describable = false;
    CParameterFader undescribed(&lost);
    EXPECT_EQ(undescribed.Name(), "");
    EXPECT_EQ(undescribed.GetStepCount(), 0);
    EXPECT_TRUE(undescribed.IsHidden());
    EXPECT_FALSE(undescribed.SetStep(0));
    EXPECT_EQ(undescribed.GetStep(), 0);
    EXPECT_EQ(UnitText(undescribed), "");
}

TEST(ParameterFader, TextsAreCutAndTerminatedAndRefuseNoRoom) {
    CFakeSource frequency(kHertz, 20.0f, 20000.0f);
    frequency.value = 5000.0f;
    CParameterFader fader(&frequency);
    EXPECT_EQ(StepText(fader, 999, 2), "2");
    EXPECT_EQ(StepText(fader, 999, 1), "");
    EXPECT_EQ(UnitText(fader, 3), "kH");
    EXPECT_EQ(UnitText(fader, 2), "k");
    EXPECT_EQ(UnitText(fader, 1), "");
    char text[8] = "keep";
    EXPECT_EQ(fader.GetStepText(nullptr, 8, 0), 0);
    EXPECT_EQ(fader.GetStepText(text, 0, 0), 0);
    EXPECT_EQ(fader.GetUnitText(nullptr, 8), 0);
    EXPECT_EQ(fader.GetUnitText(text, -1), 0);
    EXPECT_STREQ(text, "keep");
}

TEST(ParameterFader, NumbersUseAPointWhateverTheLocale) {
    CCommaDecimalLocale comma;
    ASSERT_TRUE(comma.Active()) << "no comma-decimal locale could be made";
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.2f", 0.25);
    ASSERT_STREQ(probe, "0,25") << "the process locale writes a comma";
    CFakeSource source(kGeneric, 0.0f, 1.0f);
    CParameterFader fader(&source);
    EXPECT_EQ(StepText(fader, 250), "0.25");
    CFakeSource gain(kDecibels, -96.0f, 6.0f);
    EXPECT_EQ(StepText(CParameterFader(&gain), 1), "-95");
}

}  // namespace
