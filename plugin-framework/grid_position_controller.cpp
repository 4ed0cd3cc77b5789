#include "plugin-framework/grid_position_controller.h"

#include <algorithm>
#include <cstdio>

#include "plugin-framework/plugin_shell.h"
#include "plugin-framework/tempo_sync_helper.h"

namespace {

constexpr long kDefaultMetre = 4;

}  // namespace

CCTRLGridPos::CCTRLGridPos(const char* name, const char* shortName, const char* unit, float min, float max,
                           long steps, CPlugInShell* shell, const TGridPosSource& source)
    : CCTRLLinear(name, shortName, unit, min, max, steps, shell, 0, "%f", 0), source_(source) {}

// A step beyond the table reads its last row; a row whose product is not
// positive would make every position the same, so it counts as no grid.
long CCTRLGridPos::GetGridFactor() {
    if (source_.gridIndex < 0 || source_.gridTable == nullptr || source_.gridRows <= 0) return kFactorWithoutGrid;
    CCTRLController* grid = GetShell()->GetController(source_.gridIndex);
    if (grid == nullptr) return kFactorWithoutGrid;
    const long row = std::clamp(grid->GetCurrentStep(), 0L, source_.gridRows - 1);
    const long factor = source_.gridTable[row].first * source_.gridTable[row].second;
    return factor > 0 ? factor : kFactorWithoutGrid;
}

bool CCTRLGridPos::StepToText(char* text, long size, long step) {
    if (text == nullptr || size <= 0) return false;
    if (step < 0 || step > GetStepCount()) {
        text[0] = '\0';
        return false;
    }
    const long factor = GetGridFactor();
    long numerator = kDefaultMetre;
    long denominator = kDefaultMetre;
    // Before the host has told a time signature the helper holds none.
    if (source_.tempoSync != nullptr && source_.tempoSync->GetNumerator() > 0 &&
        source_.tempoSync->GetDenominator() > 0) {
        numerator = source_.tempoSync->GetNumerator();
        denominator = source_.tempoSync->GetDenominator();
    }
    const long long scaled = static_cast<long long>(step) * denominator;
    const long long perBar = static_cast<long long>(factor) * numerator;
    const long long bar = scaled / perBar + 1;
    const long long inBar = scaled % perBar;
    const long long beat = inBar / factor + 1;
    const long long division = (inBar % factor) / denominator + 1;
    if (size < 2) {
        text[0] = '\0';
        return true;
    }
    std::snprintf(text, static_cast<size_t>(size - 1), "%lli:%lli:%lli", bar, beat, division);
    return true;
}
