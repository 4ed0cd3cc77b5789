// Label texts: plain text, one numeric conversion, and everything else
// reading as an empty label instead of reaching a printf.

#include "toolkit/shape-graph/tools/label_format.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

namespace {

struct Case {
    const char* text;
    double value;
    const char* expected;
};

TEST(ShapeGraphLabelFormat, OneConversionOrAnEmptyLabel) {
    const Case cases[] = {
        {"%.0f", 1000.0, "1000"},
        {"Hz", 5, "Hz"},
        {"%s", 1, ""},
        {"%n", 1, ""},
        {"%d%s", 1, ""},
        {"%d %n", 1, ""},
        {"%.1f dB", -3.25, "-3.2 dB"},  // -3.25 is exact in float and rounds to even
        {"%d", 12.9, "12"},
        {"%d", -12.9, "-12"},
        {"%d%%", 50, "50%"},
        {"%+d", 7, "+7"},
        {"%5.1f", 2.5, "  2.5"},
        {"%-5d|", 42, "42   |"},
        {"%05d", -42, "-0042"},
        {"%f", 0.5, "0.500000"},
        {"%999d", 1, ""},
        {"%.100f", 1, ""},
        {"%", 1, ""},
        {"%d", 1e300, "9200000000000000000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZUZ::FormatLabel(c.text, c.value), c.expected) << c.text << " with " << c.value;
    }
}

TEST(ShapeGraphLabelFormat, AgreesWithTheCLibraryOnValidFormats) {
    // The independent reference: the C library's own formatting.
    const char* formats[] = {"%d", "%.0f", "%.2f", "%6.1f", "%-6d", "%+.3f", "% d"};
    const double values[] = {0, 1, -1, 0.125, 1234.5678, -98.76};
    for (const char* format : formats) {
        for (const double value : values) {
            char expected[128];
            const bool integer = std::string(format).back() == 'd';
            if (integer) std::snprintf(expected, sizeof expected, format, static_cast<int>(value));
            else std::snprintf(expected, sizeof expected, format, static_cast<double>(static_cast<float>(value)));
            EXPECT_EQ(ZUZ::FormatLabel(format, value), expected) << format << " with " << value;
        }
    }
}

TEST(ShapeGraphLabelFormat, LongTextsAreCut) {
    const std::string longText(150, 'x');
    EXPECT_EQ(ZUZ::FormatLabel(longText, 0).size(), ZUZ::kLabelTextLimit);
    EXPECT_EQ(ZUZ::FormatLabel("%d" + longText, 0).size(), ZUZ::kLabelTextLimit);
}

}  // namespace
