#pragma once
// The background read of overviews. One scheduler for the whole program
// queues the overviews that need reading and, on a half-second timer of the
// main run loop, starts the next read when none runs, so that only one read
// thread runs at a time. A read can be cancelled when its audio file goes
// away; the caller then waits until the thread has stopped.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "app/document/overview/sample_reading.h"
#include "platform/foundation/run_loop.h"

class SvAudioDisplay;

// One overview being read. Owned by the scheduler; the overview keeps a
// plain pointer that the reader clears when it is freed.
class SvAudioDisplayReader {
public:
    // A new reader queued with the scheduler; null when none could be queued.
    static SvAudioDisplayReader* audioDisplayDataMustBeRead(SvAudioDisplay* display);
    // Drops a queued reader, or cancels a running one and waits for it.
    static void audioDisplayWillBeDeleted(SvAudioDisplayReader* reader);
    // Runs the read plan for the overview on the calling thread; its code.
    static int readAudioDisplayDataSynchronously(SvAudioDisplay* display);

    explicit SvAudioDisplayReader(SvAudioDisplay* display);
    ~SvAudioDisplayReader();
    SvAudioDisplayReader(const SvAudioDisplayReader&) = delete;
    SvAudioDisplayReader& operator=(const SvAudioDisplayReader&) = delete;

    SvAudioDisplay* audioDisplay() const { return m_audioDisplay; }

    // Starts the read thread (the scheduler does this on the main thread).
    bool startReadThread();
    void lockBuffer() { m_writeLock.lock(); }
    void unlockBuffer() { m_writeLock.unlock(); }
    bool readThreadMustBeCanceled() const;
    // Sets the cancel flag and waits until the read thread has returned.
    void doCancelReadThread();
    // True once a started read has ended.
    bool readThreadDidFinish() const;
    // The code the read ended with; meaningful once it has finished.
    int readResult() const { return m_readResult.load(std::memory_order_acquire); }
    void setMaxBufferPeak1(float level);
    float maxBufferPeak() const { return m_maxBufferPeak.load(std::memory_order_acquire); }
    // When the converter's output went above full scale, lowers the gain of
    // the file's regions by that level.
    void setUserRgnsGainToAvoidClipping1();
    // The regions on the overview's file are drawn anew with what was read.
    void updateUserRgnsDisplay1();

private:
    void readAudioDataThread(SvSampleSource source);
    void joinThread();

    SvAudioDisplay* m_audioDisplay;
    std::mutex m_writeLock;
    mutable std::mutex m_cancelLock;
    mutable std::mutex m_finishLock;
    std::condition_variable m_finished;
    bool m_running = false;  // guarded by m_finishLock: set before the thread starts
    bool m_started = false;  // main thread only
    bool m_cancelRequested = false;  // guarded by m_cancelLock
    std::atomic<float> m_maxBufferPeak{1.0f};
    std::atomic<int> m_readResult{kSvReadNoPlan};
    std::thread m_thread;
};

// For tests that watch an overview fill in: the read thread rests this long
// after each piece it feeds; zero, the default, reads at full speed.
void SvAudioDisplayReader_SetRestAfterEachPiece(std::chrono::milliseconds rest);

class SvAudioDisplayReaderScheduler {
public:
    // The shared scheduler, made on first use with its timer on the main run
    // loop.
    static SvAudioDisplayReaderScheduler& scheduler();
    // Ends the shared scheduler: running reads are cancelled and waited for,
    // queued ones dropped, the timer removed. The next use makes a new one.
    static void shutdown();

    static constexpr std::chrono::milliseconds kTimerInterval{500};

    explicit SvAudioDisplayReaderScheduler(platform::foundation::RunLoop& loop);
    ~SvAudioDisplayReaderScheduler();
    SvAudioDisplayReaderScheduler(const SvAudioDisplayReaderScheduler&) = delete;
    SvAudioDisplayReaderScheduler& operator=(const SvAudioDisplayReaderScheduler&) = delete;

    // Takes the reader into the queue; false for null.
    bool addToReaderArray(std::unique_ptr<SvAudioDisplayReader> reader);
    // Drops a queued reader, or cancels, waits for and drops the running one.
    void removeFromReaderArray(SvAudioDisplayReader* reader);
    // One timer tick.
    void timerMessage();

    SvAudioDisplayReader* currentReader() const { return m_currAudioDisplayReader.get(); }
    size_t queuedReaders() const { return m_audioDisplayReaderArray.size(); }

private:
    std::deque<std::unique_ptr<SvAudioDisplayReader>> m_audioDisplayReaderArray;
    std::unique_ptr<SvAudioDisplayReader> m_currAudioDisplayReader;
    platform::foundation::RunLoop& m_loop;
    platform::foundation::TimerId m_timer = platform::foundation::kNoTimer;
};
