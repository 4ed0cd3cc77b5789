#include "platform/foundation/undo_manager.h"

#include "platform/foundation/run_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace platform::foundation;

// A value whose setter registers its own reversal, the way document edits do.
struct Value {
  UndoManager& undo;
  int value = 0;

  void set(int newValue, const std::string& name = "Set") {
    const int old = value;
    value = newValue;
    undo.registerUndo(this, [this, old, name] { set(old, name); });
    undo.setActionName(name);
  }
};

class UndoManagerTest : public ::testing::Test {
 protected:
  NotificationCenter center;
  UndoManager undo{center};
};

TEST_F(UndoManagerTest, UndoRunsAGroupBackwardsAndRegistersTheRedo) {
  undo.setGroupsByEvent(false);
  std::vector<int> log;
  undo.beginUndoGrouping();
  undo.registerUndo(nullptr, [&] { log.push_back(1); });
  undo.registerUndo(nullptr, [&] { log.push_back(2); });
  undo.registerUndo(nullptr, [&] { log.push_back(3); });
  undo.endUndoGrouping();
  EXPECT_EQ(undo.undoCount(), 1u);
  undo.undo();
  EXPECT_EQ(log, (std::vector<int>{3, 2, 1}));
  // The actions registered nothing, so there is nothing to redo.
  EXPECT_FALSE(undo.canUndo());
  EXPECT_FALSE(undo.canRedo());

  Value v{undo};
  v.set(5, "Five");
  v.set(7, "Seven");
  EXPECT_EQ(undo.undoActionName(), "Seven");
  undo.undo();
  EXPECT_EQ(v.value, 5);
  EXPECT_EQ(undo.redoActionName(), "Seven");
  EXPECT_EQ(undo.undoActionName(), "Five");
  undo.undo();
  EXPECT_EQ(v.value, 0);
  EXPECT_FALSE(undo.canUndo());
  undo.redo();
  undo.redo();
  EXPECT_EQ(v.value, 7);
  EXPECT_EQ(undo.undoCount(), 2u);
  EXPECT_FALSE(undo.canRedo());

  // A fresh edit after an undo throws the redo history away.
  undo.undo();
  EXPECT_TRUE(undo.canRedo());
  v.set(9);
  EXPECT_FALSE(undo.canRedo());
  undo.undo();
  EXPECT_EQ(v.value, 5);
}

TEST_F(UndoManagerTest, PostsWillAndDidNotificationsAroundTheReplay) {
  undo.setGroupsByEvent(false);
  Value v{undo};
  std::vector<std::string> seen;
  center.addObserver(this, "", &undo, [&](const Notification& n) {
    if (n.name.find("Group") != std::string::npos) return;
    seen.push_back(n.name + (undo.isUndoing() ? " undoing" : "") + (undo.isRedoing() ? " redoing" : ""));
  });
  bool undoingInside = false;
  undo.registerUndo(nullptr, [&] { undoingInside = undo.isUndoing(); });
  undo.undo();
  v.set(1);
  undo.undo();
  undo.redo();
  EXPECT_TRUE(undoingInside);
  const std::vector<std::string> expected = {
      std::string(UndoManager::kWillUndoChangeNotification), std::string(UndoManager::kDidUndoChangeNotification),
      std::string(UndoManager::kWillUndoChangeNotification), std::string(UndoManager::kDidUndoChangeNotification),
      std::string(UndoManager::kWillRedoChangeNotification), std::string(UndoManager::kDidRedoChangeNotification)};
  EXPECT_EQ(seen, expected);
  center.removeObserver(this);
}

TEST_F(UndoManagerTest, NestedGroupsMakeOneStepAndEmptyGroupsVanish) {
  Value v{undo};
  undo.beginUndoGrouping();
  v.set(1);
  undo.beginUndoGrouping();
  v.set(2);
  v.set(3, "Inner");
  EXPECT_EQ(undo.groupingLevel(), 2);
  undo.undo();  // refused while nested
  EXPECT_EQ(v.value, 3);
  undo.endUndoGrouping();
  undo.endUndoGrouping();
  undo.endUndoGrouping();  // unbalanced: ignored
  EXPECT_EQ(undo.groupingLevel(), 0);
  EXPECT_EQ(undo.undoCount(), 1u);
  EXPECT_EQ(undo.undoActionName(), "Inner");

  undo.beginUndoGrouping();
  undo.endUndoGrouping();
  EXPECT_EQ(undo.undoCount(), 1u);

  undo.undo();
  EXPECT_EQ(v.value, 0);
  undo.redo();
  EXPECT_EQ(v.value, 3);
}

