// Click zones: which zone holds a point, with edges and overlaps taken
// from the zone rule (left and top inside, right and bottom outside, the
// first zone added wins), and the outlines drawn into an image.

#include <gtest/gtest.h>

#include "toolkit/drawing/port.h"
#include "toolkit/images/image.h"
#include "toolkit/views/core/click_zone_mixin.h"

namespace {

struct HitCase {
    float x, y;
    bool hit;
    long id;
};

TEST(ClickZones, TheFirstZoneHoldingThePointWinsAndRightAndBottomEdgesLieOutside) {
    GClickZoneMixin zones;
    zones.AddZone(4, {10, 10, 20, 20}, 0);
    zones.AddZone(9, {15, 15, 30, 30}, 77);  // overlaps zone 4 from (15, 15) to (20, 20)
    const HitCase cases[] = {
        {10, 10, true, 4},     // left top corner: inside
        {19.9f, 19.9f, true, 4},
        {17, 17, true, 4},     // the overlap: added first wins
        {20, 12, false, 0},    // right edge of zone 4, left of zone 9
        {12, 20, false, 0},    // bottom edge of zone 4
        {20, 20, true, 9},     // outside zone 4, inside zone 9
        {29.99f, 15, true, 9},
        {30, 15, false, 0},
        {15, 30, false, 0},
        {9.99f, 12, false, 0},
        {-1, -1, false, 0},
    };
    for (const HitCase& c : cases) {
        long id = -5;
        EXPECT_EQ(zones.HitTest({c.x, c.y}, id), c.hit) << c.x << "," << c.y;
        EXPECT_EQ(id, c.id) << c.x << "," << c.y;
    }
    ASSERT_EQ(zones.GetZones().size(), 2u);
    EXPECT_EQ(zones.GetZones()[1].data, 77);
}

TEST(ClickZones, AnEmptyListAnswersFalseWithIdZero) {
    GClickZoneMixin zones;
    long id = 3;
    EXPECT_FALSE(zones.HitTest({0, 0}, id));
    EXPECT_EQ(id, 0);
}

TEST(ClickZones, EachZoneIsOutlinedAndItsInsideLeftAlone) {
    GRP<GImage> image = GImage::CreateBlank(40, 40, kPixelFormatARGB);
    const GRGB white(255, 255, 255, 255);
    image->Fill(white);
    GRP<GPort> port = GPort::CreateForImage(image);
    ASSERT_TRUE(port);
    GClickZoneMixin zones;
    zones.AddZone(1, {2, 2, 12, 12}, 0);
    zones.AddZone(2, {20, 5, 35, 30}, 0);
    zones.DrawZones(*port);
    port.Reset();
    GRGB pixel;
    for (auto [x, y] : {std::pair{2L, 2L}, {2L, 7L}, {7L, 2L}, {20L, 5L}, {27L, 5L}, {20L, 20L}}) {
        ASSERT_TRUE(image->GetPixel(x, y, pixel));
        EXPECT_NE(pixel, white) << x << "," << y;
    }
    for (auto [x, y] : {std::pair{7L, 7L}, {27L, 17L}, {15L, 15L}}) {
        ASSERT_TRUE(image->GetPixel(x, y, pixel));
        EXPECT_EQ(pixel, white) << x << "," << y;
    }
}

}  // namespace
