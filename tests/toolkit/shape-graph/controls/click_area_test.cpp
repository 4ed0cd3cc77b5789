// Click areas report presses and releases with the local point and the
// button; drag aliases take presses only in their sensitive rectangle with
// the left button, grow to the drag image rectangle while a press is
// handled, and follow the hover.

#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "toolkit/foundation/sender.h"
#include "toolkit/shape-graph/controls/click_area.h"
#include "toolkit/shape-graph/controls/drag_alias.h"
#include "toolkit/views/core/events.h"
#include "toolkit/views/core/view.h"

namespace {

namespace appkit = platform::appkit;

class Recorder : public GListener {
public:
    void Message(GChangeMessage& message) override { messages.push_back(message); }
    std::vector<GChangeMessage> messages;
};

appkit::MouseEvent At(float x, float y, appkit::MouseButton button) {
    appkit::MouseEvent event;
    event.location = {x, y};
    event.button = button;
    return event;
}

// A parent placed away from the root's origin, so that local points differ
// from root points.
struct Editor {
    GRP<GView> root{new GView(nullptr, 0, {0, 0, 300, 200})};
    GView* panel = new GView(root.Get(), 1, {40, 30, 240, 180});
    // Places the frames in root coordinates.
    void Open() { root->Open(true, true, true); }
};

TEST(ShapeGraphClickArea, PressAndReleaseCarryThePointAndTheButton) {
    Editor editor;
    auto* area = new GViewClickArea(editor.panel, 24, {20, 10, 120, 60});
    Recorder listener;
    area->AddListener(&listener);
    editor.Open();
    // Root point = panel (40, 30) + area (20, 10) + local (10.9, 4.2).
    const float x = 70.9f, y = 44.2f;
    EXPECT_TRUE(area->ProcessMouseDown(GMouseDownEvent(At(x, y, appkit::MouseButton::right))));
    EXPECT_TRUE(area->ProcessMouseUp(GMouseUpEvent(At(x, y, appkit::MouseButton::other))));
    EXPECT_TRUE(area->ProcessMouseDown(GMouseDownEvent(At(x, y, appkit::MouseButton::left))));
    ASSERT_EQ(listener.messages.size(), 3u);

    struct Expected {
        long id;
        float button;
    };
    const Expected expected[] = {{-12, 2.0f}, {-13, 1.0f}, {-12, 0.0f}};
    for (size_t i = 0; i < 3; ++i) {
        const GChangeMessage& m = listener.messages[i];
        EXPECT_EQ(m.GetId(), expected[i].id) << i;
        EXPECT_EQ(m.GetValueId(), 24) << i;
        EXPECT_EQ(m.GetValue(), 10) << i;
        EXPECT_EQ(m.GetExtra(), 4) << i;
        EXPECT_EQ(m.GetSecondValue(), std::bit_cast<uint32_t>(expected[i].button)) << i;
        EXPECT_TRUE(m.GetFlags() & GChangeMessage::kFinal) << i;
    }
    EXPECT_FALSE(area->IsSending());
}

// Counts the presses that reach the hook and the size the alias had then.
class CountingAlias : public GViewDragAlias {
public:
    using GViewDragAlias::GViewDragAlias;
    bool HandleMouseDown(const GMouseDownEvent&) override {
        ++presses;
        sizeAtPress = GetFrame();
        return true;
    }
    int presses = 0;
    Rect sizeAtPress;
};

TEST(ShapeGraphDragAlias, PressesHoverAndTheDragImageSize) {
    Editor editor;
    GView::TInfo info;
    info.Set(7, 10, 10, 40, 30, true, true, false, false, false, false);
    auto* alias = new CountingAlias(editor.panel, info);
    editor.Open();
    alias->SetSensitiveRect({5, 5, 35, 25});
    EXPECT_FALSE(alias->SetSensitiveRect({5, 5, 35, 25}));
    EXPECT_TRUE(alias->SetDragImageRect({0, 0, 80, 60}));
    EXPECT_FALSE(alias->SetDragImageRect({0, 0, 80, 60}));
    const GView::Rect normal = alias->GetFrame();

    // Root origin of the alias: (50, 40).
    EXPECT_FALSE(alias->ProcessMouseDown(GMouseDownEvent(At(52, 42, appkit::MouseButton::left))))
        << "outside the sensitive rectangle";
    EXPECT_FALSE(alias->ProcessMouseDown(GMouseDownEvent(At(60, 50, appkit::MouseButton::right))))
        << "not the left button";
    EXPECT_EQ(alias->presses, 0);
    EXPECT_TRUE(alias->ProcessMouseDown(GMouseDownEvent(At(60, 50, appkit::MouseButton::left))));
    EXPECT_EQ(alias->presses, 1);
    EXPECT_EQ(alias->sizeAtPress.Width(), 80) << "the drag image rectangle's size while pressed";
    EXPECT_EQ(alias->sizeAtPress.Height(), 60);
    EXPECT_EQ(alias->GetFrame(), normal) << "back to its own size after the press";
    EXPECT_EQ(alias->GetPressed(), 0);

    EXPECT_TRUE(alias->HandleMouseMoved({60, 50}, kMouseInside));
    EXPECT_TRUE(alias->IsHovered());
    EXPECT_FALSE(alias->HandleMouseMoved({61, 50}, kMouseInside));
    EXPECT_TRUE(alias->HandleMouseMoved({60, 50}, kMouseLeft)) << "leaving clears the hover";
    EXPECT_FALSE(alias->IsHovered());
    EXPECT_FALSE(alias->HandleMouseMoved({60, 50}, kMouseLeft)) << "a second leave changes nothing";
    EXPECT_FALSE(alias->HandleMouseMoved({52, 42}, kMouseInside)) << "outside the sensitive rectangle";
}

}  // namespace
