#include <gtest/gtest.h>

#include "music-theory/interval_set.h"

TEST(IntervalSet, InsertWrapsNegativeValuesByOctaves)
{
    CMySet<int> empty;
    EXPECT_FALSE(empty.Contains(0));

    CIntvlSet twelve(12), twentyFour(24), wide(127);
    twelve.insert(-1);
    twentyFour.insert(-1);
    EXPECT_TRUE(twelve.Contains(11));
    EXPECT_TRUE(twentyFour.Contains(11));
    CIntvlSet hinted(24);
    hinted.insert(hinted.begin(), -1);
    EXPECT_TRUE(hinted.Contains(23));
    twentyFour.insert(30);
    wide.insert(30);
    EXPECT_TRUE(twentyFour.Contains(6));
    EXPECT_TRUE(wide.Contains(30));
}

TEST(IntervalSet, SingleElementAcrossEveryWrap)
{
    for (int w = 1; w <= 126; ++w) {
        for (int i = 0; i < w; ++i) {
            CIntvlSet s(w);
            s.insert(i);
            for (int j = 0; j < w; ++j) {
                ASSERT_EQ(s.Contains(j), i == j) << w << " " << i << " " << j;
                ASSERT_EQ(s.ContainsAnyOctave(j), i % 12 == j % 12) << w << " " << i << " " << j;
            }
            if (i > 12) {
                ASSERT_FALSE(s.Contains(i % 12));
            }
        }
    }
}

TEST(IntervalSet, WrapChangeListsAndExactness)
{
    CIntvlSet s(24);
    s.InsertList({0, 4, 19, -1});
    s.SetWrapIntvl(12);
    EXPECT_EQ(s, (CIntvlSet{0, 4, 7, 19}));

    const CIntvlSet triad{0, 4, 7};
    EXPECT_TRUE(triad.IsExactly({0, 4, 7, -1}));
    EXPECT_FALSE((CIntvlSet{0, 4, 7, 10}).IsExactly({0, 4, 7, -1}));
    EXPECT_FALSE((CIntvlSet{0, 4}).IsExactly({0, 4, 7, -1}));
    EXPECT_TRUE(triad.ContainsAll({0, 7, -1, 5}));
    EXPECT_FALSE(triad.ContainsAll({0, 5}));
    CIntvlSet listed(127);
    EXPECT_EQ(listed.InsertList({1, 2, 200, 3}), 200);
    EXPECT_EQ(listed, (CIntvlSet{1, 2}));
    EXPECT_TRUE((CIntvlSet{0, 4, 7, 14}).HasExtensionOtherThan(10));
    EXPECT_FALSE((CIntvlSet{0, 4, 7, 10}).HasExtensionOtherThan(10));
    EXPECT_TRUE(triad.StartsWith(CIntvlSet{0, 4, 7, 11}));
    EXPECT_FALSE(triad.StartsWith(CIntvlSet{0, 3, 7, 11}));
    EXPECT_FALSE(triad.StartsWith(CIntvlSet{0, 4}));
    EXPECT_EQ(triad.At(2), 7);
    EXPECT_EQ(triad.At(3), -1); // past the end: no interval rather than a stray read
}

TEST(IntervalSet, Inversions)
{
    struct Case {
        CIntvlSet in;
        int k;
        CIntvlSet out;
    };
    const Case cases[] = {
        {{0, 4, 7}, 1, {0, 3, 8}},
        {{0, 4, 7, 10}, 1, {0, 3, 6, 8}},
        {{0, 4, 7}, 5, {0, 5, 9}}, // 5 mod 3 picks the element at position 2
        {{0, 7, 16}, 1, {0, 9, 17}},
        {{0, 9, 17}, 1, {0, 8, 15}},
        {{5}, 1, {5}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.in.GetInversion(c.k), c.out);
    CIntvlSet s{0, 4, 7};
    s.Invert();
    EXPECT_EQ(s, (CIntvlSet{0, 3, 8}));
    EXPECT_EQ(s.GetWrapIntvl(), 127);
}
