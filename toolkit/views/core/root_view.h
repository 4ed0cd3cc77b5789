#pragma once
// The root of a view tree: it keeps the registry of every view of the tree,
// the mark that an update pass is due, the drawing and mouse scale, and the
// slots that name views the pointer or the keys are bound to (capture,
// hover, mouse-over, focus, target). A view that goes away leaves the
// registry and every slot, so no slot ever names a dead view.

#include <vector>

#include "toolkit/views/core/view.h"

class GBaseView : public GView {
public:
    // A root of the record's size at the origin.
    explicit GBaseView(const TInfo& info);
    // Deletes the tree while the registry and the slots still exist.
    ~GBaseView() override;

    // ---- Registry ----
    const std::vector<GView*>& GetRegistry() const { return registry_; }
    bool IsRegistered(const GView* view) const;
    void Register(GView* view);
    // Takes the view out of the registry and out of every slot.
    void ForgetView(GView* view);
    void MoveToRegistryEnd(GView* view);

    // ---- Update pass ----
    void SetUpdatePending() { updatePending_ = true; }
    bool IsUpdatePending() const { return updatePending_; }
    void ClearUpdatePending() { updatePending_ = false; }

    // ---- Scale: root points per host point ----
    float GetScale() const { return scale_; }
    void SetRootScaleValue(float scale) { scale_ = scale; }
    // While set, SetupPort draws a single view into its own image unclipped.
    bool IsRenderingSingleView() const { return renderingSingleView_; }
    void SetRenderingSingleView(bool on) { renderingSingleView_ = on; }

    // ---- Slots ----
    GView* GetCaptureView() const { return capture_; }
    GView* GetHoverView() const { return hover_; }
    GView* GetMouseOverView() const { return mouseOver_; }
    GView* GetFocusView() const { return focus_; }
    GView* GetTargetView() const { return target_; }
    void SetCaptureView(GView* view) { capture_ = view; }
    void SetHoverView(GView* view) { hover_ = view; }
    void SetTargetView(GView* view) { target_ = view; }
    // The view becomes focus and mouse-over view; the old mouse-over view is
    // told the pointer left, the new one that it entered.
    void SetFocusView(GView* view);
    bool GetRootFlagValue() const { return rootFlag_; }
    void SetRootFlagValue(bool flag) { rootFlag_ = flag; }

    // ---- Host services; without a host points stay as they are ----
    virtual void HostRootToWindow(Point&) const {}
    virtual void HostWindowToRoot(Point&) const {}
    virtual void HostWindowToScreen(Point&) const {}
    virtual void HostScreenToWindow(Point&) const {}
    virtual bool SetHostCursor(long) { return false; }
    // Who keeps the current tooltip and hosts its window; none without a host.
    virtual GToolTipOwner* GetToolTipOwner() { return nullptr; }
    // Draws the tree over the area (the view's frame when null) into the
    // port; answers how many views drew.
    virtual long RenderViews(GPort* port, const Rect* area, GView* view, bool flag);

private:
    std::vector<GView*> registry_;
    bool updatePending_ = false;
    float scale_ = 1.0f;
    bool renderingSingleView_ = false;
    bool rootFlag_ = false;
    GView* capture_ = nullptr;
    GView* hover_ = nullptr;
    GView* mouseOver_ = nullptr;
    GView* focus_ = nullptr;
    GView* target_ = nullptr;
};
