// The value edit tool: drags at a fixed number of pixels per unit along
// the chosen axis, a press that grabs the value where it stands, the value
// text through a format that may hold one fixed-point conversion only,
// the caption, one inline editor, option-click reset.

#include "toolkit/shape-graph/tools/value_edit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/toolkit/shape-graph/tools/recording_font.h"
#include "tests/toolkit/shape-graph/tools/tool_graph_fixture.h"
#include "toolkit/images/image.h"

namespace {

constexpr long kFontId = 9;
constexpr GRGB kText(255, 20, 30, 40);

RecordingFont gFont;
GPortFont* LookUp(long id) { return id == kFontId ? &gFont : nullptr; }

// Hit zone 100 x 20 at offset (10, 30); caption 40 px, value text 60 px:
// the value text's centre is at (80, 40) in the owner's pixels.
struct EditGraph : ToolGraph {
    GRP<ZUZValue> value = Rational(1, 0, -50, 50, 5000);
    GRP<ZUZToEdit> edit;
    explicit EditGraph(bool inlineEdit = false) : edit(ZUZToEdit::Create("edit", root.Get(), value, inlineEdit)) {
        edit->SetPxOffset({10, 30});
        edit->SetPxRectHit({0, 0, 100, 20});
        edit->SetPxRectName({0, 0, 40, 20});
        edit->SetPxRectValue({40, 0, 100, 20});
        for (long style : {1, 2}) {
            edit->SetTextFont(kFontId, style, 0);
            edit->SetTextColor(kText, style, 0);
        }
    }
    ZUZTool::Pair Hit() const { return {ZUZToEdit::kPartValue, 1}; }
    void Draw() {
        gFont.drawn.clear();
        GRP<GImage> image = GImage::CreateBlank(200, 100, kPixelFormatARGB);
        GRP<GPort> port = GPort::CreateForImage(image);
        edit->Draw(*port, {0, 0, 200, 100});
    }
};

class ShapeGraphValueEdit : public ::testing::Test {
protected:
    void SetUp() override {
        GSetPortFontLookup(LookUp);
        gFont.drawn.clear();
    }
    void TearDown() override { GSetPortFontLookup(nullptr); }
};

TEST_F(ShapeGraphValueEdit, DragMapsPixelsToValueAlongTheChosenAxis) {
    struct Case {
        long axes;
        ZUZPxPoint point;
        double expected;
    };
    // Scale 2 px per unit around the centre (80, 40); x wins when both
    // axes are set.
    const Case cases[] = {
        {ZUZToEdit::kAxisX, {90, 40}, 5.0},  {ZUZToEdit::kAxisX, {70, 12}, -5.0},
        {ZUZToEdit::kAxisY, {80, 30}, 5.0},  {ZUZToEdit::kAxisY, {99, 50}, -5.0},
        {ZUZToEdit::kAxisX | ZUZToEdit::kAxisY, {86, 20}, 3.0},
    };
    for (const Case& c : cases) {
        EditGraph g;
        g.edit->SetScale(2.0);
        g.edit->SetAxes(c.axes);
        g.edit->OnZUZActionBegin(g.Hit(), {80, 40});
        g.edit->OnZUZAction(g.Hit(), c.point, true, true);
        EXPECT_DOUBLE_EQ(g.value->GetValue(), c.expected) << c.axes << " " << c.point.x << "," << c.point.y;
        // The release writes the last point too.
        g.edit->OnZUZActionEnd(g.Hit(), {c.point.x, c.point.y}, true);
        EXPECT_DOUBLE_EQ(g.value->GetValue(), c.expected);
        EXPECT_FALSE(g.edit->IsClicked());
    }
}

TEST_F(ShapeGraphValueEdit, PressGrabsTheValueWhereItStands) {
    EditGraph g;
    g.edit->SetScale(2.0);
    g.value->SetValue(3.0, false, true, false);
    // The value sits 6 px above the centre; a press 4 px below it.
    g.edit->OnZUZActionBegin(g.Hit(), {85, 38});
    EXPECT_EQ(g.host.grabOffset, GGeoPoint<float>(85 - 80, 38 - (40 - 6)));
    // The control hands the drag the point less the grab offset.
    const ZUZPxPoint delivered(85 - g.host.grabOffset.x, 38 - g.host.grabOffset.y);
    EXPECT_TRUE(g.edit->OnZUZAction(g.Hit(), delivered, true, true).IsEmpty());
    EXPECT_DOUBLE_EQ(g.value->GetValue(), 3.0);
    // Moving 4 px up from there adds 2.
    EXPECT_EQ(g.edit->OnZUZAction(g.Hit(), {delivered.x, delivered.y - 4}, true, true),
              GGeoRect<float>(50, 30, 110, 50));
    EXPECT_DOUBLE_EQ(g.value->GetValue(), 5.0);
}

TEST_F(ShapeGraphValueEdit, HitZoneAndOptionClick) {
    EditGraph g;
    EXPECT_EQ(g.edit->HitTest({10, 30}).part, ZUZToEdit::kPartValue) << "top-left corner is inside";
    EXPECT_EQ(g.edit->HitTest({10, 30}).subPart, 1);
    EXPECT_EQ(g.edit->HitTest({110, 40}).part, 0) << "right edge is outside";
    EXPECT_EQ(g.edit->HitTest({50, 50}).part, 0) << "bottom edge is outside";
    EXPECT_EQ(g.edit->GetPxRect(), GGeoRect<float>(10, 30, 110, 50));

    g.value->SetValue(20, false, true, false);
    EXPECT_TRUE(g.edit->OnZUZOptionClick(g.Hit(), {}, Keys(true, true)).IsEmpty());
    EXPECT_EQ(g.edit->OnZUZOptionClick(g.Hit(), {}, Keys(true)), g.edit->GetPxRect());
    EXPECT_DOUBLE_EQ(g.value->GetValue(), 0) << "the reset control value 5000 is the middle of -50..50";
}

TEST_F(ShapeGraphValueEdit, FormatTakesOneFixedPointConversion) {
    const double v = 3.25;
    const auto printed = [v](const char* format) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, format, v);
        return std::string(buffer);
    };
    struct Case {
        std::string format;
        std::string expected;
    };
    const Case cases[] = {
        {"%5.2f", printed("%5.2f")},
        {"Gain %.1f dB", printed("Gain %.1f dB")},
        {"%+7.3f", printed("%+7.3f")},
        // No "f", an "f" ahead of the "%", an "f" too far, a second
        // conversion or one that is not fixed-point: six decimals.
        {"%d", printed("%f")},
        {"freq %.1f", printed("%f")},
        {"%10.3lf", printed("%f")},
        {"%+08.3f", printed("%f")},
        {"%.1f %s", printed("%f")},
        {"%n%f", printed("%f")},
        {"", printed("%f")},
    };
    for (const Case& c : cases) {
        EditGraph g;
        g.value->SetValue(v, false, true, false);
        g.edit->SetFormat(c.format);
        EXPECT_EQ(g.edit->GetValueText(), c.expected) << '"' << c.format << '"';
    }
}

