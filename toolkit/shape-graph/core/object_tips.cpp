// Value tips: an object names the values it edits in the tip tool that the
// value's tag selects, so a drag shows what it changes.

#include "toolkit/shape-graph/core/object.h"

#include "toolkit/images/rgb.h"
#include "toolkit/shape-graph/core/value.h"

namespace {

// The tool's area in its owner's frame is redrawn; the owner answers for it.
void InvalidateTool(const ZUZTool& tool) {
    const GGeoRect<float> area = tool.GetPxRect();
    if (!area.IsEmpty()) tool.GetOwner()->InvalidatePxRect(area, 2);
}

}  // namespace

bool ZUZObject::ApplyValueName(const GRP<ZUZValue>& value) {
    if (!control_ || !value) return false;
    return SetTipText(value->GetTag(), control_->GetValueLabel(value->GetID()));
}

bool ZUZObject::ApplyValueNameTo(const GRP<ZUZValue>& value, const GRGB& colour) {
    if (!control_ || !value) return false;
    return SetTipTextFor(value->GetTag(), control_->GetValueLabel(value->GetID()), value, colour);
}

bool ZUZObject::SetTipText(long toolId, const std::string& text) {
    const GRP<ZUZTool> tool = FindTool(kToolTip, toolId, true);
    if (!tool || !tool->GetOwner()) return false;
    InvalidateTool(*tool);
    if (!tool->SetTipText(text)) return false;
    tool->GetOwner()->PlaceTip(toolId);
    InvalidateTool(*tool);
    return true;
}

// The tip is redrawn at every call, even when its lines stay, since the
// value's text it shows may have changed; a tip that moves is redrawn where
// it was as well.
bool ZUZObject::SetTipTextFor(long toolId, const std::string& text, const GRP<ZUZValue>& value,
                              const GRGB& colour) {
    const GRP<ZUZTool> tool = FindTool(kToolTip, toolId, true);
    if (!tool || !tool->GetOwner()) return false;
    const GGeoRect<float> before = tool->GetPxRect();
    const bool changed = tool->SetTip(text, value, colour);
    if (changed) tool->GetOwner()->PlaceTip(toolId);
    const GGeoRect<float> area = before | tool->GetPxRect();
    if (!area.IsEmpty()) tool->GetOwner()->InvalidatePxRect(area, 2);
    return changed;
}
