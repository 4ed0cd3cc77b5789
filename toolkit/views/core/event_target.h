#pragma once
// What drives a root view besides its host's events: the periodic pulse and
// callers that want to hand it events or flush its updates directly. The
// root view implements it; the pulse source (one for all editors) calls
// GPulseEventTarget, which runs the target's Pulse and then the callback an
// editor shell registered for its own refresh.

#include "toolkit/views/core/events.h"

class GBaseView;

class GEventTarget {
public:
    using PulseCallback = void (*)(void* userData);
    // What the target's owner answers when asked about itself.
    using QueryCallback = long (*)(void* userData);

    GEventTarget() = default;
    virtual ~GEventTarget() = default;
    GEventTarget(const GEventTarget&) = delete;
    GEventTarget& operator=(const GEventTarget&) = delete;

    virtual void SetValue(long value) {
        if (value != value_) value_ = value;
    }
    long GetValue() const { return value_; }
    virtual GEventTarget* GetTarget() { return this; }

    virtual bool Pulse(const GEvent& event) = 0;
    virtual bool MouseDownOrDrag(const GMouseDownEvent& event) = 0;
    virtual bool MouseUp(const GMouseUpEvent& event) = 0;
    virtual bool Update(const GUpdateEvent& event) = 0;
    virtual bool Activate(const GActivateEvent& event) = 0;
    virtual bool FlushUpdates(const GEvent& event) = 0;
    virtual bool KeyDown(const GKeyDownEvent& event) = 0;
    virtual bool KeyUp(const GKeyUpEvent& event) = 0;

    void SetPulseCallback(PulseCallback callback, void* userData) {
        pulseCallback_ = callback;
        pulseUserData_ = userData;
    }
    void SetQueryCallback(QueryCallback callback, void* userData) {
        queryCallback_ = callback;
        queryUserData_ = userData;
    }
    // The owner's answer; 0 while no owner installed one.
    long RunQuery() const { return queryCallback_ ? queryCallback_(queryUserData_) : 0; }
    void SetOwner(GBaseView* owner) { owner_ = owner; }
    GBaseView* GetOwner() const { return owner_; }
    // The target's Pulse with a fresh event, then the callback when set.
    void RunPulse();

private:
    GBaseView* owner_ = nullptr;
    long value_ = 0;
    PulseCallback pulseCallback_ = nullptr;
    void* pulseUserData_ = nullptr;
    QueryCallback queryCallback_ = nullptr;
    void* queryUserData_ = nullptr;
};

// One pulse for a root's editor; nothing for null.
void GPulseEventTarget(GEventTarget* target);
