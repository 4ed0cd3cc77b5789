#pragma once
// The base of every toolkit control: a view that carries parameter values
// by id and turns presses, drags, wheel turns, step keys and option-clicks
// into clamped, quantised value changes. Every change goes to the control's
// listeners (the editor shell among them) as change messages:
//
//   value message     (sender id, value id, integer value, float bits, force)
//   mouse entered     (-10, view id, sender id, 0, 1)      left -11
//   mouse edit begins (-12, view id, value id, 0, 1)       ends -13
//   discrete begins   (-14, view id, value id, 0, 1)       ends -15
//   reset request     (-17, view id, 0, 0, 1)
//
// An edit that began always ends, also when the control goes away or loses
// its host in the middle of a press. Concrete controls draw themselves,
// answer the part under a point (HitTestHotSpot) and turn the tracked mouse
// point into a value (TrackMouse). Main thread only.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "toolkit/drawing/attributes.h"
#include "toolkit/foundation/sender.h"
#include "toolkit/foundation/timers.h"
#include "toolkit/views/controls/synced_control.h"
#include "toolkit/views/controls/value.h"
#include "toolkit/views/core/view.h"

class GButton;

class GControl : public GView, public GSyncedControl {
public:
    // The codes of the messages that are not value messages.
    enum GControlMessage : long {
        kMouseEnteredMessage = -10,
        kMouseLeftMessage = -11,
        kMouseEditBeginsMessage = -12,
        kMouseEditEndsMessage = -13,
        kDiscreteEditBeginsMessage = -14,
        kDiscreteEditEndsMessage = -15,
        kResetRequestMessage = -17,
    };
    enum GEditMode : long { kMouseEdit = 1, kDiscreteEdit = 2 };
    // Bits of the state word.
    enum GStateBit : uint32_t {
        kInside = 0x1,
        kWasInside = 0x2,
        kTracking = 0x4,
        kFineAdjust = 0x40,
        kResetToDefault = 0x80,
        kResetRequestBit = 0x100,
        kDiscreteEditing = 0x200,
        kCoarseDrag = 0x400,
        kFineAdjustLocked = 0x800,
    };
    enum GDeferred : long { kDeferredNone = 0, kDeferredInvalidate = 1, kDeferredEndEdit = 2 };

    // A part of the control (above 0; 0 or less is none) and the value id
    // that the part edits (-1 none).
    struct GHotSpot {
        long part = 0;
        long subPart = 0;
        bool operator==(const GHotSpot& other) const = default;
    };

    // Values 0 .. valueCount - 1 over [min, max], each set to initialValue.
    GControl(GView* parent, const TInfo& info, long senderId, long initialValue, long min, long max,
             long valueCount);
    GControl(GView* parent, long id, const Rect& frame, long senderId, long initialValue, long min, long max,
             long valueCount);
    // Ends an edit under way (its listeners hear the end), then detaches them.
    ~GControl() override;

    GControl* AsControl() override { return this; }
    // The button this control is (buttons answer themselves), else null.
    virtual GButton* GetButton() { return nullptr; }

    // ---- Listeners ----
    GSender& GetValueSender() override { return sender_; }
    void AddListener(GListener* listener) { sender_.AddListener(listener); }
    void RemoveListener(GListener* listener) { sender_.RemoveListener(listener); }

    // ---- Values by id: an id without a value answers 0 and changes nothing ----
    bool HasValue(long id) const { return values_.count(id) != 0; }
    long GetValueCount() const { return static_cast<long>(values_.size()); }
    // The ids of the values, in ascending order.
    std::vector<long> GetValueIds() const;
    GRP<GValue> GetValueObject(long id) const;
    // Replaces the value (true) or adds it under a new id (false).
    bool SetValueObject(GRP<GValue> value, long id);
    long GetValue(long id) const;
    float GetValueAsFloat(long id) const;
    float GetNormValue(long id) const override;
    long GetMinValue(long id) const override;
    long GetMaxValue(long id) const override;
    long GetValueRange(long id) const { return GetMaxValue(id) - GetMinValue(id); }
    long GetStartValue(long id) const;
    void SetStartValue(long value, long id);
    long GetResetValue(long id) const;
    void SetResetValue(long value, long id);
    std::string GetValueText(long id) const;
    std::string GetValueUnit(long id) const;
    long GetValueParamId(long id) const;
    void SetValueParamId(long paramId, long id);
    void SetMinValue(long min, long id);
    void SetMaxValue(long max, long id);
    void SetStepCount(long count, long id);
    void SetValueEnabled(bool enabled, long id);
    bool FindValueIdByParamId(long paramId, long& id) const;
    long GetViewId() const override { return GetId(); }

