#pragma once
// Lets the user type a control's value in place. Attached to a control, it
// watches the control's messages; a left double-click inside its edit
// rectangle opens the root's inline text editor over that rectangle with
// the value's text. While the editor is open every message of the control
// is stopped except drawing, so clicks and keys do not reach it. Return
// confirms: the text, cut to the width limit, becomes the value through
// the value's own FromText (a text-entry value keeps the text itself) and
// the control announces the change as a discrete edit. Escape, or the pointer leaving the control, ends the edit
// too (Escape without a change). Main thread only.

#include <string>

#include "toolkit/drawing/attributes.h"
#include "toolkit/drawing/geometry.h"
#include "toolkit/foundation/attachment_host.h"
#include "toolkit/foundation/sender.h"

class GControl;
class GMouseDownEvent;
class GView;

class GTextEditAttachment : public GAttachment {
public:
    // The size of the text style that typed text is measured in.
    static constexpr float kTextSize = 13.0f;
    // The kind of a value (GValue::GetKind) that takes typed text as it
    // stands: the text becomes the value's text in place of a whole number
    // read from it, and the control announces it.
    static constexpr long kTextEntryKind = 1;

    // Edits the value `valueId` of the control it is attached to; typed
    // text may be at most `maxWidth` pixels wide, which is also the width
    // of the field. `editRect` is relative to the control's frame; the
    // zero rectangle means the whole frame. `origin` is kept for the
    // creator.
    GTextEditAttachment(long valueId, float maxWidth, const GGeoPoint<float>& origin, const GGeoRect<float>& editRect);
    // Closes an edit still open without touching the control, and detaches
    // the listeners without a word.
    ~GTextEditAttachment() override;

    bool IsEditing() const { return editing_; }
    long GetValueId() const { return valueId_; }
    float GetMaxWidth() const { return maxWidth_; }
    const GGeoPoint<float>& GetOrigin() const { return origin_; }
    const GGeoRect<float>& GetEditRect() const { return editRect_; }
    const GIText& GetTextStyle() const { return textStyle_; }
    GSender& GetSender() { return sender_; }

    // The width of the text in the attachment's text style, in pixels.
    float MeasureText(const std::string& text) const;

protected:
    void HandleMessage(long code, void* data) override;

private:
    // The control attached to, or null (not attached, or not to a view).
    GView* HostView() const;
    // The area in which a double-click opens the editor, in root coordinates.
    GGeoRect<float> ClickArea(const GView& view) const;
    // Answers whether the editor opened.
    bool OpenEditor(GView& view, const GMouseDownEvent& event);
    // Ends the open edit giving its text up.
    void CancelEdit(GView& view);
    void Finish(bool confirmed);
    void StoreTypedText(GControl& control, std::string text);
    // Tells the control's listeners of a typed value as one discrete edit.
    void AnnounceEdit(GControl& control);

    static bool AllowKey(void* context, long selectionEnd, long selectionStart);
    static void EditEnded(void* context, bool changed);

    GIText textStyle_;
    GSender sender_;
    long valueId_;
    bool editing_ = false;
    GGeoRect<float> editRect_;
    GGeoPoint<float> origin_;
    float maxWidth_;
};
