#include "platform/foundation/notification_center.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace platform::foundation;

TEST(NotificationCenter, MatchesByNameAndSender) {
  const int senderA = 0, senderB = 0;
  struct Case {
    const char* observedName;
    const void* observedSender;
    const char* postedName;
    const void* postedSender;
    bool called;
  };
  const Case cases[] = {
      {"changed", nullptr, "changed", &senderA, true},
      {"changed", nullptr, "closed", &senderA, false},
      {"changed", &senderA, "changed", &senderA, true},
      {"changed", &senderA, "changed", &senderB, false},
      {"changed", &senderA, "changed", nullptr, false},
      {"", &senderA, "anything", &senderA, true},
      {"", &senderA, "anything", &senderB, false},
      {"", nullptr, "anything", nullptr, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.observedName) + " / " + c.postedName);
    NotificationCenter center;
    int calls = 0;
    center.addObserver(this, c.observedName, c.observedSender, [&](const Notification&) { ++calls; });
    center.post(c.postedName, c.postedSender);
    EXPECT_EQ(calls, c.called ? 1 : 0);
  }
}

TEST(NotificationCenter, DeliversNameSenderAndUserInfo) {
  NotificationCenter center;
  const int sender = 0;
  Notification received;
  center.addObserver(this, "SvNotification_test", nullptr, [&](const Notification& n) { received = n; });
  center.post("SvNotification_test", &sender, PlistDictionary{{"index", 3}});
  EXPECT_EQ(received.name, "SvNotification_test");
  EXPECT_EQ(received.sender, &sender);
  EXPECT_EQ(received.userInfo, (PlistDictionary{{"index", 3}}));
}

TEST(NotificationCenter, RemovesObservations) {
  NotificationCenter center;
  const int observer = 0, other = 0;
  std::vector<std::string> calls;
  center.addObserver(&observer, "a", nullptr, [&](const Notification&) { calls.push_back("observer a"); });
  center.addObserver(&observer, "b", nullptr, [&](const Notification&) { calls.push_back("observer b"); });
  center.addObserver(&other, "a", nullptr, [&](const Notification&) { calls.push_back("other a"); });

  center.removeObserver(&observer, "b", nullptr);
  center.post("a");
  center.post("b");
  EXPECT_EQ(calls, (std::vector<std::string>{"observer a", "other a"}));

  calls.clear();
  center.removeObserver(&observer);
  center.post("a");
  EXPECT_EQ(calls, (std::vector<std::string>{"other a"}));
}

TEST(NotificationCenter, ObserverRemovedDuringAPostIsNotCalled) {
  NotificationCenter center;
  const int first = 0, second = 0;
  std::vector<const void*> called;
  center.addObserver(&first, "closing", nullptr, [&](const Notification&) {
    called.push_back(&first);
    center.removeObserver(&second);
    center.removeObserver(&first);  // also removing itself mid-call
  });
  center.addObserver(&second, "closing", nullptr, [&](const Notification&) { called.push_back(&second); });
  center.post("closing");
  center.post("closing");
  EXPECT_EQ(called, (std::vector<const void*>{&first}));
}

TEST(NotificationCenter, HandlerMayPostAndObserve) {
  NotificationCenter center;
  std::vector<std::string> order;
  center.addObserver(this, "outer", nullptr, [&](const Notification&) {
    order.push_back("outer");
    center.addObserver(this, "inner", nullptr, [&](const Notification&) { order.push_back("inner"); });
    center.post("inner");
  });
  center.post("outer");
  EXPECT_EQ(order, (std::vector<std::string>{"outer", "inner"}));
}

}  // namespace
