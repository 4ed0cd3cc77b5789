#pragma once
// What the slider and knob tests share: a root on a recording host, a spy
// on the change messages and presses, drags and releases at root points.

#include <memory>
#include <string>
#include <vector>

#include "tests/toolkit/views/core/recording_host.h"
#include "tests/toolkit/views/core/view_spy.h"
#include "toolkit/drawing/port.h"
#include "toolkit/images/image.h"
#include "toolkit/views/controls/control.h"

namespace striptest {

using Strings = std::vector<std::string>;

// Value messages as "sender:value id:value", the others as "code:view id:sub".
struct MessageSpy : GListener {
    Strings log;
    void Message(GChangeMessage& m) override {
        log.push_back(std::to_string(m.GetId()) + ":" + std::to_string(m.GetValueId()) + ":" +
                      std::to_string(m.GetValue()));
    }
};

namespace keys {
constexpr platform::appkit::Modifiers kNone{};
constexpr platform::appkit::Modifiers kCommand{true, false, false, false};
constexpr platform::appkit::Modifiers kOption{false, true, false, false};
constexpr platform::appkit::Modifiers kShift{false, false, false, true};
}  // namespace keys

inline platform::appkit::MouseEvent Mouse(double x, double y, platform::appkit::Modifiers modifiers = {}) {
    platform::appkit::MouseEvent event;
    event.location = {x, y};
    event.modifiers = modifiers;
    return event;
}

struct RootFixture {
    CRecordingHost host;
    CRecordingRoot root{300, 200};
    MessageSpy spy;

    void Open(GControl* control) {
        root.AttachToHost(&host);
        root.Open(true, true, true);
        root.SetWindowActive(true);
        control->AddListener(&spy);
        GControl::SetCurrentHotSpot({0, 0});
    }
    void Press(double x, double y, platform::appkit::Modifiers modifiers = {}) {
        root.OnHostMouseDown(GMouseDownEvent(Mouse(x, y, modifiers)));
    }
    void Drag(double x, double y, platform::appkit::Modifiers modifiers = {}) {
        root.OnHostMouseDrag(GMouseDragEvent(Mouse(x, y, modifiers), {0, 0}));
    }
    void Release(double x, double y, platform::appkit::Modifiers modifiers = {}) {
        root.OnHostMouseUp(GMouseUpEvent(Mouse(x, y, modifiers)));
    }
    GRGB ScreenPixel(long x, long y) const {
        GRGB colour;
        root.GetScreenImage()->GetPixel(x, y, colour);
        return colour;
    }
};

// The flat colour behind the sliders under test, so that a pixel of the
// screen tells a slider's picture from the space around it.
constexpr GRGB kFace(255, 20, 20, 20);

class CFace : public GView {
public:
    using GView::GView;
    void Draw(GPort* port) override {
        port->GIFill::SetColor(kFace);
        port->FillRect({0, 0, GetFrame().Width(), GetFrame().Height()});
    }
};

// One flat colour over the whole picture.
inline GRP<GImage> Plain(long width, long height, const GRGB& colour) {
    GRP<GImage> image = GImage::CreateBlank(width, height, kPixelFormatARGB);
    image->Fill(colour);
    return image;
}

}  // namespace striptest
