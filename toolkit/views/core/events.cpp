#include "toolkit/views/core/events.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "toolkit/foundation/clock.h"

namespace appkit = platform::appkit;

void GModifier::SetFromKeys(const appkit::Modifiers& keys) {
    bits_ = 0;
    if (keys.option) bits_ |= kOption;
    if (keys.shift) bits_ |= kShift;
    if (keys.control) bits_ |= kControl;
    if (keys.command) bits_ |= kCommand;
}

GEvent::GEvent() : time_(static_cast<long>(GTimer::Get()->GetElapsedMilliseconds())) {}

GEvent::GEvent(const appkit::Modifiers& keys) : GEvent() { modifiers_.SetFromKeys(keys); }

namespace {

long TruncateToLong(double value) { return std::isfinite(value) ? static_cast<long>(std::trunc(value)) : 0; }

}  // namespace

GMouseEvent::GMouseEvent(const appkit::Point& location, const appkit::Modifiers& keys)
    : GEvent(keys), position_{TruncateToLong(location.x), TruncateToLong(location.y)} {}

GGeoPoint<long> GMouseEvent::OffsetPosition(const GGeoPoint<long>& delta) {
    position_.x += delta.x;
    position_.y += delta.y;
    return position_;
}

bool GMouseEvent::SetPosition(const GGeoPoint<long>& position) {
    if (position == position_) return false;
    position_ = position;
    return true;
}

short GButtonFrom(appkit::MouseButton button) {
    switch (button) {
        case appkit::MouseButton::left: return kButtonLeft;
        case appkit::MouseButton::right: return kButtonRight;
        case appkit::MouseButton::other: return kButtonOther;
    }
    return kButtonNone;
}

GMouseDownEvent::GMouseDownEvent(const appkit::MouseEvent& event)
    : GMouseEvent(event.location, event.modifiers), button_(GButtonFrom(event.button)), clickCount_(event.clickCount) {}

GMouseDragEvent::GMouseDragEvent(const appkit::MouseEvent& event, const GGeoPoint<long>& delta)
    : GMouseDownEvent(event), deltaX_(delta.x), deltaY_(delta.y) {}

GMouseUpEvent::GMouseUpEvent(const appkit::MouseEvent& event)
    : GMouseEvent(event.location, event.modifiers), button_(GButtonFrom(event.button)), clickCount_(event.clickCount) {}

GMouseWheelEvent::GMouseWheelEvent(const appkit::WheelEvent& event)
    : GMouseEvent(event.location, event.modifiers),
      deltaX_(TruncateToLong(event.deltaX)),
      deltaY_(TruncateToLong(event.deltaY)) {}

GMouseWheelEvent::GMouseWheelEvent(const appkit::Point& location, const appkit::Modifiers& keys,
                                   const GGeoPoint<long>& steps)
    : GMouseEvent(location, keys), deltaX_(steps.x), deltaY_(steps.y) {}

namespace {

// The byte a key types, as the old keyboard handlers knew it; keys without
// one (arrows, function keys, anything beyond ASCII) have none.
unsigned char OneByteForm(const appkit::KeyEvent& event) {
    switch (event.key) {
        case appkit::Key::character:
            if (event.characters.size() == 1 && static_cast<unsigned char>(event.characters[0]) < 0x80)
                return static_cast<unsigned char>(event.characters[0]);
            return GKeyEvent::kNoKey;
        case appkit::Key::space: return ' ';
        case appkit::Key::returnKey: return '\r';
        case appkit::Key::enter: return 0x03;
        case appkit::Key::tab: return '\t';
        case appkit::Key::escape: return 0x1B;
        case appkit::Key::deleteBackward: return 0x08;
        case appkit::Key::deleteForward: return 0x7F;
        default: return GKeyEvent::kNoKey;
    }
}

}  // namespace

GKeyEvent::GKeyEvent(const appkit::KeyEvent& event) : GEvent(event.modifiers), key_(OneByteForm(event)) {}

GEventState& GGetEventState() {
    static GEventState state;
    return state;
}

long GKeyRepeatTicksToMilliseconds(long ticks) {
    constexpr long kMaxTicks = 128;
    return std::min(ticks, kMaxTicks) * 1000 / 60;
}

long GetKeyRepeatDelay() { return GKeyRepeatTicksToMilliseconds(appkit::keyRepeatTicks().delay); }

long GetKeyRepeatInterval() { return GKeyRepeatTicksToMilliseconds(appkit::keyRepeatTicks().interval); }

GGeoPoint<long> GetGlobalMouse() {
    const appkit::Point at = appkit::pointerLocation();
    return {TruncateToLong(at.x), TruncateToLong(at.y)};
}
