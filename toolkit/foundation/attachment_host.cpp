#include "toolkit/foundation/attachment_host.h"

#include <algorithm>
#include <new>

GAttachment::GAttachment(long messageFilter, bool passThrough)
    : messageFilter_(messageFilter), passThrough_(passThrough) {}

GAttachment::~GAttachment() {
    if (host_) host_->Detach(this);
}

bool GAttachment::HandleNotify(long code, void* data) {
    if (messageFilter_ != code && messageFilter_ != kAllMessages) return true;
    HandleMessage(code, data);
    return passThrough_;
}

GAttachmentHost::~GAttachmentHost() {
    if (attachments_ == nullptr) return;
    for (GAttachment*& attachment : *attachments_) {
        if (attachment == nullptr || attachment->GetHost() != this) continue;
        try {
            attachment->SetHost(nullptr);
            delete attachment;
        } catch (...) {
            // Clean-up goes on for the other attachments.
        }
        attachment = nullptr;
    }
    delete attachments_;
    attachments_ = nullptr;
}

void GAttachmentHost::Attach(GAttachment* attachment, GAttachment* before, bool notify) {
    if (attachments_ == nullptr) attachments_ = new (std::nothrow) std::vector<GAttachment*>();
    if (attachments_ == nullptr) return;
    if (before == nullptr) {
        attachments_->push_back(attachment);
    } else {
        auto it = std::find(attachments_->begin(), attachments_->end(), before);
        if (it != attachments_->end()) attachments_->insert(it, attachment);
    }
    if (notify && attachment) attachment->SetHost(this);
}

void GAttachmentHost::Detach(GAttachment* attachment) {
    if (attachments_ == nullptr) return;
    auto it = std::find(attachments_->begin(), attachments_->end(), attachment);
    if (it == attachments_->end()) return;
    attachments_->erase(it);
    if (attachment && attachment->GetHost() == this) attachment->SetHost(nullptr);
}

bool GAttachmentHost::Contains(GAttachment* attachment) const {
    return attachments_ && std::find(attachments_->begin(), attachments_->end(), attachment) != attachments_->end();
}

bool GAttachmentHost::HasQueryingAttachment() const {
    if (!attachments_) return false;
    for (GAttachment* attachment : *attachments_) {
        if (attachment && attachment->Query()) return true;
    }
    return false;
}

bool GAttachmentHost::Notify(long id, void* data) {
    if (attachments_ == nullptr) return true;
    // By index: a handler may detach an attachment (itself among them),
    // which would leave an iterator dangling. When the one just asked has
    // left, the next one has moved into its place.
    bool all = true;
    for (size_t i = 0; i < attachments_->size();) {
        GAttachment* attachment = (*attachments_)[i];
        if (attachment && !attachment->HandleNotify(id, data)) all = false;
        if (i < attachments_->size() && (*attachments_)[i] == attachment) ++i;
    }
    return all;
}
