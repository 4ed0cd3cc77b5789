#include "toolkit/editors/meters/fx_gonio_meter.h"

namespace {

// One value, for the bound parameter.
constexpr long kValueCount = 1;

}  // namespace

GFXGonioMeter::GFXGonioMeter(GView* parent, const TInfo& info, long option)
    : GControl(parent, info, info.id, 0, 0, 0, kValueCount), option_(option) {}

void GFXGonioMeter::SetPlotRect(float left, float top, float right, float bottom) {
    const GGeoRect<float> rect{left, top, right, bottom};
    if (rect == plotRect_) return;
    plotRect_ = rect;
    Invalidate();
}

void GFXGonioMeter::SetActive(bool active) {
    if (active == active_) return;
    active_ = active;
    Invalidate();
}

void GFXGonioMeter::SetLine(long index, const GGeoPoint<float>& from, const GGeoPoint<float>& to,
                            const GGeoRect<float>& labelRect, const std::string& label, const GILine& line,
                            const GIText& text) {
    scaleLines_.SetLine(index, from, to, labelRect, label, line, text);
    Invalidate();
}
