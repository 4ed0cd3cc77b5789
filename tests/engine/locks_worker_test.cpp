#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/locks.h"
#include "engine/worker_thread.h"

namespace {

TEST(TicketLock, ServesTicketsInTheOrderTheyWereTaken) {
  std::vector<int> order;
  std::mutex orderMutex;
  int32_t first = 0, second = 0, third = 0;
  EngineTicketTake(&first);
  EngineTicketTake(&second);
  EngineTicketTake(&third);
  std::thread late([&] {
    EngineTicketWait(third);
    std::lock_guard<std::mutex> lock(orderMutex);
    order.push_back(3);
    EngineTicketRelease();
  });
  std::thread middle([&] {
    EngineTicketWait(second);
    {
      std::lock_guard<std::mutex> lock(orderMutex);
      order.push_back(2);
    }
    EngineTicketRelease();
  });
  EngineTicketWait(first);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  {
    std::lock_guard<std::mutex> lock(orderMutex);
    order.push_back(1);
  }
  EngineTicketRelease();
  late.join();
  middle.join();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(EngineLock, NestsOnTheHoldingThreadAndExcludesOthers) {
  EngineLock();
  EngineLock();
  std::atomic<bool> entered{false};
  std::thread other([&] {
    EngineLock();
    entered = true;
    EngineUnlock();
  });
  EngineUnlock();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(entered.load());  // still held by the outer entry
  EngineUnlock();
  other.join();
  EXPECT_TRUE(entered.load());
}

TEST(RenderGate, TryNeverWaitsAndAnEditThatCannotEnterFails) {
  ASSERT_TRUE(RenderGateEnter(50));
  EXPECT_FALSE(RenderGateTry());  // the render cycle does not wait...
  bool edit = true;
  std::thread editor([&] { edit = RenderGateEnter(30); });
  editor.join();
  EXPECT_FALSE(edit);  // ...and a waiting edit gives up rather than barge in
  RenderGateLeave();
  EXPECT_TRUE(RenderGateTry());
  RenderGateLeave();
}

struct RecordJob : CKestinThreadJob {
  RecordJob(std::vector<int>* log, int id) : log(log), id(id) {}
  void Run() override {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    log->push_back(id);
  }
  std::vector<int>* log;
  int id;
};

TEST(Worker, RunsPostedJobsInOrderAndRunAndWaitDrainsTheQueue) {
  std::vector<int> log;  // written by the worker only, read after the wait
  CKestinThread worker;
  EXPECT_EQ(worker.Post(nullptr), 1);
  worker.Post(new RecordJob(&log, 1));
  worker.Post(new RecordJob(&log, 2));
  worker.Post(new RecordJob(&log, 3));
  EXPECT_EQ(worker.RunAndWait(nullptr), 1);
  EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
  worker.RunAndWait(new RecordJob(&log, 4));
  EXPECT_EQ(log.back(), 4);
}

TEST(Worker, DestroyingItRunsWhatIsStillQueued) {
  std::vector<int> log;
  {
    CKestinThread worker;
    for (int i = 0; i < 5; ++i) worker.Post(new RecordJob(&log, i));
  }
  EXPECT_EQ(log, (std::vector<int>{0, 1, 2, 3, 4}));
}

}  // namespace
