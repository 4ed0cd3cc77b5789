#pragma once
// An image meter that draws a horizontal reference line across a vertical
// meter at its line value (meter units) while the control's value 0 is
// above its minimum. A horizontal line bar draws no line. Main thread only.

#include "toolkit/drawing/attributes.h"
#include "toolkit/editors/meters/level_meter_image_bar.h"

class GLevelMeterLineBar : public GLevelMeterImageBar {
public:
    GLevelMeterLineBar(GView* parent, const TInfo& info, long levelCount, long scaleMode, bool vertical,
                       long valueCount);
    ~GLevelMeterLineBar() override = default;

    void DrawImageVertical(const GRP<GImage>& target, GLevel* level, float crossStart, float crossExtent) override;

    // Owners set both directly.
    GILine line;
    float lineValue = 0.0f;

protected:
    // The line follows settings the owners write directly.
    bool DrawsOnlyItsLevels() const override { return false; }
    // The line is drawn by no straight drawing.
    bool HasStraightDrawing() const override { return false; }
};
