#pragma once
// Where the multi-tap delay keeps its controllers. Its dependencies and its
// grid-position controller address the plug-in's parameters by these
// indexes.

namespace multitap {

constexpr long kTapCount = 26;            // taps A .. Z
constexpr long kBlockCount = 27;          // the taps plus the edit block
constexpr long kEditBlock = 26;           // stands for the displayed tap
constexpr long kFirstBlockIndex = 25;
constexpr long kBlockStride = 25;         // controllers per block

// Offsets inside a block.
constexpr long kActivityOffset = 0;       // "Tap Use"
constexpr long kTimeOffset = 1;           // "Tap Time", ms
constexpr long kGridPositionOffset = 2;   // "Tap Grid Position"

constexpr long kTapRecord = 1;            // "Tap Record", a momentary button
constexpr long kLastTap = 2;              // "Last Tap", a momentary button
constexpr long kQuantizeSwitch = 3;       // "Sync To Tempo"
constexpr long kGridValue = 4;            // "Grid"
constexpr long kSwing = 5;                // "Swing", percent
constexpr long kFeedbackSwitch = 6;       // "Feedback Enable"
constexpr long kFeedbackTapMenu = 7;      // "Feedback Tap"
constexpr long kDisplayedTap = 12;        // "Displayed Tap"
constexpr long kAutoZoom = 13;            // "AutoZoom"
constexpr long kGraphicalZoom = 15;       // "Graphical Zoom"
constexpr long kTapByNameMenu = 16;       // "Tap By Name"
constexpr long kTapByTimeMenu = 17;       // "Tap By Time"
constexpr long kEditPitch = 694;          // the edit block's "Pitch Transpose"
constexpr long kCoarsePitch = 706;        // semitones
constexpr long kFinePitch = 707;          // cents

constexpr long BlockController(long block, long offset) {
    return kFirstBlockIndex + kBlockStride * block + offset;
}

}  // namespace multitap
