#include "toolkit/planes/plane_set_pair.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <vector>

#include "toolkit/foundation/stream.h"

namespace {

using F = GImgFunctor;

GImgPlane Cap(float height) {
    GImgPlane plane("Plane 0");
    plane.SetParam(F::kHeight, height);
    return plane;
}

TEST(ImgPlaneSetPair, NewPairAndKeySelection) {
    GImgPlaneSetPair pair;
    EXPECT_EQ(pair.GetWidth(), 1u);
    EXPECT_EQ(pair.GetKey(1).GetHeight(), 1u);
    EXPECT_EQ(pair.GetKey(0).GetPlaneCount(), 0);
    pair.SetCurrentKey(1);
    pair.SetCurrentKey(2);
    EXPECT_EQ(pair.GetCurrentKeyIndex(), 1u);

    pair.AddPlane(Cap(0.2f));
    pair.SetPlaneParam(F::kHeight, 0.7f);  // key 1 only
    EXPECT_EQ(pair.GetKey(0).GetPlane(0)->GetParam(F::kHeight), 0.2f);
    pair.CopyKey(0, 0);
    pair.CopyKey(1, 1);
    EXPECT_EQ(pair.GetKey(0).GetPlane(0)->GetParam(F::kHeight), 0.2f);
    pair.CopyKey(1, 0);
    EXPECT_EQ(pair.GetKey(0).GetPlane(0)->GetParam(F::kHeight), 0.7f);
}

TEST(ImgPlaneSetPair, SwitchingAPlaneOffMovesTheSelection) {
    struct Case {
        long current, expected;
    };
    for (const Case& c : {Case{0, 4}, Case{3, 2}}) {
        GImgPlaneSetPair pair(8, 8);
        for (int i = 0; i < 5; ++i) pair.AddPlane(Cap(0.1f * i));
        pair.SelectPlaneInBoth(c.current);
        pair.SetPlaneOn(false);
        EXPECT_FALSE(pair.GetKey(0).GetPlane(c.current)->IsOn());
        EXPECT_FALSE(pair.GetKey(1).GetPlane(c.current)->IsOn());
        EXPECT_EQ(pair.GetKey(0).GetCurrentPlaneIndex(), c.expected);
        EXPECT_EQ(pair.GetKey(1).GetCurrentPlaneIndex(), c.expected);
    }
}

bool SamePixels(const GRP<GImage>& a, const GRP<GImage>& b) {
    if (!a || !b || a->GetWidth() != b->GetWidth() || a->GetHeight() != b->GetHeight()) return false;
    for (long y = 0; y < a->GetHeight(); ++y)
        for (long x = 0; x < a->GetWidth(); ++x) {
            GRGB p, q;
            a->GetPixel(x, y, p);
            b->GetPixel(x, y, q);
            if (!(p == q)) return false;
        }
    return true;
}

TEST(ImgPlaneSetPair, LayersShowTheKeysAndTheFramesBetween) {
    GImgPlaneSetPair pair(24, 24);
    pair.AddPlane(Cap(0.2f));
    pair.SetCurrentKey(1);
    pair.SetPlaneParam(F::kHeight, 0.8f);
    pair.SetPlaneParam(F::kInnerSize0, 0.45f);

    pair.SetLayerCount(1);
    pair.RenderLayers();
    EXPECT_TRUE(pair.GetLayer(0).Infos().empty());

    pair.SetLayerCount(5);
    pair.RenderLayers();
    for (long i = 0; i < 5; ++i) {
        GImgPlaneSet expected = GImgPlaneSet::Interpolate(0.25f * i, pair.GetKey(0), pair.GetKey(1));
        ASSERT_TRUE(expected.Render());
        const GImageLayer layer = pair.GetLayer(i);
        ASSERT_EQ(layer.Infos().size(), 1u);
        EXPECT_TRUE(SamePixels(layer.Infos().front().image, expected.GetResult())) << i;
    }
    EXPECT_FALSE(SamePixels(pair.GetLayer(0).Infos().front().image, pair.GetLayer(4).Infos().front().image));
    EXPECT_TRUE(pair.GetLayer(7).Infos().empty());
    pair.SetSize(30, 30);
    EXPECT_EQ(pair.GetLayerCount(), 0);
    EXPECT_EQ(pair.GetCurrentKeyIndex(), 0u);
}

std::vector<uint8_t> Written(const GImgPlaneSetPair& pair) {
    std::vector<uint8_t> room(1 << 16);
    GMemoryStream out(room.data(), static_cast<uint32_t>(room.size()), kNativeOrder);
    out << pair;
    room.resize(out.GetPosition());
    return room;
}

TEST(ImgPlaneSetPairStream, KeyCountsAndDamage) {
    GImgPlaneSetPair source(16, 12);
    source.AddPlane(Cap(0.4f));
    const std::vector<uint8_t> bytes = Written(source);

    GImgPlaneSetPair back;
    GMemoryStream in(static_cast<const void*>(bytes.data()), static_cast<uint32_t>(bytes.size()), kNativeOrder);
    in >> back;
    EXPECT_EQ(back.GetKey(1).GetWidth(), 16u);
    EXPECT_EQ(back.GetKey(1).GetPlaneCount(), 1);

    // Count 1: key 1 keeps what it had.
    std::vector<uint8_t> one(bytes);
    const int32_t count1 = 1;
    std::memcpy(&one[8], &count1, 4);
    GImgPlaneSetPair partial;
    GMemoryStream inOne(static_cast<const void*>(one.data()), static_cast<uint32_t>(one.size()), kNativeOrder);
    inOne >> partial;
    EXPECT_EQ(partial.GetKey(0).GetWidth(), 16u);
    EXPECT_EQ(partial.GetKey(1).GetWidth(), 1u);

    // Count 3: two keys are read and the rest is left in the stream.
    std::vector<uint8_t> three(bytes);
    const int32_t count3 = 3;
    std::memcpy(&three[8], &count3, 4);
    three.insert(three.end(), {1, 2, 3});
    GMemoryStream inThree(static_cast<const void*>(three.data()), static_cast<uint32_t>(three.size()), kNativeOrder);
    GImgPlaneSetPair more;
    inThree >> more;
    EXPECT_EQ(inThree.GetPosition(), bytes.size());

    std::vector<uint8_t> wrongTag(bytes);
    wrongTag[0] ^= 0xFF;
    std::vector<uint8_t> wrongVersion(bytes);
    const int32_t two = 2;
    std::memcpy(&wrongVersion[4], &two, 4);
    for (const auto& bad : {wrongTag, wrongVersion, std::vector<uint8_t>(bytes.begin(), bytes.end() - 1)}) {
        GMemoryStream damaged(static_cast<const void*>(bad.data()), static_cast<uint32_t>(bad.size()), kNativeOrder);
        GImgPlaneSetPair target;
        EXPECT_THROW(damaged >> target, std::runtime_error);
    }
}

TEST(ImageIndexStream, RecordsReadBack) {
    GImageIndex index(12, -5);
    EXPECT_EQ(index.word, -1);
    EXPECT_EQ(index.flags, 1);
    index.word = 400;
    uint8_t room[24];
    GMemoryStream out(room, sizeof room, kNativeOrder);
    out << index;
    GMemoryStream in(static_cast<const void*>(room), sizeof room, kNativeOrder);
    GImageIndex back;
    in >> back;
    EXPECT_EQ(back.number, 12);
    EXPECT_EQ(back.key, -5);
    EXPECT_EQ(back.word, 400);
    EXPECT_EQ(back.flags, 1);
    room[4] = 9;
    GMemoryStream damaged(static_cast<const void*>(room), sizeof room, kNativeOrder);
    EXPECT_THROW(damaged >> back, std::runtime_error);
}

}  // namespace
