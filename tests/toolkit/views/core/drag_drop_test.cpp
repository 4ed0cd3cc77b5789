// Drag and drop without a window: the exchange record, the trigger of a
// drag source, the places a drop target refuses, and the root's registries
// when views go.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/toolkit/views/core/drag_drop_listener.h"
#include "tests/toolkit/views/core/recording_host.h"
#include "tests/toolkit/views/core/view_spy.h"
#include "toolkit/views/core/drag_source.h"
#include "toolkit/views/core/drop_target.h"
#include "toolkit/views/core/root_view.h"

namespace {

namespace appkit = platform::appkit;

appkit::DragInfo FilesAt(double x, double y) {
    appkit::DragInfo info;
    info.location = {x, y};
    info.sourceOperations = appkit::kDragCopy | appkit::kDragMove;
    info.data[GDrag::FileNamesType()].strings = {"/tmp/take.wav"};
    return info;
}

// Records the drags the root hands over; the image rows live only during
// the call, so only their size is kept.
struct CDragHost : CRecordingHost {
    std::vector<appkit::DragData> started;
    std::vector<std::pair<int, int>> imageSizes;
    bool startDrag(const appkit::DragStart& start) override {
        started.push_back(start.data);
        imageSizes.emplace_back(start.image.width, start.image.height);
        return true;
    }
};

TEST(Drag, DataIsStoredByNonEmptyTypeAndAttributesAnswerWhetherTheyChanged) {
    GRP<GDrag> drag = GDrag::Create(GDrag::kTaskTest);
    EXPECT_EQ(drag->GetTask(), GDrag::kTaskTest);
    EXPECT_FALSE(drag->SetData("", {{"x"}, {}}));
    EXPECT_TRUE(drag->SetData(GDrag::StringType(), {{"one"}, {}}));
    EXPECT_TRUE(drag->SetData(GDrag::StringType(), {{"two"}, {}}));
    EXPECT_EQ(GDrag::GetStringList(drag->GetData(GDrag::StringType())), std::vector<std::string>{"two"});
    EXPECT_EQ(drag->GetData(GDrag::UrlsType()), nullptr);
    EXPECT_TRUE(GDrag::GetStringList(nullptr).empty());
    EXPECT_TRUE(drag->ClearData());
    EXPECT_FALSE(drag->ClearData());
    EXPECT_TRUE(drag->SetLocation({3, 4}));
    EXPECT_FALSE(drag->SetLocation({3, 4}));
    EXPECT_TRUE(drag->SetTypes({"a"}));
    EXPECT_FALSE(drag->SetTypes({"a"}));

    GChangeMessage plain(5, 0, GDrag::kDragMessageKind, 0, true);
    EXPECT_EQ(GDrag::FromMessage(plain), nullptr) << "a value message carries no drag";
    GChangeMessage carrying(5);
    carrying.SetDataReference(drag.Get(), 0, GDrag::kDragMessageKind);
    EXPECT_EQ(GDrag::FromMessage(carrying), drag.Get());
}

TEST(DragSource, TriggerIsAPressALongClickOrADrag) {
    const struct {
        long asked;
        long stored;
        bool changed;
    } cases[] = {{-1022, -1022, false}, {-1021, -1021, true}, {-1023, -1023, true},
                 {-1031, -1022, true},  {0, -1022, false}};
    GDragSource source(1, "s");
    for (const auto& c : cases) {
        EXPECT_EQ(source.SetTriggerMessage(c.asked), c.changed) << c.asked;
        EXPECT_EQ(source.GetMessage(), c.stored) << c.asked;
    }
}

struct DragFixture {
    std::vector<std::string> log;
    CDragHost host;
    CRecordingRoot root{200, 100};
    CLoggingView* a = new CLoggingView(&root, 1, {10, 10, 60, 60}, nullptr, "a");
    CDragListener listener{&log, "A", {GDrag::FileNamesType()}};
    GDropTarget* target = new GDropTarget(1, "a");
    DragFixture() {
        target->GetSender().AddListener(&listener);
        a->Attach(target, nullptr, true);
        root.AddDropTarget(target);
        root.AttachToHost(&host);
        root.Open(true, true, true);
        root.SetWindowActive(true);
    }
};

TEST(DropTarget, RefusesOutsideItsShownViewAndWithoutItsType) {
    DragFixture f;
    const GModifier none;
    EXPECT_EQ(f.target->Test({10, 10}, FilesAt(10, 10), none), appkit::kDragCopy) << "top-left is inside";
    EXPECT_EQ(f.target->Test({59, 59}, FilesAt(59, 59), none), appkit::kDragCopy);
    EXPECT_EQ(f.target->Test({60, 30}, FilesAt(60, 30), none), 0u) << "the right edge is outside";
    EXPECT_EQ(f.target->Test({30, 60}, FilesAt(30, 60), none), 0u) << "the bottom edge is outside";
    appkit::DragInfo text = FilesAt(30, 30);
    text.data.clear();
    text.data[GDrag::StringType()].strings = {"x"};
    EXPECT_EQ(f.target->Test({30, 30}, text, none), 0u) << "none of its types offered";
    EXPECT_EQ(f.target->Enter({30, 30}, text, none), 0u);
    EXPECT_FALSE(f.target->IsActive());
    f.a->Hide(false);
    EXPECT_EQ(f.target->Test({30, 30}, FilesAt(30, 30), none), 0u) << "a hidden view takes nothing";
    GDropTarget detached(2, "d");
    EXPECT_EQ(detached.Test({30, 30}, FilesAt(30, 30), none), 0u);
    EXPECT_EQ(f.log, (std::vector<std::string>{"A:3", "A:3"}));
}

TEST(DropTarget, AViewThatGoesTakesItsTargetOutOfTheRootMidDrag) {
    DragFixture f;
    EXPECT_EQ(f.root.DragUpdate(FilesAt(30, 30)), appkit::kDragCopy);
    EXPECT_EQ(f.root.GetCurrentDropTarget(), f.target);
    delete f.a;
    EXPECT_TRUE(f.root.GetDropTargets().empty());
    EXPECT_EQ(f.root.GetCurrentDropTarget(), nullptr);
    f.root.DragExit();
    EXPECT_FALSE(f.root.DragPerform(FilesAt(30, 30)));
    EXPECT_TRUE(f.root.GetDropTypes().empty());
}

TEST(DragSource, APressStartsADragOnlyWithItsTriggerAndData) {
    DragFixture f;
    auto* source = new GDragSource(7, "s");
    CDragListener sourceListener(&f.log, "S", {});
    source->GetSender().AddListener(&sourceListener);
    f.a->Attach(source, nullptr, true);
    f.root.AddDragSource(source);
    appkit::MouseEvent press;
    press.location = {20, 20};

    // The default trigger is the long click: a plain press passes.
    f.root.MouseDown(press);
    f.root.MouseUp(press);
    EXPECT_TRUE(f.host.started.empty());
    EXPECT_FALSE(source->IsActive());

    source->SetTriggerMessage(kViewMouseDown);
    f.root.MouseDown(press);
    EXPECT_TRUE(f.host.started.empty()) << "the listener offered nothing";
    EXPECT_TRUE(source->IsActive()) << "active until the press ends";
    f.root.MouseUp(press);
    EXPECT_FALSE(source->IsActive());

    sourceListener.offered[GDrag::StringType()].strings = {"take"};
    f.root.MouseDown(press);
    ASSERT_EQ(f.host.started.size(), 1u);
    EXPECT_EQ(f.host.started[0], sourceListener.offered);
    EXPECT_EQ(f.host.imageSizes[0], std::make_pair(50, 50));
    EXPECT_EQ(f.root.GetCurrentDrag().Get(), nullptr) << "handed over once";
    f.root.RunUpdate();
    ASSERT_FALSE(f.host.mouseUps.empty()) << "the host is asked to end the press";
}

}  // namespace
