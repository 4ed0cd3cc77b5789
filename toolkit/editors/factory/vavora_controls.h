#pragma once
// The two small controls of the convolution reverb's editor: a value text
// that a vertical drag moves towards the end of its range the drag points
// at, at a rate set in pixels, and an image button that can switch another
// control on before its own press is handled.

#include "toolkit/views/controls/image_button.h"
#include "toolkit/views/controls/text_control.h"

class GVavoraTextControl : public GTextControl {
public:
    static constexpr float kDefaultDragScale = 200.0f;
    using GTextControl::GTextControl;

    float GetDragScale() const { return dragScale_; }
    // Pixels above the centre that reach the farther end of the range;
    // a scale that is not above 0 keeps the one held.
    void SetDragScale(float pixels);
    // The value reached: d = (centre - mouse y) / scale of the way from the
    // start value to the farther end (upwards) or back (downwards).
    long ComputeDragValue() override;

private:
    float dragScale_ = kDefaultDragScale;
};

class GVavoraImageButton : public GImageButton {
public:
    using GImageButton::GImageButton;

    GControl* GetLinkedControl() const { return linked_; }
    // Not owned; null unlinks.
    void SetLinkedControl(GControl* control) { linked_ = control; }

protected:
    // While the button's second (aux) state is off, a press first sets the
    // linked control to its maximum: a mode that needs the linked switch
    // turns it on.
    void TrackMouseBegin(const GHotSpot& hotSpot) override;

private:
    GControl* linked_ = nullptr;
};
