#include "platform/foundation/notification_center.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace platform::foundation {

namespace {

struct Observation {
  const void* observer;
  std::string name;  // empty: any name
  const void* sender;  // null: any sender
  NotificationCenter::Handler handler;
  // Cleared on removal, so that a post already under way skips it.
  std::atomic<bool> active{true};

  bool matches(const Notification& notification) const {
    return (name.empty() || name == notification.name) && (!sender || sender == notification.sender);
  }
};

}  // namespace

struct NotificationCenter::State {
  std::mutex mutex;
  std::vector<std::shared_ptr<Observation>> observations;

  template <typename Predicate>
  void removeIf(Predicate predicate) {
    std::lock_guard lock(mutex);
    std::erase_if(observations, [&](const std::shared_ptr<Observation>& observation) {
      if (!predicate(*observation)) return false;
      observation->active = false;
      return true;
    });
  }
};

NotificationCenter::NotificationCenter() : state_(std::make_unique<State>()) {}
NotificationCenter::~NotificationCenter() = default;

NotificationCenter& NotificationCenter::defaultCenter() {
  static NotificationCenter center;
  return center;
}

void NotificationCenter::addObserver(const void* observer, std::string_view name, const void* sender,
                                     Handler handler) {
  if (!handler) return;
  auto observation = std::make_shared<Observation>();
  observation->observer = observer;
  observation->name = std::string(name);
  observation->sender = sender;
  observation->handler = std::move(handler);
  std::lock_guard lock(state_->mutex);
  state_->observations.push_back(std::move(observation));
}

void NotificationCenter::removeObserver(const void* observer) {
  state_->removeIf([&](const Observation& observation) { return observation.observer == observer; });
}

void NotificationCenter::removeObserver(const void* observer, std::string_view name, const void* sender) {
  state_->removeIf([&](const Observation& observation) {
    return observation.observer == observer && (name.empty() || observation.name == name) &&
           (!sender || observation.sender == sender);
  });
}

void NotificationCenter::post(const Notification& notification) {
  // Handlers run without the lock held: they may post, observe or remove.
  std::vector<std::shared_ptr<Observation>> matching;
  {
    std::lock_guard lock(state_->mutex);
    for (const auto& observation : state_->observations)
      if (observation->matches(notification)) matching.push_back(observation);
  }
  for (const auto& observation : matching)
    if (observation->active) observation->handler(notification);
}

void NotificationCenter::post(std::string_view name, const void* sender, PlistDictionary userInfo) {
  post(Notification{std::string(name), sender, std::move(userInfo)});
}

}  // namespace platform::foundation
