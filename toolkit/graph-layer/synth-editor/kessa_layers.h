#pragma once
// The two layer kinds of the synthesizer editor's graphs.
//
// KeepSelection: a press that no shape takes leaves every shape's press and
// selection marks alone (a plain layer clears them), so a pad keeps its
// chosen point while the user clicks beside it.
//
// TopLast: the shape added last lies on top: it is drawn last and asked
// first. A marker or arrow added after the curve points therefore wins over
// the points beneath it. Its press only finds the shape; the press marks
// are set when the view begins the action (MouseDown) and cleared at its end.

#include "toolkit/graph-layer/core/graph_layer.h"

class GAGLayerKessaKeepSelection : public GAGLayer {
public:
    using GAGLayer::GAGLayer;

    HotSpot TakeMouse(PxPoint p) override;
};

class GAGLayerKessaTopLast : public GAGLayer {
public:
    using GAGLayer::GAGLayer;

    bool RefreshValues() override;
    bool MouseOver(PxPoint p, long kind) override;
    HotSpot TakeMouse(PxPoint p) override;
    bool MouseDown(const HotSpot& hotSpot, PxPoint p) override;
    bool MouseUp(const HotSpot& hotSpot, bool inside) override;
    bool OptionClick(PxPoint p, const GModifier& modifiers) override;
    void Draw(GPort& port) override;
};
