#pragma once
// The base of every interactive element of a graph: an object with an
// appearance. Hovering touches it, a press clicks it, the release unclicks
// it, each answering the pixels to redraw; its part mask says which parts
// (hot-spot part ids, one bit each) a concrete shape offers.

#include <string>

#include "toolkit/shape-graph/core/appearance.h"
#include "toolkit/shape-graph/core/object.h"

class ZUZShape : public ZUZObject, public ZUZAppeareance {
public:
    static constexpr long kPartBody = 256;

    ZUZShape(const std::string& name, ZUZObject* parent, long group, long id, ZUZGraphHost* control = nullptr);

    std::string GetDebugText() const override;

    bool IsTouchable() const override { return (GetCapabilities() & 0xf00u) == 0xf00u; }
    bool IsClickable() const override { return (GetCapabilities() & 0xff00u) == 0xff00u; }
    bool IsSelectable() const override { return (GetCapabilities() & 0xfff00u) == 0xfff00u; }
    bool IsVisible() const override;
    bool IsEnabled() const override;
    bool IsUsable() const override { return IsVisible() && IsEnabled(); }
    bool IsTouched() const override { return (GetState() & 0xfffu) == 0xfffu; }
    bool IsClicked() const override { return (GetState() & 0xffffu) == 0xffffu; }
    bool IsSelected() const override { return (GetState() & 0xf00000u) == 0xf00000u; }

    bool GetSelectionMark() const override { return selectionMark_; }
    bool SetSelectionMark(bool mark) override;
    uint32_t GetPartMask() const { return partMask_; }
    bool SetPartMask(uint32_t mask);

    // Each answers whether the state changed and tells the parent.
    bool SetVisible(bool shown);
    bool SetEnabled(bool enabled);
    bool SetTouched(bool touched) override;
    bool SetClicked(bool clicked) override;
    bool SetSelected(bool selected) override;
    bool SetTouchable(bool touchable);
    bool SetClickable(bool clickable);
    bool SetSelectable(bool selectable);
    bool SetState(uint32_t state);

    GGeoRect<float> OnZUZTouch(const ZUZHotSpot& hit, const ZUZCoPointXY& point, long mode) override;
    GGeoRect<float> OnZUZDoubleClick(const ZUZHotSpot& hit, const ZUZCoPointXY& point, long) override;
    GGeoRect<float> OnZUZOtherButtonDown(const ZUZHotSpot& hit, const ZUZCoPointXY& point, long) override;
    GGeoRect<float> OnZUZLongClick(const ZUZHotSpot& hit, const ZUZCoPointXY& point, long) override;
    GGeoRect<float> OnZUZBeginAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point) override;
    GGeoRect<float> OnZUZAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point, bool, bool) override;
    GGeoRect<float> OnZUZEndAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point, bool) override;
    GGeoRect<float> OnZUZModifierClick(const ZUZHotSpot& hit, const ZUZCoPointXY& point,
                                       const GModifier&) override;

    virtual bool OnZUZChildEnabled(const GRP<ZUZObject>&) { return false; }
    virtual bool OnZUZChildTouched(const GRP<ZUZObject>&) { return false; }
    virtual bool OnZUZChildClicked(const GRP<ZUZObject>&) { return false; }
    virtual bool OnZUZChildSelected(const GRP<ZUZObject>&) { return false; }

private:
    // A press marks the shape clicked; the pixels to redraw when it did.
    GGeoRect<float> Press(const ZUZHotSpot& hit);
    ZUZShape* ParentShape() const;

    bool selectionMark_ = false;
    uint32_t partMask_ = 0;
};
