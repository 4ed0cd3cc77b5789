#include "toolkit/foundation/timers.h"

#include <algorithm>
#include <vector>

#include "toolkit/foundation/clock.h"

namespace {

std::vector<GTimerMixin*>& Timers() {
    static std::vector<GTimerMixin*> list;
    return list;
}

std::vector<GIdlerMixin*>& Idlers() {
    static std::vector<GIdlerMixin*> list;
    return list;
}

uint32_t Now() {
    GTimer* clock = GTimer::Get();
    return clock ? clock->GetElapsedMilliseconds() : 0;
}

template <typename T>
void RemoveAll(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// Visits the list by index; an entry that removes itself during its call
// does not make the walk skip the entry after it.
template <typename T, typename F>
void Walk(std::vector<T*>& list, F call) {
    for (size_t i = 0; i < list.size();) {
        T* item = list[i];
        call(item);
        if (i < list.size() && list[i] == item) ++i;
    }
}

}  // namespace

GTimerMixin::GTimerMixin(int32_t intervalMs, bool start)
    : running_(start ? 1 : 0), interval_(intervalMs), lastFired_(0), counter_(start ? 1 : 0) {
    Timers().push_back(this);
    lastFired_ = Now();
}

GTimerMixin::~GTimerMixin() { RemoveAll(Timers(), this); }

void GTimerMixin::Start() {
    running_ = 1;
    counter_ = 1;
    lastFired_ = Now();
}

void GTimerMixin::Stop() {
    running_ = 0;
    counter_ = 0;
}

void GTimerMixin::Check(uint32_t now) {
    if (static_cast<int32_t>(now - lastFired_) < interval_) return;
    lastFired_ = now;
    OnTimer();
    ++counter_;
}

void GTimerMixin::FireAll() { FireAll(Now()); }

void GTimerMixin::FireAll(uint32_t now) {
    Walk(Timers(), [now](GTimerMixin* timer) {
        if (timer->running_) timer->Check(now);
    });
}

int GTimerMixin::Count() { return static_cast<int>(Timers().size()); }

GIdlerMixin::GIdlerMixin(bool enabled) : enabled_(enabled ? 1 : 0) { Idlers().push_back(this); }

GIdlerMixin::~GIdlerMixin() { RemoveAll(Idlers(), this); }

void GIdlerMixin::Pulse(const GPulseRecord& record) {
    GPulseRecord copy = record;
    ++copy.tick;
    OnIdle(copy);
}

void GIdlerMixin::PulseAll(const GPulseRecord& record) {
    GPulseRecord copy = record;
    ++copy.tick;
    Walk(Idlers(), [&copy](GIdlerMixin* idler) {
        if (idler->enabled_) idler->Pulse(copy);
    });
}

void GIdlerMixin::SignalAllA() {
    Walk(Idlers(), [](GIdlerMixin* idler) {
        if (idler->enabled_) idler->SignalA();
    });
}

void GIdlerMixin::SignalAllB() {
    Walk(Idlers(), [](GIdlerMixin* idler) {
        if (idler->enabled_) idler->SignalB();
    });
}

int GIdlerMixin::Count() { return static_cast<int>(Idlers().size()); }