TEST_F(UndoManagerTest, EventGroupingCollectsUntilTheEventEnds) {
  Value v{undo};
  v.set(1);
  v.set(2);
  EXPECT_TRUE(undo.canUndo());
  EXPECT_EQ(undo.groupingLevel(), 1);
  undo.endEventGrouping();
  v.set(3);
  // undo() closes the open event group first, then undoes it alone.
  undo.undo();
  EXPECT_EQ(v.value, 2);
  undo.undo();
  EXPECT_EQ(v.value, 0);

  undo.setGroupsByEvent(false);
  v.set(1);
  v.set(2);
  EXPECT_EQ(undo.groupingLevel(), 0);
  undo.undo();
  EXPECT_EQ(v.value, 1);
}

// The main loop's next turn ends the event: its edits are one step, and a
// later event's edits another, without anyone calling endEventGrouping().
TEST(UndoManagerEvents, TheTurnOfTheMainLoopEndsTheEventsGroup) {
  ManualRunLoop loop;
  setMainRunLoop(&loop);
  {
    NotificationCenter center;
    UndoManager undo{center};
    Value v{undo};
    v.set(1, "First");
    v.set(2, "First");
    loop.runDueTimers();
    EXPECT_EQ(undo.groupingLevel(), 0);
    v.set(3, "Second");
    loop.runDueTimers();
    EXPECT_EQ(undo.undoCount(), 2u);
    EXPECT_EQ(undo.undoActionName(), "Second");
    undo.undo();
    EXPECT_EQ(v.value, 2);
    undo.undo();
    EXPECT_EQ(v.value, 0);
    // A group closed by undo() before the turn came stays closed; the edit
    // after it in the same event is its own step.
    v.set(5, "Third");
    undo.undo();
    v.set(6, "Fourth");
    loop.runDueTimers();
    EXPECT_EQ(undo.groupingLevel(), 0);
    EXPECT_EQ(undo.undoActionName(), "Fourth");
    v.set(7, "Fifth");
  }
  // The manager went with an event still open: its turn does nothing.
  EXPECT_EQ(loop.scheduledTimerCount(), 0u);
  loop.runDueTimers();
  setMainRunLoop(nullptr);
}

TEST_F(UndoManagerTest, RemovingActions) {
  undo.setGroupsByEvent(false);
  Value a{undo}, b{undo};
  a.set(1);
  b.set(1);
  undo.beginUndoGrouping();
  a.set(2);
  b.set(2);
  undo.endUndoGrouping();
  undo.undo();  // redo stack: one group with a and b
  undo.removeAllActionsWithTarget(&b);
  EXPECT_EQ(undo.undoCount(), 1u);  // only a's first step is left
  undo.redo();
  EXPECT_EQ(a.value, 2);
  EXPECT_EQ(b.value, 1);

  undo.undo();
  undo.removeAllActions();
  EXPECT_FALSE(undo.canUndo());
  EXPECT_FALSE(undo.canRedo());
  undo.undo();
  EXPECT_EQ(a.value, 1);
}

TEST_F(UndoManagerTest, DisabledRegistrationNestsAndLevelsDropTheOldest) {
  undo.setGroupsByEvent(false);
  Value v{undo};
  undo.disableUndoRegistration();
  undo.disableUndoRegistration();
  v.set(1);
  undo.enableUndoRegistration();
  v.set(2);
  EXPECT_FALSE(undo.canUndo());
  undo.enableUndoRegistration();
  EXPECT_TRUE(undo.isUndoRegistrationEnabled());

  undo.setLevelsOfUndo(2);
  v.set(3);
  v.set(4);
  v.set(5);
  EXPECT_EQ(undo.undoCount(), 2u);
  undo.undo();
  undo.undo();
  undo.undo();
  EXPECT_EQ(v.value, 3);
}

}  // namespace
