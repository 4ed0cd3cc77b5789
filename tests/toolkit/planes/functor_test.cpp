#include "toolkit/planes/functor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "toolkit/foundation/stream.h"
#include "toolkit/foundation/value_noise.h"

namespace {

using F = GImgFunctor;

float At(F& f, float x, float y) {
    float out = -99;
    f.Evaluate(&out, &x, &y);
    return out;
}

// The border profile with linearity, symmetry, groove and steps at 0:
// e = 0.5, knee = 0.5, c = 1, so only the smooth upper half and the
// straight lower half apply.
float PlainProfile(float s) {
    if (s <= 0) return 1;
    if (s >= 1) return 0;
    const float f = 1 - s;
    if (0.5f > f) {
        const float u = 0.5f * f / 0.5f;
        return u * u * (3 - 2 * u) * 2 * 0.5f;
    }
    if (f < 0.5f) return (f - 0.5f) * 1.5f + 0.5f;
    const float u = (f - 1) * 0.5f / 0.5f + 1;
    return (u * u * (3 - 2 * u) - 1) * 2 * 0.5f + 1;
}

TEST(ImgFunctor, DefaultShapeHasItsSizesAndHeights) {
    F f;
    EXPECT_FLOAT_EQ(At(f, 0.5f, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(f.InnerSize(0), 0.24f);
    EXPECT_FLOAT_EQ(f.BorderSize(0), 0.06f);
    EXPECT_EQ(At(f, 0.0f, 0.0f), 0.0f);
    // Across the side band the height follows the profile.
    for (float s : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}) {
        const float x = 0.5f + 0.24f + s * 0.06f;
        const float sBack = ((x - 0.5f) - 0.24f) / 0.06f;
        EXPECT_NEAR(At(f, x, 0.5f), 0.5f * PlainProfile(sBack), 1e-5) << s;
        EXPECT_NEAR(At(f, 0.5f, 1.0f - x), 0.5f * PlainProfile(sBack), 1e-5) << s;
    }
}

TEST(ImgFunctor, CornerTypesShapeTheCorners) {
    struct Case {
        float type;
        float radius;  // for a = 0.3, b = 0.4
    };
    const float round = 0.5f;
    for (const Case& c : {Case{0, 0.7f}, Case{1, round}, Case{0.5f, 0.7f * 0.5f + 0.5f * round}, Case{2, 0.4f},
                          Case{3, 2 * 0.4f - round}}) {
        F f;
        f.SetParam(F::kCornerType, c.type);
        f.Prepare();
        EXPECT_NEAR(f.GetCornerRadius(0.3f, 0.4f), c.radius, 1e-6) << c.type;
        // A point in the corner band gets the profile at that radius.
        const float x = 0.5f + 0.24f + 0.3f * 0.06f, y = 0.5f + 0.24f + 0.4f * 0.06f;
        const float a = (x - 0.5f - 0.24f) / 0.06f, b = (y - 0.5f - 0.24f) / 0.06f;
        EXPECT_NEAR(At(f, x, y), 0.5f * PlainProfile(f.GetCornerRadius(a, b)), 1e-5) << c.type;
    }
}

TEST(ImgFunctor, RotationTurnsTheShape) {
    F f;
    f.SetParam(F::kInnerSize0, 0.4f);
    f.SetParam(F::kInnerSize1, 0.2f);
    f.SetParam(F::kBorderSize0, 0.1f);
    f.SetParam(F::kBorderSize1, 0.1f);
    // Unturned, 0.28 to the right is inside the wide rectangle.
    EXPECT_FLOAT_EQ(At(f, 0.78f, 0.5f), 0.5f);
    // Turned a quarter, it lands 0.08 into the top/bottom band.
    f.SetParam(F::kRotation, 90);
    EXPECT_NEAR(At(f, 0.78f, 0.5f), 0.5f * PlainProfile(0.08f / 0.1f), 1e-4);
}

TEST(ImgFunctor, NoiseAmountRoughensThePlateau) {
    F f;
    f.SetParam(F::kNoiseAmount, 0.5f);
    const float amplitude = 0.5f * 0.5f * 0.5f;
    // The unfolded point of the centre is (0, 0).
    EXPECT_NEAR(At(f, 0.5f, 0.5f), 0.5f + amplitude * 0.5f * ValueNoise2(0, 0), 1e-6);
    f.SetParam(F::kNoiseAmount, -0.5f);
    EXPECT_NEAR(At(f, 0.5f, 0.5f), 0.5f - amplitude * ValueNoise2(0, 0), 1e-6);
}

TEST(ImgFunctor, MirrorFlagsFollowTheSymmetry) {
    struct Case {
        int param;
        float value;
        int32_t flags;
    };
    for (const Case& c : {Case{F::kHeight, 0.5f, 7}, Case{F::kSymmetry, 2.5f, 0}, Case{F::kSymmetry, 3, 2},
                          Case{F::kNoiseAmount, 0.1f, 0}, Case{F::kCenter0, 0.3f, 2}, Case{F::kCenter1, 0.3f, 1},
                          Case{F::kVertPerspect, 0.2f, 2}, Case{F::kCenterRotationPeriod, 2, 0}}) {
        F f;
        f.SetParam(c.param, c.value);
        EXPECT_EQ(f.GetMirrorFlags(), c.flags) << F::GetParamName(c.param) << " " << c.value;
    }
}

TEST(ImgFunctor, ProfileParametersInUseDependOnTheType) {
    F f;
    for (int type = 0; type <= 4; ++type) {
        f.SetParam(F::kProfileType, static_cast<float>(type));
        EXPECT_EQ(f.IsParamUsed(F::kProfilePar2), type == 3) << type;
        EXPECT_EQ(f.IsParamUsed(F::kProfilePar0), type == 1 || type == 3 || type == 4) << type;
        EXPECT_TRUE(f.IsParamUsed(F::kProfileType));
    }
    EXPECT_STREQ(F::GetParamLabel(F::kCenter1), "Vertical Postion");
    EXPECT_STREQ(F::GetParamName(F::kRotationPeriod), "LocalRotationPeriod");
    EXPECT_FALSE(F::IsInterpolated(F::kSymmetry));
    EXPECT_TRUE(F::IsInterpolated(F::kJitter2Speed));
    EXPECT_FLOAT_EQ(F::GetParamMin(F::kElevationAmount), -90);
}

TEST(ImgFunctor, ChangesClearThePreparedFlag) {
    F f;
    At(f, 0.5f, 0.5f);
    EXPECT_TRUE(f.IsPrepared());
    f.SetParamWord(3, 77);
    EXPECT_TRUE(f.IsPrepared());
    f.SetParam(F::kHeight, 0.8f);
    EXPECT_FALSE(f.IsPrepared());
    EXPECT_FLOAT_EQ(At(f, 0.5f, 0.5f), 0.8f);
    EXPECT_TRUE(f.IsPrepared());
}

// An 'IFUN' chunk of `count` entries: value i = i / 100, word i = i.
std::vector<uint8_t> Chunk(int32_t tag, int32_t version, int32_t count) {
    std::vector<uint8_t> bytes;
    auto word = [&](const void* p) { bytes.insert(bytes.end(), static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + 4); };
    word(&tag);
    word(&version);
    word(&count);
    for (int32_t i = 0; i < count; ++i) {
        const float v = static_cast<float>(i) / 100;
        word(&v);
        word(&i);
    }
    return bytes;
}

TEST(ImgFunctorStream, ChunksOfAnyCountReadWhatTheyHold) {
    for (int32_t count : {58, 60, 10}) {
        const std::vector<uint8_t> bytes = Chunk(0x4946554E, 1, count);
        GMemoryStream in(static_cast<const void*>(bytes.data()), static_cast<uint32_t>(bytes.size()), kNativeOrder);
        F f;
        in >> f;
        EXPECT_EQ(in.GetPosition(), bytes.size()) << count;
        EXPECT_TRUE(f.IsPrepared());
        for (int i = 0; i < F::kParamCount; ++i) {
            const float expected = i < count ? static_cast<float>(i) / 100 : F::GetParamDefault(i);
            EXPECT_FLOAT_EQ(f.GetParam(i), expected) << count << " " << i;
            EXPECT_EQ(f.GetParamWord(i), i < count ? i : 0);
        }
    }
}

TEST(ImgFunctorStream, WrittenChunkReadsBackAndDamageIsRefused) {
    F f;
    f.SetParam(F::kSwirl, 3.5f);
    f.SetParamWord(F::kSwirl, -9);
    std::vector<uint8_t> room(1024);
    GMemoryStream out(room.data(), static_cast<uint32_t>(room.size()), kNativeOrder);
    out << f;
    EXPECT_EQ(out.GetPosition(), 12u + 8u * 58u);
    GMemoryStream in(static_cast<const void*>(room.data()), out.GetPosition(), kNativeOrder);
    F back;
    in >> back;
    EXPECT_FLOAT_EQ(back.GetParam(F::kSwirl), 3.5f);
    EXPECT_EQ(back.GetParamWord(F::kSwirl), -9);

    for (const std::vector<uint8_t>& bad : {Chunk(0x49464F4F, 1, 58), Chunk(0x4946554E, 2, 58)}) {
        GMemoryStream damaged(static_cast<const void*>(bad.data()), static_cast<uint32_t>(bad.size()), kNativeOrder);
        F g;
        EXPECT_THROW(damaged >> g, std::runtime_error);
    }
    // A count larger than the entries present.
    std::vector<uint8_t> short_ = Chunk(0x4946554E, 1, 58);
    short_.resize(100);
    GMemoryStream truncated(static_cast<const void*>(short_.data()), static_cast<uint32_t>(short_.size()), kNativeOrder);
    F h;
    EXPECT_THROW(truncated >> h, std::runtime_error);
}

}  // namespace
