#pragma once
// A region's waveform on the main wave view and on the overview: one path
// per displayed channel row, built from the audio file's overview values
// when a pixel covers 147 frames or more, else from one value per pixel
// column that the audio file computes; strokes up from 20 frames per pixel,
// a polyline at 20 and below. Paths are kept in the region's wave cache.

#include <cstdint>
#include <memory>

#include "app/window/wave/wave_canvas.h"
#include "app/window/wave/wave_layout.h"

class SvRegion;
class SvDocWaveHandler;

// The amplitude multiplier of a vertical zoom level: 2, 3 and 4 for levels
// 1 to 3, else 1. Shared by all drawing: the main view sets it from the
// handler's level for each region, the overview sets level 0.
double SvWave_VerticalZoomMultiplier(int level);
void SvWave_SetVerticalZoomLevel(int level);
double SvWave_CurrentVerticalZoomMultiplier();

// The waveform of one region in every channel row of its lane; the body
// behind it in the focused or plain look.
void SvRgn_DrawWaveOnMainView(SvRegion& region, SvDocWaveHandler& handler, SvWaveCanvas& canvas,
                              const SvRect& dirty, bool focused);
void SvRgn_DrawWaveOnOverview(SvRegion& region, SvDocWaveHandler& handler, SvWaveCanvas& canvas,
                              const SvRect& dirty);

// The path of channel `channel` of a region spanning pixels minX..maxX in the
// lane, for the part inside `clip`; null when there is nothing to draw.
std::shared_ptr<SvWavePath> SvRgn_CreateChannelWave(const SvRegion& region, const SvDocWaveHandler& handler,
                                                    int channel, int64_t minX, int64_t maxX, const YRange& lane,
                                                    const SvRect& clip);
// The two renderings, with the frames per pixel and the pixel columns
// drawStart..drawStop.
std::shared_ptr<SvWavePath> SvRgn_ChannelWave147(const SvRegion& region, double framesPerPixel, int channel,
                                                 int64_t minX, const YRange& lane, int64_t drawStart,
                                                 int64_t drawStop);
std::shared_ptr<SvWavePath> SvRgn_ChannelWave1(const SvRegion& region, const SvDocWaveHandler& handler,
                                               double framesPerPixel, int channel, int64_t minX, const YRange& lane,
                                               int64_t drawStart, int64_t drawStop);
// The same renderings over values already at hand: overview values (stored
// as complements of magnitudes) or one value per pixel column.
std::shared_ptr<SvWavePath> SvWave_PathFromOverviewValues(const int16_t* values, int64_t valueCount,
                                                          int64_t firstIndex, double valuesPerPixel,
                                                          const YRange& lane, int64_t drawStart, int64_t drawStop);
std::shared_ptr<SvWavePath> SvWave_PathFromPixelValues(const int16_t* values, double framesPerPixel,
                                                       const YRange& lane, int64_t drawStart, int64_t drawStop);
