#pragma once
// The drags the wave view's mouse-down starts, each a state object fed the
// dragged events and the mouse-up (see SvWaveDrag).

#include <functional>
#include <memory>
#include <vector>

#include "app/window/wave/wave_view_host.h"

class SvWaveViewEditor;
class SvRegion;

namespace sv_wave_drags {

// Takes the events up to the mouse-up and does nothing with them.
std::unique_ptr<SvWaveDrag> swallow();
// Runs `atEnd` after the drag's own end.
std::unique_ptr<SvWaveDrag> withEnd(std::unique_ptr<SvWaveDrag> drag, std::function<void()> atEnd);

std::unique_ptr<SvWaveDrag> timeBar(SvWaveViewEditor& editor, const SvWaveMouseEvent& down);
std::unique_ptr<SvWaveDrag> playCursorInLane(SvWaveViewEditor& editor);
std::unique_ptr<SvWaveDrag> regionRubberband(SvWaveViewEditor& editor, const SvWaveMouseEvent& down);
std::unique_ptr<SvWaveDrag> moveRegions(SvWaveViewEditor& editor, const SvWaveMouseEvent& down);
std::unique_ptr<SvWaveDrag> moveRegionStart(SvWaveViewEditor& editor, SvRegion& region,
                                            const SvWaveMouseEvent& down);
std::unique_ptr<SvWaveDrag> cut(SvWaveViewEditor& editor, SvRegion& region, const SvWaveMouseEvent& down,
                                bool onOverlap);
// `result` gets the frame of the mouse-up when the mouse never dragged,
// else -1.
std::unique_ptr<SvWaveDrag> markerRubberband(SvWaveViewEditor& editor, const SvWaveMouseEvent& down,
                                             std::function<void(int64_t)> result);
std::unique_ptr<SvWaveDrag> moveSelectedMarkers(SvWaveViewEditor& editor, const SvWaveMouseEvent& down);
// A region graph element (codes 1..18) and the two marker drags.
std::unique_ptr<SvWaveDrag> graphElement(SvWaveViewEditor& editor, SvRegion& region, int code,
                                         const SvWaveMouseEvent& down);
std::unique_ptr<SvWaveDrag> oneMarker(SvWaveViewEditor& editor, SvRegion& receiver, SvRegionMarker& marker,
                                      const SvWaveMouseEvent& down);
std::unique_ptr<SvWaveDrag> pause(SvWaveViewEditor& editor, SvRegion& receiver, SvRegionMarker& marker,
                                  const SvWaveMouseEvent& down, bool asPauseStart);

}  // namespace sv_wave_drags
