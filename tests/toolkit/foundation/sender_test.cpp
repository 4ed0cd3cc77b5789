#include <gtest/gtest.h>

#include <string>
#include <utility>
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

// Detaches a listener (itself or another) from the sender while it is told.
class CDetachingListener : public GListener {
public:
    CDetachingListener(GSender& sender, std::vector<std::string>& log, std::string name)
        : sender_(sender), log_(log), name_(std::move(name)) {}
    void Message(GChangeMessage&) override {
        log_.push_back(name_);
        if (detach) sender_.RemoveListener(detach);
    }
    GListener* detach = nullptr;

private:
    GSender& sender_;
    std::vector<std::string>& log_;
    std::string name_;
};

TEST(Sender, ListenerLeavingDuringDeliveryDoesNotCostTheNextOneItsMessage) {
    struct Case {
        const char* what;
        int detacher;  // index of the listener that detaches
        int detached;  // index of the listener it detaches
        std::vector<std::string> firstRound, secondRound;
    };
    const Case cases[] = {
        {"itself, first", 0, 0, {"a", "b", "c"}, {"b", "c"}},
        {"itself, middle", 1, 1, {"a", "b", "c"}, {"a", "c"}},
        {"itself, last", 2, 2, {"a", "b", "c"}, {"a", "b"}},
        {"a later one", 0, 1, {"a", "c"}, {"a", "c"}},
        {"an earlier one", 2, 0, {"a", "b", "c"}, {"b", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> log;
        GSender sender;
        CDetachingListener a(sender, log, "a"), b(sender, log, "b"), c3(sender, log, "c");
        CDetachingListener* all[] = {&a, &b, &c3};
        for (auto* l : all) sender.AddListener(l);
        all[c.detacher]->detach = all[c.detached];

        GChangeMessage message(1);
        sender.Notify(message);
        EXPECT_EQ(log, c.firstRound);
        EXPECT_EQ(sender.GetListenerCount(), 2);
        EXPECT_TRUE(all[c.detached]->GetSenders().empty());

        all[c.detacher]->detach = nullptr;
        log.clear();
        sender.Notify(message);
        EXPECT_EQ(log, c.secondRound);
    }
}

TEST(Sender, ListenerDestroyedDuringDeliveryLeavesNoGap) {
    GSender sender;
    CRecordingListener last;
    auto* doomed = new CRecordingListener;
    class CDeleter : public GListener {
    public:
        explicit CDeleter(CRecordingListener*& victim) : victim_(victim) {}
        void Message(GChangeMessage&) override {
            delete victim_;
            victim_ = nullptr;
        }

    private:
        CRecordingListener*& victim_;
    } deleter(doomed);
    // The doomed listener was told first; the deleter, second, deletes it.
    sender.AddListener(doomed);
    sender.AddListener(&deleter);
    sender.AddListener(&last);
    GChangeMessage message(5);
    sender.Notify(message);
    EXPECT_EQ(last.ids, (std::vector<long>{5}));
    EXPECT_EQ(sender.GetListenerCount(), 2);
}

TEST(Listener, CopyKeepsTheListeningFlagButNoLinks) {
    GSender sender;
    CRecordingListener original;
    sender.AddListener(&original);
    original.SetEnabled(false);
    CRecordingListener copy(original);
    EXPECT_FALSE(copy.IsEnabled());
    EXPECT_TRUE(copy.GetSenders().empty());
    EXPECT_EQ(sender.GetListenerCount(), 1);
}

TEST(Listener, MutedListenerHearsAgainOnceSwitchedOn) {
    GSender sender;
    CRecordingListener listener;
    sender.AddListener(&listener);
    listener.SetEnabled(false);
    GChangeMessage first(1), second(2);
    sender.Notify(first);
    listener.SetEnabled(true);
    sender.Notify(second);
    EXPECT_EQ(listener.ids, (std::vector<long>{2}));
}

TEST(Listener, EitherSideMayGoFirst) {
    CRecordingListener listener;
    {
        GSender one, two;
        one.AddListener(&listener);
        two.AddListener(&listener);
        EXPECT_EQ(listener.GetSenders().size(), 2u);
    }
    EXPECT_TRUE(listener.GetSenders().empty());

    GSender one, two;
    {
        CRecordingListener shortLived;
        one.AddListener(&shortLived);
        two.AddListener(&shortLived);
        one.AddListener(&listener);
    }
    EXPECT_EQ(one.GetListenerCount(), 1);
    EXPECT_EQ(two.GetListenerCount(), 0);
}

TEST(Listener, NotifyHandsTheListenerItsOwnMessage) {
    class CWordListener : public GListener {
    public:
        void Message(GChangeMessage& m) override {
            words = {m.GetId(), m.GetValueId(), m.GetValue(), static_cast<long>(m.GetSecondValue())};
        }
        std::vector<long> words;
    } listener;
    listener.Notify(4, 5, 6, 7);
    EXPECT_EQ(listener.words, (std::vector<long>{4, 5, 6, 7}));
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
