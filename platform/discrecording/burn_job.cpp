#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/discrecording/recorder.h"

namespace platform::discrecording {

BurnJob::~BurnJob() { wait(); }

void BurnJob::wait() {
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id()) m_thread.join();
}

std::vector<BurnStatus> BurnJob::takeStatus() {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<BurnStatus> taken;
    taken.swap(m_pending);
    return taken;
}

void BurnJob::post(BurnStatus status) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Track-write updates only refresh the figures: keep the newest one.
    if (status.state == BurnState::trackWrite && !m_pending.empty() &&
        m_pending.back().state == BurnState::trackWrite) {
        m_pending.back() = status;
        return;
    }
    m_pending.push_back(std::move(status));
}

void BurnJob::postDisconnected(int totalTracks) {
    BurnStatus status;
    status.state = BurnState::failed;
    status.totalTracks = totalTracks;
    status.errorString = "The recorder was disconnected.";
    status.recorderDisconnected = true;
    post(std::move(status));
}

bool DeviceNodeIsGone(const std::string& address) {
    // Only an address that names a device file can lose it.
    if (address.empty() || address.front() != '/') return false;
    std::error_code error;
    const bool present = std::filesystem::exists(address, error);
    // A node that cannot even be looked at is not taken for gone: only a
    // clear "no such file" is.
    return !present && !error;
}

std::string FormatMsf(int64_t blocks) {
    if (blocks < 0) return {};
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(blocks / (60 * kBlocksPerSecond)),
                  static_cast<long long>((blocks / kBlocksPerSecond) % 60),
                  static_cast<long long>(blocks % kBlocksPerSecond));
    return text;
}

}  // namespace platform::discrecording
