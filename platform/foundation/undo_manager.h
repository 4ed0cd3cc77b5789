#pragma once

// An undo manager: a stack of undo groups and a stack of redo groups. An
// edit registers the callable that reverses it; the callables registered
// between the opening and the closing of a group are undone together, in
// reverse order, and carry one action name for the Undo and Redo menu items.
// While a group is undone, the callables it runs register the way back, which
// becomes one redo group (and the other way round while redoing).
//
// The four will/did undo/redo notifications are posted through a
// NotificationCenter with the manager as sender. Main thread only.

#include "platform/foundation/notification_center.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform::foundation {

class UndoManager {
 public:
  using Action = std::function<void()>;

  // Notification names, posted with the manager as sender and empty user info.
  static constexpr std::string_view kWillUndoChangeNotification = "UndoManagerWillUndoChange";
  static constexpr std::string_view kDidUndoChangeNotification = "UndoManagerDidUndoChange";
  static constexpr std::string_view kWillRedoChangeNotification = "UndoManagerWillRedoChange";
  static constexpr std::string_view kDidRedoChangeNotification = "UndoManagerDidRedoChange";
  static constexpr std::string_view kDidOpenUndoGroupNotification = "UndoManagerDidOpenUndoGroup";
  static constexpr std::string_view kWillCloseUndoGroupNotification = "UndoManagerWillCloseUndoGroup";

  // Posts through `center`, which must outlive the manager.
  explicit UndoManager(NotificationCenter& center = NotificationCenter::defaultCenter());
  virtual ~UndoManager();
  UndoManager(const UndoManager&) = delete;
  UndoManager& operator=(const UndoManager&) = delete;

  // Registers `action` as the reversal of the edit just made. `target` names
  // the object the action works on, for removeAllActionsWithTarget(); it is
  // never dereferenced. Ignored while registration is disabled. Outside an
  // explicit group the action joins the current event group (groupsByEvent)
  // or makes a group of its own. A registration that is not part of an undo
  // or redo empties the redo stack.
  void registerUndo(const void* target, Action action);

  // Groups nest; only the outermost group lands on a stack, as one step.
  // A group that ends without actions is dropped. endUndoGrouping() without
  // an open group does nothing.
  void beginUndoGrouping();
  void endUndoGrouping();
  int groupingLevel() const;

  // With groupsByEvent (the default) a registration outside any group opens
  // an implicit group, which stays open until endEventGrouping() (called by
  // the main run loop's next turn, at the end of the event that opened it)
  // or the next undo()/redo(). Without it, each such registration is a
  // group of its own.
  void setGroupsByEvent(bool groupsByEvent);
  bool groupsByEvent() const;
  void endEventGrouping();

  // Undoes (redoes) the most recent group, first closing a group left open
  // at the outermost level. Does nothing when the stack is empty, while an
  // undo or redo runs, or while groups are nested.
  void undo();
  void redo();
  bool canUndo() const;
  bool canRedo() const;
  bool isUndoing() const;
  bool isRedoing() const;

  // Names the group being built; with no group open, names the group on top
  // of the stack that is being added to (the undo stack, or the redo stack
  // while undoing).
  void setActionName(std::string name);
  std::string undoActionName() const;
  std::string redoActionName() const;

  // Empties both stacks and ends every open group.
  void removeAllActions();
  // Removes every action of `target`; groups left empty disappear.
  void removeAllActionsWithTarget(const void* target);

  // Nesting calls: registration is enabled again after as many enable calls
  // as disable calls.
  void disableUndoRegistration();
  void enableUndoRegistration();
  bool isUndoRegistrationEnabled() const;

  // The most groups kept on the undo stack (0: no limit); the oldest go first.
  void setLevelsOfUndo(std::size_t levels);
  std::size_t levelsOfUndo() const;

  // The centre the notifications go through.
  NotificationCenter& notificationCenter() const;

  std::size_t undoCount() const;
  std::size_t redoCount() const;

 private:
  void closeGroupWhenTheEventEnds();

  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform::foundation
