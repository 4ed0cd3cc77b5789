#pragma once
// A bar meter that divides its cross extent among all its levels: one
// narrow bar per level, each in an equal slot with a gap of one pixel
// (highlighted bars) or two before the next, over an optional backdrop
// (image 0 of its image table). Every level is drawn, whatever its visible
// flag says. Main thread only.

#include "toolkit/editors/meters/level_meter_bar.h"
#include "toolkit/views/controls/image_array_mixin.h"

class GLevelMeterMultiBar : public GLevelMeterBar, public GImageArrayMixin {
public:
    GLevelMeterMultiBar(GView* parent, const TInfo& info, long levelCount, long scaleMode, bool vertical,
                        long valueCount);
    ~GLevelMeterMultiBar() override = default;

    void Draw(GPort* port) override;

protected:
    // Its slots and backdrop are not part of what a band redraw compares.
    bool DrawsOnlyItsLevels() const override { return false; }
    // Its slots and backdrop are drawn by no straight drawing.
    bool HasStraightDrawing() const override { return false; }
    // The bars in level order on the work port, in the meter rectangle.
    void DrawBars();
};
