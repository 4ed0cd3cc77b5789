#pragma once
// An image button whose light shows the highlighted images: on, the button
// is always highlighted; off, never. A press leaves the light alone.
// GLightButton2 presses like a radio button (GImageButton2).

#include "toolkit/views/controls/image_button.h"

class GLightButton : public GImageButton {
public:
    using GImageButton::GImageButton;

    virtual void SetLight(bool on, bool redraw) {
        lightOn_ = on;
        SetHighlightMode(on ? long{kHighlightAlways} : 0L, redraw);
    }
    bool IsLightOn() const { return lightOn_; }

protected:
    void TrackMouseBegin(const GHotSpot&) override {}

private:
    bool lightOn_ = false;
};

class GLightButton2 : public GLightButton {
public:
    using GLightButton::GLightButton;

protected:
    void TrackMouse(const GHotSpot&, bool, bool) override { TrackRadioPress(); }
    void ResetHotSpotIfMouseOutside(const GHotSpot& hotSpot, bool inside) override {
        ReleaseRadioPress(hotSpot, inside);
    }
};
