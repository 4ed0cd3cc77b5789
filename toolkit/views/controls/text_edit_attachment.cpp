#include "toolkit/views/controls/text_edit_attachment.h"

#include <algorithm>

#include "toolkit/drawing/port.h"
#include "toolkit/views/controls/control.h"
#include "toolkit/views/core/root_view.h"

namespace {

// Without a font the limit still holds, counted in glyphs of an average
// width for the size.
constexpr float kAverageGlyphWidth = 0.6f;

bool InsideHalfOpen(const GGeoRect<float>& r, const GGeoPoint<float>& p) {
    return r.left <= p.x && p.x < r.right && r.top <= p.y && p.y < r.bottom;
}

bool IsZero(const GGeoRect<float>& r) { return r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0; }

}  // namespace

GTextEditAttachment::GTextEditAttachment(long valueId, float maxWidth, const GGeoPoint<float>& origin,
                                         const GGeoRect<float>& editRect)
    : GAttachment(kAllMessages, true),
      textStyle_(gDefaultText),
      valueId_(valueId),
      editRect_(editRect),
      origin_(origin),
      maxWidth_(maxWidth) {
    textStyle_.SetSize(kTextSize);
}

GTextEditAttachment::~GTextEditAttachment() {
    // The editor would otherwise call back into an attachment that is gone.
    if (editing_) GNativeHost::AbandonTextEdit(this);
    sender_.DetachAll(false);
}

float GTextEditAttachment::MeasureText(const std::string& text) const {
    if (text.empty()) return 0.0f;
    // The start-up sets the default font after attachments may exist.
    const long fontId = textStyle_.GetTextFont() != 0 ? textStyle_.GetTextFont() : gDefaultText.GetTextFont();
    GPortFont* font = GLookUpPortFont(fontId);
    GGeoPoint<float> extent{0, 0};
    const bool measured = font && font->MeasureText(text, textStyle_.GetTextSize(), extent);
    if (font) font->ReleaseFont();
    if (measured) return extent.x;
    return static_cast<float>(text.size()) * textStyle_.GetTextSize() * kAverageGlyphWidth;
}

GView* GTextEditAttachment::HostView() const { return dynamic_cast<GView*>(GetHost()); }

// ---- Messages of the control ----

void GTextEditAttachment::HandleMessage(long code, void* data) {
    GView* view = HostView();
    if (!view) return;
    // While the editor is open the control hears nothing but what follows.
    SetPassThrough(!editing_);
    switch (code) {
    case kViewWillDraw: SetPassThrough(true); break;
    case kViewMouseOver:
        if (editing_ && data && *static_cast<long*>(data) == kMouseLeft) view->EndTextEdit();
        SetPassThrough(true);
        break;
    case kViewMouseMoved:
        // The pointer moved off the control: the hover notice has already
        // put the control's track state to "left".
        if (editing_ && view->GetTrackState() == 0) view->EndTextEdit();
        SetPassThrough(true);
        break;
    case kViewVisibilityChanged:
    case kViewEnableChanged:
        // A control that cannot be edited any more takes no typed value.
        if (editing_ && (!view->IsShown() || !view->IsEnabled())) CancelEdit(*view);
        break;
    case kViewDoubleClick:
        if (data && OpenEditor(*view, *static_cast<GMouseDownEvent*>(data))) SetPassThrough(false);
        break;
    default: break;
    }
}

GGeoRect<float> GTextEditAttachment::ClickArea(const GView& view) const {
    const GGeoRect<float>& frame = view.GetFrame();
    if (IsZero(editRect_)) return frame;
    return {editRect_.left + frame.left, editRect_.top + frame.top, editRect_.right + frame.left,
            editRect_.bottom + frame.top};
}

bool GTextEditAttachment::OpenEditor(GView& view, const GMouseDownEvent& event) {
    GControl* control = view.AsControl();
    if (!control || editing_ || !view.IsShown() || !view.IsEnabled()) return false;
    if (event.GetButton() != kButtonLeft) return false;
    const GGeoRect<float> area = ClickArea(view);
    if (!InsideHalfOpen(area, event.GetPositionF())) return false;
    GGeoRect<float> field = area;
    field.right = area.left + maxWidth_;
    editing_ = true;
    control->SetMouseTracking(true);
    view.BeginTextEdit(field, control->GetValueText(valueId_), this, &GTextEditAttachment::EditEnded,
                       &GTextEditAttachment::AllowKey);
    if (editing_ && !view.IsTextEditing()) {
        // No editor could be made (no host, no window): nothing is open.
        editing_ = false;
        control->SetMouseTracking(false);
        return false;
    }
    return true;
}

void GTextEditAttachment::CancelEdit(GView& view) {
    if (GBaseView* root = view.GetRoot()) root->GetNativeHost().CancelTextEdit();
}

// ---- The editor's callbacks ----

bool GTextEditAttachment::AllowKey(void* context, long selectionEnd, long selectionStart) {
    auto* self = static_cast<GTextEditAttachment*>(context);
    GView* view = self ? self->HostView() : nullptr;
    if (!view) return false;
    std::string text = view->GetEditText();
    const size_t start = std::min<size_t>(static_cast<size_t>(std::max(0L, selectionStart)), text.size());
    const size_t end = std::min<size_t>(static_cast<size_t>(std::max(0L, selectionEnd)), text.size());
    if (start < end) text.erase(start, end - start);
    return self->MeasureText(text) < self->maxWidth_;
}

void GTextEditAttachment::EditEnded(void* context, bool changed) {
    if (auto* self = static_cast<GTextEditAttachment*>(context)) self->Finish(changed);
}

void GTextEditAttachment::Finish(bool confirmed) {
    editing_ = false;
    GView* view = HostView();
    GControl* control = view ? view->AsControl() : nullptr;
    if (!control) return;
    const std::string typed = confirmed ? view->GetEditText() : std::string();
    control->SetMouseTracking(false);
    control->Invalidate();
    // Last: a listener of the value message may take the control away.
    if (confirmed) StoreTypedText(*control, typed);
}

void GTextEditAttachment::StoreTypedText(GControl& control, std::string text) {
    // Pasted text may be wider than typing allows: its end goes.
    while (!text.empty() && MeasureText(text) > maxWidth_) text.pop_back();
    GRP<GValue> value = control.GetValueObject(valueId_);
    if (!value) return;
    if (value->GetKind() == GTextEditAttachment::kTextEntryKind) {
        // "2.5" is more than the number 2: the listener reads the text.
        control.SetValueTextAndUnit(text, control.GetValueUnit(valueId_), valueId_);
        AnnounceEdit(control);
        return;
    }
    long typed = 0;
    if (!value->FromText(typed, text)) return;
    // The same value typed again changes nothing and tells nobody; the
    // text it shows stays as its editor shell wrote it.
    if (!control.SetValue(typed, true, false, false, valueId_, GControl::kDiscreteEdit)) return;
    // The value's own form of where it landed (clamped, on its step grid);
    // an editor shell that listens puts its own text in when it hears it.
    std::string shown;
    if (value->ToText(shown, value->GetValue()))
        control.SetValueTextAndUnit(shown, control.GetValueUnit(valueId_), valueId_);
    AnnounceEdit(control);
}

void GTextEditAttachment::AnnounceEdit(GControl& control) {
    control.BeginEdit(GControl::kDiscreteEdit, valueId_);
    control.BroadcastValue(true, valueId_);
    control.EndEdit(GControl::kDiscreteEdit);
}
