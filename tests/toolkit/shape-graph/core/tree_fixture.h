#pragma once
// Test objects that count themselves, record the notifications they get,
// and a host that records redraw requests.

#include <functional>
#include <string>
#include <vector>

#include "toolkit/shape-graph/core/coord_system.h"
#include "toolkit/shape-graph/core/constants.h"
#include "toolkit/shape-graph/core/graph_host.h"
#include "toolkit/shape-graph/core/hot_spot.h"
#include "toolkit/shape-graph/core/object.h"

class CountedObject : public ZUZObject {
public:
    inline static int alive = 0;
    inline static int showCalls = 0;

    CountedObject(const std::string& name, ZUZObject* parent, long group, long id, ZUZGraphHost* host = nullptr)
        : ZUZObject(name, parent, group, id, host) {
        SetId(id);
        ++alive;
    }
    ~CountedObject() override { --alive; }

    bool OnZUZChildMoved(const GRP<ZUZObject>&) override {
        ++movedChildren;
        return true;
    }
    bool OnZUZChildShown(const GRP<ZUZObject>&) override {
        ++shownChildren;
        return true;
    }
    GGeoRect<float> OnZUZShow(bool) override {
        ++showCalls;
        if (onShow) onShow();
        return {};
    }

    int movedChildren = 0;
    int shownChildren = 0;
    std::function<void()> onShow;
};

class RecordingHost : public ZUZGraphHost {
public:
    RecordingHost() : system(ZUZCoordSystem::Create("host", {0, 0}, {600, 400}, {1, 1}, {})) {}
    GRP<ZUZCoordSystem> GetCoordSystem() const override { return system; }
    bool IsShown() const override { return shown; }
    bool HasFrame() const override { return true; }
    bool InvalidatePxRect(const GGeoRect<float>& rect, long) override {
        invalidated.push_back(rect);
        return true;
    }

    GRP<ZUZCoordSystem> system;
    bool shown = true;
    GControl::GHotSpot GetHoverHotSpot() const override { return hover; }
    bool SetGrabOffset(const GGeoPoint<float>& offset) override {
        grabOffset = offset;
        return true;
    }

    std::vector<GGeoRect<float>> invalidated;
    GGeoPoint<float> grabOffset;
    GControl::GHotSpot hover;
};

// An object hit on its value rectangle, body part 256; usable while shown.
class BoxObject : public CountedObject {
public:
    static constexpr long kBody = 256;

    BoxObject(const std::string& name, ZUZObject* parent, long group, long id, const ZUZCoRectXY& box)
        : CountedObject(name, parent, group, id) {
        StoreValueRect(box);
    }
    bool IsUsable() const override { return usable && IsVisible() && IsEnabled(); }
    ZUZHotSpot OnZUZTestAction(const ZUZCoPointXY& p) override {
        if (!GetCoRect().Contains(p.x, p.y)) return ZUZ::HotSpotNone;
        return ZUZHotSpot(GetRP(), kBody, GetId());
    }
    double OnZUZLongClickDelay(const ZUZCoPointXY&) override { return longClick; }

    bool usable = true;
    double longClick = 0;
};

// A tool with a fixed pixel rectangle that answers a given part inside it.
class BoxTool : public ZUZTool {
public:
    BoxTool(const GGeoRect<float>& box, long part) : box_(box), part_(part) {}
    GControl::GHotSpot HitTest(const ZUZPxPoint& p) override {
        const bool inside = box_.left <= p.x && p.x < box_.right && box_.top <= p.y && p.y < box_.bottom;
        return inside ? GControl::GHotSpot{part_, 99} : GControl::GHotSpot{};
    }
    GGeoRect<float> GetPxRect() const override { return box_; }
    double GetScalar(const ZUZPxPoint&) const override { return 0.75; }

private:
    GGeoRect<float> box_;
    long part_;
};
