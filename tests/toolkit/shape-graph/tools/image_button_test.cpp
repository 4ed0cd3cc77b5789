// The image button tool: the frame its state shows, hits on opaque pixels
// of that frame only, toggle and momentary switching, option-click reset.

#include "toolkit/shape-graph/tools/image_button.h"

#include <gtest/gtest.h>

#include "tests/toolkit/shape-graph/tools/tool_graph_fixture.h"
#include "toolkit/images/image.h"

namespace {

constexpr long kFrame = 10;
constexpr GRGB kClear(0, 0, 0, 0), kSolid(255, 200, 40, 40);
constexpr uint32_t kVisibleEnabled = 0xff, kTouched = 0xf00, kClicked = 0xf000;

// Six 10 x 10 frames side by side; the off frames are opaque on their left
// half only, the others all over.
GRP<GImage> Strip() {
    GRP<GImage> strip = GImage::CreateTiled(6, 1, kFrame, kFrame, kPixelFormatARGB);
    strip->Fill(kClear, kChannelsAll);
    for (long frame = 0; frame < 6; ++frame) {
        GGeoRect<long> tile;
        strip->GetTileRect(frame, 0, tile);
        const long width = frame % 2 == 0 ? kFrame / 2 : kFrame;
        for (long y = tile.top; y < tile.bottom; ++y)
            for (long x = tile.left; x < tile.left + width; ++x) strip->SetPixel(x, y, kSolid, GMode());
    }
    return strip;
}

struct ButtonGraph : ToolGraph {
    GRP<ZUZValue> on = Switch(1, false);
    GRP<ZUZToButton> button = ZUZToButton::Create("button", root.Get(), on);
    ButtonGraph() {
        button->SetImage(ZUZToButton::kImageButton, Strip(), 0);
        button->SetPxRect({0, 0, kFrame, kFrame});
        button->SetPxOffset({30, 20});
    }
    ZUZTool::Pair Hit() const { return {ZUZToButton::kPartButton, 1}; }
    void Press() { button->OnZUZActionBegin(Hit(), {32, 22}); }
    void Release() { button->OnZUZActionEnd(Hit(), {32, 22}, true); }
};

TEST(ShapeGraphImageButton, FrameFollowsStateAndValue) {
    ButtonGraph g;
    struct Case {
        uint32_t state;
        bool on;
        long frame;
    };
    const Case cases[] = {
        {kVisibleEnabled, false, 0},        {kVisibleEnabled, true, 1},
        {kVisibleEnabled | kTouched, false, 2}, {kVisibleEnabled | kTouched, true, 3},
        {kVisibleEnabled | kTouched | kClicked, false, 4}, {kClicked, true, 5},
        {0, true, -1},
    };
    for (const Case& c : cases) {
        g.on->SetOn(c.on, false, true, false);
        const auto [shown, frame] = g.button->GetFrameIndex(c.state);
        EXPECT_EQ(shown, c.frame != -1) << std::hex << c.state;
        EXPECT_EQ(frame, c.frame) << std::hex << c.state << " on " << c.on;
    }
}

TEST(ShapeGraphImageButton, HitsOnlyOpaquePixelsOfTheShownFrame) {
    ButtonGraph g;
    // (37, 25): inside the rectangle, over the clear right half of "off".
    EXPECT_EQ(g.button->HitTest({37, 25}).part, 0);
    EXPECT_EQ(g.button->HitTest({32, 25}).part, ZUZToButton::kPartButton);
    EXPECT_EQ(g.button->HitTest({32, 25}).subPart, 1);
    EXPECT_EQ(g.button->HitTest({41, 25}).part, 0) << "right of the rectangle";
    g.on->SetOn(true, false, true, false);
    EXPECT_EQ(g.button->HitTest({37, 25}).part, ZUZToButton::kPartButton) << "the on frame is opaque there";
}

TEST(ShapeGraphImageButton, ToggleAndMomentaryClicks) {
    ButtonGraph g;
    g.Press();
    EXPECT_TRUE(g.button->IsOn()) << "on at the press";
    g.Release();
    EXPECT_TRUE(g.button->IsOn()) << "a toggle stays on after its first click";
    EXPECT_EQ(g.control->GetValue(1), 1);
    g.Press();
    EXPECT_TRUE(g.button->IsOn()) << "still on while pressed";
    g.Release();
    EXPECT_FALSE(g.button->IsOn()) << "off after the second click";
    EXPECT_EQ(g.control->GetValue(1), 0);

    EXPECT_TRUE(g.button->SetMode(ZUZToButton::kModeMomentary));
    g.Press();
    EXPECT_TRUE(g.button->IsOn());
    g.Release();
    EXPECT_FALSE(g.button->IsOn()) << "momentary: on only between press and release";
    EXPECT_FALSE(g.button->IsClicked());
}

TEST(ShapeGraphImageButton, ReleaseElsewhereAndOptionClick) {
    ButtonGraph g;
    g.on->SetOn(true, false, true, false);
    g.button->SetMode(ZUZToButton::kModeMomentary);
    g.button->OnZUZActionEnd({}, {0, 0}, false);
    EXPECT_TRUE(g.button->IsOn()) << "a release off the button switches nothing";

    EXPECT_TRUE(g.button->OnZUZOptionClick(g.Hit(), {32, 22}, Keys(true, true)).IsEmpty()) << "option with shift";
    EXPECT_TRUE(g.button->IsOn());
    EXPECT_EQ(g.button->OnZUZOptionClick(g.Hit(), {32, 22}, Keys(true)), g.button->GetPxRect());
    EXPECT_FALSE(g.button->IsOn()) << "option alone resets to the default, off";
}

}  // namespace
