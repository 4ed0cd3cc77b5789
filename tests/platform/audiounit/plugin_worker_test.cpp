#include "platform/audiounit/plugin_worker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace au = platform::audiounit;

namespace {

TEST(MessageRing, MessagesComeOutWholeAndInOrderAcrossTheWrap) {
  au::MessageRing ring(64);
  std::vector<std::uint8_t> message;
  EXPECT_FALSE(ring.read(message));
  for (int round = 0; round < 20; ++round) {
    const std::string a(10 + round % 7, static_cast<char>('a' + round % 26));
    const std::string b(3, static_cast<char>('A' + round % 26));
    ASSERT_TRUE(ring.write(static_cast<std::uint32_t>(a.size()), a.data()));
    ASSERT_TRUE(ring.write(static_cast<std::uint32_t>(b.size()), b.data()));
    ASSERT_TRUE(ring.read(message));
    EXPECT_EQ(std::string(message.begin(), message.end()), a);
    std::uint8_t buffer[8];
    std::uint32_t size = 0;
    ASSERT_TRUE(ring.read(buffer, sizeof buffer, &size));
    EXPECT_EQ(std::string(buffer, buffer + size), b);
  }
  // A message that does not fit is refused whole.
  const std::vector<std::uint8_t> big(61);
  EXPECT_FALSE(ring.write(static_cast<std::uint32_t>(big.size()), big.data()));
  EXPECT_TRUE(ring.write(60, big.data()));
  EXPECT_FALSE(ring.write(1, big.data()));
}

// A plug-in's side of the worker: each request comes back as a response
// with its bytes doubled, and end_run is counted.
struct FakePlugin {
  std::vector<std::string> responses;
  int endRuns = 0;
  std::thread::id workedOn;
};

LV2_Worker_Status work(LV2_Handle handle, LV2_Worker_Respond_Function respond, LV2_Worker_Respond_Handle target,
                       std::uint32_t size, const void* data) {
  static_cast<FakePlugin*>(handle)->workedOn = std::this_thread::get_id();
  std::string doubled(static_cast<const char*>(data), size);
  doubled += doubled;
  return respond(target, static_cast<std::uint32_t>(doubled.size()), doubled.data());
}

LV2_Worker_Status workResponse(LV2_Handle handle, std::uint32_t size, const void* data) {
  static_cast<FakePlugin*>(handle)->responses.emplace_back(static_cast<const char*>(data), size);
  return LV2_WORKER_SUCCESS;
}

LV2_Worker_Status endRun(LV2_Handle handle) {
  ++static_cast<FakePlugin*>(handle)->endRuns;
  return LV2_WORKER_SUCCESS;
}

const LV2_Worker_Interface kInterface{&work, &workResponse, &endRun};

LV2_Worker_Status scheduleThrough(au::PluginWorker& worker, const std::string& text) {
  const auto* schedule = static_cast<const LV2_Worker_Schedule*>(worker.feature()->data);
  return schedule->schedule_work(schedule->handle, static_cast<std::uint32_t>(text.size()), text.data());
}

TEST(PluginWorker, WorkRunsOffTheCallersThreadAndAnswersAtTheNextDelivery) {
  FakePlugin plugin;
  au::PluginWorker worker;
  EXPECT_STREQ(worker.feature()->URI, LV2_WORKER__schedule);
  worker.start(&plugin, &kInterface, false);
  ASSERT_EQ(scheduleThrough(worker, "ir"), LV2_WORKER_SUCCESS);
  for (int waited = 0; plugin.responses.empty() && waited < 500; ++waited) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    worker.deliverResponses();
  }
  ASSERT_EQ(plugin.responses, std::vector<std::string>{"irir"});
  EXPECT_NE(plugin.workedOn, std::this_thread::get_id());
  EXPECT_GE(plugin.endRuns, 1);
  worker.stop();
  EXPECT_EQ(scheduleThrough(worker, "late"), LV2_WORKER_ERR_UNKNOWN);
}

TEST(PluginWorker, SynchronousWorkRunsAtOnceAndAnswersAtDelivery) {
  FakePlugin plugin;
  au::PluginWorker worker;
  worker.start(&plugin, &kInterface, true);
  ASSERT_EQ(scheduleThrough(worker, "a"), LV2_WORKER_SUCCESS);
  ASSERT_EQ(scheduleThrough(worker, "bc"), LV2_WORKER_SUCCESS);
  EXPECT_EQ(plugin.workedOn, std::this_thread::get_id());
  EXPECT_TRUE(plugin.responses.empty());
  worker.deliverResponses();
  EXPECT_EQ(plugin.responses, (std::vector<std::string>{"aa", "bcbc"}));
  EXPECT_EQ(plugin.endRuns, 1);
}

}  // namespace
