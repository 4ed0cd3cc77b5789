#include "toolkit/shape-graph/controls/multi_tap_graph_base.h"

#include "toolkit/shape-graph/core/attributes.h"
#include "toolkit/shape-graph/core/tool.h"

ZUZGraphMultiTapDelayBase::ZUZGraphMultiTapDelayBase(GView* parent, long id, const Rect& frame,
                                                     const std::string& name)
    : ZUZControl(parent, id, frame, name) {}

bool ZUZGraphMultiTapDelayBase::UpdateScaleXManual() {
    return ZUZ::SetAttribute(scaleXManual_, GetValue(kValueScaleXManual));
}

bool ZUZGraphMultiTapDelayBase::IsFeedbackVisible() const {
    return feedbackShown_ && GetValue(kValueFeedback) == GetMaxValue(kValueFeedback);
}

bool ZUZGraphMultiTapDelayBase::SetFeedbackShown(bool shown) { return ZUZ::SetAttribute(feedbackShown_, shown); }
bool ZUZGraphMultiTapDelayBase::SetAdjustYEnabled(bool enabled) { return ZUZ::SetAttribute(adjustYEnabled_, enabled); }

bool ZUZGraphMultiTapDelayBase::IsGridVisible() const {
    const GRP<ZUZTool> grid = FindTool(ZUZObject::kToolGrid, kGridToolId, false);
    return grid && grid->ZUZAppeareance::IsVisible();
}

bool ZUZGraphMultiTapDelayBase::IsActionModeTapCopy() const {
    const long mode = GetActionMode();
    return mode == kModeTapCopyA || mode == kModeTapCopyB;
}

bool ZUZGraphMultiTapDelayBase::IsActionModeTapAdjustY() const {
    return GetActionMode() == kModeTapAdjustY && adjustYEnabled_;
}
