#include "platform/foundation/undo_manager.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <utility>
#include <vector>

#include "platform/foundation/run_loop.h"

namespace platform::foundation {

namespace {

struct Entry {
  const void* target = nullptr;
  UndoManager::Action action;
};

struct Group {
  std::string actionName;
  std::vector<Entry> entries;
};

enum class Mode { Idle, Undoing, Redoing };

}  // namespace

struct UndoManager::State {
  explicit State(NotificationCenter& c) : center(c) {}

  NotificationCenter& center;
  std::deque<Group> undoStack;  // back is the top
  std::deque<Group> redoStack;
  Group building;
  int level = 0;
  Mode mode = Mode::Idle;
  int disableCount = 0;
  std::size_t levels = 0;
  bool groupsByEvent = true;
  // The turn of the main loop that ends the current event and with it the
  // implicit group; the loop it was scheduled on.
  TimerId eventEnd = kNoTimer;
  RunLoop* eventLoop = nullptr;

  // While an undo or redo runs, the manager itself holds the outermost group
  // that collects the way back; callers cannot close it.
  int floorLevel() const { return mode == Mode::Idle ? 0 : 1; }

  void trim(std::deque<Group>& stack) const {
    while (levels != 0 && stack.size() > levels) stack.pop_front();
  }

  void commit(Group group) {
    if (group.entries.empty()) return;
    auto& stack = mode == Mode::Undoing ? redoStack : undoStack;
    stack.push_back(std::move(group));
    trim(stack);
  }
};

UndoManager::UndoManager(NotificationCenter& center) : state_(std::make_unique<State>(center)) {}

UndoManager::~UndoManager() {
  auto& s = *state_;
  // A loop since replaced is gone with its timers.
  if (s.eventEnd != kNoTimer && s.eventLoop == &mainRunLoop()) s.eventLoop->cancelTimer(s.eventEnd);
}

// The implicit group ends with the event that opened it: the main loop's
// next turn closes it, so that each event's edits are one step of their own.
void UndoManager::closeGroupWhenTheEventEnds() {
  auto& s = *state_;
  if (s.eventEnd != kNoTimer) return;
  s.eventLoop = &mainRunLoop();
  s.eventEnd = s.eventLoop->scheduleOnce(std::chrono::milliseconds::zero(), [this] {
    state_->eventEnd = kNoTimer;
    endEventGrouping();
  });
}

void UndoManager::registerUndo(const void* target, Action action) {
  if (!action || !isUndoRegistrationEnabled()) return;
  auto& s = *state_;
  if (s.mode == Mode::Idle) s.redoStack.clear();
  if (s.level == 0) {
    if (!s.groupsByEvent) {
      Group single;
      single.entries.push_back({target, std::move(action)});
      s.commit(std::move(single));
      return;
    }
    beginUndoGrouping();
    closeGroupWhenTheEventEnds();
  }
  s.building.entries.push_back({target, std::move(action)});
}

void UndoManager::beginUndoGrouping() {
  auto& s = *state_;
  if (s.level == 0) s.building = Group{};
  ++s.level;
  s.center.post(kDidOpenUndoGroupNotification, this);
}

void UndoManager::endUndoGrouping() {
  auto& s = *state_;
  if (s.level <= s.floorLevel()) return;
  s.center.post(kWillCloseUndoGroupNotification, this);
  if (--s.level == 0) s.commit(std::exchange(s.building, Group{}));
}

int UndoManager::groupingLevel() const { return state_->level; }

void UndoManager::setGroupsByEvent(bool groupsByEvent) { state_->groupsByEvent = groupsByEvent; }

bool UndoManager::groupsByEvent() const { return state_->groupsByEvent; }

void UndoManager::endEventGrouping() {
  if (state_->mode == Mode::Idle && state_->level == 1) endUndoGrouping();
}

namespace {

// Runs one group backwards with the manager in `mode`, collecting what the
// actions register into a group that lands on the opposite stack.
class Replay {
 public:
  Replay(Mode& mode, int& level, Group& building, Mode running, std::string name)
      : mode_(mode), level_(level), building_(building) {
    mode_ = running;
    level_ = 1;
    building_ = Group{std::move(name), {}};
  }
  ~Replay() {
    level_ = 0;
    mode_ = Mode::Idle;
  }
  Replay(const Replay&) = delete;
  Replay& operator=(const Replay&) = delete;

