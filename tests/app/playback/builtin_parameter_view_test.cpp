// A built-in plug-in without an editor of its own still opens its window:
// the program shows a row for each of its parameters. Moving a row's
// slider sets the parameter as the host sees it and shows the plug-in's
// own text for the new value; a change made elsewhere shows in the row
// while the window is open.

#include <QApplication>
#include <QLabel>
#include <QSlider>
#include <QTest>

#include <string>

#include "app/playback/builtin_parameter_view.h"
#include "app/playback/plugin_editor_views.h"
#include "app/playback/plugin_window.h"
#include "engine/engine_interface.h"
#include "engine/plugins/builtin_library.h"
#include "engine/plugins/builtin_table.h"
#include "platform/appkit/view_impl.h"
#include "platform/appkit/window.h"
#include "tests/app/playback/builtin_editor_window_fixture.h"
#include "tests/app/playback/pi_fixture.h"
#include "tests/platform/appkit/gui_fixture.h"
#include "tests/plugin-framework/gain_test_plugin.h"

namespace {

using namespace playback_test;
namespace appkit = platform::appkit;

constexpr const char* kProgram = "app_playback_parameter_view_tests";

// A shell without an editor of its own: every built-in effect of the
// program's families has one.
CPlugInShell* MakeGainShell(int32_t) { return new CGainTestShell; }

TEST(BuiltinParameterViewLayout, RowsFillColumnsOfSixteen) {
  struct Case {
    int row;
    int column, line;
  };
  const SvParameterRowFrames first = SvParameterViewRow(0);
  const double columnStep = SvParameterViewRow(kSvParameterRowsPerColumn).name.origin.x - first.name.origin.x;
  const double lineStep = SvParameterViewRow(1).name.origin.y - first.name.origin.y;
  ASSERT_GT(columnStep, first.value.origin.x + first.value.size.width - first.name.origin.x) << "columns overlap";
  ASSERT_GE(lineStep, first.control.size.height);
  for (const Case& c : {Case{5, 0, 5}, Case{15, 0, 15}, Case{16, 1, 0}, Case{33, 2, 1}}) {
    const SvParameterRowFrames frames = SvParameterViewRow(c.row);
    EXPECT_DOUBLE_EQ(frames.name.origin.x, first.name.origin.x + c.column * columnStep) << c.row;
    EXPECT_DOUBLE_EQ(frames.name.origin.y, first.name.origin.y + c.line * lineStep) << c.row;
  }
  // The view holds its last column and its tallest one, no more.
  for (int rows : {1, 3, 16, 17, 40}) {
    const appkit::Size size = SvParameterViewSize(rows);
    const SvParameterRowFrames last = SvParameterViewRow(rows - 1);
    const SvParameterRowFrames lowest = SvParameterViewRow(std::min(rows, kSvParameterRowsPerColumn) - 1);
    EXPECT_GT(size.width, last.value.origin.x + last.value.size.width) << rows;
    EXPECT_LT(size.width, last.value.origin.x + last.value.size.width + columnStep) << rows;
    EXPECT_GT(size.height, lowest.name.origin.y + lowest.name.size.height) << rows;
    EXPECT_LT(size.height, lowest.name.origin.y + lowest.name.size.height + lineStep) << rows;
  }
}

class BuiltinParameterViewTest : public BuiltInEditorWindowTest {
 protected:
  void SetUp() override {
    StartWithFamily("parameter-view", {TLoaderInfo{&MakeGainShell, CGainTestShell::kPlugInId, 0}}, [] { return true; });
  }

  static SKestinParameter* named(SvPluginInstance& pi, const std::string& name) {
    for (int32_t i = 0; i < KestinGetParameterCount(pi.kestinPlugin()); ++i)
      if (KestinGetParameterCFName(parameter(pi, i)) == name) return parameter(pi, i);
    return nullptr;
  }

  static QWidget* panel() {
    return SvPluginWindow::panels().size() == 1u ? appkit::widgetOf(*SvPluginWindow::panels().front()) : nullptr;
  }

