#include "app/document/debug_dumps.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class FakeView : public SvDumpView {
public:
    explicit FakeView(std::string name) : m_name(std::move(name)) {}
    const FakeView* next = nullptr;
    const FakeView* nextValid = nullptr;
    const SvDumpView* nextKeyView() const override { return next; }
    const SvDumpView* nextValidKeyView() const override { return nextValid; }
    std::string description() const override { return "<" + m_name + ">"; }

private:
    std::string m_name;
};

class FakeWindow : public SvDumpWindow {
public:
    const SvDumpView* first = nullptr;
    sv::Rect frameRect{{100, 50}, {400, 300}};
    std::optional<SvDumpScreen> onScreen;
    const SvDumpView* firstResponderView() const override { return first; }
    sv::Rect frame() const override { return frameRect; }
    sv::Rect contentRectForFrameRect(sv::Rect f) const override {
        return {f.origin, {f.size.width, f.size.height - 22}};  // a title bar of 22
    }
    std::optional<SvDumpScreen> screen() const override { return onScreen; }
};

// Views v0..v(n-1), each leading to the next, the last back to the first.
std::vector<std::unique_ptr<FakeView>> ring(int n) {
    std::vector<std::unique_ptr<FakeView>> views;
    for (int i = 0; i < n; ++i) views.push_back(std::make_unique<FakeView>("v" + std::to_string(i)));
    for (int i = 0; i < n; ++i) views[i]->next = views[i]->nextValid = views[(i + 1) % n].get();
    return views;
}

std::vector<std::string> dump(const SvDumpWindow& window) {
    std::vector<std::string> lines;
    SvDumpKeyViewLoop(window, [&](const std::string& line) { lines.push_back(line); });
    return lines;
}

TEST(DebugDumps, KeyViewLoopStopsBackAtTheFirstViewAtNullOrAfterTenSteps) {
    FakeWindow window;
    EXPECT_TRUE(dump(window).empty()) << "no view as first responder";

    auto views = ring(3);
    FakeView hidden("hidden");
    views[1]->nextValid = &hidden;
    window.first = views[0].get();
    EXPECT_EQ(dump(window), (std::vector<std::string>{"    0) <v0>", "    1) <v1>",
                                                      "        [theView nextKeyView] = <v2>",
                                                      "        [theView nextValidKeyView] = <hidden>", "    2) <v2>",
                                                      "    3) <v0>"}));

    views[2]->next = views[2]->nextValid = nullptr;
    EXPECT_EQ(dump(window), (std::vector<std::string>{"    0) <v0>", "    1) <v1>",
                                                      "        [theView nextKeyView] = <v2>",
                                                      "        [theView nextValidKeyView] = <hidden>", "    2) <v2>",
                                                      "    3) (null)"}));

    auto longRing = ring(15);
    window.first = longRing[0].get();
    const auto lines = dump(window);
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines.back(), "    10) <v10>");
}

TEST(DebugDumps, RectanglesAreDescribedByTheirDistancesToTheEdges) {
    const sv::Rect outer{{0, 0}, {1000, 800}};
    const sv::Rect inner{{100, 50}, {300, 200.5}};
    EXPECT_EQ(SvDescribeRectInRect(outer, inner),
              "{\n"
              "\tleft =\t\t100.0\t\t(width = 300.0)\tright = 600.0\t(1000.0)\n"
              "\tbottom =\t50.0\t\t(height = 200.5)\ttop = 549.5\t\t(800.0)\n"
              "\tinner = " + sv::stringFromRect(inner) + "\n"
              "\touter = " + sv::stringFromRect(outer) + "\n"
              "}");

    const SvDumpScreen screen{{{0, 0}, {1440, 900}}, {{0, 40}, {1440, 838}}};
    const std::string onScreen = "visible screen frame:\n" + SvDescribeRectInRect(screen.visibleFrame, inner) +
                                 "\n\nwhole screen frame:\n" + SvDescribeRectInRect(screen.frame, inner);
    EXPECT_EQ(SvDescribeRectOnScreen(&screen, inner), onScreen);
    SvSetMainScreenForDumps([&] { return std::optional(screen); });
    EXPECT_EQ(SvDescribeRectOnScreen(nullptr, inner), onScreen) << "the main screen when none is given";

    FakeWindow window;  // on no screen: described on the main screen
    const sv::Rect content{{100, 50}, {400, 278}};
    EXPECT_EQ(SvDescribeWindowFrame(window), "window frame:\n" + SvDescribeRectOnScreen(&screen, window.frameRect) +
                                                 "\n\nwindow content:\n" + SvDescribeRectOnScreen(&screen, content));
    SvSetMainScreenForDumps({});
}

}  // namespace
