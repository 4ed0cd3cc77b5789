#pragma once
// Keeps the objects plugged into a view. A view offers each of its messages
// (a signed code and a data pointer) to every attachment before it acts;
// an attachment lets the message pass or answers for it, and a false answer
// stops the view's own handling. The host owns the attachments that name it
// as their host and destroys them with itself; an attachment that goes
// first leaves its host's list.

#include <vector>

class GAttachmentHost;

class GAttachment {
public:
    // The filter that lets every code through to HandleMessage.
    static constexpr long kAllMessages = -2;

    // Detached; handles only `messageFilter` (or every code), and answers
    // `passThrough` for the messages it handled.
    explicit GAttachment(long messageFilter = kAllMessages, bool passThrough = true);
    // Leaves the host's list when it is still attached.
    virtual ~GAttachment();
    GAttachment(const GAttachment&) = delete;
    GAttachment& operator=(const GAttachment&) = delete;

    GAttachmentHost* GetHost() const { return host_; }
    // Stores the host; null detaches.
    virtual void SetHost(GAttachmentHost* host) { host_ = host; }
    long GetMessageFilter() const { return messageFilter_; }
    virtual void SetMessageFilter(long code) { messageFilter_ = code; }
    bool GetPassThrough() const { return passThrough_; }
    virtual void SetPassThrough(bool passThrough) { passThrough_ = passThrough; }

    // What the host asks: a code outside the filter passes untouched (true);
    // otherwise HandleMessage runs and the answer is the pass-through flag,
    // read after it, so that the handler may decide.
    virtual bool HandleNotify(long code, void* data);
    virtual bool Query() { return false; }

protected:
    // The work of a subclass, for the codes its filter lets through.
    virtual void HandleMessage(long, void*) {}

private:
    GAttachmentHost* host_ = nullptr;
    long messageFilter_;
    bool passThrough_;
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
    // True only when every attachment let the message pass (each is asked,
    // in list order, also after one has stopped it).
    virtual bool Notify(long id, void* data);
    void Detach(GAttachment* attachment);
    bool Contains(GAttachment* attachment) const;
    // Whether an attachment answers its query (a context menu does).
    bool HasQueryingAttachment() const;
    bool HasAttachments() const { return attachments_ && !attachments_->empty(); }
    // In list order; a copy, so that the caller may attach and detach.
    std::vector<GAttachment*> GetAttachments() const {
        return attachments_ ? *attachments_ : std::vector<GAttachment*>{};
    }

private:
    std::vector<GAttachment*>* attachments_ = nullptr;
};
