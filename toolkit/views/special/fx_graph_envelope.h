#pragma once
// The envelope graph of the effect editors: the paths that the owning
// editor puts in its drawable list, drawn over what lies beneath the view,
// with image 0 of the image table laid over them. It is a display: no part
// of it can be pressed. The list's accessors let an editor build and
// restyle the paths in place.

#include <memory>
#include <vector>

#include "toolkit/drawing/drawable.h"
#include "toolkit/drawing/gradient.h"
#include "toolkit/images/image.h"
#include "toolkit/views/controls/control.h"
#include "toolkit/views/controls/image_array_mixin.h"

class GPath;

class GFXGraphEnvelope : public GControl, public GImageArrayMixin {
public:
    // Four values over [0, 0] until parameters bind them; the graph
    // rectangle is the bounds; an empty drawable list; direct drawing on.
    GFXGraphEnvelope(GView* parent, const TInfo& info, long senderId);
    ~GFXGraphEnvelope() override;

    void SetGraphRect(const Rect& r);
    const Rect& GetGraphRect() const { return graphRect_; }
    // The creators switch the gradient background off before the view opens.
    void SetDirectDraw(bool on) { directDraw_ = on; }
    bool IsDirectDraw() const { return directDraw_; }
    // Drawn by itself during drag feedback while direct drawing is on.
    bool UseDirectDragDraw() const override { return directDraw_; }

    // ---- The drawable list; the setters do not redraw ----
    GDrawableList* GetDrawableGroup() const { return group_.get(); }
    // Null for an index outside the list.
    GDrawable* GetDrawable(long index) const;
    void SetDrawableLineColor(long index, const GRGB& colour);
    void SetDrawableLineWidth(long index, float width);
    void AddMoveTo(long index, float x, float y);
    void AddLineTo(long index, float x, float y);
    void ClearPath(long index);
    // Appends an empty path; answers 0.
    long AddPath();
    void SetDrawableGradient(long index, const GRP<GGradient>& gradient);
    // The gradient setters change the child's fill gradient and do nothing
    // for a child that has none.
    void SetGradientGeometry(long index, const Rect& rect);
    void SetGradientStop(long index, const GRGB& colour, long stop, float position);
    void SetGradientType(long index, long type);

    void Draw(GPort* port) override;
    GHotSpot HitTestHotSpot(const Point&) override { return {0, -1}; }

protected:
    void HandleOpened() override;
    // A vertical drag of value 0 or 1 (part 1 or 2) drawn at once into the
    // tracking port; nothing in the editors presses the graph.
    void TrackMouse(const GHotSpot& hotSpot, bool inside, bool wasInside) override;

private:
    GPath* GetPath(long index) const;
    GGradient* GetFillGradient(long index) const;

    Rect graphRect_;
    std::unique_ptr<GDrawableList> group_;
    // The paths that AddPath made; the list itself owns no child.
    std::vector<std::unique_ptr<GDrawable>> ownedPaths_;
    GRP<GImage> cache_;
    bool directDraw_ = true;
};
