// The pop-up box tool: items by group with the current item first, cells
// sized by the first image, a column that opens under the held button and
// a release that chooses the item under it, or -1 outside every item.

#include "toolkit/shape-graph/tools/popup_box.h"

#include <gtest/gtest.h>

#include "tests/toolkit/shape-graph/tools/tool_graph_fixture.h"
#include "toolkit/images/image.h"
#include "toolkit/shape-graph/core/constants.h"
#include "toolkit/views/core/events.h"

namespace {

constexpr long kCell = 16;

GRP<GImage> Square(long side) { return GImage::CreateBlank(side, side, kPixelFormatARGB); }

// Group 1: items 10, 11, 12; group 2: items 20, 21. Value 1 over -1..30.
struct BoxGraph : ToolGraph {
    GRP<ZUZValue> chosen = Rational(1, 10, -1, 30);
    GRP<ZUZToBox> box = ZUZToBox::Create("box", root.Get(), chosen);
    BoxGraph() {
        for (long id : {10, 11, 12}) box->AddItem(1, id, Square(kCell), id * 100);
        for (long id : {20, 21}) box->AddItem(2, id, Square(kCell), id * 100);
    }
};

TEST(ShapeGraphPopupBox, ItemsByGroupAndCurrentItemFirst) {
    BoxGraph g;
    EXPECT_EQ(g.box->CountGroups(), 2);
    EXPECT_EQ(g.box->GetGroupAt(0), 1);
    EXPECT_EQ(g.box->GetGroupAt(1), 2);
    EXPECT_EQ(g.box->GetGroupAt(2), -1) << "n equal to the number of groups";
    EXPECT_EQ(g.box->GetGroupAt(-1), -1);
    EXPECT_EQ(g.box->CountItems(1), 3);
    EXPECT_EQ(g.box->CountItems(-1), 0);
    EXPECT_EQ(g.box->GetGroupOfItem(21), 2);
    EXPECT_EQ(g.box->GetGroupOfItem(99), -1);
    EXPECT_EQ(g.box->GetItemIdAt(2, 0), 20);
    EXPECT_EQ(g.box->GetItemIdAt(2, 2), -1);

    EXPECT_TRUE(g.box->Select(21));
    EXPECT_EQ(g.box->GetItemIdAt(2, 0), 21) << "the chosen item is the group's first";
    EXPECT_EQ(g.box->GetItemIdAt(2, 1), 20);
    EXPECT_EQ(g.box->GetSelection(), 21);
    EXPECT_TRUE(g.box->Select(20));
    EXPECT_EQ(g.box->GetSelection(), 20) << "read back through the control's steps";
    EXPECT_EQ(g.box->GetItemIdAt(2, 0), 20) << "the previous current item steps back";
    EXPECT_EQ(g.box->CountItems(2), 2);
    EXPECT_FALSE(g.box->Select(20)) << "nothing changes";
}

TEST(ShapeGraphPopupBox, ImagesMustFitTheCells) {
    BoxGraph g;
    EXPECT_FALSE(g.box->AddItem(3, 30, GRP<GImage>(), 0)) << "no image";
    EXPECT_FALSE(g.box->AddItem(1, 10, Square(kCell), 0)) << "the same key again";
    g.box->UpdateGeometry();
    EXPECT_EQ(g.box->GetGeometry().cellSize, ZUZPxPoint(kCell, kCell));
    EXPECT_EQ(g.box->GetGeometry().rect, GGeoRect<float>(0, 0, 2 * kCell, kCell));
    EXPECT_FALSE(g.box->AddItem(3, 30, Square(kCell + 1), 0)) << "another size once cells exist";
    EXPECT_TRUE(g.box->AddItem(3, 30, Square(kCell), 0));
    EXPECT_TRUE(g.box->SetItemEnabled(3, 30, false));
    EXPECT_FALSE(g.box->SetItemEnabled(3, 30, false));
    EXPECT_TRUE(g.box->RemoveItem(3, 30));
    EXPECT_FALSE(g.box->RemoveItem(3, 30));
}

TEST(ShapeGraphPopupBox, HeldButtonOpensAColumnAndReleaseChooses) {
    BoxGraph g;
    EXPECT_TRUE(g.box->SetVisible(true, {40, 20}));
    EXPECT_TRUE(g.box->IsVisible());
    EXPECT_EQ(g.box->GetPxRect(), GGeoRect<float>(40, 20, 40 + 2 * kCell, 20 + kCell));

    // Over group 1's cell: it opens three cells down.
    const ZUZPxPoint first(45, 25);
    g.box->OnZUZTouch(g.box->HitTest(first), first, 0);
    EXPECT_EQ(g.box->GetHotItem(), 10);
    EXPECT_TRUE(g.box->IsExpanded());
    EXPECT_EQ(g.box->GetPxInvalidRect(), GGeoRect<float>(40, 20, 40 + 2 * kCell, 20 + 3 * kCell));
    EXPECT_EQ(g.box->HitTest(first).part, ZUZToBox::kPartItem + 10);
    g.box->OnZUZActionBegin(g.box->HitTest(first), first);
    EXPECT_TRUE(g.box->IsClicked());

    // Down to the third row, then released there.
    const ZUZPxPoint third(45, 20 + 2 * kCell + 3);
    EXPECT_EQ(g.box->HitTest(third).part, ZUZToBox::kPartItem + 12);
    g.box->OnZUZAction(g.box->HitTest(third), third, true, true);
    EXPECT_EQ(g.box->GetHotItem(), 12);
    // Group 2's column stays closed: its second row is no item.
    EXPECT_EQ(g.box->HitTest({60, 20 + kCell + 3}).part, 0);
    const GGeoRect<float> open = g.box->GetPxRect();
    EXPECT_EQ(g.box->OnZUZActionEnd(g.box->HitTest(third), third, true), open);
    EXPECT_EQ(g.box->GetSelection(), 12);
    EXPECT_EQ(g.box->GetItemIdAt(1, 0), 12);
    EXPECT_FALSE(g.box->IsVisible()) << "the release hides the box";
    EXPECT_FALSE(g.box->IsClicked());
}

TEST(ShapeGraphPopupBox, ReleaseOutsideEveryItemWritesMinusOne) {
    BoxGraph g;
    g.box->SetVisible(true, {0, 0});
    const ZUZPxPoint below(5, 5 * kCell);
    g.box->OnZUZAction({}, below, false, false);
    EXPECT_EQ(g.box->GetHotItem(), -1);
    EXPECT_FALSE(g.box->IsExpanded());
    g.box->OnZUZActionEnd({}, below, false);
    EXPECT_EQ(g.box->GetSelection(), -1);
    EXPECT_EQ(g.box->GetItemIdAt(1, 0), 10) << "nothing re-keyed";
    EXPECT_FALSE(g.box->IsVisible());
    // A press that hits nothing hides the box at once.
    g.box->SetVisible(true, {0, 0});
    EXPECT_FALSE(g.box->OnZUZActionBegin({}, below).IsEmpty());
    EXPECT_FALSE(g.box->IsVisible());
}

// The owner side: a press on the object pops its hidden box up there; while
// the box is shown the object takes the press itself; a press that misses
// the box closes it and chooses nothing.
TEST(ShapeGraphPopupBox, OwnerPopsTheHiddenBoxUpAtThePress) {
    BoxGraph g;
    constexpr long kBoxId = 7;
    g.root->AddTool(ZUZObject::kToolDefault, kBoxId, GRP<ZUZTool>(g.box.Get()), ZUZObject::kToolModeTop);
    const ZUZHotSpot onRoot(GRP<ZUZObject>(g.root.Get()), 1, 0);
    g.box->SetVisible(false, ZUZ::PxPointZero);
    EXPECT_TRUE(g.root->DispatchMouseDown(onRoot, {30, 40}, kButtonRight).IsEmpty()) << "no default tool named";
    EXPECT_FALSE(g.box->IsVisible());

    g.root->SetDefaultToolId(kBoxId);
    const GGeoRect<float> shown(30, 40, 30 + 2 * kCell, 40 + kCell);
    EXPECT_EQ(g.root->DispatchMouseDown(onRoot, {30, 40}, kButtonRight), shown);
    EXPECT_TRUE(g.box->IsVisible());
    g.root->DispatchMouseDown(onRoot, {100, 60}, kButtonRight);
    EXPECT_EQ(g.box->GetPxOffset(), ZUZPxPoint(30, 40)) << "a shown box stays where it is";

    EXPECT_TRUE(g.root->ClosePopUpOutside({35, 45}).IsEmpty()) << "a press on a cell keeps it";
    EXPECT_TRUE(g.box->IsVisible());
    EXPECT_EQ(g.root->ClosePopUpOutside({100, 60}), shown);
    EXPECT_FALSE(g.box->IsVisible());
    EXPECT_EQ(g.box->GetSelection(), 10) << "closing chooses nothing";
    EXPECT_TRUE(g.root->ClosePopUpOutside({100, 60}).IsEmpty()) << "nothing left to close";
}

}  // namespace
