#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "toolkit/views/drawing/fill_info_mixin.h"
#include "toolkit/views/drawing/line_info_mixin.h"
#include "toolkit/views/drawing/text_info_mixin.h"

namespace {

constexpr GRGB kGreen(255, 0, 200, 0);
constexpr GRGB kBlue(255, 0, 0, 200);
constexpr long kDefaultFont = 7;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The toolkit's start-up values in the defaults, put back afterwards.
class StyleMixins : public ::testing::Test {
protected:
    void SetUp() override { GSetStartupDrawingDefaults(kDefaultFont); }
    void TearDown() override {
        gDefaultLine = savedLine_;
        gDefaultFill = savedFill_;
        gDefaultText = savedText_;
    }

private:
    GILine savedLine_ = gDefaultLine;
    GIFill savedFill_ = gDefaultFill;
    GIText savedText_ = gDefaultText;
};

// A line style that names its key: the width is the key written out.
GILine LineFor(long part, long state) {
    GILine line;
    line.SetWidth(static_cast<float>(part * 1000 + state));
    return line;
}

TEST_F(StyleMixins, LookUpFallsBackToThePartThenToTheWholeWidget) {
    using Key = std::pair<long, long>;
    struct Case {
        std::vector<Key> stored;
        Key asked;
        std::optional<Key> found;  // none: the default style
    };
    const Case cases[] = {
        {{{0, 0}, {2, 0}}, {2, 5}, Key{2, 0}},
        {{{0, 0}, {2, 0}}, {4, 5}, Key{0, 0}},
        {{{0, 0}, {2, 0}}, {0, 5}, Key{0, 0}},
        {{{0, 0}, {2, 0}, {2, 5}}, {2, 5}, Key{2, 5}},
        {{{0, 5}}, {0, 5}, Key{0, 5}},
        {{{0, 5}}, {1, 5}, std::nullopt},  // (0, state) never stands in for another part
        {{{0, 5}}, {0, 6}, std::nullopt},
        {{{2, 5}}, {2, 0}, std::nullopt},  // nor a state for the normal state
        {{{-1, 0}, {0, 0}}, {-1, 5}, Key{-1, 0}},
        {{{0, 0}}, {-1, 5}, Key{0, 0}},
        {{{3, 0}, {0, 0}}, {3, -1}, Key{3, 0}},
        {{{0, 0x7FFFFFFF}, {0, 0}}, {0, -0x7FFFFFFF - 1}, Key{0, 0}},
        {{}, {0, 0}, std::nullopt},
    };
    for (const Case& c : cases) {
        GLineInfoMixin styles;
        for (const Key& key : c.stored) styles.SetLineInfo(LineFor(key.first, key.second), key.first, key.second);
        const GILine got = styles.GetLineInfo(c.asked.first, c.asked.second);
        const GILine want = c.found ? LineFor(c.found->first, c.found->second) : gDefaultLine;
        SCOPED_TRACE(testing::Message() << "asked (" << c.asked.first << ", " << c.asked.second << ")");
        EXPECT_EQ(got.GetLineWidth(), want.GetLineWidth());
        EXPECT_EQ(styles.GetLineInfoConst(c.asked.first, c.asked.second).GetLineWidth(), want.GetLineWidth());
        EXPECT_EQ(styles.GetInfo(c.asked.first, c.asked.second) == nullptr, !c.found.has_value());
    }
}

TEST_F(StyleMixins, ReadingStoresNothing) {
    GFillInfoMixin fills;
    const GIFill fill = fills.GetFillInfo(3, 7);
    EXPECT_EQ(fill.IsFillOn(), gDefaultFill.IsFillOn());
    EXPECT_EQ(fill.GetFillColor(), gDefaultFill.GetFillColor());
    EXPECT_EQ(fills.GetInfo(3, 7), nullptr);
    EXPECT_EQ(fills.GetInfo(0, 0), nullptr);

    GTextInfoMixin texts;
    const GIText text = texts.GetTextInfoConst(1, 1);
    EXPECT_EQ(text.GetTextFont(), kDefaultFont);
    EXPECT_EQ(text.GetTextSize(), 11.0f);
    EXPECT_EQ(texts.GetInfo(1, 1), nullptr);
}

TEST_F(StyleMixins, ASetterGivesTheExactKeyItsOwnCopyAndTouchesNoOther) {
    GLineInfoMixin lines;
    GILine whole;
    whole.SetColor(kGreen);
    whole.SetWidth(5.0f);
    lines.SetLineInfo(whole, 0, 0);

    EXPECT_TRUE(lines.SetLineWidth(2.0f, 1, 16));
    const GILine own = lines.GetLineInfo(1, 16);
    EXPECT_EQ(own.GetLineWidth(), 2.0f);
    EXPECT_EQ(own.GetLineColor(), kGreen);  // inherited from (0, 0) at the change
    EXPECT_EQ(lines.GetLineInfo(0, 0).GetLineWidth(), 5.0f);
    EXPECT_EQ(lines.GetInfo(1, 0), lines.GetInfo(0, 0));  // (1, 0) still has no entry

    // Later changes of the whole widget no longer reach the key.
    EXPECT_TRUE(lines.SetLineColor(kBlue, 0, 0));
    EXPECT_EQ(lines.GetLineInfo(1, 16).GetLineColor(), kGreen);
    EXPECT_EQ(lines.GetLineInfo(1, 0).GetLineColor(), kBlue);
}

TEST_F(StyleMixins, AnUnchangedValueStillDetachesTheKey) {
    GTextInfoMixin texts;
    GIText whole;
    whole.SetSecondColor(GRGB(0, 10, 20, 30));
    texts.SetTextInfo(whole, 0, 0);

    // Only the alpha byte differs: no redraw, yet (2, 3) now has its own entry.
    EXPECT_FALSE(texts.SetTextColor2(GRGB(255, 10, 20, 30), 2, 3));
    EXPECT_EQ(texts.GetTextInfo(2, 3).GetTextSecondColor(), GRGB(0, 10, 20, 30));
    EXPECT_NE(texts.GetInfo(2, 3), texts.GetInfo(0, 0));

    EXPECT_TRUE(texts.SetTextColor(kGreen, 0, 0));
    EXPECT_EQ(texts.GetTextInfo(2, 3).GetTextColor(), whole.GetTextColor());
}

TEST_F(StyleMixins, SetInfoReplacesTheEntryInPlace) {
    GFillInfoMixin fills;
    GIFill first;
    first.SetColor(kGreen);
    fills.SetFillInfo(first, 4, 1);
    const GIFill* entry = fills.GetInfo(4, 1);
    for (long state = 2; state < 200; ++state) fills.SetFillInfo(first, 4, state);  // the map grows

    GIFill second;
    second.SetColor(kBlue);
    second.SetGradient(GGradient::Create());
    fills.SetFillInfo(second, 4, 1);
    EXPECT_EQ(fills.GetInfo(4, 1), entry);
    EXPECT_EQ(entry->GetFillColor(), kBlue);
    EXPECT_EQ(entry->GetFillGradient().Get(), second.GetFillGradient().Get());
}

// Each setter applied twice with the same argument to (1, 16) of fresh
// mixins that hold nothing, so the first call compares with the default.
struct Styles {
    GTextInfoMixin text;
    GFillInfoMixin fill;
    GLineInfoMixin line;
};

TEST_F(StyleMixins, SettersAnswerWhetherARedrawIsNeeded) {
    const GRP<GGradient> gradient = GGradient::Create();
    struct Case {
        const char* name;
        std::function<bool(Styles&)> set;
        bool first;
        bool second;
    };
    const Case cases[] = {
        {"text colour", [](Styles& s) { return s.text.SetTextColor(kGreen, 1, 16); }, true, false},
        {"text colour, alpha only",
         [](Styles& s) { return s.text.SetTextColor(GRGB(128, 0, 0, 0), 1, 16); }, true, false},
        {"second colour", [](Styles& s) { return s.text.SetTextColor2(GRGB(0, 0, 200, 0), 1, 16); }, true, false},
        {"second colour, alpha only",
         [](Styles& s) { return s.text.SetTextColor2(GRGB(255, 0, 0, 0), 1, 16); }, false, false},
        {"font", [](Styles& s) { return s.text.SetTextFont(kDefaultFont + 1, 1, 16); }, true, false},
        {"font unchanged", [](Styles& s) { return s.text.SetTextFont(kDefaultFont, 1, 16); }, false, false},
        {"text style", [](Styles& s) { return s.text.SetTextStyle(kAlignCentre, 1, 16); }, true, false},
        {"text size", [](Styles& s) { return s.text.SetTextSize(14.0f, 1, 16); }, true, false},
        {"text size NaN", [](Styles& s) { return s.text.SetTextSize(kNaN, 1, 16); }, true, true},
        {"fill colour", [](Styles& s) { return s.fill.SetFillColor(kGreen, 1, 16); }, true, false},
        {"fill gradient", [&](Styles& s) { return s.fill.SetFillGradient(gradient, 1, 16); }, true, false},
        {"clear a fill that is off", [](Styles& s) { return s.fill.ClearFill(1, 16); }, false, false},
        {"fill mode", [](Styles& s) { return s.fill.SetFillMode(GMode(), 1, 16); }, true, true},
        {"fill mode kind", [](Styles& s) { return s.fill.SetFillModeKind(kModeSrcOver, 1, 16); }, true, true},
        {"fill opacity", [](Styles& s) { return s.fill.SetFillOpacity(128, 1, 16); }, true, false},
        {"fill opacity unchanged", [](Styles& s) { return s.fill.SetFillOpacity(255, 1, 16); }, false, false},
        {"channel mask", [](Styles& s) { return s.fill.SetFillChannelMask(7, 1, 16); }, true, false},
        // The byte stored is 15, which never equals the whole word 0x10F.
        {"channel mask wider than a byte", [](Styles& s) { return s.fill.SetFillChannelMask(0x10F, 1, 16); },
         true, true},
        {"line colour", [](Styles& s) { return s.line.SetLineColor(kGreen, 1, 16); }, true, false},
        {"line style", [](Styles& s) { return s.line.SetLineStyle(0x40, 1, 16); }, true, false},
        {"line mode", [](Styles& s) { return s.line.SetLineMode(GMode(), 1, 16); }, true, true},
        {"line gradient", [&](Styles& s) { return s.line.SetLineGradient(gradient, 1, 16); }, true, false},
        {"line width", [](Styles& s) { return s.line.SetLineWidth(2.0f, 1, 16); }, true, false},
        {"line width unchanged", [](Styles& s) { return s.line.SetLineWidth(1.0f, 1, 16); }, false, false},
        {"line width NaN", [](Styles& s) { return s.line.SetLineWidth(kNaN, 1, 16); }, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Styles styles;
        EXPECT_EQ(c.set(styles), c.first);
        EXPECT_EQ(c.set(styles), c.second);
    }
}

TEST_F(StyleMixins, FillSettersChangeTheStoredStyle) {
    GFillInfoMixin fills;
    const GRP<GGradient> gradient = GGradient::Create();
    EXPECT_TRUE(fills.SetFillGradient(gradient, 2, 0));  // a gradient turns the fill on
    GIFill fill = fills.GetFillInfo(2, 0);
    EXPECT_TRUE(fill.IsFillOn());
    EXPECT_EQ(fill.GetFillGradient().Get(), gradient.Get());

    EXPECT_TRUE(fills.ClearFill(2, 0));
    EXPECT_FALSE(fills.ClearFill(2, 0));
    EXPECT_TRUE(fills.SetFillModeKind(kModeMultiply, 2, 0));
    EXPECT_TRUE(fills.SetFillChannelMask(0x107, 2, 0));
    fill = fills.GetFillInfo(2, 0);
    EXPECT_FALSE(fill.IsFillOn());
    EXPECT_EQ(fill.GetFillMode().mode, static_cast<uint32_t>(kModeMultiply));
    EXPECT_EQ(fill.GetFillMode().channels, 7);

    EXPECT_TRUE(fills.SetFillGradient(GRP<GGradient>(), 2, 0));
    EXPECT_FALSE(fills.GetFillInfo(2, 0).GetFillGradient());
}

}  // namespace
