#pragma once
// Notification senders and their listeners: a many-to-many graph with
// pointers both ways. Each side disconnects itself before it goes away (the
// listener in its destructor, the sender through DetachAll). Main thread only.

#include <vector>

#include "toolkit/foundation/change_message.h"

class GSender;

class GListener {
public:
    GListener() = default;
    virtual ~GListener();
    GListener(const GListener&) = delete;
    GListener& operator=(const GListener&) = delete;

    // Builds a change message and hands it to Message.
    void Notify(long id, long valueId, long value, long option);
    virtual void Message(GChangeMessage& message);

    void AddSender(GSender* sender);
    void RemoveSender(GSender* sender);
    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    const std::vector<GSender*>& GetSenders() const { return senders_; }

private:
    std::vector<GSender*> senders_;
    bool enabled_ = true;
};

class GSender {
public:
    GSender() = default;
    // Listeners are never copied; the enabled flag is.
    GSender(const GSender& other) : enabled_(other.enabled_) {}
    GSender& operator=(const GSender&) = delete;
    virtual ~GSender() = default;

    void AddListener(GListener* listener);
    void RemoveListener(GListener* listener);
    // Makes `listener` the only listener.
    void SetListener(GListener* listener);
    // Calls every enabled listener in connection order while the sender is
    // enabled.
    virtual void Notify(GChangeMessage& message);
    // Optionally tells every listener that the sender goes (id -1), then
    // disconnects them.
    void DetachAll(bool notifyFirst);

    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    long GetListenerCount() const { return static_cast<long>(listeners_.size()); }

private:
    std::vector<GListener*> listeners_;
    bool enabled_ = true;
};
