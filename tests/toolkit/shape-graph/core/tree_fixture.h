#pragma once
// Test objects that count themselves, record the notifications they get,
// and a host that records redraw requests.

#include <functional>
#include <string>
#include <vector>

#include "toolkit/shape-graph/core/coord_system.h"
#include "toolkit/shape-graph/core/graph_host.h"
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
    std::vector<GGeoRect<float>> invalidated;
};
