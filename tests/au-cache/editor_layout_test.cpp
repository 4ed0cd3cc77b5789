#include "au-cache/editor_layout.h"

#include <gtest/gtest.h>

namespace {

namespace ak = platform::appkit;

TEST(EditorLayout, EditorsLargerThanTheScreenShrinkToItLessMarginAndBorder) {
  struct Case {
    ak::Size editor, screen, border, expected;
  };
  const Case cases[] = {
      {{400, 300}, {1280, 800}, {0, 22}, {400, 300}},
      {{2000, 300}, {1280, 800}, {0, 22}, {1260, 300}},
      {{400, 1000}, {1280, 800}, {10, 22}, {400, 758}},
      {{3000, 3000}, {1280, 800}, {2, 30}, {1258, 750}},
      {{400, 300}, {10, 10}, {0, 22}, {0, 0}},
  };
  for (const Case& c : cases) {
    const ak::Size fitted = PLVFitEditorSize(c.editor, c.screen, c.border);
    EXPECT_EQ(fitted.width, c.expected.width);
    EXPECT_EQ(fitted.height, c.expected.height);
  }
}

TEST(EditorLayout, OneRowPerParameterInOrderWithSwitchesMarked) {
  const std::vector<platform::audiounit::ParameterInfo> parameters = {
      {4, "Gain", -24, 12, 0}, {7, "Bypass", 0, 1, 0, true}, {9, "Reversed", 5, -5, 0}};
  const PLVGenericLayout layout = PLVLayoutGenericView(parameters);
  ASSERT_EQ(layout.rows.size(), 3u);
  EXPECT_EQ(layout.rows[1].id, 7u);
  EXPECT_TRUE(layout.rows[1].toggled);
  EXPECT_FALSE(layout.rows[0].toggled);
  EXPECT_EQ(layout.rows[2].minValue, -5);
  EXPECT_EQ(layout.rows[2].maxValue, 5);
  for (std::size_t i = 1; i < layout.rows.size(); ++i)
    EXPECT_GE(layout.rows[i].nameFrame.top(), layout.rows[i - 1].nameFrame.bottom());
  for (const PLVParameterRow& row : layout.rows) {
    EXPECT_LE(row.nameFrame.right(), row.controlFrame.left());
    EXPECT_LE(row.controlFrame.right(), row.valueFrame.left());
    EXPECT_LE(row.valueFrame.right(), layout.size.width);
    EXPECT_LE(row.valueFrame.bottom(), layout.size.height);
  }
  EXPECT_GT(PLVLayoutGenericView({}).size.height, 0);
}

TEST(EditorLayout, ValueTexts) {
  PLVParameterRow number;
  PLVParameterRow toggle;
  toggle.toggled = true;
  EXPECT_EQ(PLVParameterValueText(number, -12.5f), "-12.5");
  EXPECT_EQ(PLVParameterValueText(number, 3.0f), "3");
  EXPECT_EQ(PLVParameterValueText(number, 0.12345f), "0.123");
  EXPECT_EQ(PLVParameterValueText(number, -0.0001f), "0");
  EXPECT_EQ(PLVParameterValueText(toggle, 1.0f), "on");
  EXPECT_EQ(PLVParameterValueText(toggle, 0.0f), "off");
}

}  // namespace
