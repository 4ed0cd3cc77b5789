#pragma once
// The multi-tap delay editor's factory and its control ids: the standard
// effect factory with the editor's knob and faders, its picture fields,
// parameter buttons, value field and tap graphs. The factory lives only
// while the editor is built.

#include "toolkit/editors/factory/fx_create.h"

class GMultiTapDelayContextMenu;
class GMultiTapDelayImageButton;
class GMultiTapDelayPopUpMenu;
class GMultiTapDelayTextControl;
class GMultiTapDelayTextControl2;
class ZUZCtSurroundPan;
class ZUZGraphMultiTapDelay;
class ZUZToGrid;

namespace multitap {

// The editor's controls in the shell's control table.
enum ControlId : long {
    kTapRecordButton = 7,
    kLastTapButton = 8,
    kSyncButton = 9,
    kMetreField = 10,
    kMetreLabel = 11,
    kFeedbackTapField = 12,
    kFeedbackKnob = 14,
    kFeedbackLabel = 15,
    kFeedbackButton = 16,
    kDryFader = 17,
    kWetFader = 18,
    kTapNameMenu = 19,
    kTapTimeDisplay = 20,
    kTapUpButton = 21,
    kTapDownButton = 22,
    kPitchButton = 29,
    kSlope12Button = 33,
    kSlope6Button = 34,
    kSlopeGroup = 35,
    kFilterButton = 42,
    kPanAmountLabel = 43,
    kPanSpreadLabel = 46,
    kFlipLeftButton = 49,
    kFlipRightButton = 50,
    kFlipGroup = 51,
    kMuteButton = 55,
    kTapTimeField = 57,
    kParameterLabel = 58,
    kPitchTab = 59,
    kResonanceTab = 60,
    kCutoffTab = 61,
    kPanTab = 62,
    kLevelTab = 63,
    kTapParamGroup = 64,
    kAutoZoomButton = 66,
    kMetreHiLabel = 67,
    kMetreLoLabel = 68,
    kLevelGraph = 134,
    kPanGraph = 135,
    kFreqGraph = 136,
    kResoGraph = 137,
    kPitchGraph = 138,
    kLevelMenu = 140,
    kPanMenu = 141,
    kFreqMenu = 142,
    kResoMenu = 143,
    kPitchMenu = 144,
    kSurroundPanner = 139,
    kSurroundFrame = 145,
    kControlCount = 146,
};

// Tap Param values: which graph is in front.
enum TapParam : long { kTabLevel = 0, kTabPan = 1, kTabCutoff = 2, kTabResonance = 3, kTabPitch = 4 };

// Channels of a bus layout code: 1 mono, 2 stereo, 3 and 4 quad, 5 5.1,
// 6 6.1, 7 and 8 7.1; 0 for any other code.
long ChannelsOfLayout(long layoutCode);

// The per-graph arguments of a tap graph.
struct TTapGraphKind {
    const char* kind;
    long id, menuId;
    long mainOffset, secondOffset, thirdOffset, toggleOffset;
};
// The Pan graph's values follow the output: pan amount and spread in
// percent up to stereo, pan angle and spread in degrees beyond.
TTapGraphKind PanGraphKind(long outputs);

}  // namespace multitap

class GMultiTapDelayCreate : public GFXCreate {
public:
    explicit GMultiTapDelayCreate(CEditorShellBasis* shell) : GFXCreate(shell) {}
    GMultiTapDelayCreate(CEditorShellBasis* shell, GView* parent, const GRGB& textColour, float textSize,
                         long textStyle, bool toolTip, bool toolTipFollowsMouse)
        : GFXCreate(shell, parent, textColour, textSize, textStyle, toolTip, toolTipFollowsMouse) {}

    // A 36 x 36 knob with its pointer on a body image.
    GFXKnob* CreateKnob(long id, long parameter, long x, long y);
    // 11 x 73 vertical faders; A and B differ in their thumb.
    GFXSliderLinear* CreateFaderA(long id, long parameter, long x, long y);
    GFXSliderLinear* CreateFaderB(long id, long parameter, long x, long y);
    GMultiTapDelayTextControl2* CreateTapTimeDisplay(long id, long parameter, long x, long y);
    GMultiTapDelayPopUpMenu* CreateTapNameMenu(long id, long parameter, long x, long y);
    // Parameter A is value 0, parameter B value 1 (0: none); the frame of
    // the image strip; the Tap Param selection a click sets; the graph
    // registered under graphId, when there is one, is linked.
    GMultiTapDelayImageButton* CreateParamButton(long id, long parameterA, long parameterB, long x, long y,
                                                 const char* image, long frame, long selection, long graphId);
    GMultiTapDelayTextControl* CreateValueField(long id, long parameterA, long parameterB, long x, long y, long w,
                                                long h);
    // One of the five tap graphs, its images loaded and its tap menu
    // attached; the first one made creates the grid tool the others share. Null, registering nothing,
    // when the graph cannot be made.
    ZUZGraphMultiTapDelay* CreateTapGraph(const multitap::TTapGraphKind& kind, long x, long y, long inputs,
                                          long outputs, GRP<ZUZToGrid>& sharedGrid);
    // The small surround panner of the displayed tap; null, registering
    // nothing, when it cannot be made.
    ZUZCtSurroundPan* CreateSurroundPanGraph(long id, long radius, long angle, long spread, long diversity,
                                             const float* speakerAngles, long speakerCount, bool stereo, long x,
                                             long y);

private:
    GMultiTapDelayContextMenu* CreateTapMenu(ZUZGraphMultiTapDelay& graph, long menuId);
    GFXSliderLinear* CreateFader(long id, long parameter, long x, long y, const char* thumb, float thumbX);
};
