#include <gtest/gtest.h>

#include "toolkit/foundation/memory.h"

namespace {

TEST(Memory, BlocksAllocateAndFree) {
    GMemBlock block;
    EXPECT_TRUE(block.Allocate(0));
    EXPECT_EQ(block.Data(), nullptr);
    EXPECT_TRUE(block.Allocate(16));
    ASSERT_NE(block.Data(), nullptr);
    block.Clear();
    EXPECT_EQ(block.Data()[15], 0);
    EXPECT_TRUE(block.Allocate(8));
    EXPECT_EQ(block.Size(), 8u);
    GMemBlock sized(4, false);
    EXPECT_EQ(sized.Size(), 4u);
}

TEST(Memory, BitsAndBytes) {
    uint8_t bytes[2] = {};
    GBitSet(bytes, 0);
    EXPECT_EQ(bytes[0], 0x80);
    GBitSet(bytes, 9);
    EXPECT_EQ(bytes[1], 0x40);
    EXPECT_EQ(GBitTest(bytes, 9), 1);
    GBitToggle(bytes, 9);
    EXPECT_EQ(GBitTest(bytes, 9), 0);
    GBitClear(bytes, 0);
    EXPECT_EQ(bytes[0], 0);
    alignas(4) uint8_t six[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(GInvertBytes(six, 6), 6u);
    EXPECT_EQ(six[5], 0xFA);
    EXPECT_EQ(six[6], 6);
    EXPECT_EQ(GInvertBytes(six, 8), 2u);  // whole words
    EXPECT_EQ(six[0], 0);
    GFillBytes(six, 0xAB, 3);
    EXPECT_EQ(six[2], 0xAB);
}

TEST(Memory, PointersHandlesAndModifierMasks) {
    void* p = GNewPtr(37);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(GGetPtrSize(p), 37u);
    GDisposePtr(p);
    GDisposePtr(nullptr);
    GHandleBlock a, b;
    EXPECT_TRUE(GHandlesEqual(&a, &b));  // two empty blocks
    EXPECT_TRUE(GHandlesEqual(nullptr, nullptr));
    EXPECT_FALSE(GHandlesEqual(&a, nullptr));
    a.bytes = {1, 2};
    b.bytes = {1, 3};
    EXPECT_FALSE(GHandlesEqual(&a, &b));
    a.state = 0x80 | 0x20;
    EXPECT_TRUE(GHandleIsLocked(&a));
    EXPECT_FALSE(GHandleIsPurgeable(&a));
    EXPECT_TRUE(GHandleIsResource(&a));
    EXPECT_TRUE(GHandleIsPurgeable(nullptr));
    EXPECT_EQ(GGetModifierMask(2), 4u);
    GSetModifierMask(4, 99);
    for (uint32_t role = 0; role < 4; ++role) EXPECT_EQ(GGetModifierMask(role), 1u << role);
    GSetModifierMask(1, 16);
    EXPECT_EQ(GGetModifierMask(1), 16u);
    GSetModifierMask(1, 2);
}

}  // namespace
