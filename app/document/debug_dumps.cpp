#include "app/document/debug_dumps.h"

#include <cstdio>
#include <iostream>

namespace {

constexpr int kMaxKeyViewSteps = 10;

std::function<std::optional<SvDumpScreen>()>& mainScreenFunction() {
    static std::function<std::optional<SvDumpScreen>()> function;
    return function;
}

SvDumpScreen mainScreen() {
    if (mainScreenFunction())
        if (auto screen = mainScreenFunction()()) return *screen;
    return {};
}

std::string describe(const SvDumpView* view) { return view != nullptr ? view->description() : "(null)"; }

std::string format(const char* pattern, double a, double b, double c, double d) {
    char line[256];
    std::snprintf(line, sizeof line, pattern, a, b, c, d);
    return line;
}

double maxX(sv::Rect r) { return r.origin.x + r.size.width; }
double maxY(sv::Rect r) { return r.origin.y + r.size.height; }

}  // namespace

void SvDumpKeyViewLoop(const SvDumpWindow& window, const SvDumpLog& log) {
    const SvDumpLog write = log ? log : SvDumpLog([](const std::string& line) { std::cerr << line << '\n'; });
    const SvDumpView* first = window.firstResponderView();
    if (first == nullptr) return;
    const SvDumpView* view = first;
    int step = 0;
    do {
        write("    " + std::to_string(step) + ") " + describe(view));
        const SvDumpView* next = view->nextKeyView();
        const SvDumpView* nextValid = view->nextValidKeyView();
        if (next != nextValid) {
            write("        [theView nextKeyView] = " + describe(next));
            write("        [theView nextValidKeyView] = " + describe(nextValid));
        }
        view = next;
        ++step;
    } while (view != nullptr && view != first && step < kMaxKeyViewSteps);
    write("    " + std::to_string(step) + ") " + describe(view));
}

std::string SvDescribeRectInRect(sv::Rect outer, sv::Rect inner) {
    std::string text = "{\n";
    text += format("\tleft =\t\t%.1f\t\t(width = %.1f)\tright = %.1f\t(%.1f)\n", inner.origin.x - outer.origin.x,
                   inner.size.width, maxX(outer) - maxX(inner), outer.size.width);
    text += format("\tbottom =\t%.1f\t\t(height = %.1f)\ttop = %.1f\t\t(%.1f)\n", inner.origin.y - outer.origin.y,
                   inner.size.height, maxY(outer) - maxY(inner), outer.size.height);
    text += "\tinner = " + sv::stringFromRect(inner) + "\n";
    text += "\touter = " + sv::stringFromRect(outer) + "\n";
    return text + "}";
}

std::string SvDescribeRectOnScreen(const SvDumpScreen* screen, sv::Rect rect) {
    const SvDumpScreen on = screen != nullptr ? *screen : mainScreen();
    return "visible screen frame:\n" + SvDescribeRectInRect(on.visibleFrame, rect) + "\n\nwhole screen frame:\n" +
           SvDescribeRectInRect(on.frame, rect);
}

std::string SvDescribeWindowFrame(const SvDumpWindow& window) {
    const auto screen = window.screen();
    const SvDumpScreen* on = screen ? &*screen : nullptr;
    const sv::Rect frame = window.frame();
    return "window frame:\n" + SvDescribeRectOnScreen(on, frame) + "\n\nwindow content:\n" +
           SvDescribeRectOnScreen(on, window.contentRectForFrameRect(frame));
}

void SvSetMainScreenForDumps(std::function<std::optional<SvDumpScreen>()> function) {
    mainScreenFunction() = std::move(function);
}
