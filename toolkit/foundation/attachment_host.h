#pragma once
// Keeps the objects plugged into a view. The host owns the attachments that
// name it as their host and destroys them with itself.

#include <vector>

class GAttachmentHost;

// What the host needs of an attachment (the views define the real ones).
class GAttachment {
public:
    virtual ~GAttachment() = default;
    GAttachmentHost* GetHost() const { return host_; }
    // Stores the host; null detaches.
    virtual void SetHost(GAttachmentHost* host) { host_ = host; }
    virtual bool HandleNotify(long id, void* data) = 0;

private:
    GAttachmentHost* host_ = nullptr;
};

class GAttachmentHost {
public:
    GAttachmentHost() = default;
    virtual ~GAttachmentHost();
    GAttachmentHost(const GAttachmentHost&) = delete;
    GAttachmentHost& operator=(const GAttachmentHost&) = delete;

    // Appends, or inserts in front of `before` (adds nothing when `before` is
    // not attached); with `notify` the attachment is told its host.
    virtual void Attach(GAttachment* attachment, GAttachment* before, bool notify);
    // True only when every attachment handled the notification (each is asked).
    virtual bool Notify(long id, void* data);
    void Detach(GAttachment* attachment);
    bool Contains(GAttachment* attachment) const;

private:
    std::vector<GAttachment*>* attachments_ = nullptr;
};
