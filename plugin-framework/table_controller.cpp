#include "plugin-framework/table_controller.h"

#include <algorithm>
#include <cmath>

namespace {

long LastStep(long count, const float* steps) { return count > 0 && steps ? static_cast<long>(steps[count - 1]) : 0; }

// Piecewise-linear lookup of x in the rising points xs, answered in ys;
// held at the ends.
double Interpolate(const std::vector<float>& xs, const std::vector<float>& ys, double x) {
    if (xs.empty()) return 0.0;
    if (x <= xs.front()) return ys.front();
    if (x >= xs.back()) return ys.back();
    const auto upper = std::upper_bound(xs.begin(), xs.end(), static_cast<float>(x));
    const size_t i = static_cast<size_t>(upper - xs.begin());
    const double x0 = xs[i - 1], x1 = xs[i], y0 = ys[i - 1], y1 = ys[i];
    return x1 > x0 ? y0 + (y1 - y0) * (x - x0) / (x1 - x0) : y1;
}

}  // namespace

CCTRLTable::CCTRLTable(const char* name, const char* shortName, const char* unit, long pointCount,
                       const float* stepPoints, const float* valuePoints, CPlugInShell* shell,
                       unsigned char formatFlags, const char* format, long precision)
    : CCTRLController(name, shortName, unit, LastStep(pointCount, stepPoints), shell, formatFlags, format,
                      precision) {
    if (pointCount > 0 && stepPoints && valuePoints) {
        steps_.assign(stepPoints, stepPoints + pointCount);
        values_.assign(valuePoints, valuePoints + pointCount);
        SetDefault(values_.front(), nullptr);
    }
}

bool CCTRLTable::StepToValue(long step, float* value) {
    if (!value || step < 0 || step > GetStepCount()) return false;
    *value = static_cast<float>(Interpolate(steps_, values_, static_cast<double>(step)));
    return true;
}

bool CCTRLTable::ValueToStep(float value, long* step) {
    if (!step || !std::isfinite(value)) return false;
    *step = std::clamp(std::lround(Interpolate(values_, steps_, value)), 0L, GetStepCount());
    return true;
}
