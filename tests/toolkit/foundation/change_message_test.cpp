#include <gtest/gtest.h>

#include <cstring>

#include "toolkit/foundation/change_message.h"

namespace {

TEST(ChangeMessage, BorrowsDataUntilCopyData) {
    unsigned char drop[96];
    std::memset(drop, 0x5A, sizeof drop);
    {
        GChangeMessage message(12, drop, sizeof drop);
        EXPECT_FALSE(message.OwnsData());
        EXPECT_TRUE(message.IsFinal());
        EXPECT_EQ(message.GetData(), drop);
        EXPECT_EQ(message.GetDataLength(), 96);
        message.SetFinal(false);
        EXPECT_EQ(message.GetFlags(), 0u) << "only bit 0 is cleared";
    }
    EXPECT_EQ(drop[0], 0x5A) << "a borrowing message leaves the caller's block alone";

    GChangeMessage owner(3, 1, 2, 0, true);
    owner.CopyData(drop, 16);
    owner.CopyData(drop, 32);  // frees the first copy (ASan would see a leak otherwise)
    EXPECT_TRUE(owner.OwnsData());
    EXPECT_NE(owner.GetData(), drop);
    EXPECT_EQ(owner.GetDataLength(), 32);
    EXPECT_EQ(0, std::memcmp(owner.GetData(), drop, 32));

    GChangeMessage copy(owner);  // an owning message is copied with its own block
    EXPECT_TRUE(copy.OwnsData());
    EXPECT_NE(copy.GetData(), owner.GetData());
}

TEST(ChangeMessage, ConstructorsFillTheirWords) {
    GChangeMessage six(7, 8, 9, 10, 11, true);
    EXPECT_EQ(six.GetExtra(), 10);
    EXPECT_EQ(six.GetSecondValue(), 11u);
    GChangeMessage five(7, 8, 9, 11, false);
    EXPECT_EQ(five.GetExtra(), 0);
    EXPECT_FALSE(five.IsFinal());
    five.SetReference(0, 4);
    five.Set(1, 2, 3, 4, true);
    EXPECT_EQ(five.GetReference(0), 0) << "Set clears the reference words";
    EXPECT_EQ(five.GetValue(), 3);
    EXPECT_TRUE(five.IsFinal());
}

}  // namespace
