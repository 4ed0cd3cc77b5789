#include "toolkit/shape-graph/values/relative_multi_tap.h"

#include <map>

#include "toolkit/views/controls/control.h"

GRP<ZUZVmRelativMultiTapDelay> ZUZVmRelativMultiTapDelay::Create(GControl* control, double offset) {
    return GRP<ZUZVmRelativMultiTapDelay>(new ZUZVmRelativMultiTapDelay(control, offset));
}

namespace {

// The taps in use by time; equal times keep the order of their indexes.
std::multimap<double, const ZUZValue*> UsedTapsByTime(const std::map<long, ZUZValue*>& taps) {
    std::multimap<double, const ZUZValue*> byTime;
    for (const auto& [index, tap] : taps)
        if (tap && tap->HasUsableObject()) byTime.emplace(tap->GetValue(), tap);
    return byTime;
}

}  // namespace

double ZUZVmRelativMultiTapDelay::GetValue(const ZUZValue* value) const {
    if (!value) return 0;
    const GControl* control = GetControl();
    if (!control) return value->GetValue();
    const std::multimap<double, const ZUZValue*> byTime = UsedTapsByTime(RefValues());
    if (byTime.empty()) return value->GetValue();
    // The menu's entry, computed in single precision as the menu keeps it.
    const long id = value->GetID();
    const float entry = static_cast<float>(control->GetValueRange(id)) * control->GetNormValue(id) +
                        static_cast<float>(control->GetMinValue(id));
    const long steps = static_cast<long>(entry);
    auto it = byTime.begin();
    for (long step = 0; step < steps && it != byTime.end(); ++step) ++it;
    if (it == byTime.end() || !it->second->HasUsableObject()) return value->GetValue();
    return it->first * GetScale();
}
