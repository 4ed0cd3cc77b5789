#include "toolkit/shape-graph/controls/click_area.h"

#include <bit>
#include <cstdint>

#include "toolkit/views/core/events.h"

namespace {

// The button as the listeners read it: a float's bits in the message word.
uint32_t ButtonBits(short button) {
    float code = 0.0f;
    if (button == kButtonOther) code = 1.0f;
    else if (button == kButtonRight) code = 2.0f;
    return std::bit_cast<uint32_t>(code);
}

// Clears the flag however the delivery ends.
class SendingScope {
public:
    explicit SendingScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~SendingScope() { flag_ = false; }
    SendingScope(const SendingScope&) = delete;
    SendingScope& operator=(const SendingScope&) = delete;

private:
    bool& flag_;
};

}  // namespace

GViewClickArea::GViewClickArea(GView* parent, const TInfo& info) : GView(parent, info) {}

GViewClickArea::GViewClickArea(GView* parent, long id, const Rect& frame) : GView(parent, id, frame) {}

GViewClickArea::~GViewClickArea() = default;

bool GViewClickArea::HandleMouseDown(const GMouseDownEvent& event) {
    return Report(kMessagePress, event, event.GetButton());
}

bool GViewClickArea::HandleMouseUp(const GMouseUpEvent& event) {
    return Report(kMessageRelease, event, event.GetButton());
}

bool GViewClickArea::Report(long message, const GMouseEvent& event, short button) {
    Point local = event.GetPositionF();
    RootToLocal(local);
    GChangeMessage change(message, GetId(), static_cast<long>(local.x), static_cast<long>(local.y),
                          static_cast<long>(ButtonBits(button)), true);
    const SendingScope sending(sending_);
    GSender::Notify(change);
    return true;
}
