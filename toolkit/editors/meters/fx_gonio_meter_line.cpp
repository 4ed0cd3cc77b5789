#include "toolkit/editors/meters/fx_gonio_meter_line.h"

GFXGonioMeterLine::GFXGonioMeterLine(const GGeoPoint<float>& from, const GGeoPoint<float>& to,
                                     const GGeoRect<float>& labelRect, const std::string& label, const GILine& line,
                                     const GIText& text)
    : GILine(line), GIText(text), from_(from), to_(to), labelRect_(labelRect), label_(label) {}

void GFXGonioScaleLines::SetLine(long id, const GGeoPoint<float>& from, const GGeoPoint<float>& to,
                                 const GGeoRect<float>& labelRect, const std::string& label, const GILine& line,
                                 const GIText& text) {
    lines_[id] = GFXGonioMeterLine(from, to, labelRect, label, line, text);
}

const GFXGonioMeterLine* GFXGonioScaleLines::GetLine(long id) const {
    const auto it = lines_.find(id);
    return it != lines_.end() ? &it->second : nullptr;
}
