// The spectrum-matching EQ view's mouse: scale drags, the curve edit that
// shapes a modification band, the Option-click that toggles Use Modify,
// and the panel and hints drawn while they run.

#include "toolkit/drawing/port.h"
#include "toolkit/editors/graphs/fx_graph_spectrum_template.h"
#include "toolkit/editors/graphs/spectrum_template_drags.h"

namespace drags = spectrum_template_drags;

namespace {

constexpr GRGB kPanelText(255, 236, 227, 144);
constexpr GRGB kPanelBack(170, 20, 24, 30);
constexpr float kTextSize = 9.0f;
// The panel: its right edge 5 pixels inside the plot, 47 pixels above the
// plot's bottom; a 40-pixel name column, a 30-pixel value column, rows 13
// pixels apart.
constexpr float kPanelInset = 5.0f, kPanelRise = 47.0f, kNameWidth = 40.0f, kValueWidth = 30.0f;
constexpr float kRowHeight = 13.0f;
constexpr float kHintHeight = 12.0f;

}  // namespace

// ---- Where a press goes ----

bool GFXGraphSpectrumTemplate::IsOwnAction(const GHotSpot& hotSpot) {
    return hotSpot.part == kCurveEdit || hotSpot.part == kScaleDrag || hotSpot.part == kResetToggle;
}

bool GFXGraphSpectrumTemplate::OnlyOptionHeld() const {
    return GetCurrentModifiers().GetBits() == GModifier::kOption;
}

bool GFXGraphSpectrumTemplate::ShiftHeld() const {
    return (GetCurrentModifiers().GetBits() & GModifier::kShift) != 0;
}

// Shapes first (the curtain edges); then the scales beside the plot and
// the plot itself.
GControl::GHotSpot GFXGraphSpectrumTemplate::HitTestHotSpot(const Point& point) {
    const GHotSpot shape = GAGLayerView::HitTestHotSpot(point);
    if (shape.part > 0) return shape;
    const GGeoRect<float> plot = GetPlotRect();
    if (point.y < 0 || point.y >= GetBounds().bottom - GetBounds().top) return {0, 0};
    const bool filter = IsLayerShown(kFilterLayer);
    GHotSpot hit{0, 0};
    if (point.x < plot.left)
        hit = {kScaleDrag, filter ? kModifyGainOffset : kAnalyzerTop};
    else if (point.x >= plot.right)
        hit = {kScaleDrag, filter && !IsLayerShown(kAnalyzerLayer) ? kModifyGainOffset : kAnalyzerTop};
    else if (point.y >= plot.top && point.y < plot.bottom)
        hit = OnlyOptionHeld() ? GHotSpot{kResetToggle, kUseModify} : GHotSpot{kCurveEdit, kMouseRelX};
    if (hit.part == 0) return hit;
    SetDragOffset({0, 0});
    if (hit.part == kScaleDrag) scaleStartValue_ = GetValue(hit.subPart);
    return hit;
}

// The Option-click toggle is the whole press: no drag follows.
bool GFXGraphSpectrumTemplate::HandleClick(const GHotSpot& hotSpot) {
    if (hotSpot.part == kResetToggle) {
        const long toggled = GetMaxValue(kUseModify) - GetValue(kUseModify) + GetMinValue(kUseModify);
        if (SetValue(toggled, true, true, false, kUseModify, kDiscreteEdit)) EndEdit(kDiscreteEdit);
        return true;
    }
    if (IsOwnAction(hotSpot)) return false;
    return GAGLayerView::HandleClick(hotSpot);
}

// The view's own presses name values, which begin their edits at once;
// a shape's press begins one with the first value it writes.
void GFXGraphSpectrumTemplate::BeginEdit(long editMode, long id) {
    if (IsOwnAction(GetClickHotSpot()))
        GControl::BeginEdit(editMode, id);
    else
        GAGLayerView::BeginEdit(editMode, id);
}

