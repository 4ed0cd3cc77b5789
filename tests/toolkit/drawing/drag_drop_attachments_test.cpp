#include <gtest/gtest.h>

#include <memory>

#include "toolkit/drawing/drag_drop_attachments.h"

namespace {

class CountingListener : public GListener {
public:
    int goneMessages = 0;
    int otherMessages = 0;
    void Message(GChangeMessage& message) override { (message.GetId() == -1 ? goneMessages : otherMessages)++; }
};

TEST(DragDropAttachments, DropHighlightDefaults) {
    GDropAttachment drop(7, "target");
    EXPECT_EQ(drop.GetLine().GetLineColor(), GRGB(150, 255, 255, 255));
    EXPECT_EQ(drop.GetLine().GetLineWidth(), 2.0f);
    EXPECT_EQ(drop.GetFill().GetFillColor(), GRGB(40, 255, 255, 255));
    EXPECT_TRUE(drop.GetFill().IsFillOn());
    // The rest keeps the line's and fill's own defaults.
    const GILine line;
    EXPECT_EQ(drop.GetLine().GetLineStyle(), line.GetLineStyle());
    EXPECT_EQ(drop.GetLine().GetLineMode().mode, line.GetLineMode().mode);
    EXPECT_EQ(drop.GetFlags() & 1, 0);
    EXPECT_EQ(drop.GetValue(), 7);
    EXPECT_EQ(drop.GetName(), "target");
    EXPECT_EQ(drop.GetFirstWord(), -2);
    EXPECT_EQ(drop.GetSecondWord(), 1);
    EXPECT_EQ(drop.GetHost(), nullptr);
}

TEST(DragDropAttachments, DragImageDefaults) {
    GDragAttachment drag(3, nullptr);
    EXPECT_EQ(drag.GetLine().GetLineWidth(), 0.0f);
    EXPECT_EQ(drag.GetFill().GetFillColor(), GRGB(50, 255, 255, 255));
    EXPECT_TRUE(drag.GetFill().IsFillOn());
    EXPECT_EQ(drag.GetScale(), 1.0f);
    EXPECT_EQ(drag.GetMessage(), -1022);
    EXPECT_EQ(drag.GetName(), "");
    EXPECT_EQ(drag.GetFirstWord(), -2);
}

TEST(DragDropAttachments, DestructionTellsEachListenerOnceThenDetaches) {
    CountingListener first, second;
    {
        auto drop = std::make_unique<GDropAttachment>(0, "x");
        drop->GetSender().AddListener(&first);
        drop->GetSender().AddListener(&second);
        EXPECT_EQ(first.GetSenders().size(), 1u);
        drop.reset();
    }
    EXPECT_EQ(first.goneMessages, 1);
    EXPECT_EQ(second.goneMessages, 1);
    EXPECT_EQ(first.otherMessages, 0);
    EXPECT_TRUE(first.GetSenders().empty());
    EXPECT_TRUE(second.GetSenders().empty());

    // Attached to a host, the host destroys it with itself.
    CountingListener third;
    {
        GAttachmentHost host;
        auto* drag = new GDragAttachment(1, "source");
        drag->GetSender().AddListener(&third);
        host.Attach(drag, nullptr, true);
        EXPECT_EQ(drag->GetHost(), &host);
    }
    EXPECT_EQ(third.goneMessages, 1);
    EXPECT_TRUE(third.GetSenders().empty());
}

}  // namespace