  // The label of the row whose name label reads `name`: the value label is
  // the one on the same line, furthest right.
  static QLabel* valueLabelOf(QWidget& window, const QString& name) {
    QLabel* nameLabel = nullptr;
    for (QLabel* label : window.findChildren<QLabel*>())
      if (label->text() == name) nameLabel = label;
    if (!nameLabel) return nullptr;
    QLabel* value = nullptr;
    for (QLabel* label : window.findChildren<QLabel*>())
      if (label != nameLabel && label->y() == nameLabel->y() && label->parentWidget() == nameLabel->parentWidget() &&
          (!value || label->x() > value->x()))
        value = label;
    return value;
  }

  static QSlider* sliderBeside(QWidget& window, QLabel& valueLabel) {
    QSlider* found = nullptr;
    for (QSlider* slider : window.findChildren<QSlider*>())
      if (slider->parentWidget() == valueLabel.parentWidget() && slider->y() >= valueLabel.y() &&
          slider->y() < valueLabel.y() + valueLabel.height())
        found = slider;
    return found;
  }
};

TEST_F(BuiltinParameterViewTest, GainOpensItsParametersAndItsSliderSetsLeftGain) {
  const SvPiID id{CGainTestShell::kPlugInId, CDSPLibDescriptor::kMakerCode, 2, 2};
  auto pi = SvPluginInstance::piWithID(&id, &owner_);
  ASSERT_NE(pi, nullptr);
  ASSERT_FALSE(pi->hasEditor()) << "the gain has no editor of its own";
  pi->doOpenEditor();
  ASSERT_TRUE(pi->piEditorIsOpen());
  QWidget* window = panel();
  ASSERT_NE(window, nullptr);
  SKestinParameter* gain = named(*pi, "Left Gain");
  ASSERT_NE(gain, nullptr);
  QLabel* gainValue = valueLabelOf(*window, "Left Gain");
  ASSERT_NE(gainValue, nullptr);
  QSlider* gainSlider = sliderBeside(*window, *gainValue);
  ASSERT_NE(gainSlider, nullptr);
  EXPECT_EQ(gainValue->text().toStdString(), SvParameterValueText(gain, KestinGetParameterValue(gain)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

  // The End key takes the focused slider to its top.
  const uint32_t before = KestinGetParameterValue(gain);
  gainSlider->setFocus();
  QTest::keyClick(gainSlider, Qt::Key_End);
  ASSERT_TRUE(QTest::qWaitFor([&] { return KestinGetParameterValue(gain) > before; }, 3000));
  EXPECT_EQ(KestinGetParameterValue(gain), KestinGetParameterMax(gain));
  EXPECT_EQ(gainValue->text().toStdString(), SvParameterValueText(gain, KestinGetParameterValue(gain)));
  guitest::saveScreenshot(window, kProgram, "gain-parameters");

  // A change from elsewhere (the chain list, a setting) shows in the row.
  KestinSetParameterValue(gain, 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return gainSlider->value() == gainSlider->minimum(); }, 3000));
  EXPECT_EQ(gainValue->text().toStdString(), SvParameterValueText(gain, 0));

  pi->closeEditorWithoutClick();
  EXPECT_FALSE(pi->piEditorIsOpen());
}

TEST_F(BuiltinParameterViewTest, ClosingTellsWhetherTheSettingChanged) {
  const SvPiID id{CGainTestShell::kPlugInId, CDSPLibDescriptor::kMakerCode, 2, 2};
  auto pi = SvPluginInstance::piWithID(&id, &owner_);
  ASSERT_NE(pi, nullptr);
  SvPluginEditorViews& views = SvPluginEditorViews_For(*pi);
  for (bool move : {false, true}) {
    appkit::Window window({200, 100}, appkit::WindowStyle::titled);
    window.orderFront();
    ASSERT_TRUE(views.openEditor(*pi, window.contentView()));
    QSlider* first = appkit::widgetOf(window)->findChildren<QSlider*>().front();
    if (move) {
      first->setFocus();
      QTest::keyClick(first, first->value() > first->minimum() ? Qt::Key_Home : Qt::Key_End);
    }
    EXPECT_EQ(views.closeEditor(*pi), move);
    window.close();
  }
}

}  // namespace
