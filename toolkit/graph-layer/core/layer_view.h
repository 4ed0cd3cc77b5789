#pragma once
// The control every graph editor is built on: it owns an ordered list of
// layers, routes hover, press, drag, release and option-click to them by
// drawing pass (4 down to 0, the current layer first within a pass), keeps
// one layer current, and composes each frame from a cached picture of what
// lies behind it plus the layers that may be cached, then the live layers
// with the current layer last. Shapes write their values through
// SetNormValue, which quantises them into the control's integer values; the
// control sends those on to its listeners. Editors derive from it and build
// their layers once the control has been opened (BuildLayers).

#include <string>
#include <vector>

#include "toolkit/graph-layer/core/graph_layer.h"
#include "toolkit/views/controls/control.h"

class GPath;

class GAGLayerView : public GControl {
public:
    // valueCount control values, ids 0 .. valueCount - 1, each over 0..0
    // until the editor sets its range.
    GAGLayerView(GView* parent, const TInfo& info, long valueCount);
    // Deletes its layers, and with them their shapes.
    ~GAGLayerView() override;

    // ---- Layers (the view owns them) ----
    GAGLayer* NewLayer(long id, const GAGLayer::PxRect& hitRect, const GAGLayer::PxRect& pxRect,
                       GGeoPoint<double> nmOffset);
    // Null is ignored; the added layer becomes current.
    GAGLayer* AddLayer(GAGLayer* layer);
    GAGLayer* GetLayer(long id) const;
    GAGLayer* GetLayerAt(long index) const;
    long IndexOfLayer(const GAGLayer* layer) const;
    long GetLayerCount() const { return long(layers_.size()); }
    GAGLayer* GetCurrentLayer() const { return GetLayerAt(currentLayerIndex_); }
    long GetCurrentLayerIndex() const { return currentLayerIndex_; }
    bool SelectLayerAt(long index);
    bool SelectLayer(const std::string& name);
    virtual bool SetCurrentLayer(GAGLayer* layer);
    bool SetLayerFlag(long id);
    bool ClearLayerFlag(long id);
    // Delete and erase; each answers the count left. A removed current
    // layer leaves no current layer.
    long RemoveLayer(const char* name);
    long RemoveLayerAt(long index);
    void DeleteAllLayers();
    bool SetFlipXY(bool flipX, bool flipY);
    bool SetNmZoom(GGeoPoint<double> zoom);
    bool SetNmOffset(double x, double y);
    bool AreAllLayersCacheable() const;

    // ---- Properties ----
    float GetHoverTolerance() const { return hoverTolerance_; }
    bool SetHoverTolerance(float t);
    float GetPressTolerance() const { return pressTolerance_; }
    bool SetPressTolerance(float t);
    bool GetValuesViaControl() const { return valuesViaControl_; }
    bool SetValuesViaControl(bool on);
    bool GetPointSyncAllowed() const { return pointSyncAllowed_; }
    bool SetPointSyncAllowed(bool on);
    bool GetLabelsAllowed() const { return labelsAllowed_; }
    bool SetLabelsAllowed(bool on);

    // ---- Values ----
    // The value id's integer value becomes trunc(min + n * (max - min)),
    // worked in float; a result that no integer of the range holds (NaN,
    // infinite, beyond the range) changes nothing. True when it changed.
    virtual bool SetNormValue(double n, long id);
    bool SetNormValueClamped(long id, float lo, float hi);
    bool SetNormValueBetween(long id, long idLo, long idHi);
    static float ClampBetween(float x, float a, float b);
    float ClampToNormValues(float x, long idA, long idB) const;
    // Value shapes bound to the id re-read it; with renderCache the cached
    // layers are drawn anew when any moved.
    virtual bool OnValueChanged(long id, bool renderCache);
    bool RefreshValues(bool invalidate);
    bool UpdateLayerCache(bool invalidate);
    bool Refresh();
    // The edit messages of an option-click reset: edit begins, reset
    // request, edit ends, for the value id.
    void SendResetRequest(long id);

    // ---- Drawing ----
    // On the screen at once: a drag shows each step as it is made.
    void Redraw() { RedrawNow(); }
    // Every path a shape draws passes through here on its way to the port.
    virtual void DrawPath(GPort& port, GPath& path);
    bool RenderLayerCache();
    const GRP<GImage>& GetCompositionImage() const { return compositionImage_; }
    const GRP<GImage>& GetLayerCacheImage() const { return layerCacheImage_; }

    // Presses reach shapes by their ids, not by value ids.
    bool IsValueEnabled(long) const override { return true; }
    // A press names the shape it took, not a value: during a press an edit
    // begins with the first write of a value.
    void BeginEdit(long editMode, long id) override;
    bool HandleOptionClickReset(const GHotSpot& hotSpot) override;
    // Plain drags at the control's own factor, finer levels at 1 / level.
    float GetMouseScale(long part, long level) override;
    GHotSpot HitTestHotSpot(const Point& point) override;
    void Draw(GPort* port) override;
    void DrawContent(GPort* port) override;

protected:
    // Run once when the control opens, before its first drawing.
    virtual void BuildLayers() {}
    virtual void DrawUnderShapes(GPort&) {}
    virtual void DrawOverShapes(GPort&) {}
    virtual void RenderBackground();

    void HandleOpened() override;
    void HandleVisibilityChanged(bool shown) override;
    void HandleResized() override;
    bool HandleMouseMoved(const Point& point, long kind) override;
    void BeginAction(const GHotSpot& hotSpot) override;
    void TrackMouse(const GHotSpot& hotSpot, bool inside, bool moved) override;
    void EndAction(const GHotSpot& hotSpot, bool inside) override;
    void ValueChanged(bool invalidate, bool notify, bool force, long id) override;

private:
    // The layers by pass, the current one first in its pass: true when a
    // shape took the option-click.
    bool OfferOptionClick();
    // The tracked mouse point in local coordinates, less the drag offset.
    Point TrackedPoint() const;
    bool IsDrawable() const;
    void RenewImages();

    bool valuesViaControl_ = true;
    bool pointSyncAllowed_ = true;
    bool labelsAllowed_ = true;
    bool built_ = false;
    bool writingValue_ = false;
    std::vector<GAGLayer*> layers_;
    long currentLayerIndex_ = -1;
    float hoverTolerance_ = 10.0f;
    float pressTolerance_ = 0.0f;
    GRP<GImage> compositionImage_;
    GRP<GImage> layerCacheImage_;
};
