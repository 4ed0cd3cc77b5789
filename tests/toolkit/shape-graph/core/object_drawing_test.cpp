// Drawing a tree: the layer order, the draw switches, children in their own
// frame, and the drag image that stands in for a moving object.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/toolkit/shape-graph/core/tree_fixture.h"
#include "toolkit/drawing/port.h"
#include "toolkit/images/image.h"

namespace {

using Log = std::vector<std::string>;

// Every layer hook logs its name and the port origin it saw, and the back
// layer paints its pixel rectangle so that images show where it landed.
class LayerObject : public CountedObject {
public:
    LayerObject(const std::string& name, ZUZObject* parent, long group, long id, Log& log, ZUZGraphHost* host = nullptr)
        : CountedObject(name, parent, group, id, host), log_(log) {}
    bool IsVisible() const override { return visible; }
    bool DrawBack(GPort& port, const GGeoRect<float>& rect) override {
        lastRect = rect;
        if (onBack) onBack();
        Record("back", port);
        const GGeoRect<float> px = GetPxRect();
        if (!px.IsEmpty()) {
            port.GIFill::SetColor(GRGB(255, 255, 0, 0));
            port.FillRect(px);
        }
        return true;
    }
    bool DrawBody(GPort& port, const GGeoRect<float>&) override { return Record("body", port); }
    bool DrawOverChildren(GPort& port, const GGeoRect<float>&) override { return Record("over", port); }
    bool DrawFront(GPort& port, const GGeoRect<float>&) override { return Record("front", port); }

