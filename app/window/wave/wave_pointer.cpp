// Pointer shapes over the overview.

#include "app/window/wave/wave_pointer.h"

SvOverviewPointer SvWave_OverviewPointer(const SvWaveHitInfo& hit, bool shiftHeld) {
    using Kind = SvOverviewPointer::Kind;
    if (hit.area == kSvAreaOverviewTimeBar) return {Kind::crosshair, {}, true};
    switch (hit.hitType) {
    case kSvIndicatorOutside:
        return {Kind::arrow, {}, false};
    case kSvIndicatorInside:
        return {Kind::named, shiftHeld ? "cursor_regionMove0" : "cursor_indicatorMove0", false};
    case kSvIndicatorEdgeBand:
        return {Kind::named, "cursor_regionMove0", false};
    case kSvIndicatorLeftEdge:
        return {Kind::named, "cursor_trimAtBegin0", false};
    case kSvIndicatorRightEdge:
        return {Kind::named, "cursor_trimAtEnd0", false};
    default:
        return {Kind::unchanged, {}, false};
    }
}
