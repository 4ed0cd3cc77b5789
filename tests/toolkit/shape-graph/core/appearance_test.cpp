// Appearance: the nesting state levels, the capabilities that permit them,
// and the style a part is drawn with in each state.

#include "toolkit/shape-graph/core/appearance.h"

#include <gtest/gtest.h>

namespace {

class SelectableLook : public ZUZAppeareance {
public:
    SelectableLook() { SetCapabilities(0xfff00); }
};

GILine Line(GRGB colour, float width) {
    GILine line;
    line.SetColor(colour);
    line.SetWidth(width);
    return line;
}

TEST(ShapeGraphAppearance, StateLevelsNest) {
    ZUZAppeareance look;
    EXPECT_TRUE(look.IsTouchable());
    EXPECT_TRUE(look.IsClickable());
    EXPECT_FALSE(look.IsSelectable());
    EXPECT_TRUE(look.IsUsable());
    EXPECT_FALSE(look.SetSelected(true));
    EXPECT_EQ(look.GetState(), 0xffu);

    EXPECT_TRUE(look.SetClicked(true)) << "a press needs no prior touch";
    EXPECT_EQ(look.GetState() & 0xffff, 0xffffu);
    EXPECT_TRUE(look.IsTouched());
    EXPECT_TRUE(look.SetTouched(false));
    EXPECT_FALSE(look.IsClicked()) << "clicked needs the touched nibble";
    EXPECT_EQ(look.GetState() & 0xf000, 0xf000u);
    EXPECT_TRUE(look.SetClicked(false)) << "the clicked nibble is still cleared";

    ZUZAppeareance hidden;
    hidden.SetVisible(false);
    hidden.SetEnabled(false);
    EXPECT_TRUE(hidden.SetTouched(true));
    EXPECT_TRUE(hidden.IsVisible());
    EXPECT_TRUE(hidden.IsEnabled());
}

TEST(ShapeGraphAppearance, HidingDeselects) {
    SelectableLook look;
    EXPECT_TRUE(look.SetSelected(true));
    EXPECT_TRUE(look.SetVisible(false));
    EXPECT_FALSE(look.IsVisible());
    EXPECT_FALSE(look.IsSelected());
}

TEST(ShapeGraphAppearance, PartInfos) {
    ZUZAppeareance look;
    EXPECT_TRUE(look.SetPartInfo(256, {1, 2, 3}));
    EXPECT_FALSE(look.SetPartInfo(256, {1, 2, 3}));
    ASSERT_NE(look.FindPartInfo(256), nullptr);
    EXPECT_EQ(look.FindPartInfo(256)->fillStyle, 2);
    EXPECT_EQ(look.FindPartInfo(4096), nullptr);
    EXPECT_FALSE(look.RemovePartInfo(4096));
    EXPECT_TRUE(look.ClearPartInfos());
    EXPECT_FALSE(look.ClearPartInfos());
}

TEST(ShapeGraphAppearance, OnlyThePartUnderThePointerLooksTouched) {
    ZUZAppeareance look;
    look.SetLineInfo(Line({255, 0, 0, 1}, 1), 0, ZUZAppeareance::kKeyEnabled);
    look.SetLineInfo(Line({255, 0, 0, 2}, 2), 0, ZUZAppeareance::kKeyTouched);
    look.SetLineInfo(Line({255, 0, 0, 3}, 3), 0, ZUZAppeareance::kKeyDisabled);
    look.SetCurrentPart(256);
    look.SetTouched(true);
    EXPECT_EQ(look.GetPartLineInfo(256).GetLineWidth(), 2);
    EXPECT_EQ(look.GetPartLineInfo(4096).GetLineWidth(), 1);
    look.SetTouched(false);
    look.SetEnabled(false);
    EXPECT_EQ(look.GetPartLineInfo(256).GetLineWidth(), 3);
}

TEST(ShapeGraphAppearance, SelectionVariantOverlaysOnlyWhatItChanges) {
    SelectableLook look;
    look.SetLineInfo(Line({255, 10, 10, 10}, 1), 0, ZUZAppeareance::kKeyPlain);
    look.SetLineInfo(Line({255, 10, 10, 10}, 4), 0, ZUZAppeareance::kKeyEnabled);
    look.SetLineInfo(Line({255, 200, 0, 0}, 1), 0, ZUZAppeareance::kKeySelected);
    look.SetSelected(true);
    const GILine drawn = look.GetPartLineInfo(256);
    EXPECT_EQ(drawn.GetLineColor(), GRGB(255, 200, 0, 0));
    EXPECT_EQ(drawn.GetLineWidth(), 4) << "the width follows the state";

    GIFill plain, selected;
    plain.SetColor({255, 1, 2, 3});
    selected.SetColor({255, 9, 9, 9});
    selected.SetNoFill();
    look.SetFillInfo(plain, 0, ZUZAppeareance::kKeyPlain);
    look.SetFillInfo(selected, 0, ZUZAppeareance::kKeySelected);
    EXPECT_TRUE(look.GetPartFillInfo(256).IsFillOn()) << "a merged fill always fills";
}

}  // namespace
