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
#include "plugins/distortion-amp/distortion_amp_family.h"
#include "plugins/distortion-amp/drive_shell.h"
#include "tests/app/playback/builtin_editor_window_fixture.h"
#include "tests/app/playback/pi_fixture.h"
#include "tests/platform/appkit/gui_fixture.h"

namespace {

using namespace playback_test;
namespace appkit = platform::appkit;

constexpr const char* kProgram = "app_playback_parameter_view_tests";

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
    StartWithFamily("parameter-view", {}, [] { return RegisterDistortionAmpPlugIns(&CPlugTab::RegisterFactory); });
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

TEST_F(BuiltinParameterViewTest, OverdriveOpensItsParametersAndItsSliderSetsDrive) {
  const SvPiID id{COverdriveShell::kPlugInId, CDSPLibDescriptor::kMakerCode, 2, 2};
  auto pi = SvPluginInstance::piWithID(&id, &owner_);
  ASSERT_NE(pi, nullptr);
  ASSERT_FALSE(pi->hasEditor()) << "the overdrive has no editor of its own";
  pi->doOpenEditor();
  ASSERT_TRUE(pi->piEditorIsOpen());
  QWidget* window = panel();
  ASSERT_NE(window, nullptr);
  SKestinParameter* drive = named(*pi, "Drive");
  ASSERT_NE(drive, nullptr);
  QLabel* driveValue = valueLabelOf(*window, "Drive");
  ASSERT_NE(driveValue, nullptr);
  QSlider* driveSlider = sliderBeside(*window, *driveValue);
  ASSERT_NE(driveSlider, nullptr);
  EXPECT_EQ(driveValue->text().toStdString(), SvParameterValueText(drive, KestinGetParameterValue(drive)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

  // The End key takes the focused slider to its top.
  const uint32_t before = KestinGetParameterValue(drive);
  driveSlider->setFocus();
  QTest::keyClick(driveSlider, Qt::Key_End);
  ASSERT_TRUE(QTest::qWaitFor([&] { return KestinGetParameterValue(drive) > before; }, 3000));
  EXPECT_EQ(KestinGetParameterValue(drive), KestinGetParameterMax(drive));
  EXPECT_EQ(driveValue->text().toStdString(), SvParameterValueText(drive, KestinGetParameterValue(drive)));
  guitest::saveScreenshot(window, kProgram, "overdrive-parameters");

  // A change from elsewhere (the chain list, a setting) shows in the row.
  KestinSetParameterValue(drive, 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return driveSlider->value() == driveSlider->minimum(); }, 3000));
  EXPECT_EQ(driveValue->text().toStdString(), SvParameterValueText(drive, 0));

  pi->closeEditorWithoutClick();
  EXPECT_FALSE(pi->piEditorIsOpen());
}

TEST_F(BuiltinParameterViewTest, ClosingTellsWhetherTheSettingChanged) {
  const SvPiID id{CDistortionShell::kPlugInId, CDSPLibDescriptor::kMakerCode, 2, 2};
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
