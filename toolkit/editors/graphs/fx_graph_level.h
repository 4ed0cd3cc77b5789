#pragma once
// The level graph: four values of which a vertical drag moves the first
// two, the graph's top edge the maximum and its bottom edge the minimum,
// drawn as a pale-blue-to-black gradient field under its overlay (image 0).
// Its hit test finds no part, so no press reaches that drag.

#include "toolkit/views/controls/control.h"
#include "toolkit/views/controls/image_array_mixin.h"

class GFXGraphLevel : public GControl, public GImageArrayMixin {
public:
    GFXGraphLevel(GView* parent, const TInfo& info, long senderId);

    // Drawn by itself during drag feedback.
    bool UseDirectDragDraw() const override { return true; }
    ~GFXGraphLevel() override = default;

    void SetGraphRect(const Rect& r);
    const Rect& GetGraphRect() const { return graphRect_; }

    GHotSpot HitTestHotSpot(const Point&) override { return {0, -1}; }
    void Draw(GPort* port) override;

protected:
    // Draws at once into the tracking port when the value changed.
    void TrackMouse(const GHotSpot& hotSpot, bool inside, bool wasInside) override;

private:
    Rect graphRect_;
};
