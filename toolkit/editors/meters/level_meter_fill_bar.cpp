#include "toolkit/editors/meters/level_meter_fill_bar.h"

#include "toolkit/drawing/port.h"

GLevelMeterFillBar::GLevelMeterFillBar(GView* parent, const TInfo& info, long levelCount, long scaleMode,
                                       bool vertical)
    : GLevelMeterImageBar(parent, info, levelCount, scaleMode, vertical, 0) {}

void GLevelMeterFillBar::Draw(GPort* port) {
    GLevelMeterImageBar::Draw(port);
    if (!port || !showFill) return;
    // The rectangle takes the meter's fill; the port's own comes back after.
    GPortSaver saver(port);
    port->GIFill::Assign(fill);
    port->FillRect(fillRect);
}
