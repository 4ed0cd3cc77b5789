#include <gtest/gtest.h>

#include "toolkit/foundation/resources.h"
#include "toolkit/foundation/stream.h"

namespace {

TEST(Resources, RegistrationReplacesAndFindLeavesOutAlone) {
    static const unsigned char data[] = {1, 2, 3};
    static const GResFormatImagePNG first("reg-knob", GCalcCRC(data, 3), 3, data);
    static const GResFormatImagePNG second("reg-knob", GCalcCRC(data, 3), 3, data + 1);
    GResIndex& index = GResIndex::Instance();
    const GResFormat* out = &GNullResFormat();
    EXPECT_FALSE(index.Find("reg-knob", out));
    EXPECT_EQ(out, &GNullResFormat());
    index.Register("reg-knob", &first);
    index.Register("reg-knob", &second);
    ASSERT_TRUE(index.Find("reg-knob", out));
    EXPECT_EQ(out, &second);
    EXPECT_NE(first, second);  // equal fields, data at other addresses
    static const GResFormatImagePNG same("reg-knob", GCalcCRC(data, 3), 3, data);
    EXPECT_EQ(first, same);
}

TEST(Resources, CodesAndNullRecord) {
    const GResFormatFontTYPE_1 font("f", 0, 0, nullptr);
    EXPECT_EQ(font.GetType(), 0x666F6E74u);
    EXPECT_EQ(font.GetSubType(), 0x74797031u);
    EXPECT_EQ(GResFormatImageMultiPNG("m", 0, 0, nullptr).GetSubType(), 0x6D706E67u);
    EXPECT_EQ(GResFormatFontBitmap("b", 0, 0, nullptr).GetSubType(), 0x6269746Du);
    EXPECT_EQ(GNullResFormat().GetType(), 0u);
    EXPECT_STREQ(GNullResFormat().GetName(), "GResFormat_0");
}

}  // namespace
