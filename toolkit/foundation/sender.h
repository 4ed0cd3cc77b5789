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
    // Links are never copied: the copy listens (or not) like the original but
    // hears no sender until one adds it.
    GListener(const GListener& other) : enabled_(other.enabled_) {}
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
    // Cuts every link, so that no listener keeps a pointer to a dead sender.
    virtual ~GSender();

    void AddListener(GListener* listener);
    void RemoveListener(GListener* listener);
    // Makes `listener` the only listener.
    void SetListener(GListener* listener);
    // Calls every enabled listener in connection order while the sender is
    // enabled. A listener may detach itself or others while it is told: the
    // walk skips the gaps and closes them when it is done.
    virtual void Notify(GChangeMessage& message);
    // Optionally tells every listener that the sender goes (id -1), then
    // disconnects them.
    void DetachAll(bool notifyFirst);

    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    long GetListenerCount() const;

private:
    // Leaves a gap while a delivery walks the vector by index, so that the
    // walk does not step over the listener after the one that left.
    void DropEntry(std::vector<GListener*>::iterator entry);
    void CloseGaps();

    std::vector<GListener*> listeners_;
    int deliveries_ = 0;
    bool enabled_ = true;
};