    // ---- Hot spots and state ----
    void SetClickHotSpot(const GHotSpot& hotSpot);
    const GHotSpot& GetClickHotSpot() const { return clicked_; }
    bool SetHoverHotSpot(const GHotSpot& hotSpot);
    const GHotSpot& GetHoverHotSpot() const { return hover_; }
    // The hot spot of the last press on any control: step keys and the
    // wheel act on its value id.
    static const GHotSpot& GetCurrentHotSpot();
    static void SetCurrentHotSpot(const GHotSpot& hotSpot);
    // The latest mouse point in the handling control's local coordinates,
    // after mouse scaling; sliders read it while they track.
    static const Point& GetCurrentMousePoint();
    static const GModifier& GetCurrentModifiers();
    void SetMouseTracking(bool tracking);
    uint32_t GetState() const { return state_; }
    bool IsResetToDefaultEnabled() const { return (state_ & kResetToDefault) != 0; }
    bool IsResetRequestEnabled() const { return (state_ & kResetRequestBit) != 0; }
    // The two option-click behaviours exclude each other.
    void SetResetToDefaultEnabled(bool enabled);
    void SetResetRequestEnabled(bool enabled);
    void SetFineAdjustLocked(bool locked) { SetStateBit(kFineAdjustLocked, locked); }
    void StartDeferredUpdate(long state, int32_t intervalMs);
    void CancelDeferredUpdate();
    long GetDeferredUpdate() const { return deferred_; }
    const Point& GetDragOffset() const { return dragOffset_; }
    // Hit tests set it so that the tracked point starts on what was grabbed.
    void SetDragOffset(const Point& offset) { dragOffset_ = offset; }
    const Point& GetDragAnchor() const { return dragAnchor_; }
    // Ends a press under way as a release where the mouse last was: the
    // control stops tracking and its mouse edit ends.
    void CancelTracking();

    // ---- What concrete controls override ----
    // Sets the value clamped and quantised; answers whether it changed.
    // With notify the edit of that mode begins (once) and the value is sent.
    bool SetValue(long value, bool invalidate, bool notify, bool force, long id, long editMode) override;
    virtual bool SetValueFloat(float value, bool redraw, bool notify, bool force, long id);
    virtual bool SetValueRange(long value, long min, long max, long id);
    // Ends the value's edits under way before it goes.
    virtual bool RemoveValue(long id);
    virtual void BeginEdit(long editMode, long id);
    // Ends every value's edit of that mode with a final value message.
    virtual void EndEdit(long editMode);
    virtual long GetSenderId() const { return senderId_; }
    virtual bool IsTracking() const { return (state_ & kTracking) != 0; }
    // Whether the control edits its value as text; the text controls answer
    // their editing flag and some effect controls always say yes.
    virtual bool IsEditing() const { return false; }
    virtual bool IsAnyValueEnabled() const;
    virtual bool IsValueEnabled(long id) const;
    virtual bool IsValueVisible(long id) const;
    virtual std::string GetValueDisplayText(long id) const;
    virtual void SetValueTextAndUnit(const std::string& text, const std::string& unit, long id);
    virtual void RunDeferredUpdate();
    virtual GHotSpot HitTestClick(const Point& point);
    virtual GHotSpot HitTestHotSpot(const Point&) { return {0, 0}; }
    virtual bool IsPointInside(const Point& point, const GHotSpot& hotSpot);
    virtual bool HandleClick(const GHotSpot& hotSpot) { return HandleOptionClickReset(hotSpot); }
    virtual bool HandleOptionClickReset(const GHotSpot& hotSpot);
    virtual void BroadcastValue(bool force, long id);
    virtual float GetMouseScale(long, long) { return baseMouseScale_; }
    virtual std::string GetToolTipText(long id) const { return GetValueDisplayText(id); }
    // Under the pointer the tip names the value too ("Gain: 0.0dB"); while
    // the control is tracked it shows what GetToolTipText says.
    std::string GetHoverToolTipText(long id) const;
    std::string ToolTipTextFor(long tag) const override;
    // Whether the tip shows during a press as well as under the pointer.
    void SetToolTipWhileTracking(bool on) { toolTipWhileTracking_ = on; }
    bool GetToolTipWhileTracking() const { return toolTipWhileTracking_; }
    virtual void InvalidateValue(long id);
    // Draws the control on the screen at once, without waiting for the
    // next update pass: a drag shows each value as it is set.
    void RedrawNow();

