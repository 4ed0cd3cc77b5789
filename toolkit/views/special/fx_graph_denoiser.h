#pragma once
// The noise-reduction graph of the effect editors: four parameter values
// shown as two stacked bars over a ruled background, the upper bar for the
// threshold (value 0), the lower one for the reduction (value 1), whose
// soft top edge follows value 2 and whose highlight value 3 tints. It is a
// display: no part of it can be pressed. Decoration (frame, scale, labels)
// is image 0 of the image table, laid over the graph.

#include "toolkit/images/image.h"
#include "toolkit/views/controls/control.h"
#include "toolkit/views/controls/image_array_mixin.h"

class GFXGraphDenoiser : public GControl, public GImageArrayMixin {
public:
    // Four values over [0, 0] until parameters bind them; the graph
    // rectangle is the bounds.
    GFXGraphDenoiser(GView* parent, const TInfo& info, long senderId);

    // Drawn by itself during drag feedback.
    bool UseDirectDragDraw() const override { return true; }
    ~GFXGraphDenoiser() override = default;

    // The graph rectangle becomes the part of r inside the bounds; the
    // editor redraws.
    void SetGraphRect(const Rect& r);
    const Rect& GetGraphRect() const { return graphRect_; }

    void Draw(GPort* port) override;
    GHotSpot HitTestHotSpot(const Point&) override { return {0, -1}; }

protected:
    // A vertical drag of value 0 or 1 (part 1 or 2) across the graph's
    // height; nothing in the editors presses the graph.
    void TrackMouse(const GHotSpot& hotSpot, bool inside, bool wasInside) override;

private:
    void DrawGrid(GPort& port) const;
    void DrawBars(const GRP<GPort>& port) const;

    Rect graphRect_;
    GRP<GImage> cache_;
};
