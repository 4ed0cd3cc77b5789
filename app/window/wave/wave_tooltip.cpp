#include "app/window/wave/wave_tooltip.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "app/document/region.h"
#include "app/document/region_marker.h"
#include "app/window/wave/wave_handler.h"
#include "app/window/wave/wave_hit_test.h"
#include "app/window/wave/wave_view.h"
#include "app/document/small_functions.h"
#include "platform/appkit/screen.h"
#include "platform/appkit/tooltip_window.h"
#include "platform/foundation/string_tables.h"

namespace {

constexpr double kMaxGainDb = 18.0;
constexpr SvPoint kOffset{10, 28};

std::string localized(const char* key) {
    return platform::foundation::localizedString(key, platform::foundation::kStrLocalized);
}

// Never destroyed at exit: the window layer may be gone by then. Hiding
// destroys the window.
std::unique_ptr<platform::appkit::TooltipWindow>& sharedTooltip() {
    static auto* tooltip = new std::unique_ptr<platform::appkit::TooltipWindow>();
    return *tooltip;
}

}  // namespace

double SvTooltip_GainDb(double gain) { return std::min(SvDbFromGain(gain), kMaxGainDb); }

std::optional<std::string> SvTooltip_GainText(double gainChannel0, double gainChannel1, int kind) {
    const char* label = nullptr;
    double gain = gainChannel0;
    switch (kind) {
        case 0: label = "L/R gain:"; break;
        case 1: label = "Left gain:"; break;
        case 2:
            label = "Right gain:";
            gain = gainChannel1;
            break;
        default: return std::nullopt;
    }
    char value[64];
    std::snprintf(value, sizeof value, "%+1.2lf dB", SvTooltip_GainDb(gain));
    return localized(label) + "\n" + value;
}

std::string SvTooltip_LabelValue(const std::string& label, const std::string& value) { return label + "\n" + value; }

std::string SvTooltip_CutText(int state, const std::string& position) {
    if (state == 1) return localized("Cutting is not available\rin the overlapping area.");
    if (state == 2) return localized("Cutting is not available at this position.\rThe resulting Region is too short.");
    return SvTooltip_LabelValue(localized("Cut Region:"), position);
}

SvTooltipPlacement SvTooltip_Place(const SvPoint& mouseOnScreen, const SvSize& textSize,
                                   const std::vector<SvRect>& screens) {
    SvTooltipPlacement place;
    place.topLeft = {mouseOnScreen.x + kOffset.x, mouseOnScreen.y - kOffset.y};
    place.contentSize = {textSize.width + 10, textSize.height + 1};
    const bool fits = std::any_of(screens.begin(), screens.end(), [&](const SvRect& screen) {
        return screen.left() <= place.topLeft.x && screen.right() >= place.topLeft.x + place.contentSize.width;
    });
    if (!fits) place.topLeft.x -= place.contentSize.width + 20;
    return place;
}

void SvTooltip_ShowText(const SvWaveMouseEvent* event, const std::string& text) {
    if (event == nullptr) return;
    auto& tooltip = sharedTooltip();
    if (!tooltip) tooltip = std::make_unique<platform::appkit::TooltipWindow>();
    const SvSize textSize = tooltip->measureText(text);
    const SvTooltipPlacement place =
        SvTooltip_Place(event->screenLocation, textSize, platform::appkit::screenFrames());
    tooltip->show(text, place.topLeft, place.contentSize);
}

void SvTooltip_Hide() { sharedTooltip().reset(); }

void SvTooltip_ShowGain(const SvWaveMouseEvent* event, const SvRegion& region, int kind) {
    const std::optional<std::string> text = SvTooltip_GainText(region.gainForChannel(0), region.gainForChannel(1), kind);
    if (text) SvTooltip_ShowText(event, *text);
}

namespace {

std::string lengthText(SvDocWaveHandler& handler, int64_t frames) {
    return handler.svFormatter().stringForAudioFrames(frames).value_or(std::string());
}

void showLabelled(const SvWaveMouseEvent* event, const char* label, const std::string& value) {
    SvTooltip_ShowText(event, SvTooltip_LabelValue(localized(label), value));
}

}  // namespace

void SvTooltip_ShowFadeLength(const SvWaveMouseEvent* event, const SvRegion& region, bool fadeIn,
                              SvDocWaveHandler& handler) {
    showLabelled(event, "Fade length:",
                 lengthText(handler, fadeIn ? region.fadeInLength() : region.fadeOutLength()));
}

void SvTooltip_ShowTrimOrLength(const SvWaveMouseEvent* event, const SvRegion& region, bool trim,
                                SvDocWaveHandler& handler) {
    if (trim)
        showLabelled(event, "Trim at start:", lengthText(handler, region.trimAtBegin()));
    else
        showLabelled(event, "Region length:", lengthText(handler, region.audioLength()));
}

void SvTooltip_ShowRegionGap(const SvWaveMouseEvent* event, const SvRegion& region, SvDocWaveHandler& handler) {
    showLabelled(event, "Region Gap:", lengthText(handler, region.offsetToPrevRgn()));
}

void SvTooltip_ShowCut(const SvWaveMouseEvent* event, int state, const SvDocWaveHandler& handler) {
    SvTooltip_ShowText(event, SvTooltip_CutText(state, handler.timeStringForAudioFrame(SvWaveView::cutLinePos())));
}

void SvTooltip_ShowPauseLength(const SvWaveMouseEvent* event, const SvRegionMarker& marker,
                               SvDocWaveHandler& handler) {
    showLabelled(event, "Pause Length:", lengthText(handler, marker.pauseLength()));
}

void SvTooltip_ShowMarkerTime(const SvWaveMouseEvent* event, const SvRegionMarker& marker,
                              const SvDocWaveHandler& handler) {
    showLabelled(event, "Time:", handler.timeStringForAudioFrame(marker.absTime()));
}

void SvTooltip_ShowTime(const SvWaveMouseEvent* event, const SvWaveHitInfo& hit, const SvDocWaveHandler& handler) {
    SvTooltip_ShowText(event, handler.timeStringForAudioFrame(hit.frame));
}

void SvTooltip_ShowTimeRange(const SvWaveMouseEvent* event, const SvDocWaveHandler& handler, int64_t start,
                             int64_t end) {
    SvTooltip_ShowText(event,
                       SvTooltip_LabelValue(handler.timeStringForAudioFrame(start), handler.timeStringForAudioFrame(end)));
}

bool SvTooltip_IsShown() { return sharedTooltip() != nullptr; }
std::string SvTooltip_Text() { return sharedTooltip() ? sharedTooltip()->text() : std::string(); }
SvRect SvTooltip_Frame() { return sharedTooltip() ? sharedTooltip()->frame() : SvRect{}; }
