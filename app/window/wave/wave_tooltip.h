#pragma once
// The drag tooltip: one small yellow window for the whole program that
// follows the mouse during a drag and shows the value being changed. The
// first show creates it, every further show moves and refills it, and
// SvTooltip_Hide destroys it. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/window/wave/wave_canvas.h"
#include "app/window/wave/wave_events.h"

class SvRegion;
class SvRegionMarker;
class SvDocWaveHandler;
struct SvWaveHitInfo;

// ---- Texts -----------------------------------------------------------------

// The gain in decibels as the tooltip shows it: -96 at most down, +18 at
// most up.
double SvTooltip_GainDb(double gain);
// "L/R gain:" (kind 0, channel 0), "Left gain:" (kind 1, channel 0) or
// "Right gain:" (kind 2, channel 1) over the gain in dB; nothing for any
// other kind.
std::optional<std::string> SvTooltip_GainText(double gainChannel0, double gainChannel1, int kind);
// A label over its value.
std::string SvTooltip_LabelValue(const std::string& label, const std::string& value);
// State 1 and 2 explain why cutting is refused; any other shows the cut
// position.
std::string SvTooltip_CutText(int state, const std::string& position);

// Where the tooltip goes: its top-left corner 10 right of and 28 above the
// mouse (screen coordinates, y down), its content 10 wider and 1 higher
// than the text; left of the mouse when no screen holds it.
struct SvTooltipPlacement {
    SvPoint topLeft;
    SvSize contentSize;
};
SvTooltipPlacement SvTooltip_Place(const SvPoint& mouseOnScreen, const SvSize& textSize,
                                   const std::vector<SvRect>& screens);

// ---- Showing ---------------------------------------------------------------

// Nothing happens without an event.
void SvTooltip_ShowText(const SvWaveMouseEvent* event, const std::string& text);
void SvTooltip_Hide();
void SvTooltip_ShowGain(const SvWaveMouseEvent* event, const SvRegion& region, int kind);
// Lengths in the window's time format, positions as the time bar shows them.
void SvTooltip_ShowFadeLength(const SvWaveMouseEvent* event, const SvRegion& region, bool fadeIn,
                              SvDocWaveHandler& handler);
void SvTooltip_ShowTrimOrLength(const SvWaveMouseEvent* event, const SvRegion& region, bool trim,
                                SvDocWaveHandler& handler);
void SvTooltip_ShowRegionGap(const SvWaveMouseEvent* event, const SvRegion& region, SvDocWaveHandler& handler);
// The cut position is the wave views' cut line.
void SvTooltip_ShowCut(const SvWaveMouseEvent* event, int state, const SvDocWaveHandler& handler);
void SvTooltip_ShowPauseLength(const SvWaveMouseEvent* event, const SvRegionMarker& marker,
                               SvDocWaveHandler& handler);
void SvTooltip_ShowMarkerTime(const SvWaveMouseEvent* event, const SvRegionMarker& marker,
                              const SvDocWaveHandler& handler);
void SvTooltip_ShowTime(const SvWaveMouseEvent* event, const SvWaveHitInfo& hit, const SvDocWaveHandler& handler);
void SvTooltip_ShowTimeRange(const SvWaveMouseEvent* event, const SvDocWaveHandler& handler, int64_t start,
                             int64_t end);

// What a test may ask of the shared tooltip: whether it exists, its text
// and its frame on the screen.
bool SvTooltip_IsShown();
std::string SvTooltip_Text();
SvRect SvTooltip_Frame();
