#pragma once
// Runs the work an LV2 plug-in schedules from its audio thread (loading an
// impulse response, say) away from that thread, and hands the plug-in's
// responses back at the end of the next render.

#include <lv2/core/lv2.h>
#include <lv2/worker/worker.h>

#include <atomic>
#include <cstdint>
#include <semaphore>
#include <thread>
#include <vector>

namespace platform::audiounit {

// A single-producer, single-consumer queue of messages that never allocates
// or locks once made.
class MessageRing {
 public:
  explicit MessageRing(std::size_t bytes);
  // False when the message does not fit now.
  bool write(std::uint32_t size, const void* data);
  // The next message, or false when there is none.
  bool read(std::vector<std::uint8_t>& message);
  // Like read, into a buffer made beforehand; false when none or too large.
  bool read(std::uint8_t* buffer, std::uint32_t capacity, std::uint32_t* size);
  // The size of the next message without taking it; false when there is none.
  bool peekSize(std::uint32_t* size) const;

 private:
  std::size_t freeBytes() const;
  void copyIn(std::size_t at, const void* data, std::size_t size);
  void copyOut(std::size_t at, void* data, std::size_t size) const;

  std::vector<std::uint8_t> bytes_;
  std::atomic<std::size_t> readAt_{0};
  std::atomic<std::size_t> writeAt_{0};
};

class PluginWorker {
 public:
  PluginWorker();
  ~PluginWorker();
  PluginWorker(const PluginWorker&) = delete;
  PluginWorker& operator=(const PluginWorker&) = delete;

  // The feature a plug-in schedules through; give it at instantiation.
  const LV2_Feature* feature() { return &feature_; }
  // Starts serving the instance. Synchronous work runs inside the schedule
  // call itself (for tools that render offline); otherwise a thread of the
  // worker's own runs it.
  void start(LV2_Handle instance, const LV2_Worker_Interface* interface, bool synchronous);
  // Stops the thread; no work runs after this returns.
  void stop();
  // Hands finished work back to the plug-in; called after each run.
  void deliverResponses();

 private:
  static LV2_Worker_Status schedule(LV2_Worker_Schedule_Handle handle, std::uint32_t size, const void* data);
  static LV2_Worker_Status respond(LV2_Worker_Respond_Handle handle, std::uint32_t size, const void* data);
  void serve();

  LV2_Worker_Schedule schedule_{};
  LV2_Feature feature_{};
  LV2_Handle instance_ = nullptr;
  const LV2_Worker_Interface* interface_ = nullptr;
  bool synchronous_ = false;
  MessageRing requests_;
  MessageRing responses_;
  std::vector<std::uint8_t> response_;  // room for one response while delivering
  std::counting_semaphore<> pending_{0};
  std::atomic<bool> running_{false};
  std::thread thread_;
};

}  // namespace platform::audiounit
