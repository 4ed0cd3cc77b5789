#include "platform/quarrix/dot_api.h"

#include <gtest/gtest.h>

namespace {

using platform::quarrix::CDotAPI;

TEST(DotApi, PlainPathSwitchForbidsEveryVectorForm) {
  CDotAPI::ForcePlainPath(true);
  EXPECT_EQ(CDotAPI::ID(), CDotAPI::kNoVectorUnit);
  CDotAPI::ForcePlainPath(false);
#if defined(__x86_64__)
  // Every x86-64 processor has SSE2.
  EXPECT_EQ(CDotAPI::ID(), CDotAPI::kVectorUnit);
#endif
  EXPECT_TRUE(CDotAPI::UpdateHistory());
}

}  // namespace