    // ---- Drawing during a press ----
    // The port the control holds from its press to its release, ready for
    // drawing (null outside a press or when the view cannot draw there).
    GPort* GetTrackingPort();
    // The pixels under the control: rendered without the control at its
    // press, or copied from the port while it draws; null otherwise. While
    // it draws, the copy is made when first asked for, so ask before
    // drawing into the port.
    // Inline where there is nothing to copy: a meter asks on every tick.
    const GRP<GImage>& GetBackgroundImage() const {
        if (background_ || !backgroundSource_) return background_;
        return CopyBackgroundFromSource();
    }
    // A copy of the background image that the control may draw over; null
    // without one.
    GRP<GImage> CreateBackgroundImage() const;
    void ReleaseBackgroundImage() { background_ = GRP<GImage>(); }
    // Renders what lies under the control (every other view over its
    // bounds, on opaque white) into the background image.
    virtual bool RenderToImage();
    using GView::RenderToImage;
    // Lets the control take the pixels under it from the port while it
    // draws, so that it can draw over what lies beneath it; a pass whose
    // port has no pixels to give is skipped.
    void DrawContent(GPort* port) override;
    // During a press the pixels under the control, as its last drawing in
    // an update pass found them, go back into the port when they are all
    // opaque: each drag step then redraws the control alone.
    bool RestoreKeptBackground(GPort* port) override;

protected:
    virtual void BeginAction(const GHotSpot& hotSpot);
    virtual void DoTrack(const GHotSpot& hotSpot, bool inside, bool wasInside);
    virtual void EndAction(const GHotSpot& hotSpot, bool inside);
    virtual void TrackMouseBegin(const GHotSpot&) {}
    virtual void TrackMouse(const GHotSpot&, bool, bool) {}
    virtual void ResetHotSpotIfMouseOutside(const GHotSpot& hotSpot, bool inside);
    virtual void ValueChanged(bool invalidate, bool notify, bool force, long id) {
        UpdateValuePos(invalidate, notify, force, id);
    }
    virtual void UpdateValuePos(bool, bool, bool, long) {}
    virtual void ValueRangeChanged(long) {}
    virtual void ValueAdded(long) {}
    virtual void ValueTextChanged(long) {}
    // What RedrawNow draws again: the whole control, unless the control
    // knows which part of its picture its last change touched.
    virtual void InvalidateChangeForRedrawNow() { Invalidate(); }
    // What a control found out for the drawing of one RedrawNow holds no
    // longer once it returns.
    virtual void RedrawNowEnded() {}
    // Whether the drawing under way goes into the port the root just put
    // the kept pixels under the control back into: the drawing replaces
    // what the control showed there in the last update pass.
    bool IsDrawingOverKeptBackground() const { return drawingOverKeptBackground_; }
    // The pixels kept from under the control in this press, which the root
    // puts back before such a drawing; null without them.
    const GRP<GImage>& GetKeptBackground() const { return pressBackground_; }

    // ---- Text that reaches past the frame ----
    // The one text a control shows: its font, size and alignment, the
    // rectangle it is placed in (local coordinates) and the text.
    struct TShownText {
        GIText style;
        Rect rect;
        std::string text;
    };
    // The text the control would draw now; false when it draws none.
    virtual bool GetShownText(TShownText&) { return false; }
    // Draws the text in the port's text attributes, as GPort::DrawText
    // does, and keeps where it went: an outline font's descender falls
    // below a short box, and the redraw after a change must wipe it there.
    void DrawShownText(GPort* port, const Rect& rect, const std::string& text);
    // A dirty control's redraw also covers where its text went last and
    // where the text it shows now goes.
    void SettleDirtyRect() override;

