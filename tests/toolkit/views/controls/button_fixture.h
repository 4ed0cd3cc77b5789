#pragma once
// A root on a recording host with buttons in it, a message spy, and presses,
// drags and releases in root coordinates.

#include <string>
#include <vector>

#include "tests/toolkit/views/core/recording_host.h"
#include "tests/toolkit/views/core/view_spy.h"
#include "toolkit/views/controls/control.h"

namespace button_test {

namespace appkit = platform::appkit;
using Strings = std::vector<std::string>;

// Records edit and value messages as "id:sub:value", value messages with
// " force" when forced; the pointer's comings and goings only when asked.
struct MessageSpy : GListener {
    Strings log;
    bool hover = false;
    void Message(GChangeMessage& m) override {
        const long id = m.GetId();
        if (!hover && (id == GControl::kMouseEnteredMessage || id == GControl::kMouseLeftMessage)) return;
        std::string line = std::to_string(id) + ":" + std::to_string(m.GetValueId()) + ":" +
                           std::to_string(m.GetValue());
        if (id > 0 && m.IsFinal()) line += " force";
        log.push_back(line);
    }
};

inline GView::TInfo Frame(long id, long left, long top, long width, long height) {
    GView::TInfo info;
    info.Set(id, left, top, width, height, true, true, false, false, false, false);
    return info;
}

inline appkit::MouseEvent Mouse(double x, double y, appkit::Modifiers keys = {}) {
    appkit::MouseEvent event;
    event.location = {x, y};
    event.modifiers = keys;
    return event;
}

inline constexpr appkit::Modifiers kOption{false, true, false, false};

struct RootFixture {
    CRecordingHost host;
    CRecordingRoot root{200, 100};
    MessageSpy spy;

    RootFixture() { root.AttachToHost(&host); }
    void Open() {
        root.Open(true, true, true);
        root.SetWindowActive(true);
        GControl::SetCurrentHotSpot({0, 0});
    }
    void Listen(GControl* control) { control->AddListener(&spy); }
    void Press(double x, double y, appkit::Modifiers keys = {}) {
        root.OnHostMouseDown(GMouseDownEvent(Mouse(x, y, keys)));
    }
    void Drag(double x, double y) { root.OnHostMouseDrag(GMouseDragEvent(Mouse(x, y), {0, 0})); }
    void Release(double x, double y, appkit::Modifiers keys = {}) {
        root.OnHostMouseUp(GMouseUpEvent(Mouse(x, y, keys)));
    }
    void Move(double x, double y) { root.OnHostMouseMoved(GMouseEvent({x, y}, {})); }
};

}  // namespace button_test
