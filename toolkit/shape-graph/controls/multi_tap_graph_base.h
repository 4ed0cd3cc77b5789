#pragma once
// What the framework keeps of a multi-tap delay's tap graph: the state
// tests its handlers consult (which action mode runs, whether the feedback
// line and the grid show, whether the manual x scale moved) and its answers
// to the child-selection dispatch. The delay editor's graph derives from it
// and adds the layout, the tap lines and their drags.

#include <string>

#include "toolkit/shape-graph/controls/graph_control.h"

class ZUZGraphMultiTapDelayBase : public ZUZControl {
public:
    static constexpr long kModeTapCopyA = 0x100000;
    static constexpr long kModeTapCopyB = 0x200000;
    static constexpr long kModeTapAdjustY = 0x1000000;
    static constexpr long kValueFeedback = 214;
    static constexpr long kValueScaleXManual = 215;
    static constexpr long kGridToolId = 2;
    static constexpr long kPartNoSelection = 257;

    ZUZGraphMultiTapDelayBase(GView* parent, long id, const Rect& frame, const std::string& name);

    // True once for each change of the manual x scale's control value.
    bool UpdateScaleXManual();
    long GetScaleXManual() const { return scaleXManual_; }
    bool IsFeedbackVisible() const;
    bool SetFeedbackShown(bool shown);
    bool SetAdjustYEnabled(bool enabled);
    // The grid tool with id 2 on this graph itself, not an ancestor's.
    bool IsGridVisible() const;
    bool IsActionModeTapCopy() const;
    bool IsActionModeTapAdjustY() const;

    // Every part but 257 starts a rubber band over the taps.
    bool IsChildSelectionPart(long part) const override { return part != kPartNoSelection; }
    // A finished band starts the graph's overview timer.
    bool OnZUZEndChildSelection() override { return StartTimer(); }

private:
    bool feedbackShown_ = true;
    bool adjustYEnabled_ = true;
    long scaleXManual_ = 1;
};
