#pragma once
// Diagnostic texts about windows and views: the key-view loop of a window,
// and where a rectangle lies within another, on its screen, or as a window's
// frame. Nothing in the program calls them; they are there for debugging.

#include <functional>
#include <optional>
#include <string>

#include "app/document/plist_forms.h"

// A view as far as the dumps look at it.
class SvDumpView {
public:
    virtual ~SvDumpView() = default;
    virtual const SvDumpView* nextKeyView() const = 0;
    virtual const SvDumpView* nextValidKeyView() const = 0;
    virtual std::string description() const = 0;
};

struct SvDumpScreen {
    sv::Rect frame;
    sv::Rect visibleFrame;  // without menu bar and dock
};

class SvDumpWindow {
public:
    virtual ~SvDumpWindow() = default;
    // The first responder when it is a view, else null.
    virtual const SvDumpView* firstResponderView() const = 0;
    virtual sv::Rect frame() const = 0;
    virtual sv::Rect contentRectForFrameRect(sv::Rect frame) const = 0;
    // The screen the window is on; nothing when it is on none.
    virtual std::optional<SvDumpScreen> screen() const = 0;
};

// Where the line-by-line log goes; standard error by default.
using SvDumpLog = std::function<void(const std::string& line)>;

// Logs the window's key-view loop from its first responder: one line per
// step, and both successors where the next key view is not the next valid
// one. Stops back at the first view, at a missing view or after 10 steps,
// and logs the step where it stopped.
void SvDumpKeyViewLoop(const SvDumpWindow& window, const SvDumpLog& log = {});

std::string SvDescribeRectInRect(sv::Rect outer, sv::Rect inner);
// Null for the main screen.
std::string SvDescribeRectOnScreen(const SvDumpScreen* screen, sv::Rect rect);
std::string SvDescribeWindowFrame(const SvDumpWindow& window);

// The main screen, installed by the application; without one the main
// screen has empty frames.
void SvSetMainScreenForDumps(std::function<std::optional<SvDumpScreen>()> mainScreen);
