#pragma once
// An image meter that makes its own bar picture: a two-colour gradient over
// the meter rectangle, from gradient colour 2 at the top (or left) to
// gradient colour 1, rebuilt each time the meter is activated and stored as
// image 2 under the name "LevelMeter_GradientScala". Main thread only.

#include "toolkit/editors/meters/level_meter_image_bar.h"

class GLevelMeterGradientBar : public GLevelMeterImageBar {
public:
    GLevelMeterGradientBar(GView* parent, const TInfo& info, long levelCount, long scaleMode, bool vertical,
                           long valueCount);
    ~GLevelMeterGradientBar() override = default;

    void SetActive(bool active) override;

    // Owners set both directly; they take effect at the next activation.
    GRGB gradientColour1{255, 0, 255, 50};
    GRGB gradientColour2{255, 255, 50, 0};

protected:
    // The straight drawing repeats the plain image bar's alone; this one's
    // goes through the port.
    bool HasStraightDrawing() const override { return false; }

private:
    void BuildBarImage();
};
