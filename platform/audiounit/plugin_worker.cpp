#include "platform/audiounit/plugin_worker.h"

#include <algorithm>
#include <cstring>

namespace platform::audiounit {

namespace {

constexpr std::size_t kRingBytes = 1 << 16;

}  // namespace

MessageRing::MessageRing(std::size_t bytes) : bytes_(bytes) {}

std::size_t MessageRing::freeBytes() const {
  const std::size_t used = writeAt_.load(std::memory_order_relaxed) - readAt_.load(std::memory_order_acquire);
  return bytes_.size() - used;
}

void MessageRing::copyIn(std::size_t at, const void* data, std::size_t size) {
  const auto* from = static_cast<const std::uint8_t*>(data);
  for (std::size_t done = 0; done < size;) {
    const std::size_t offset = (at + done) % bytes_.size();
    const std::size_t run = std::min(size - done, bytes_.size() - offset);
    std::memcpy(bytes_.data() + offset, from + done, run);
    done += run;
  }
}

void MessageRing::copyOut(std::size_t at, void* data, std::size_t size) const {
  auto* to = static_cast<std::uint8_t*>(data);
  for (std::size_t done = 0; done < size;) {
    const std::size_t offset = (at + done) % bytes_.size();
    const std::size_t run = std::min(size - done, bytes_.size() - offset);
    std::memcpy(to + done, bytes_.data() + offset, run);
    done += run;
  }
}

bool MessageRing::write(std::uint32_t size, const void* data) {
  if (sizeof size + std::size_t{size} > freeBytes()) return false;
  const std::size_t at = writeAt_.load(std::memory_order_relaxed);
  copyIn(at, &size, sizeof size);
  copyIn(at + sizeof size, data, size);
  writeAt_.store(at + sizeof size + size, std::memory_order_release);
  return true;
}

bool MessageRing::read(std::uint8_t* buffer, std::uint32_t capacity, std::uint32_t* size) {
  const std::size_t at = readAt_.load(std::memory_order_relaxed);
  if (writeAt_.load(std::memory_order_acquire) == at) return false;
  copyOut(at, size, sizeof *size);
  if (*size > capacity) {
    readAt_.store(at + sizeof *size + *size, std::memory_order_release);  // dropped, never half read
    return false;
  }
  copyOut(at + sizeof *size, buffer, *size);
  readAt_.store(at + sizeof *size + *size, std::memory_order_release);
  return true;
}

bool MessageRing::peekSize(std::uint32_t* size) const {
  const std::size_t at = readAt_.load(std::memory_order_relaxed);
  if (writeAt_.load(std::memory_order_acquire) == at) return false;
  copyOut(at, size, sizeof *size);
  return true;
}

bool MessageRing::read(std::vector<std::uint8_t>& message) {
  const std::size_t at = readAt_.load(std::memory_order_relaxed);
  if (writeAt_.load(std::memory_order_acquire) == at) return false;
  std::uint32_t size = 0;
  copyOut(at, &size, sizeof size);
  message.resize(size);
  copyOut(at + sizeof size, message.data(), size);
  readAt_.store(at + sizeof size + size, std::memory_order_release);
  return true;
}

PluginWorker::PluginWorker() : requests_(kRingBytes), responses_(kRingBytes), response_(kRingBytes) {
  schedule_ = {this, &PluginWorker::schedule};
  feature_ = {LV2_WORKER__schedule, &schedule_};
}

PluginWorker::~PluginWorker() { stop(); }

void PluginWorker::start(LV2_Handle instance, const LV2_Worker_Interface* interface, bool synchronous) {
  stop();
  instance_ = instance;
  interface_ = interface;
  synchronous_ = synchronous;
  if (!interface_ || synchronous_) return;
  running_ = true;
  thread_ = std::thread(&PluginWorker::serve, this);
}

void PluginWorker::stop() {
  if (thread_.joinable()) {
    running_ = false;
    pending_.release();
    thread_.join();
  }
  interface_ = nullptr;
  instance_ = nullptr;
}

void PluginWorker::serve() {
  std::vector<std::uint8_t> request;
  while (true) {
    pending_.acquire();
    if (!running_) return;
    if (requests_.read(request) && interface_->work)
      interface_->work(instance_, &PluginWorker::respond, this, static_cast<std::uint32_t>(request.size()),
                       request.data());
  }
}

LV2_Worker_Status PluginWorker::schedule(LV2_Worker_Schedule_Handle handle, std::uint32_t size, const void* data) {
  auto* worker = static_cast<PluginWorker*>(handle);
  if (!worker->interface_ || !worker->interface_->work) return LV2_WORKER_ERR_UNKNOWN;
  if (worker->synchronous_)
    return worker->interface_->work(worker->instance_, &PluginWorker::respond, worker, size, data);
  if (!worker->requests_.write(size, data)) return LV2_WORKER_ERR_NO_SPACE;
  worker->pending_.release();
  return LV2_WORKER_SUCCESS;
}

LV2_Worker_Status PluginWorker::respond(LV2_Worker_Respond_Handle handle, std::uint32_t size, const void* data) {
  auto* worker = static_cast<PluginWorker*>(handle);
  return worker->responses_.write(size, data) ? LV2_WORKER_SUCCESS : LV2_WORKER_ERR_NO_SPACE;
}

void PluginWorker::deliverResponses() {
  if (!interface_) return;
  std::uint32_t size = 0;
  while (responses_.read(response_.data(), static_cast<std::uint32_t>(response_.size()), &size))
    if (interface_->work_response) interface_->work_response(instance_, size, response_.data());
  if (interface_->end_run) interface_->end_run(instance_);
}

}  // namespace platform::audiounit
