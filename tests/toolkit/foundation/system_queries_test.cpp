#include <gtest/gtest.h>

#include "toolkit/foundation/resource_format.h"
#include "toolkit/foundation/system_queries.h"

namespace {

int gAsked = 0;

int32_t ScriptedGestalt(uint32_t selector, int32_t& response) {
    ++gAsked;
    if (selector == GFourCC("sysv")) {
        response = 0x7FF;
        return 0;
    }
    if (selector == GFourCC("appr")) {
        response = 1;
        return 0;
    }
    response = 0;
    return -5551;
}

TEST(SystemQueries, AnswersAreKeptAfterTheFirstCall) {
    GSetGestaltForTesting(ScriptedGestalt);
    gAsked = 0;
    EXPECT_EQ(GSystemInfo::SystemVersion(), 0x7FF);
    EXPECT_FALSE(GSystemInfo::IsSystem8OrLater());
    EXPECT_TRUE(GSystemInfo::IsSystem7OrLater());
    EXPECT_EQ(GSystemInfo::AppearanceVersion(), 256);  // 'appr' present, 'apvr' fails
    const int asked = gAsked;
    EXPECT_EQ(GSystemInfo::SystemVersion(), 0x7FF);
    EXPECT_EQ(GSystemInfo::AppearanceVersion(), 256);
    EXPECT_EQ(gAsked, asked);
    GSetGestaltForTesting(nullptr);
    EXPECT_EQ(GSystemInfo::SystemVersion(), 0x7FF);  // still the kept answer
}

TEST(SystemQueries, LinuxAnswersWhatTheToolkitStartNeeds) {
    int32_t response = 0;
    EXPECT_EQ(GGestalt(GFourCC("icmp"), response), 0);
    EXPECT_EQ(GGestalt(GFourCC("zzzz"), response), -5551);
    EXPECT_EQ(response, 0);
    EXPECT_TRUE(GSystemInfo::HasMenuAquaLayout());
    EXPECT_TRUE(GSystemInfo::HasGestaltBits(GFourCC("qdrw"), 1 | 2 | 32));
    EXPECT_FALSE(GSystemInfo::HasGestaltBits(GFourCC("qdrw"), 4));
    EXPECT_TRUE(GSystemInfo::HasSoundManager3());
    EXPECT_FALSE(GSystemInfo::ApplicationFile().empty());
    EXPECT_EQ(GSystemInfo::ApplicationFolder(), GSystemInfo::ApplicationFile().parent_path());
}

}  // namespace

#include <cmath>

#include "toolkit/foundation/shared_constants.h"

namespace {

TEST(SharedConstants, VectorSubtractOrderAndMinimumPoint) {
    EXPECT_EQ(GVectorSubtractOrderFor(0x1030)[1], 1);
    EXPECT_EQ(GVectorSubtractOrderFor(0x1027)[1], 1);
    EXPECT_EQ(GVectorSubtractOrderFor(0x1040)[1], 0);
    EXPECT_EQ(GVectorSubtractOrder()[0], 0);
    EXPECT_EQ(GGetMinimumPointXY().x, std::ldexp(1.0, -1024));
    EXPECT_EQ(GGetMinimumPointXY().y, GGetMinimumPointXY().x);
}

}  // namespace
