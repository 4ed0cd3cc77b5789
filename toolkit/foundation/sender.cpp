#include "toolkit/foundation/sender.h"

#include <algorithm>
#include <cstdint>

GListener::~GListener() {
    // RemoveListener calls back into RemoveSender, which edits the vector.
    while (!senders_.empty()) {
        GSender* sender = senders_.back();
        if (sender) sender->RemoveListener(this);
        if (!senders_.empty() && senders_.back() == sender) senders_.pop_back();
    }
}

void GListener::Notify(long id, long valueId, long value, long option) {
    GChangeMessage message(id, valueId, value, option, false);
    Message(message);
}

void GListener::Message(GChangeMessage&) {}

void GListener::AddSender(GSender* sender) { senders_.push_back(sender); }

void GListener::RemoveSender(GSender* sender) {
    auto it = std::find(senders_.begin(), senders_.end(), sender);
    if (it != senders_.end()) senders_.erase(it);
}

GSender::~GSender() { DetachAll(false); }

long GSender::GetListenerCount() const {
    return static_cast<long>(std::count_if(listeners_.begin(), listeners_.end(), [](GListener* l) { return l; }));
}

void GSender::DropEntry(std::vector<GListener*>::iterator entry) {
    if (deliveries_ > 0) *entry = nullptr;
    else listeners_.erase(entry);
}

void GSender::CloseGaps() {
    if (deliveries_ > 0) return;
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), nullptr), listeners_.end());
}

void GSender::AddListener(GListener* listener) {
    if (listener == nullptr || std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) return;
    listeners_.push_back(listener);
    listener->AddSender(this);
}

void GSender::RemoveListener(GListener* listener) {
    auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it == listeners_.end()) return;
    DropEntry(it);
    listener->RemoveSender(this);
}

void GSender::SetListener(GListener* listener) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
        GListener* old = *it;
        if (!old) continue;
        *it = nullptr;
        old->RemoveSender(this);
    }
    CloseGaps();
    if (listener) {
        listeners_.push_back(listener);
        listener->AddSender(this);
    }
}

void GSender::Notify(GChangeMessage& message) {
    if (!enabled_) return;
    ++deliveries_;
    for (size_t i = 0; i < listeners_.size(); ++i) {
        GListener* listener = listeners_[i];
        if (listener && listener->IsEnabled()) listener->Message(message);
    }
    --deliveries_;
    CloseGaps();
}

void GSender::DetachAll(bool notifyFirst) {
    if (notifyFirst) {
        GChangeMessage message(-1, static_cast<long>(reinterpret_cast<intptr_t>(this)), 0, 0, true);
        Notify(message);
    }
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
        GListener* listener = *it;
        if (!listener) continue;
        *it = nullptr;
        listener->RemoveSender(this);
    }
    CloseGaps();
}
