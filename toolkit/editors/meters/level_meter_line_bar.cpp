#include "toolkit/editors/meters/level_meter_line_bar.h"

#include "toolkit/drawing/port.h"
#include "toolkit/views/drawing/path.h"

GLevelMeterLineBar::GLevelMeterLineBar(GView* parent, const TInfo& info, long levelCount, long scaleMode,
                                       bool vertical, long valueCount)
    : GLevelMeterImageBar(parent, info, levelCount, scaleMode, vertical, valueCount) {}

void GLevelMeterLineBar::DrawImageVertical(const GRP<GImage>& target, GLevel* level, float a, float b) {
    if (!target) return;
    GRP<GPort> port = PortOnto(target);
    if (!port) return;
    GLevelMeterImageBar::DrawImageVertical(target, level, a, b);
    if (GetNormValue(0) == 0.0f) return;
    const float y = ValueToPixels(lineValue, false);
    const Rect bounds = GetBounds();
    GPath path;
    path.AddMoveTo({0, y});
    path.AddLineTo(bounds.right - bounds.left, y);
    path.GILine::Assign(line);
    path.GIFill::SetNoFill();
    GPortSaver saver(port.Get());
    path.Draw(port.Get());
}
