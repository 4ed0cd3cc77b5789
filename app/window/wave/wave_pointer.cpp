// Pointer shapes over the overview.

#include "app/window/wave/wave_pointer.h"

#include <utility>

#include "app/window/wave/wave_handler.h"
#include "app/window/wave/wave_tooltip.h"
#include "platform/appkit/cursor.h"

namespace {

SvOverviewPointer pointerOf(SvOverviewPointer::Kind kind, std::string cursorName = {}) {
    SvOverviewPointer pointer;
    pointer.kind = kind;
    pointer.cursorName = std::move(cursorName);
    return pointer;
}

}  // namespace

SvOverviewPointer SvWave_OverviewPointer(const SvWaveHitInfo& hit, bool shiftHeld) {
    using Kind = SvOverviewPointer::Kind;
    if (hit.area == kSvAreaOverviewTimeBar) {
        SvOverviewPointer pointer = pointerOf(Kind::crosshair);
        pointer.showsTime = true;
        return pointer;
    }
    switch (hit.hitType) {
    case kSvIndicatorOutside:
        return pointerOf(Kind::arrow);
    case kSvIndicatorInside:
        return pointerOf(Kind::named, shiftHeld ? "cursor_regionMove0" : "cursor_indicatorMove0");
    case kSvIndicatorEdgeBand:
        return pointerOf(Kind::named, "cursor_regionMove0");
    case kSvIndicatorLeftEdge:
        return pointerOf(Kind::named, "cursor_trimAtBegin0");
    case kSvIndicatorRightEdge:
        return pointerOf(Kind::named, "cursor_trimAtEnd0");
    default:
        return pointerOf(Kind::unchanged);
    }
}

SvOverviewPointer SvWave_OverviewPointerAt(const SvDocWaveHandler& handler, platform::appkit::Point point,
                                           bool shiftHeld) {
    const platform::appkit::Rect frame{{0.0, 0.0}, {handler.usedOverviewWidth(), handler.currOverviewHeight()}};
    SvWaveHitInfo hit;
    SvWave_HitTestOverview(hit, point, frame, handler);
    SvOverviewPointer pointer = SvWave_OverviewPointer(hit, shiftHeld);
    if (pointer.showsTime) pointer.timeText = handler.timeStringForAudioFrame(hit.frame);
    return pointer;
}

bool SvWave_PointerIsOverOwnWindow(platform::appkit::InteractiveView& view, SvPoint screenPoint) {
    const platform::appkit::Window* own = view.window();
    if (own != nullptr && platform::appkit::Window::windowAt(screenPoint) == own) return true;
    SvTooltip_Hide();
    view.setCursor(platform::appkit::Cursor::standard(platform::appkit::Cursor::Shape::arrow));
    return false;
}
