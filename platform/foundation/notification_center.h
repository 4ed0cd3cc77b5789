#pragma once

// A synchronous notification centre: a post calls, on the posting thread and
// before it returns, every observation whose name and sender match.

#include "platform/foundation/property_list.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform::foundation {

struct Notification {
  std::string name;
  const void* sender = nullptr;  // the object that posted, or null
  PlistDictionary userInfo;
};

class NotificationCenter {
 public:
  using Handler = std::function<void(const Notification&)>;

  NotificationCenter();
  ~NotificationCenter();
  NotificationCenter(const NotificationCenter&) = delete;
  NotificationCenter& operator=(const NotificationCenter&) = delete;

  // The process-wide centre.
  static NotificationCenter& defaultCenter();

  // Calls `handler` for every notification named `name` (an empty name
  // matches every name) from `sender` (null matches every sender).
  // `observer` identifies the observation for removal, usually `this`; it is
  // never dereferenced.
  void addObserver(const void* observer, std::string_view name, const void* sender, Handler handler);

  // Removes every observation of `observer`. An observation removed while a
  // post is running is not called by that post any more; a call already under
  // way on another thread is not waited for.
  void removeObserver(const void* observer);

  // Removes the observations of `observer` added with this name and sender
  // (an empty name and a null sender match any).
  void removeObserver(const void* observer, std::string_view name, const void* sender);

  void post(const Notification& notification);
  void post(std::string_view name, const void* sender = nullptr, PlistDictionary userInfo = {});

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform::foundation
