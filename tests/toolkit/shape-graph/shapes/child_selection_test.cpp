// Child selection over shapes: plain, command and shift clicks, ranges along
// x, the rubber band against the children's marks, and nothing at all while
// the action mode is not 0.

#include <gtest/gtest.h>

#include <vector>

#include "tests/toolkit/shape-graph/core/tree_fixture.h"
#include "tests/toolkit/shape-graph/values/value_fixture.h"
#include "toolkit/shape-graph/shapes/shape.h"
#include "toolkit/views/core/events.h"

namespace {

namespace appkit = platform::appkit;

// A selectable tap at a value position, 4 units square.
class Tap : public ZUZShape {
public:
    Tap(ZUZObject* parent, long id, double x, double y) : ZUZShape("tap", parent, 0, id) {
        SetSelectable(true);
        SetCoPosition({x, y});
        StoreValueRect({x - 2, y + 2, x + 2, y - 2});
    }
    bool IntersectsRect(const ZUZCoRectXY& r) const override { return GetCoRect().Intersects(r); }
};

// The toolkit takes the keys of the last press as its modifier state.
void HoldKeys(appkit::Modifiers keys) {
    GRP<ValueControl> control(new ValueControl);
    appkit::MouseEvent press;
    press.modifiers = keys;
    control->ProcessMouseDown(GMouseDownEvent(press));
}

const appkit::Modifiers kNone{}, kCommand{true, false, false, false}, kShift{false, false, false, true};
const appkit::Modifiers kCommandShift{true, false, false, true}, kCommandControl{true, false, true, false};

struct Taps {
    RecordingHost host;
    GRP<CountedObject> root{new CountedObject("root", nullptr, -1, 0, &host)};
    std::vector<Tap*> taps;

    // Taps at x = 10, 20, 30, 40, all at y = 50.
    Taps() {
        root->SetCoordSystem(0, ZUZCoordSystem::Create("cs", {0, 0}, {600, 400}, {1, 1}, {}));
        for (long i = 0; i < 4; ++i) taps.push_back(new Tap(root.Get(), i + 1, 10.0 * (i + 1), 50));
    }
    void Click(long tap, appkit::Modifiers keys) {
        HoldKeys(keys);
        root->SelectChild({}, GRP<ZUZObject>(taps[tap]));
    }
    std::vector<bool> Selected() const {
        std::vector<bool> out;
        for (const Tap* t : taps) out.push_back(t->IsSelected());
        return out;
    }
};

using S = std::vector<bool>;

TEST(ShapeGraphChildSelection, PlainAndCommandClicks) {
    Taps t;
    t.Click(0, kNone);
    t.Click(1, kCommand);
    EXPECT_EQ(t.Selected(), (S{true, true, false, false}));
    t.Click(0, kNone);
    EXPECT_EQ(t.Selected(), (S{true, true, false, false})) << "a click on a selected child keeps the group";
    t.Click(2, kNone);
    EXPECT_EQ(t.Selected(), (S{false, false, true, false})) << "a click elsewhere starts anew";
    t.Click(2, kCommandControl);
    EXPECT_EQ(t.Selected(), (S{false, false, false, false})) << "command with control still toggles";
    t.Click(3, kCommandShift);
    EXPECT_EQ(t.Selected(), (S{false, false, false, true})) << "command with shift is a plain click";
    t.Click(0, kShift);
    EXPECT_EQ(t.Selected(), (S{true, false, false, true})) << "without a range axis shift toggles";
}

TEST(ShapeGraphChildSelection, ShiftRangesAlongX) {
    Taps t;
    t.root->SetRangeSelectionAxis(1);
    t.Click(1, kNone);
    t.Click(3, kShift);
    EXPECT_EQ(t.Selected(), (S{false, true, true, true}));
    t.Click(0, kShift);
    EXPECT_EQ(t.Selected(), (S{true, true, true, true})) << "from the click to the far end";
    t.Click(2, kShift);
    EXPECT_EQ(t.Selected(), (S{true, true, true, false})) << "from the near end to the click";

    // Nothing selected: the range is empty and deselects the visible taps.
    for (Tap* tap : t.taps) tap->SetSelected(false);
    t.Click(2, kShift);
    EXPECT_EQ(t.Selected(), (S{false, false, false, false}));
}

TEST(ShapeGraphChildSelection, RubberBandAgainstTheMarks) {
    Taps t;
    t.Click(0, kNone);
    t.root->EndChildSelection();  // the marks: only the first
    // A press on the background deselects and anchors the band.
    HoldKeys(kNone);
    t.root->SelectChild({15, 60}, GRP<ZUZObject>(t.root.Get()));
    EXPECT_EQ(t.Selected(), (S{false, false, false, false}));
    EXPECT_EQ(t.root->GetSelectionRect().x1, 15);
    t.root->UpdateChildSelection({35, 40}, GRP<ZUZObject>(t.root.Get()));
    EXPECT_EQ(t.Selected(), (S{false, true, true, false}));
    // Shrinking gives the taps it leaves their marks back.
    t.root->UpdateChildSelection({25, 40}, GRP<ZUZObject>(t.root.Get()));
    EXPECT_EQ(t.Selected(), (S{false, true, false, false}));
    t.root->EndChildSelection();
    EXPECT_TRUE(t.root->GetSelectionRect().IsEmpty());

    // Command toggles against the marks now stored.
    HoldKeys(kCommand);
    t.root->SelectChild({5, 60}, GRP<ZUZObject>(t.root.Get()));
    t.root->UpdateChildSelection({25, 40}, GRP<ZUZObject>(t.root.Get()));
    EXPECT_EQ(t.Selected(), (S{true, false, false, false}));
}

TEST(ShapeGraphChildSelection, NothingWhileTheActionModeIsSet) {
    Taps t;
    t.root->SetActionMode(1);
    t.Click(0, kNone);
    HoldKeys(kNone);
    t.root->SelectChild({0, 60}, GRP<ZUZObject>(t.root.Get()));
    t.root->UpdateChildSelection({50, 40}, GRP<ZUZObject>(t.root.Get()));
    t.root->EndChildSelection();
    EXPECT_EQ(t.Selected(), (S{false, false, false, false}));
}

}  // namespace
