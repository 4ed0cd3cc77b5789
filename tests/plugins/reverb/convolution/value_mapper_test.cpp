#include "plugins/reverb/convolution/value_mapper.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "plugin-framework/gain_db_controller.h"
#include "plugin-framework/numeric_controllers.h"
#include "tests/plugin-framework/test_shell.h"

namespace {

TEST(ValueMapper, ShowsAndReadsTheDisplayRange) {
    CTestShell shell;
    CCTRLLinear decay("decay time", "dectim", "", 0.0f, 1.0f, 1000, &shell, 0, "%5.2f", 0);
    GVavoraValueMapper mapper(&decay);
    char text[32];
    // A new mapper shows the controller's own range.
    ASSERT_TRUE(mapper.StepToText(text, sizeof text, 400));
    EXPECT_NEAR(std::stof(text), 0.4f, 1e-6f);

    mapper.SetDisplayRange(0.0f, 2.5f);  // a response of 2.5 s
    ASSERT_TRUE(mapper.StepToText(text, sizeof text, 400));
    EXPECT_NEAR(std::stof(text), 1.0f, 1e-6f);
    long step = -1;
    EXPECT_TRUE(mapper.TextToStep("1.25", &step));
    EXPECT_EQ(step, 500);

    for (long outside : {-1L, 1001L}) {
        EXPECT_FALSE(mapper.StepToText(text, sizeof text, outside));
        EXPECT_STREQ(text, "");
    }
    EXPECT_FALSE(mapper.TextToStep(nullptr, &step));
    EXPECT_FALSE(mapper.TextToStep("abc", &step));
    // No response loaded yet: an empty display range takes no typed number.
    mapper.SetDisplayRange(0.0f, 0.0f);
    EXPECT_FALSE(mapper.TextToStep("1.0", &step));
}

TEST(ValueMapper, SpecialTextIsMatchedOverTheTypedLength) {
    CTestShell shell;
    CCTRLGainDB level("direct out", "Org", -100, -64, -40, -20, -10, 0, 0, &shell);
    GVavoraValueMapper mapper(&level);
    for (const char* typed : {"", "m", "MUTE"}) {
        long step = -1;
        EXPECT_TRUE(mapper.TextToStep(typed, &step)) << typed;
        EXPECT_EQ(step, 0) << typed;
    }
    char text[32];
    mapper.StepToText(text, sizeof text, 0);
    EXPECT_STREQ(text, "mute");
}

}  // namespace
