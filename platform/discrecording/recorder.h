#pragma once
// Disc recorders and running burns. A recorder tells what it can write and
// what medium it holds, reserves and ejects its medium, and starts a burn
// that runs on a thread of its own. A burn reports its state changes into a
// queue that the main thread empties (the run loop's notifications), so
// nothing of the caller runs on the burn thread except the producer.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/discrecording/disc_layout.h"

namespace platform::discrecording {

struct WriteCapabilities {
    bool cdText = false;
    bool isrc = false;
    bool indexPoints = false;
    bool testWrite = false;
    bool underrunProtect = false;
};

enum class MediaState { none, inTransition, present };
enum class MediaType { none, cdr, cdrw, dvd, other };

struct MediaInfo {
    MediaType type = MediaType::none;
    int32_t blocksFree = 0;
    bool blank = false;
    bool reservedForUs = false;
    std::vector<float> burnSpeedsKBps;
};

struct RecorderStatus {
    MediaState state = MediaState::none;
    std::optional<MediaInfo> media;
    float maximumWriteSpeedKBps = 0.0f;
    float currentWriteSpeedKBps = 0.0f;
};

enum class BurnState { preparing, sessionOpen, trackWrite, sessionClose, finishing, done, failed };

struct BurnStatus {
    BurnState state = BurnState::preparing;
    int totalTracks = 0;
    double currentSpeedKBps = 0.0;
    std::string errorString;           // failed only
    std::string additionalSenseString;  // failed only
    bool recorderDisconnected = false;  // failed only: the recorder went away while writing
    std::string writtenFile;            // done only: the disc image file, empty for a medium
};

// A burn in progress. Destroying it aborts a burn that still runs and
// waits for its thread.
class BurnJob {
public:
    virtual ~BurnJob();
    // The state changes since the last call, oldest first.
    std::vector<BurnStatus> takeStatus();
    // Asks the burn to stop; it ends with the failed state. Does not wait.
    void abort() { m_abort = true; }
    bool isRunning() const { return !m_finished; }
    // Waits until the burn thread ends.
    void wait();

protected:
    void post(BurnStatus status);
    // Ends the burn as failed because its recorder went away.
    void postDisconnected(int totalTracks);
    bool abortRequested() const { return m_abort; }
    // Starts the body on the burn thread; the job ends when it returns.
    template <typename Body>
    void start(Body body) {
        m_thread = std::thread([this, body]() mutable {
            body();
            m_finished = true;
        });
    }

private:
    std::mutex m_mutex;
    std::vector<BurnStatus> m_pending;
    std::atomic<bool> m_abort{false};
    std::atomic<bool> m_finished{false};
    std::thread m_thread;
};

class Recorder {
public:
    virtual ~Recorder() = default;
    // A name that identifies the recorder between runs of the application.
    virtual std::string displayName() const = 0;
    // False for a recorder this system cannot drive.
    virtual bool isSupported() const { return true; }
    virtual WriteCapabilities capabilities() const = 0;
    virtual RecorderStatus status() = 0;
    virtual void acquireMediaReservation() = 0;
    virtual void releaseMediaReservation() = 0;
    // True when the recorder accepted the request.
    virtual bool ejectMedia() = 0;
    // Starts writing the tracks; nothing when the burn cannot even start.
    virtual std::unique_ptr<BurnJob> startBurn(const std::vector<TrackLayout>& tracks, const BurnSettings& settings,
                                               AudioProducer& producer) = 0;
};

// Whether the device node a recorder's address names has gone: a recorder
// unplugged while it writes takes its node with it. An address that names
// no device file never counts as gone.
bool DeviceNodeIsGone(const std::string& address);

// The disc recorders attached to this machine (none on a machine without).
std::vector<std::shared_ptr<Recorder>> ListAttachedRecorders();

}  // namespace platform::discrecording
