#pragma once
// Periodic work without platform timers: a GTimerMixin fires at an interval
// of toolkit milliseconds, a GIdlerMixin runs on every pulse. Both sit in a
// process-wide list from construction to destruction; the toolkit pulse
// fires due timers first, then the enabled idlers. Main thread only.

#include <cstdint>

class GMain;

// What idlers receive on every pulse.
struct GPulseRecord {
    void* drawingBuffer = nullptr;
    void* fontFinder = nullptr;
    void* main = nullptr;
    uint32_t tick = 1;
};

class GTimerMixin {
public:
    GTimerMixin(int32_t intervalMs, bool start);
    virtual ~GTimerMixin();
    GTimerMixin(const GTimerMixin&) = delete;
    GTimerMixin& operator=(const GTimerMixin&) = delete;

    virtual void Start();
    virtual void Stop();
    virtual void SetInterval(int32_t intervalMs) { interval_ = intervalMs; }
    virtual void OnTimer() = 0;
    // Fires when now - last fired (signed) is not below the interval.
    virtual void Check(uint32_t now);

    bool IsRunning() const { return running_ != 0; }
    int32_t Interval() const { return interval_; }
    uint32_t LastFired() const { return lastFired_; }
    uint32_t Counter() const { return counter_; }
    void SetLastFiredForTesting(uint32_t ms) { lastFired_ = ms; }

    static void FireAll();
    static void FireAll(uint32_t now);
    static int Count();

private:
    uint8_t running_;
    int32_t interval_;
    uint32_t lastFired_;
    uint32_t counter_;
};

class GIdlerMixin {
public:
    explicit GIdlerMixin(bool enabled);
    virtual ~GIdlerMixin();
    GIdlerMixin(const GIdlerMixin&) = delete;
    GIdlerMixin& operator=(const GIdlerMixin&) = delete;

    virtual void Enable() { enabled_ = 1; }
    virtual void Disable() { enabled_ = 0; }
    virtual void Pulse(const GPulseRecord& record);
    virtual void SignalA() { OnSignalA(); }
    virtual void SignalB() { OnSignalB(); }
    virtual void OnIdle(const GPulseRecord& record) = 0;
    virtual void OnSignalA() {}
    virtual void OnSignalB() {}

    bool IsEnabled() const { return enabled_ != 0; }

    static void PulseAll(const GPulseRecord& record);
    static void SignalAllA();
    static void SignalAllB();
    static int Count();

private:
    uint8_t enabled_;
};
