#pragma once
// Builds one of the multi-tap delay editor's five tap graphs ("Level",
// "Freq", "Reso", "Pitch", "Pan"): the graph control with its coordinate
// system, styles, help lines and the grid tool the five graphs share, the
// graph values that mirror the delay's parameters, the value models and
// the syncs that carry an edit to every selected tap, the 26 tap lines and
// the feedback marker. The editor factory binds the graph's control values
// to the shell's parameters through the callback it passes, and loads the
// tap images (LoadTapGraphImages) from its bundle.

#include <functional>
#include <string>

#include "toolkit/shape-graph/controls/multi_tap_graph.h"
#include "toolkit/shape-graph/tools/grid_tool.h"

namespace multitap {

// Parameter indexes of the shell; an offset below 0 is a parameter the
// graph's kind does not have.
struct TTapGraphParameters {
    long firstTapParameter = 25;
    long tapCount = 26;
    long parametersPerTap = 25;
    long useOffset = 0, timeOffset = 1, mainOffset = 3, secondOffset = -1, thirdOffset = -1, muteOffset = 4,
         toggleOffset = 4, gridOffset = 2;
    long displayedTap = 12, selectedTaps = 700, tapsToCopy = 701, tapsToPaste = 702, feedbackTap = 7,
         feedbackEnable = 6, zoom = 15, displayLeft = 14, autoZoom = 13;
};

// Binds the control value `valueId` of the graph to a shell parameter; 0
// binds nothing.
using TBindValue = std::function<void(GControl& control, long valueId, long parameter)>;

// Null when the kind is none of the five.
ZUZGraphMultiTapDelay* CreateTapGraph(GView* parent, long id, const TTapGraphParameters& parameters,
                                      GRP<ZUZToGrid>& sharedGrid, float left, float top, long inputs, long outputs,
                                      const std::string& kind, const TBindValue& bind);

// Null, creating nothing, when the root or any value is missing.
GRP<ZUZShLineMultiTapDelay> CreateTapLineA(long index, ZUZObject* root, const GRP<ZUZValue>& x,
                                           const GRP<ZUZValue>& yLow, const GRP<ZUZValue>& third,
                                           const GRP<ZUZValue>& stateM, const GRP<ZUZValue>& stateX,
                                           const GRP<ZUZValue>& visible, const GRP<ZUZValue>& selected,
                                           const std::string& name);
GRP<ZUZShLineMultiTapDelay> CreateTapLineB(long index, ZUZObject* root, const GRP<ZUZValue>& x,
                                           const GRP<ZUZValue>& yLow, const GRP<ZUZValue>& ySpread,
                                           const GRP<ZUZValue>& param, const GRP<ZUZValue>& stateM,
                                           const GRP<ZUZValue>& stateX, const GRP<ZUZValue>& visible,
                                           const GRP<ZUZValue>& selected, const std::string& name);

// The head, thumb and column images of the kind's taps and the graph's
// four cursors, by name; throws when an image is missing.
void LoadTapGraphImages(ZUZGraphMultiTapDelay& graph, const std::string& kind);

}  // namespace multitap
