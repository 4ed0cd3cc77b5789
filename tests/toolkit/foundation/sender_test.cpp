#include <gtest/gtest.h>

#include <vector>

#include "toolkit/foundation/attachment_host.h"
#include "toolkit/foundation/sender.h"

namespace {

class CRecordingListener : public GListener {
public:
    void Message(GChangeMessage& message) override { ids.push_back(message.GetId()); }
    std::vector<long> ids;
};

TEST(Sender, ConnectsOnceAndSkipsDisabledParties) {
    GSender sender;
    CRecordingListener a, b;
    sender.AddListener(&a);
    sender.AddListener(&a);
    sender.AddListener(&b);
    EXPECT_EQ(sender.GetListenerCount(), 2);
    EXPECT_EQ(a.GetSenders().size(), 1u);

    GChangeMessage message(7);
    b.SetEnabled(false);
    sender.Notify(message);
    EXPECT_EQ(a.ids, (std::vector<long>{7}));
    EXPECT_TRUE(b.ids.empty());
    sender.SetEnabled(false);
    sender.Notify(message);
    EXPECT_EQ(a.ids.size(), 1u);
    sender.DetachAll(false);
}

TEST(Sender, DetachAllTellsEveryEnabledListenerFirst) {
    CRecordingListener a, b;
    {
        GSender sender;
        sender.AddListener(&a);
        sender.AddListener(&b);
        sender.DetachAll(true);
        EXPECT_EQ(sender.GetListenerCount(), 0);
    }
    EXPECT_EQ(a.ids, (std::vector<long>{-1}));
    EXPECT_EQ(b.ids, (std::vector<long>{-1}));
    EXPECT_TRUE(a.GetSenders().empty());
}

TEST(Sender, DestroyedListenerDisconnectsItself) {
    GSender sender;
    CRecordingListener stays;
    {
        CRecordingListener leaves;
        sender.AddListener(&leaves);
        sender.AddListener(&stays);
    }
    EXPECT_EQ(sender.GetListenerCount(), 1);
    GChangeMessage message(3);
    sender.Notify(message);
    EXPECT_EQ(stays.ids, (std::vector<long>{3}));
    sender.SetListener(&stays);
    EXPECT_EQ(sender.GetListenerCount(), 1);
    sender.DetachAll(false);
}

class CProbeAttachment : public GAttachment {
public:
    CProbeAttachment(bool answer, int* destroyed) : answer_(answer), destroyed_(destroyed) {}
    ~CProbeAttachment() override { ++*destroyed_; }
    bool HandleNotify(long, void*) override {
        ++calls;
        return answer_;
    }
    int calls = 0;

private:
    bool answer_;
    int* destroyed_;
};

TEST(AttachmentHost, NotifyAsksEveryAttachmentAndOwnsThem) {
    int destroyed = 0;
    auto* host = new GAttachmentHost;
    auto* no = new CProbeAttachment(false, &destroyed);
    auto* yes = new CProbeAttachment(true, &destroyed);
    CProbeAttachment stranger(true, &destroyed);
    host->Attach(no, nullptr, true);
    host->Attach(yes, nullptr, true);
    EXPECT_FALSE(host->Notify(1, nullptr));
    EXPECT_EQ(no->calls, 1);
    EXPECT_EQ(yes->calls, 1);

    host->Attach(&stranger, &stranger, true);
    EXPECT_FALSE(host->Contains(&stranger)) << "`before` is not attached: nothing is added";
    EXPECT_EQ(stranger.GetHost(), host) << "but the attachment is told its host";
    stranger.SetHost(nullptr);
    host->Detach(no);
    EXPECT_EQ(no->GetHost(), nullptr);
    EXPECT_TRUE(host->Notify(2, nullptr));
    delete host;
    EXPECT_EQ(destroyed, 1) << "the host destroys the attachments that name it";
    delete no;
}

}  // namespace
