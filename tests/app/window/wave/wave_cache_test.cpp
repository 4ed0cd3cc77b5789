#include <gtest/gtest.h>

#include <memory>

#include "app/window/wave/wave_cache.h"

namespace {

using platform::appkit::Rect;

std::shared_ptr<SvWavePath> pathAt(double x, double y) {
    auto path = std::make_shared<SvWavePath>();
    path->moveTo({x, y});
    path->lineTo({x + 10, y + 5});
    return path;
}

TEST(WaveCache, SameSizeAndKeysElsewhereAnswerTheStoredPathMovedThere) {
    SvWaveCache cache;
    const auto path = pathAt(100, 40);
    cache.retainCachedPath(path, 0, Rect{{100, 40}, {200, 50}}, 0, 200, false);

    const auto moved = cache.cachedPathForChannel(0, Rect{{130, 45}, {200, 50}}, 0, 200, false);
    ASSERT_EQ(moved, path);
    EXPECT_DOUBLE_EQ(moved->polylines[0][0].x, 130);
    EXPECT_DOUBLE_EQ(moved->polylines[0][1].y, 50);
    // Asked again at the new origin it is answered unchanged.
    cache.cachedPathForChannel(0, Rect{{130, 45}, {200, 50}}, 0, 200, false);
    EXPECT_DOUBLE_EQ(path->polylines[0][0].x, 130);
}

TEST(WaveCache, MissesOnOtherSizeKeysOrChannel) {
    SvWaveCache cache;
    const Rect rect{{0, 0}, {200, 50}};
    cache.retainCachedPath(pathAt(0, 0), 1, rect, 5, 300, false);
    struct Case {
        const char* name;
        int channel;
        Rect rect;
        int64_t pos, len;
        bool hit;
    };
    const Case cases[] = {
        {"same", 1, rect, 5, 300, true},
        {"other height", 1, Rect{{0, 0}, {200, 51}}, 5, 300, false},
        {"other position key", 1, rect, 6, 300, false},
        {"other length key", 1, rect, 5, 301, false},
        {"other channel", 0, rect, 5, 300, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cache.cachedPathForChannel(c.channel, c.rect, c.pos, c.len, false) != nullptr, c.hit) << c.name;
    // Channel 2 is never cached.
    cache.retainCachedPath(pathAt(0, 0), 2, rect, 0, 0, false);
    EXPECT_EQ(cache.cachedPathForChannel(2, rect, 0, 0, false), nullptr);
}

TEST(WaveCache, NegativeStoredKeysMatchAnyRequest) {
    SvWaveCache cache;
    const Rect rect{{0, 0}, {80, 20}};
    cache.retainCachedPath(pathAt(0, 0), 0, rect, -1, -1, true);
    EXPECT_NE(cache.cachedPathForChannel(0, rect, 12345, 77, true), nullptr);
}

TEST(WaveCache, MainViewResetKeepsTheOverviewSlots) {
    SvWaveCache cache;
    const Rect rect{{0, 0}, {80, 20}};
    for (int channel = 0; channel < 2; ++channel)
        for (bool overview : {false, true}) cache.retainCachedPath(pathAt(0, 0), channel, rect, 0, 80, overview);
    cache.resetMainViewCache();
    for (int channel = 0; channel < 2; ++channel) {
        EXPECT_EQ(cache.cachedPathForChannel(channel, rect, 0, 80, false), nullptr);
        EXPECT_NE(cache.cachedPathForChannel(channel, rect, 0, 80, true), nullptr);
    }
    cache.resetWaveCache();
    EXPECT_EQ(cache.cachedPathForChannel(0, rect, 0, 80, true), nullptr);
}

}  // namespace
