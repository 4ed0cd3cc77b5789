#pragma once
// The base of the tools an object carries beside its children: a grid, a
// value tip, an overview strip. A tool lives in its owner's pixel frame,
// draws when the owner draws, takes part in the owner's hit test and gets
// the owner's mouse events while it is the owner's active tool. It may
// hold values by key and tell a list of objects when it is pressed,
// dragged and released.
//
// The owner holds the tool; the tool knows its owner and the objects it
// tells by plain pointers, so a tool never keeps a tree alive. An object
// that leaves its tree is taken off the lists of the tree's tools.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "toolkit/drawing/geometry.h"
#include "toolkit/foundation/ref_counted.h"
#include "toolkit/images/rgb.h"
#include "toolkit/shape-graph/core/appearance.h"
#include "toolkit/shape-graph/core/points.h"
#include "toolkit/views/controls/control.h"
#include "toolkit/views/core/events.h"

class GImage;
class GPort;
class ZUZCoordSystem;
class ZUZObject;
class ZUZValue;

class ZUZTool : public GRefCounted, public ZUZAppeareance {
public:
    // The hit pair of a tool: part (0 = nothing; tools use 0x10000000 and
    // above) and the id of the value concerned (-1 = none).
    using Pair = GControl::GHotSpot;

    explicit ZUZTool(std::string name = {}, ZUZObject* owner = nullptr);
    ~ZUZTool() override;

    const std::string& GetName() const { return name_; }
    ZUZObject* GetOwner() const { return owner_; }
    void SetOwner(ZUZObject* owner) { owner_ = owner; }
    GRP<ZUZTool> GetSelfRP() { return GRP<ZUZTool>(this); }

    // What the tool has chosen, as a whole number; -1 when it holds none.
    virtual long GetCurrentValue() const { return -1; }

    virtual ZUZPxPoint GetPxOffset() const { return pxOffset_; }
    virtual bool SetPxOffset(const ZUZPxPoint& offset);
    // How an owner places the tool in its bounds: alignment flags (0x1
    // left, 0x2 centred, 0x4 right; 0x10 top, 0x20 middle, 0x40 bottom; an
    // axis without them is left where it is), the distance kept from the
    // sides, and the tool's size. Tools that are not placed answer nothing.
    virtual long GetAlignment() const { return 0; }
    virtual ZUZPxPoint GetAlignMargin() const { return {}; }
    virtual ZUZPxPoint GetPxSize() const { return {}; }

    // p in the owner's local pixel frame; part 0 lets the point through.
    virtual Pair HitTest(const ZUZPxPoint& /*p*/) { return {}; }
    virtual GGeoRect<float> GetPxRect() const { return {}; }
    // What to redraw when the tool changes, or when one of its values does.
    virtual GGeoRect<float> GetPxInvalidRect() const { return GetPxRect(); }
    virtual GGeoRect<float> GetPxInvalidRect(long /*valueId*/) const { return GetPxInvalidRect(); }
    // rect in the owner's local pixel frame; true when something was drawn.
    virtual bool Draw(GPort& /*port*/, const GGeoRect<float>& /*rect*/) { return false; }
    // An overview tool keeps its own copy of the thumbnail its owner
    // rendered; other tools refuse it.
    virtual bool SetImage(const GRP<GImage>& /*image*/) { return false; }
    // Tip tools: a line that shows the value under the name, in the colour.
    // True when the tool changed; other tools refuse.
    virtual bool SetTip(const std::string& /*name*/, const GRP<ZUZValue>& /*value*/, const GRGB& /*colour*/) {
        return false;
    }
    // The line of that name stays as it is; true when that changed the tool.
    virtual bool SetTipText(const std::string& /*name*/) { return false; }
    // A pop-up tool shows itself at p, in the owner's control pixels, or
    // hides; true when that changed it. Other tools refuse.
    virtual bool PopUp(bool /*show*/, const ZUZPxPoint& /*p*/) { return false; }
    // The long-click delay in seconds at p; 0 for none.
    virtual double GetScalar(const ZUZPxPoint& /*p*/) const { return 0; }

    // Events routed to the tool by its owner; pixel points in the owner's
    // local frame; each answers the area to redraw there.
    virtual GGeoRect<float> OnZUZTouch(const Pair& hit, const ZUZPxPoint& p, long mode);
    virtual bool SetMouseShape(const Pair&, const GModifier&, bool /*buttonDown*/) { return false; }
    virtual GGeoRect<float> OnZUZMouseDownNotify(const Pair&, const ZUZPxPoint&, long) { return {}; }
    virtual GGeoRect<float> OnZUZMouseDown(const Pair&, const ZUZPxPoint&, long /*button*/) { return {}; }
    virtual GGeoRect<float> OnZUZMouseDownAlt(const Pair&, const ZUZPxPoint&, long) { return {}; }
    virtual GGeoRect<float> OnZUZActionBegin(const Pair& hit, const ZUZPxPoint& p);
    virtual GGeoRect<float> OnZUZAction(const Pair& hit, const ZUZPxPoint& p, bool inside, bool wasInside);
    virtual GGeoRect<float> OnZUZActionEnd(const Pair& hit, const ZUZPxPoint& p, bool inside);
    virtual GGeoRect<float> OnZUZOptionClick(const Pair&, const ZUZPxPoint&, const GModifier&) { return {}; }
    virtual GGeoRect<float> OnZUZActionOther(const Pair&, const GModifier&) { return {}; }
    // A value of the control changed: the tool's value with that id reads
    // it again and the area that shows it is redrawn.
    virtual GGeoRect<float> OnValueChanged(bool force, long valueId);

    // The owner joined a control or synchronises: every value attaches.
    virtual GGeoRect<float> UpdateValues();
    virtual GGeoRect<float> OnOwnerVisibilityChanged(bool /*visible*/) { return {}; }

    // Values by key. A value is taken only once the owner sits in a
    // control, since attaching reads or writes the control value.
    bool SetValue(long key, const GRP<ZUZValue>& value);
    GRP<ZUZValue> GetValue(long key) const;
    bool RemoveValue(long key);
    bool ClearValues();
    // The first value in key order with that id; null when none.
    virtual GRP<ZUZValue> GetValueByID(long valueId) const;
    // The key of that very value object; 0 when the tool does not hold it.
    long GetValueKey(const GRP<ZUZValue>& value) const;
    size_t CountValues() const { return values_.size(); }

    // The objects told of presses, drags and releases.
    bool AddObject(ZUZObject* object);
    // Makes the object the only one; null is refused.
    bool SetObject(ZUZObject* object);
    bool ClearObjects();
    // Takes the objects off the list; they are leaving the tree. Compares
    // pointers only, so an object already gone is never touched.
    bool RemoveObjects(const std::set<const ZUZObject*>& leaving);
    const std::vector<ZUZObject*>& GetObjects() const { return objects_; }

    // The owner's active coordinate system; null without owner.
    GRP<ZUZCoordSystem> GetCoordSystem() const;
    // Where the press grabbed the tool, so a drag moves from there.
    bool SetControlDragOffset(const ZUZPxPoint& offset) const;

private:
    enum class Phase { kBegin, kMove, kEnd };
    // Tells every listed object; true when any of them changed.
    bool NotifyObjects(Phase phase, const Pair& hit);

    std::vector<ZUZObject*> objects_;
    std::string name_;
    ZUZObject* owner_ = nullptr;
    ZUZPxPoint pxOffset_;
    std::map<long, GRP<ZUZValue>> values_;
};