bool GFXGraphSpectrumTemplate::Put(long slot, long value) {
    return SetValue(value, true, true, false, slot, kMouseEdit);
}

// ---- The press ----

void GFXGraphSpectrumTemplate::BeginAction(const GHotSpot& hotSpot) {
    if (!IsOwnAction(hotSpot)) {
        GAGLayerView::BeginAction(hotSpot);
        return;
    }
    GControl::BeginAction(hotSpot);
    // The scale counts from the press itself: the control's own anchor
    // moves when Shift comes and goes.
    scaleStartY_ = GetCurrentMousePoint().y;
    if (hotSpot.part == kCurveEdit && IsLayerShown(kFilterLayer)) BeginCurveEdit();
    Put(kMouseButton, GetMaxValue(kMouseButton));
    Redraw();
}

// Where the press lands becomes the band's frequency and the height the
// editor measures its width from; gain and width start in the middle of
// their drag ranges, anchored at the press.
void GFXGraphSpectrumTemplate::BeginCurveEdit() {
    const GAGLayer* layer = GetLayer(kFilterLayer);
    const Point p = GetCurrentMousePoint();
    Put(kMouseRelX, drags::StepAt(layer->XPxToNm(p.x) - layer->GetNmMin().x, GetMinValue(kMouseRelX),
                                  StepsOf(kMouseRelX)));
    Put(kMouseAbsYStart, drags::StepAt(layer->YPxToNm(p.y) - layer->GetNmMin().y, GetMinValue(kMouseAbsYStart),
                                       StepsOf(kMouseAbsYStart)));
    gainAnchorValue_ = GetMinValue(kMouseRelYGain) + StepsOf(kMouseRelYGain) / 2;
    qAnchorValue_ = GetMinValue(kMouseRelYQ) + StepsOf(kMouseRelYQ) / 2;
    gainAnchorY_ = qAnchorY_ = p.y;
    Put(kMouseRelYGain, gainAnchorValue_);
    Put(kMouseRelYQ, qAnchorValue_);
    shiftWasHeld_ = ShiftHeld();
}

void GFXGraphSpectrumTemplate::TrackMouse(const GHotSpot& hotSpot, bool inside, bool moved) {
    if (hotSpot.part == kScaleDrag) {
        ContinueScaleDrag(hotSpot.subPart);
    } else if (hotSpot.part == kCurveEdit) {
        if (IsLayerShown(kFilterLayer)) ContinueCurveEdit();
    } else if (!IsOwnAction(hotSpot)) {
        GAGLayerView::TrackMouse(hotSpot, inside, moved);
        return;
    }
    Redraw();
}

void GFXGraphSpectrumTemplate::ContinueScaleDrag(long slot) {
    const GGeoRect<float> plot = GetPlotRect();
    const long value = drags::ScaleDragValue(scaleStartValue_, StepsOf(slot), scaleStartY_,
                                             GetCurrentMousePoint().y, plot.bottom - plot.top);
    // The level labels move with Analyzer Top.
    if (Put(slot, value) && slot == kAnalyzerTop) RenderGrid();
}

void GFXGraphSpectrumTemplate::ContinueCurveEdit() {
    const GAGLayer* layer = GetLayer(kFilterLayer);
    const Point p = GetCurrentMousePoint();
    Put(kMouseRelX, drags::StepAt(layer->XPxToNm(p.x) - layer->GetNmMin().x, GetMinValue(kMouseRelX),
                                  StepsOf(kMouseRelX)));
    if (OnlyOptionHeld()) {
        Put(kMouseRelYGain, GetMinValue(kMouseRelYGain) + StepsOf(kMouseRelYGain) / 2);
        return;
    }
    // Shift switches between gain and width: the one taken up again starts
    // from where it is, so neither jumps.
    const bool shift = ShiftHeld();
    if (shift != shiftWasHeld_) {
        if (shift) {
            qAnchorY_ = p.y;
            qAnchorValue_ = GetValue(kMouseRelYQ);
        } else {
            gainAnchorY_ = p.y;
            gainAnchorValue_ = GetValue(kMouseRelYGain);
        }
        shiftWasHeld_ = shift;
    }
    const GGeoRect<float> plot = GetPlotRect();
    const float height = plot.bottom - plot.top;
    if (shift) {
        const bool boost = GetValue(kModifyGain) > GetMinValue(kModifyGain) + GetValueRange(kModifyGain) / 2;
        Put(kMouseRelYQ, drags::QDragValue(qAnchorValue_, qAnchorY_, p.y, height, StepsOf(kMouseRelYQ), boost));
    } else {
        Put(kMouseRelYGain, drags::GainDragValue(gainAnchorValue_, gainAnchorY_, p.y, height, StepsOf(kMouseRelYGain)));
    }
}

