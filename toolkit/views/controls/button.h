#pragma once
// A push control of one value (id 0, range 0..1 unless its creator changes
// it) that draws nothing: an invisible click area whose press and release
// set the value by kind. A momentary button is on while the mouse button
// is held, wherever the pointer goes; a toggle button flips at the press,
// and its drag spreads the new value over the slide groups it belongs to.
// A value set from outside (automation, a setting) updates the button's
// state, so the image buttons built on it show it.

#include <functional>
#include <set>
#include <vector>

#include "toolkit/foundation/ref_counted.h"
#include "toolkit/views/controls/control.h"
#include "toolkit/views/controls/slide_activation.h"

class GButton : public GControl {
public:
    enum GButtonKind : long { kMomentary = 0, kToggle = 1 };
    // 0 released and off, 1 pressed (a toggle press under way), 2 released
    // and on (or held, for the momentary kind).
    enum GButtonState : long { kStateOff = 0, kStatePressed = 1, kStateOn = 2 };
    // The one part of a button: its face, editing value 0.
    static constexpr GHotSpot kFace{1, 0};

    GButton(GView* parent, const TInfo& info, long tag, long kind);
    // Leaves every slide group, which keeps no pointer to it afterwards.
    ~GButton() override;

    void Draw(GPort*) override {}
    GButton* GetButton() override { return this; }
    GHotSpot HitTestHotSpot(const Point& point) override;
    // Inside the hit rectangle: left and top inclusive, right and bottom not.
    bool IsPointInside(const Point& point, const GHotSpot& hotSpot) override;
    // Option-click never resets a button: it is a press like any other.
    bool HandleOptionClickReset(const GHotSpot&) override { return false; }

    // ---- Slide groups; each answers whether the button's set changed ----
    bool AddSlideActivation(const GRP<GSlideActivation>& activation);
    bool RemoveSlideActivation(const GRP<GSlideActivation>& activation);
    bool RemoveAllSlideActivations();
    bool HasSlideActivations() const { return !slideActivations_.empty(); }

    void SetButtonState(long state, bool redraw);
    long GetButtonState() const { return state_; }
    long GetKind() const { return kind_; }
    bool IsToggle() const { return kind_ == kToggle; }
    bool IsOn() const { return GetValue(0) == GetMaxValue(0); }
    long GetStateAtPress() const { return stateAtPress_; }
    long GetValueAtPress() const { return valueAtPress_; }

protected:
    void TrackMouse(const GHotSpot& hotSpot, bool inside, bool wasInside) override;
    void ResetHotSpotIfMouseOutside(const GHotSpot& hotSpot, bool inside) override;
    void UpdateValuePos(bool invalidate, bool notify, bool force, long id) override;

    // The state a released button shows for its value.
    long StateForValue() const { return IsOn() ? kStateOn : kStateOff; }
    // Sets the state; true when it changed.
    bool ChangeState(long state);
    void BeginSlides();
    void SlideTo(const Point& rootPoint);
    void EndSlides();
    // The pointer of the press in root coordinates.
    Point PointerInRoot() const;

private:
    struct ByAddress {
        bool operator()(const GRP<GSlideActivation>& a, const GRP<GSlideActivation>& b) const {
            return std::less<GSlideActivation*>()(a.Get(), b.Get());
        }
    };
    using Activations = std::set<GRP<GSlideActivation>, ByAddress>;
    // A copy, so that a slide that changes the groups does not upset the walk.
    std::vector<GRP<GSlideActivation>> ActivationList() const;

    long state_ = kStateOff;
    // A momentary press is told once: its value may be put back at once by
    // whoever takes it, and the drags and release of the same press must
    // not count as new presses.
    bool pressSent_ = false;
    long stateAtPress_ = kStateOff;
    long valueAtPress_ = 0;
    long kind_ = kMomentary;
    Activations slideActivations_;
};
