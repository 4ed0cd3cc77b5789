#pragma once
// A round button split into a ring and the disc inside it: the button's
// state says which part it stands for (state 0 the ring between the inner
// and the outer radius, state 2 the disc within the inner radius), and only
// a point on an opaque pixel within that part hits it. Both radii start at
// 0; the owner sets them to the picture.

#include "toolkit/views/controls/image_button.h"

class GSplitButton : public GImageButton {
public:
    using GImageButton::GImageButton;

    void SetRadii(float inner, float outer) {
        innerRadius_ = inner;
        outerRadius_ = outer;
    }
    float GetInnerRadius() const { return innerRadius_; }
    float GetOuterRadius() const { return outerRadius_; }

    // point in local coordinates.
    bool HitsButton(const Point& point);
    // point in root coordinates: the view tree's hit search asks it.
    bool ContainsPoint(const Point& point) override;
    bool IsPointInside(const Point& point, const GHotSpot& hotSpot) override;

private:
    float innerRadius_ = 0;
    float outerRadius_ = 0;
};