TEST_F(ShapeGraphValueEdit, DrawsCaptionColonAndValueText) {
    EditGraph g;
    g.edit->SetFormat("%.1f");
    g.value->SetValue(-2.5, false, true, false);
    g.Draw();
    EXPECT_FALSE(gFont.Find(":")) << "no caption, no colon";
    ASSERT_TRUE(gFont.Find("-2.5"));
    EXPECT_EQ(gFont.Find("-2.5")->colour, kText);

    g.edit->SetNameText("Gain");
    g.Draw();
    ASSERT_TRUE(gFont.Find("Gain"));
    ASSERT_TRUE(gFont.Find(":"));
    EXPECT_GT(gFont.Find(":")->origin.x, gFont.Find("Gain")->origin.x) << "the colon follows the caption";
    EXPECT_TRUE(gFont.Find("-2.5"));

    // Without its owner's control the tool draws nothing.
    GRP<ZUZToEdit> loose = ZUZToEdit::Create("loose", nullptr, g.value, false);
    GRP<GImage> image = GImage::CreateBlank(20, 20, kPixelFormatARGB);
    EXPECT_FALSE(loose->Draw(*GPort::CreateForImage(image), {0, 0, 20, 20}));
}

// The editor itself is attached in a real graph control (see the window
// test); a tool that was not asked for one never makes it.
TEST_F(ShapeGraphValueEdit, NoInlineEditorUnlessAskedAndInAControl) {
    for (bool inlineEdit : {false, true}) {
        EditGraph g(inlineEdit);
        EXPECT_TRUE(g.edit->UpdateValues().IsEmpty()) << "the recording host is no toolkit control";
        EXPECT_EQ(g.edit->GetInlineEditor(), nullptr);
    }
}

}  // namespace