 private:
  Mode& mode_;
  int& level_;
  Group& building_;
};

}  // namespace

void UndoManager::undo() {
  auto& s = *state_;
  if (s.mode != Mode::Idle || s.level > 1) return;
  if (s.level == 1) endUndoGrouping();
  if (s.undoStack.empty()) return;

  s.center.post(kWillUndoChangeNotification, this);
  Group group = std::move(s.undoStack.back());
  s.undoStack.pop_back();
  {
    Replay replay(s.mode, s.level, s.building, Mode::Undoing, group.actionName);
    for (auto it = group.entries.rbegin(); it != group.entries.rend(); ++it) it->action();
    s.commit(std::exchange(s.building, Group{}));
  }
  s.center.post(kDidUndoChangeNotification, this);
}

void UndoManager::redo() {
  auto& s = *state_;
  if (s.mode != Mode::Idle || s.level > 1) return;
  if (s.level == 1) endUndoGrouping();
  if (s.redoStack.empty()) return;

  s.center.post(kWillRedoChangeNotification, this);
  Group group = std::move(s.redoStack.back());
  s.redoStack.pop_back();
  {
    Replay replay(s.mode, s.level, s.building, Mode::Redoing, group.actionName);
    for (auto it = group.entries.rbegin(); it != group.entries.rend(); ++it) it->action();
    s.commit(std::exchange(s.building, Group{}));
  }
  s.center.post(kDidRedoChangeNotification, this);
}

bool UndoManager::canUndo() const {
  const auto& s = *state_;
  return !s.undoStack.empty() || (s.mode == Mode::Idle && s.level == 1 && !s.building.entries.empty());
}

bool UndoManager::canRedo() const { return !state_->redoStack.empty(); }

bool UndoManager::isUndoing() const { return state_->mode == Mode::Undoing; }

bool UndoManager::isRedoing() const { return state_->mode == Mode::Redoing; }

void UndoManager::setActionName(std::string name) {
  auto& s = *state_;
  if (s.level > 0) {
    s.building.actionName = std::move(name);
    return;
  }
  auto& stack = s.mode == Mode::Undoing ? s.redoStack : s.undoStack;
  if (!stack.empty()) stack.back().actionName = std::move(name);
}

std::string UndoManager::undoActionName() const {
  const auto& s = *state_;
  if (s.mode == Mode::Idle && s.level > 0 && !s.building.entries.empty()) return s.building.actionName;
  return s.undoStack.empty() ? std::string() : s.undoStack.back().actionName;
}

std::string UndoManager::redoActionName() const {
  const auto& s = *state_;
  return s.redoStack.empty() ? std::string() : s.redoStack.back().actionName;
}

void UndoManager::removeAllActions() {
  auto& s = *state_;
  s.undoStack.clear();
  s.redoStack.clear();
  s.building = Group{};
  s.level = s.floorLevel();
}

void UndoManager::removeAllActionsWithTarget(const void* target) {
  auto& s = *state_;
  const auto dropTarget = [target](Group& group) {
    std::erase_if(group.entries, [target](const Entry& e) { return e.target == target; });
  };
  const auto sweep = [&](std::deque<Group>& stack) {
    for (auto& group : stack) dropTarget(group);
    std::erase_if(stack, [](const Group& g) { return g.entries.empty(); });
  };
  sweep(s.undoStack);
  sweep(s.redoStack);
  dropTarget(s.building);
}

void UndoManager::disableUndoRegistration() { ++state_->disableCount; }

void UndoManager::enableUndoRegistration() {
  if (state_->disableCount > 0) --state_->disableCount;
}

bool UndoManager::isUndoRegistrationEnabled() const { return state_->disableCount == 0; }

void UndoManager::setLevelsOfUndo(std::size_t levels) {
  auto& s = *state_;
  s.levels = levels;
  s.trim(s.undoStack);
  s.trim(s.redoStack);
}

std::size_t UndoManager::levelsOfUndo() const { return state_->levels; }

NotificationCenter& UndoManager::notificationCenter() const { return state_->center; }

std::size_t UndoManager::undoCount() const { return state_->undoStack.size(); }

std::size_t UndoManager::redoCount() const { return state_->redoStack.size(); }

}  // namespace platform::foundation
