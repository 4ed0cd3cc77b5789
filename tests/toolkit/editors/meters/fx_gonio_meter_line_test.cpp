// The goniometer's scale lines: built from their attributes, copied with a
// shared gradient, and kept by id so that each shows what it was last given.

#include "toolkit/editors/meters/fx_gonio_meter_line.h"

#include <gtest/gtest.h>

#include "toolkit/drawing/gradient.h"

namespace {

constexpr GRGB kScale(255, 110, 115, 124);

GILine ScaleLine(const GRP<GGradient>& gradient) {
    GILine line;
    line.SetWidth(1.0f);
    line.SetColor(kScale);
    line.SetGradient(gradient);
    return line;
}

GIText Label(float size) {
    GIText text;
    text.SetColor(kScale);
    text.SetSize(size);
    return text;
}

TEST(FxGonioMeterLine, TakesItsAttributesPointsAndLabel) {
    const GRP<GGradient> gradient = GGradient::Create();
    const GFXGonioMeterLine line({1, 2}, {30, 40}, {0, 0, 10, 12}, "M", ScaleLine(gradient), Label(11.0f));
    EXPECT_EQ(line.GetLineColor(), kScale);
    EXPECT_EQ(line.GetLineWidth(), 1.0f);
    EXPECT_EQ(line.GetLineGradient().Get(), gradient.Get());
    EXPECT_EQ(line.GetTextSize(), 11.0f);
    EXPECT_EQ(line.GetTo(), GGeoPoint<float>(30, 40));
    EXPECT_EQ(line.GetLabelRect(), GGeoRect<float>(0, 0, 10, 12));
    EXPECT_EQ(line.GetLabel(), "M");

    const GFXGonioMeterLine blank;
    EXPECT_EQ(blank.GetFrom(), GGeoPoint<float>());
    EXPECT_TRUE(blank.GetLabel().empty());
    EXPECT_FALSE(blank.GetLineGradient());
}

TEST(FxGonioMeterLine, CopiesShareTheGradientAndSelfAssignmentKeepsIt) {
    GRP<GGradient> gradient = GGradient::Create();
    const int32_t alone = gradient->GetRefCount();
    {
        GFXGonioMeterLine line({0, 0}, {1, 1}, {}, "L", ScaleLine(gradient), Label(11.0f));
        EXPECT_EQ(gradient->GetRefCount(), alone + 1);
        GFXGonioMeterLine copy(line);
        EXPECT_EQ(gradient->GetRefCount(), alone + 2);
        GFXGonioMeterLine& self = line;
        line = self;
        EXPECT_EQ(gradient->GetRefCount(), alone + 2);
        EXPECT_EQ(line.GetLabel(), "L");
        EXPECT_EQ(line.GetLineGradient().Get(), gradient.Get());
    }
    EXPECT_EQ(gradient->GetRefCount(), alone);
}

TEST(FxGonioMeterLine, SettingALineReplacesTheWholeEntry) {
    GFXGonioScaleLines lines;
    EXPECT_EQ(lines.GetLine(0), nullptr);
    lines.SetLine(2, {0, 0}, {5, 5}, {0, 0, 8, 8}, "R", ScaleLine(GRP<GGradient>()), Label(11.0f));
    lines.SetLine(2, {1, 1}, {6, 6}, {1, 1, 9, 9}, "R", ScaleLine(GRP<GGradient>()), Label(9.0f));
    ASSERT_NE(lines.GetLine(2), nullptr);
    EXPECT_EQ(lines.GetLines().size(), 1u);
    EXPECT_EQ(lines.GetLine(2)->GetTextSize(), 9.0f);
    EXPECT_EQ(lines.GetLine(2)->GetFrom(), GGeoPoint<float>(1, 1));
}

}  // namespace
