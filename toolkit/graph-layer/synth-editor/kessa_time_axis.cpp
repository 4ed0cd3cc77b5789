#include "toolkit/graph-layer/synth-editor/kessa_time_axis.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

// Truncated toward zero and held to what an unsigned 32-bit count holds,
// so a huge or broken step never turns into an undefined conversion.
uint32_t TruncatedCount(double v) {
    if (!(v > 0)) return 0;
    if (v >= 4294967295.0) return 4294967295u;
    return uint32_t(v);
}

std::string Format(const char* pattern, unsigned long n, const std::string& unit) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, n, unit.c_str());
    return text;
}

}  // namespace

GKessaAxisTexts GKessaFormatAxis(double end, double gridStep, bool musical) {
    std::string unit = "ms";
    if (musical) {
        if (gridStep < 1) {
            end *= 4;
            unit = "quarter";
        } else {
            unit = "bar";
        }
    }
    const uint32_t shown = end > 1 ? TruncatedCount(end) : 1;
    const std::string extentUnit = musical && shown != 1 ? unit + "s" : unit;
    uint32_t step = 0;
    if (musical) {
        step = TruncatedCount(gridStep);
    } else {
        const uint32_t whole = TruncatedCount(gridStep);
        // Rounded up to whole tens, without wrapping at the top.
        step = whole > 4294967285u ? 4294967290u : (whole + 9) / 10 * 10;
    }
    if (step == 0) step = 1;
    const std::string gridUnit = musical && step != 1 ? unit + "s" : unit;
    GKessaAxisTexts texts;
    texts.extent = Format("%lu %s", shown, extentUnit);
    texts.origin = "0 " + (musical ? unit + "s" : unit);
    texts.grid = Format("Grid: %lu %s", step, gridUnit);
    return texts;
}
