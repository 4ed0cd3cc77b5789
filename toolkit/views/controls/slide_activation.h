#pragma once
// A group of toggle buttons across which one drag spreads a value: the
// press toggles the first button, and every member the drag rectangle
// (from the pressed button's centre to the pointer) covers takes the first
// button's new value; a member the rectangle no longer covers gets back
// the value it had when the slide began.
//
// Members are held by plain pointer: each button holds a reference to the
// activations it belongs to and leaves them when it goes. Main thread only.

#include <map>
#include <utility>

#include "toolkit/drawing/geometry.h"
#include "toolkit/foundation/ref_counted.h"

class GButton;

class GSlideActivation : public GRefCounted {
public:
    // What a member is given back after a slide: none while no slide runs.
    static constexpr long kNoSavedValue = -1;
    static constexpr long kNoSlide = -1;

    // Each answers whether something changed.
    bool SetSlideValue(long value);
    bool AddButton(GButton* button);
    bool RemoveButton(GButton* button);
    bool RemoveAllButtons();
    bool SetRect(const GGeoRect<float>& rect);

    // The pressed button's value (already toggled) is spread from the
    // centre of its frame; every member's value is saved.
    bool BeginSlide(GButton* pressed);
    // point in root coordinates.
    bool Slide(const GGeoPoint<float>& point);
    // Also ends the edit of every member the slide changed: the pressed
    // button's own edit ends with its release.
    bool EndSlide();

    long GetSlideValue() const { return slideValue_; }
    const GGeoRect<float>& GetRect() const { return rect_; }
    const std::map<GButton*, long>& GetButtons() const { return buttons_; }

private:
    long slideValue_ = kNoSlide;
    GGeoRect<float> rect_;
    GGeoPoint<float> anchor_;
    GButton* pressed_ = nullptr;
    std::map<GButton*, long> buttons_;
};
