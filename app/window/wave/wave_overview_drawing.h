#pragma once
// What the overview draws: its time bar with the track numbers, the channel
// rows of both lanes, every region with its track starts, the visible-range
// indicator and the play cursor.

#include <cstdint>

#include "app/window/wave/wave_canvas.h"
#include "app/window/wave/wave_layout.h"

class SvDocWaveHandler;

// The overview's time bar, track marks and numbers, lanes and the lines
// between the lanes over the part of the frame's x range inside the dirty
// x range.
void SvWave_DrawOverviewBackground(SvWaveCanvas& canvas, double frameX, double frameWidth, double dirtyX,
                                   double dirtyWidth, const OverviewYRanges& layout, const SvDocWaveHandler& handler);
void SvWave_DrawOverviewChannelRows(SvWaveCanvas& canvas, const OverviewTrackYRanges& lane, double x0, double x1);

// The rectangle of the overview's play-cursor mark: 13 wide about the
// cursor's x, over the view's height.
SvRect SvWave_PlayCursorRectOverview(const SvDocWaveHandler& handler, int64_t frame, const SvRect& viewFrame);

// Draws the dirty part of the overview of the given frame; answers the
// play-cursor frame when the mark was drawn, else -1.
int64_t SvWave_DrawOverview(SvWaveCanvas& canvas, SvDocWaveHandler& handler, const SvRect& dirty,
                            const SvRect& viewFrame);
