#include "toolkit/editors/meters/level_meter_multi_bar.h"

#include "toolkit/drawing/port.h"
#include "toolkit/editors/meters/level_meter_level.h"

GLevelMeterMultiBar::GLevelMeterMultiBar(GView* parent, const TInfo& info, long levelCount, long scaleMode,
                                         bool vertical, long valueCount)
    : GLevelMeterBar(parent, info, levelCount, scaleMode, vertical, valueCount) {}

void GLevelMeterMultiBar::Draw(GPort* port) {
    if (!port) return;
    // Drawn whole over the work image, whatever the root put back.
    TakeRestored(port);
    GPortSaver saver(port);
    if (!PrepareImages()) return;
    GetWorkImage()->Copy(*GetBackground());
    if (GRP<GImage> backdrop = GetImage(0)) backdrop->DrawInto(GetWorkImage());
    DrawBars();
    FinishWork(port);
}

void GLevelMeterMultiBar::DrawBars() {
    // The work port keeps its default drawing modes here.
    GPort* work = GetWorkPort();
    const long count = GetLevelCount();
    if (!work || count <= 0) return;
    const Rect& meter = GetMeterRect();
    work->SetOrigin({meter.left, meter.top});
    const float cross = IsVertical() ? meter.Width() : meter.Height();
    const float share = (cross - 1.0f) / float(count);
    for (long d = 0; d < count; ++d) {
        GLevel* level = GetLevelObject(d);
        const float start = float(d) * share;
        const float extent = level->highlight != 0 ? share - 1.0f : share - 2.0f;
        if (IsVertical()) DrawLevelVertical(work, level, start, extent);
        else DrawLevelHorizontal(work, level, start, extent);
    }
}
