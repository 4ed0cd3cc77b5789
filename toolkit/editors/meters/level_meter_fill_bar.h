#pragma once
// An image meter with an extra filled rectangle, drawn over the meter in
// the destination's coordinates while show fill is on. The multiband
// compressor's band graph uses it. Main thread only.

#include "toolkit/drawing/attributes.h"
#include "toolkit/editors/meters/level_meter_image_bar.h"

class GLevelMeterFillBar : public GLevelMeterImageBar {
public:
    // No control values.
    GLevelMeterFillBar(GView* parent, const TInfo& info, long levelCount, long scaleMode, bool vertical);
    ~GLevelMeterFillBar() override = default;

    void Draw(GPort* port) override;

    // Owners set all three directly.
    GIFill fill;
    Rect fillRect;
    bool showFill = false;

protected:
    // The rectangle follows settings the owners write directly.
    bool DrawsOnlyItsLevels() const override { return false; }
    // The rectangle is drawn by no straight drawing.
    bool HasStraightDrawing() const override { return false; }
};