    // ---- GView hooks ----
    void HandleOpened() override;
    bool HandleMouseDown(const GMouseDownEvent& event) override;
    bool HandleMouseDrag(const GMouseDragEvent& event) override;
    bool HandleMouseUp(const GMouseUpEvent& event) override;
    bool HandleDoubleClick(const GMouseDownEvent&) override { return false; }
    bool HandleMouseWheel(const GMouseWheelEvent& event) override;
    bool HandleKeyDown(const GKeyDownEvent& event) override;
    bool HandleKeyUp(const GKeyUpEvent&) override { return true; }
    bool HandleMouseMoved(const Point& point, long kind) override;
    bool HandleMouseOver(long) override { return true; }
    bool ProcessMouseMoved(const Point& point, long kind) override;
    void HandleHostAttachChanged(bool attached) override;

    void SetBaseMouseScale(float scale) { baseMouseScale_ = scale; }
    void SetStateBit(uint32_t bit, bool on) { state_ = on ? (state_ | bit) : (state_ & ~bit); }

private:
    // The deferred update runs on the toolkit's timers.
    class DeferredTimer : public GTimerMixin {
    public:
        explicit DeferredTimer(GControl& owner) : GTimerMixin(750, false), owner_(owner) {}
        void OnTimer() override { owner_.RunDeferredUpdate(); }

    private:
        GControl& owner_;
    };

    void Construct(long senderId, long initialValue, long min, long max, long valueCount);
    GValue* Find(long id) const;
    // Takes the event's position and keys; answers the point in local coordinates.
    Point TakeMousePosition(const GMouseEvent& event);
    void ScaleCurrentMouse(long id);
    void SwitchFineAdjust(const Point& previous, const Point& current);
    void SendControlMessage(long code, long subId, long value);
    void SetContextWords(GChangeMessage& message) const;
    // Ends one value's edit of that mode with a final value message.
    void EndValueEdit(long id, GValue& value, long editMode);
    // Edits may be announced only while the pointer is over a view of the root.
    bool MayAnnounceEdit() const;
    void FinishPress(bool inside);
    bool AcquireTrackingPort();
    void ReleaseTrackingPort();
    // Before the control draws into the port in an update pass during a
    // press: keeps the pixels the port holds under it, or drops them.
    void KeepPressBackground(GPort* port);

    std::map<long, GRP<GValue>> values_;
    GSender sender_;
    DeferredTimer timer_{*this};
    long senderId_ = 0;
    GHotSpot clicked_{0, 0};
    GHotSpot hover_{0, -1};
    Point dragOffset_;
    Point dragAnchor_;
    uint32_t state_ = 0;
    long deferred_ = kDeferredNone;
    float baseMouseScale_ = 1.0f;
    bool toolTipWhileTracking_ = true;
    GRP<GPort> trackingPort_;
    // Filled on demand while the control draws (see GetBackgroundImage).
    mutable GRP<GImage> background_;
    // While the control draws in an update pass: the port it draws into and
    // that port's origin when the drawing began. Most controls never look
    // beneath them, so the pixels are copied only when asked for.
    mutable GPort* backgroundSource_ = nullptr;
    // The copy GetBackgroundImage makes from that port, when first asked.
    const GRP<GImage>& CopyBackgroundFromSource() const;
    GGeoPoint<float> backgroundOrigin_;
    // From a press to its release: the opaque pixels under the control and
    // the frame they lay under (see RestoreKeptBackground); the port they
    // were last put back into, until the control draws there.
    GRP<GImage> pressBackground_;
    Rect pressBackgroundFrame_;
    const GPort* restoredInto_ = nullptr;
    // Set when the pixels under the control proved translucent during this
    // press: no later step copies them again in vain.
    bool pressBackgroundTranslucent_ = false;
    bool drawingOverKeptBackground_ = false;
    // Where DrawShownText last put text, in root coordinates.
    Rect drawnTextArea_;
};
