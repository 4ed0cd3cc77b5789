#pragma once
// The small event records the views receive: mouse down, drag, up, wheel,
// key down and up, update and activation. The root view builds them from
// the window layer's events (positions in the host view, which are root
// coordinates) and hands them to the view it picks; each view entry point
// hands copies to the view's attachments before the view's own hook.

#include <cstdint>

#include "platform/appkit/input.h"
#include "toolkit/drawing/geometry.h"

// The modifier keys as toolkit bits. The window layer's keys are mapped here
// once, so that every view reads the same bits.
class GModifier {
public:
    enum : int { kShift = 1, kControl = 2, kOption = 4, kCommand = 8 };

    GModifier() = default;
    explicit GModifier(const platform::appkit::Modifiers& keys) { SetFromKeys(keys); }
    virtual ~GModifier() = default;
    GModifier(const GModifier&) = default;
    GModifier& operator=(const GModifier&) = default;

    virtual void SetFromKeys(const platform::appkit::Modifiers& keys);
    int GetBits() const { return bits_; }
    bool operator==(const GModifier& other) const { return bits_ == other.bits_; }

private:
    int bits_ = 0;
};

class GEvent {
public:
    // Now on the toolkit clock, no keys held.
    GEvent();
    explicit GEvent(const platform::appkit::Modifiers& keys);
    virtual ~GEvent() = default;
    GEvent(const GEvent&) = default;
    GEvent& operator=(const GEvent&) = default;

    // Milliseconds on the toolkit clock when the event was made.
    long GetTime() const { return time_; }
    const GModifier& GetModifiers() const { return modifiers_; }
    bool IsCommandDown() const { return (modifiers_.GetBits() & GModifier::kCommand) != 0; }
    bool IsOptionDown() const { return (modifiers_.GetBits() & GModifier::kOption) != 0; }
    bool IsShiftDown() const { return (modifiers_.GetBits() & GModifier::kShift) != 0; }
    bool IsControlDown() const { return (modifiers_.GetBits() & GModifier::kControl) != 0; }

private:
    long time_ = 0;
    GModifier modifiers_;
};

class GMouseEvent : public GEvent {
public:
    GMouseEvent() = default;
    // The location truncated toward zero: (10.7, -3.2) is (10, -3).
    GMouseEvent(const platform::appkit::Point& location, const platform::appkit::Modifiers& keys);

    GGeoPoint<long> GetPosition() const { return position_; }
    GGeoPoint<float> GetPositionF() const {
        return {static_cast<float>(position_.x), static_cast<float>(position_.y)};
    }
    GGeoPoint<long> OffsetPosition(const GGeoPoint<long>& delta);
    // False when the position was already there.
    bool SetPosition(const GGeoPoint<long>& position);

private:
    GGeoPoint<long> position_{-1, -1};
};

// Mouse buttons as the views number them.
enum GMouseButton : short { kButtonNone = -1, kButtonLeft = 0, kButtonOther = 1, kButtonRight = 2 };

short GButtonFrom(platform::appkit::MouseButton button);

class GMouseDownEvent : public GMouseEvent {
public:
    GMouseDownEvent() = default;
    explicit GMouseDownEvent(const platform::appkit::MouseEvent& event);

    short GetButton() const { return button_; }
    long GetClickCount() const { return clickCount_; }
    bool IsLongClick() const { return longClick_; }
    // The host marks the press that its long-click timer turns into one.
    void SetLongClick(bool longClick) { longClick_ = longClick; }

private:
    short button_ = kButtonNone;
    long clickCount_ = 0;
    bool longClick_ = false;
};

class GMouseDragEvent : public GMouseDownEvent {
public:
    GMouseDragEvent() = default;
    // The window layer reports no motion of its own: the host passes the
    // distance from the last position it saw.
    GMouseDragEvent(const platform::appkit::MouseEvent& event, const GGeoPoint<long>& delta);

    long GetDeltaX() const { return deltaX_; }
    long GetDeltaY() const { return deltaY_; }

private:
    long deltaX_ = 0;
    long deltaY_ = 0;
};

class GMouseUpEvent : public GMouseEvent {
public:
    GMouseUpEvent() = default;
    explicit GMouseUpEvent(const platform::appkit::MouseEvent& event);

    short GetButton() const { return button_; }
    long GetClickCount() const { return clickCount_; }

private:
    short button_ = kButtonNone;
    long clickCount_ = 0;
};

class GMouseWheelEvent : public GMouseEvent {
public:
    GMouseWheelEvent() = default;
    // Deltas truncated toward zero.
    explicit GMouseWheelEvent(const platform::appkit::WheelEvent& event);
    // Whole steps, as the host view sums them.
    GMouseWheelEvent(const platform::appkit::Point& location, const platform::appkit::Modifiers& keys,
                     const GGeoPoint<long>& steps);

    long GetDeltaX() const { return deltaX_; }
    long GetDeltaY() const { return deltaY_; }

private:
    long deltaX_ = 0;
    long deltaY_ = 0;
};

class GKeyEvent : public GEvent {
public:
    static constexpr unsigned char kNoKey = 255;

    GKeyEvent() = default;
    // The key's one-byte form, kNoKey for keys that have none (arrows,
    // function keys, characters outside ASCII).
    explicit GKeyEvent(const platform::appkit::KeyEvent& event);

    unsigned char GetKey() const { return key_; }

private:
    unsigned char key_ = kNoKey;
};

class GKeyDownEvent : public GKeyEvent {
public:
    using GKeyEvent::GKeyEvent;
};

// The window layer reports no key codes: a key up carries the same byte as
// the key down of that key.
class GKeyUpEvent : public GKeyEvent {
public:
    using GKeyEvent::GKeyEvent;
};

class GUpdateEvent : public GEvent {
public:
    using GEvent::GEvent;
};

class GActivateEvent : public GEvent {
public:
    explicit GActivateEvent(bool active) : active_(active) {}
    bool IsActive() const { return active_; }

private:
    bool active_ = true;
};

// What the view entry points remember between events; main thread only.
struct GEventState {
    GModifier modifiers;
    // Root coordinates of the last press or release.
    GGeoPoint<float> lastMousePosition;
    // In the view that last took a mouse-moved event.
    GGeoPoint<float> lastLocalMousePoint;
    // Set from a press until the next release of any view.
    bool mouseButtonDown = false;
};

GEventState& GGetEventState();

// The system's key repeat in milliseconds: the hold before the first repeat
// and the time between repeats.
long GetKeyRepeatDelay();
long GetKeyRepeatInterval();
// Sixtieths of a second in milliseconds, at most 128 of them (2133 ms), so
// that a system set to "never repeat" still gives a usable time.
long GKeyRepeatTicksToMilliseconds(long ticks);
// The pointer's position on the screen, truncated to whole points.
GGeoPoint<long> GetGlobalMouse();