void GFXGraphSpectrumTemplate::EndAction(const GHotSpot& hotSpot, bool inside) {
    if (IsOwnAction(hotSpot))
        GControl::EndAction(hotSpot, inside);
    else
        GAGLayerView::EndAction(hotSpot, inside);
    Put(kMouseButton, GetMinValue(kMouseButton));
    Redraw();
}

// ---- Panel and hints ----

void GFXGraphSpectrumTemplate::DrawOverShapes(GPort& port) {
    if (!IsLayerShown(kFilterLayer)) return;
    const GGeoRect<float> plot = GetPlotRect();
    port.GIText::SetFont(gDefaultText.GetTextFont());
    port.GIText::SetSize(kTextSize);
    if (IsAtMax(kMouseButton)) {
        const GRP<GValue> amount = GetValueObject(kApplyAmount);
        const bool applied = !amount || amount->GetParameterValue() != 0.0f;
        if (!applied) {
            DrawHint(port, "Manual modification not possible while 'Apply' is set to 0%", plot.bottom - kHintHeight);
            return;
        }
        if (GetValue(kModifyQ) <= GetMinValue(kModifyQ)) return;
        DrawEditPanel(port);
        DrawHint(port, "Press OPTION to reset gain to 0.0dB", plot.bottom - 2 * kHintHeight);
        if (!ShiftHeld()) DrawHint(port, "Press SHIFT to adjust Q", plot.bottom - kHintHeight);
        return;
    }
    if (GetValue(kUseModify) > GetMinValue(kUseModify))
        DrawHint(port, "OPTION click into this display to reset manual modifications", plot.bottom - kHintHeight);
}

void GFXGraphSpectrumTemplate::DrawEditPanel(GPort& port) {
    const GGeoRect<float> plot = GetPlotRect();
    const float right = plot.right - kPanelInset, left = right - kNameWidth - kValueWidth;
    const float top = plot.bottom - kPanelRise;
    port.GIFill::SetColor(kPanelBack);
    port.FillRect({left - 2, top - 1, right + 2, top + 3 * kRowHeight + 1});
    port.GIText::SetColor(kPanelText);
    const char* const names[] = {"Freq", "Gain", "Q"};
    const long slots[] = {kModifyFrequency, kModifyGain, kModifyQ};
    for (int row = 0; row < 3; ++row) {
        const float y = top + float(row) * kRowHeight;
        port.GIText::SetAlignment(kAlignMiddleLeft);
        port.DrawText({left, y, left + kNameWidth, y + kRowHeight}, {0, 0}, names[row]);
        port.GIText::SetAlignment(kAlignMiddleRight);
        port.DrawText({left + kNameWidth, y, right, y + kRowHeight}, {0, 0}, GetValueDisplayText(slots[row]));
    }
}

void GFXGraphSpectrumTemplate::DrawHint(GPort& port, const std::string& text, float y) {
    const GGeoRect<float> plot = GetPlotRect();
    port.GIText::SetColor(kPanelText);
    port.GIText::SetAlignment(kAlignMiddleLeft);
    port.DrawText({plot.left + 4, y, plot.right - 4, y + kHintHeight}, {0, 0}, text);
}