    bool visible = true;
    std::function<void()> onBack;
    GGeoRect<float> lastRect;

private:
    bool Record(const char* layer, GPort& port) {
        const GGeoPoint<float> o = port.GetOrigin();
        log_.push_back(GetName() + "." + layer + "@" + std::to_string(int(o.x)) + "," + std::to_string(int(o.y)));
        return true;
    }
    Log& log_;
};

class LayerTool : public ZUZTool {
public:
    LayerTool(const std::string& name, Log& log) : name_(name), log_(log) {}
    bool Draw(GPort&, const GGeoRect<float>&) override {
        log_.push_back(name_);
        return true;
    }

private:
    std::string name_;
    Log& log_;
};

struct Scene {
    Log log;
    RecordingHost host;
    GRP<LayerObject> root{new LayerObject("root", nullptr, -1, 0, log, &host)};
    GRP<GImage> image = GImage::CreateBlank(100, 80, kPixelFormatARGB);
    GRP<GPort> port = GPort::CreateForImage(image);
    Scene() { root->SetCoordSystem(0, ZUZCoordSystem::Create("cs", {0, 0}, {100, 80}, {1, 1}, {})); }
    // A child whose own frame starts at its position, offset (dx, dy).
    LayerObject* AddChild(const std::string& name, long group, long id, float dx = 0, float dy = 0) {
        auto* child = new LayerObject(name, root.Get(), group, id, log);
        child->SetCoordSystem(0, ZUZCoordSystem::Create("c", {0, 0}, {10, 10}, {1, 1}, {}));
        child->SetPxRect(GGeoRect<float>(dx, dy, dx + 10, dy + 10));
        return child;
    }
    bool Draw() { return root->Draw(*port, GGeoRect<float>(0, 0, 100, 80)); }
    GRGB Pixel(long x, long y) const {
        GRGB c;
        image->GetPixel(x, y, c);
        return c;
    }
};

TEST(ShapeGraphDrawing, LayersToolsAndChildrenInOrder) {
    Scene s;
    s.root->AddTool(3, 1, GRP<ZUZTool>(new LayerTool("top tool", s.log)), ZUZObject::kToolModeTop);
    s.root->AddTool(3, 2, GRP<ZUZTool>(new LayerTool("tool", s.log)), 0);
    GRP<ZUZTool> hidden(new LayerTool("hidden tool", s.log));
    hidden->SetVisible(false);
    s.root->AddTool(3, 3, hidden, 0);
    // Groups ascending, older ids first within a group; invisible children
    // are skipped.
    // Children draw in the root's own frame, which starts at its offset.
    s.root->SetPxRect(GGeoRect<float>(5, 7, 105, 87));
    s.AddChild("b", 1, 2);
    LayerObject* a = s.AddChild("a", 1, 1);
    s.AddChild("g0", 0, 9);
    s.AddChild("gone", 0, 3)->visible = false;
    EXPECT_TRUE(s.Draw());
    const Log want = {"root.back@0,0", "tool",         "root.body@0,0", "g0.back@5,7",  "g0.body@5,7",
                      "g0.over@5,7",   "g0.front@5,7", "a.back@5,7",    "a.body@5,7",   "a.over@5,7",
                      "a.front@5,7",   "b.back@5,7",   "b.body@5,7",    "b.over@5,7",   "b.front@5,7",
                      "root.over@0,0", "top tool",     "root.front@0,0"};
    EXPECT_EQ(s.log, want);
    EXPECT_EQ(a->lastRect, GGeoRect<float>(-5, -7, 95, 73)) << "the area in the children's frame";
    // The port comes back as it was handed in.
    EXPECT_EQ(s.port->GetOrigin(), GGeoPoint<float>(0, 0));
}

TEST(ShapeGraphDrawing, DrawSwitchesChooseTheLayers) {
    struct Case {
        unsigned long flags;
        Log want;
        bool drawn;
    };
    const Case cases[] = {
        {0, {}, false},
        {ZUZObject::kDrawChildren, {"c.back@0,0", "c.body@0,0", "c.over@0,0", "c.front@0,0"}, true},
        {ZUZObject::kDrawTools, {"tool"}, true},
        {ZUZObject::kDrawSelf, {"root.back@0,0", "root.body@0,0", "root.over@0,0", "root.front@0,0"}, true},
    };
    for (const Case& k : cases) {
        Scene s;
        s.root->AddTool(3, 1, GRP<ZUZTool>(new LayerTool("tool", s.log)), 0);
        s.AddChild("c", 0, 1);
        s.root->SetDrawFlags(k.flags);
        EXPECT_EQ(s.Draw(), k.drawn) << k.flags;
        EXPECT_EQ(s.log, k.want) << k.flags;
    }
}

TEST(ShapeGraphDrawing, DragImageStandsInForTheObjectAndFollowsItsRectangle) {
    Scene s;
    LayerObject* child = s.AddChild("c", 0, 1);
    child->StoreValueRect(ZUZCoRectXY(10, 20, 30, 40));
    ASSERT_TRUE(child->PrepareDragImage());
    // Rendered once, its corner at the image's (0, 0).
    const Log rendered = {"c.back@-10,-20", "c.body@-10,-20", "c.over@-10,-20", "c.front@-10,-20"};
    EXPECT_EQ(s.log, rendered);
    EXPECT_TRUE(child->PrepareDragImage());  // kept, not rendered again
    EXPECT_EQ(s.log, rendered);

    s.root->SetDrawFlags(ZUZObject::kDrawChildren);
    child->StoreValueRect(ZUZCoRectXY(50, 40, 70, 60));
    s.log.clear();
    EXPECT_TRUE(s.Draw());
    EXPECT_TRUE(s.log.empty());  // no hook while the picture stands in
    EXPECT_EQ(s.Pixel(55, 45).r, 255);
    EXPECT_EQ(s.Pixel(15, 25).a, 0);
    EXPECT_EQ(s.Pixel(71, 45).a, 0);

    EXPECT_TRUE(child->SetDragImageEnabled(false));
    EXPECT_FALSE(child->HasDragImage());
    EXPECT_FALSE(child->SetDragImageEnabled(false));
    EXPECT_FALSE(child->PrepareDragImage());
    s.Draw();
    EXPECT_EQ(s.log.front(), "c.back@0,0");
}

TEST(ShapeGraphDrawing, NoDragImageWithoutAreaOrFrame) {
    Log log;
    GRP<LayerObject> loose(new LayerObject("loose", nullptr, -1, 0, log));
    loose->StoreValueRect(ZUZCoRectXY(0, 0, 10, 10));
    EXPECT_FALSE(loose->PrepareDragImage());  // no control, no coordinate system

    Scene s;
    LayerObject* flat = s.AddChild("flat", 0, 1);
    flat->StoreValueRect(ZUZCoRectXY(10, 20, 10, 40));
    EXPECT_FALSE(flat->PrepareDragImage());
    flat->StoreValueRect(ZUZCoRectXY(0, 0, 3e30, 10));
    EXPECT_FALSE(flat->PrepareDragImage());
    EXPECT_FALSE(flat->ReleaseDragImage());
}

class OverviewTool : public ZUZTool {
public:
    bool SetImage(const GRP<GImage>& kept) override {
        image = kept;
        return true;
    }
    GGeoRect<float> GetPxRect() const override { return {70, 60, 100, 80}; }
    GRP<GImage> image;
};

TEST(ShapeGraphDrawing, OverviewRendersTheWholeRangeAtHomeZoomAndRestoresTheView) {
    Scene s;
    GRP<ZUZCoordSystem> system = ZUZCoordSystem::CreateFromRects("cs", {0, 0, 100, 80}, {0, 0, 100, 80},
                                                                 {0, 80, 100, 0}, {false, true});
    system->SetRangeRect({0, 80, 100, 0});
    s.root->SetCoordSystem(0, system);
    LayerObject* child = s.AddChild("c", 0, 1);
    ZUZCoPointXY scaleSeen, originSeen;
    child->onBack = [&] {
        scaleSeen = system->GetScale();
        originSeen = system->GetOrigin();
    };
    const ZUZCoPointXY home = system->GetScale();
    system->SetScale({home.x * 2, home.y * 2});
    system->SetOrigin({25, 50});
    const ZUZCoPointXY zoomed = system->GetScale(), scrolled = system->GetOrigin();
    ASSERT_NE(zoomed, home);
    ASSERT_NE(scrolled, ZUZCoPointXY(0, 80));

    EXPECT_FALSE(s.root->OnTimerOverview()) << "no overview tool";
    GRP<OverviewTool> tool(new OverviewTool);
    s.root->AddOverviewTool(7, GRP<ZUZTool>(tool.Get()), 0);
    EXPECT_FALSE(s.root->OnTimerOverview()) << "no pixel size";
    EXPECT_FALSE(tool->image);

    s.root->SetPxRect({0, 0, 100, 80});
    s.host.invalidated.clear();
    EXPECT_TRUE(s.root->OnTimerOverview());
    EXPECT_EQ(scaleSeen, home);
    EXPECT_EQ(originSeen, ZUZCoPointXY(0, 80));
    EXPECT_EQ(system->GetScale(), zoomed);
    EXPECT_EQ(system->GetOrigin(), scrolled);
    ASSERT_TRUE(tool->image);
    EXPECT_EQ(tool->image->GetWidth(), 100);
    EXPECT_EQ(tool->image->GetHeight(), 80);
    ASSERT_FALSE(s.host.invalidated.empty());
    EXPECT_EQ(s.host.invalidated.back(), GGeoRect<float>(70, 60, 100, 80));
}

}  // namespace
