// The manager window and the progress panel on real widgets, drawn off
// screen and driven by clicks.

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QTest>

#include "au-cache/cache_windows.h"
#include "au-cache/editor_view_controller.h"
#include "au-cache/manager_window.h"
#include "au-cache/progress_window.h"
#include "cache_fixture.h"
#include "platform/appkit/check_table_view.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/view_impl.h"
#include "tests/platform/appkit/gui_fixture.h"

namespace pluvex_test {
namespace {

namespace ak = platform::appkit;
constexpr const char* kProgram = "au_cache_window_tests";

class WindowsTest : public CacheTest {
 protected:
  void SetUp() override {
    guitest::application();
    PLVInstallCacheWindows();
    CacheTest::SetUp();
  }
  static QPushButton* button(ak::Window& window, const QString& title) {
    for (QPushButton* b : widgetOf(window)->findChildren<QPushButton*>())
      if (b->text() == title) return b;
    ADD_FAILURE() << "no button " << title.toStdString();
    return nullptr;
  }
  static QTableWidget* tableWidget(PLVManagerController& manager) {
    return static_cast<QTableWidget*>(widgetOf(manager.table()));
  }
  static std::vector<std::string> column(ak::CheckTableView& table, std::size_t c) {
    std::vector<std::string> texts;
    for (std::size_t r = 0; r < table.rowCount(); ++r) texts.push_back(table.cell(r, c).text);
    return texts;
  }
  static void clickCell(QTableWidget* table, int row, int column) {
    const QRect cell = table->visualRect(table->model()->index(row, column));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
  }
  static void clickTitle(QTableWidget* table, int column) {
    QHeaderView* header = table->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2));
  }
};

TEST_F(WindowsTest, ManagerListsSortsAndRecordsAUnitTheUserTurnedOff) {
  PLVCache* cache = create("org.senvola.test", "Senvola");
  cache->performPendingValidationAndPropertyUpdatesForAudioUnits(cache->audioUnits(), nullptr);
  // The library's own panel showed the run's progress.
  EXPECT_EQ(PLVProgressController::shared().mainText(), "Scanning LV2 plug-ins (finalized 3 of 3)");
  EXPECT_FALSE(PLVProgressController::shared().window().isVisible());

  std::vector<std::string> shownNames, sortedNames;
  bool stillRunning = false;
  // The cache makes the manager on first use; it is reached through the modal window.
  guitest::whenModalShown([&](QWidget* modal) {
    QTableWidget* table = modal->findChild<QTableWidget*>();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->columnCount(), 5);  // no "nodes" column for this host
    for (int r = 0; r < table->rowCount(); ++r) shownNames.push_back(table->item(r, 1)->text().toStdString());
    clickTitle(table, 1);
    clickTitle(table, 1);
    for (int r = 0; r < table->rowCount(); ++r) sortedNames.push_back(table->item(r, 1)->text().toStdString());
    int gainRow = -1;
    for (int r = 0; r < table->rowCount(); ++r)
      if (table->item(r, 1)->text() == "Stereo Gain") gainRow = r;
    ASSERT_GE(gainRow, 0);
    clickCell(table, gainRow, 0);
    EXPECT_EQ(table->item(gainRow, 0)->checkState(), Qt::Unchecked);
    QTest::qWait(20);
    guitest::saveScreenshot(modal, kProgram, "manager");
    for (QPushButton* b : modal->findChildren<QPushButton*>())
      if (b->text() == "Done") QTest::mouseClick(b, Qt::LeftButton);
    stillRunning = modal->isVisible();
  });
  EXPECT_TRUE(cache->runAUManager());
  EXPECT_FALSE(stillRunning);
  EXPECT_EQ(shownNames, (std::vector<std::string>{"Note Gain", "NaN Gain", "Stereo Gain"}));
  EXPECT_EQ(sortedNames, (std::vector<std::string>{"Stereo Gain", "Note Gain", "NaN Gain"}));
  PLVPlugInInfo* gain = unitNamed(cache, "Stereo Gain");
  EXPECT_TRUE(gain->isDisabled());
  EXPECT_TRUE(gain->isUserModified());
  ASSERT_TRUE(cache->save());

  // The store keeps the choice for this host.
  PLVCache* again = create("org.senvola.test", "Senvola");
  EXPECT_TRUE(unitNamed(again, "Stereo Gain")->isDisabled());
  EXPECT_FALSE(unitNamed(again, "NaN Gain")->isDisabled());

  // Only opening and closing the window changes nothing.
  guitest::whenModalShown([](QWidget* modal) { modal->close(); });
  EXPECT_FALSE(again->runAUManager());
}

TEST_F(WindowsTest, ManagerVariantsFollowTheHost) {
  PLVCache* cache = create("org.cantrix.sequencer", "Vitrex Sequencer");
  PLVManagerController nodes(*cache);
  EXPECT_EQ(nodes.table().columnIndex("nodes"), 1);
  EXPECT_EQ(nodes.table().columnTitle(0), "Vitrex Sequencer");
  EXPECT_FALSE(nodes.showsDebugArea());

  PLVCache* test = create("org.senvola.test", "Test of the Cache");
  PLVManagerController debug(*test);
  EXPECT_EQ(debug.table().columnIndex("nodes"), -1);
  EXPECT_TRUE(debug.showsDebugArea());
  EXPECT_GT(debug.window().contentSize().height, nodes.window().contentSize().height + 300);
}

TEST_F(WindowsTest, ManagerRescanShowsTheToolsOutputInTheResultsWindow) {
  PLVCache* cache = create("org.senvola.test", "Senvola");
  cache->performPendingValidationAndPropertyUpdatesForAudioUnits(cache->audioUnits(), nullptr);
  PLVManagerController manager(*cache);
  guitest::whenModalShown([&](QWidget* modal) {
    QTableWidget* table = tableWidget(manager);
    for (int r = 0; r < table->rowCount(); ++r)
      if (table->item(r, 1)->text() == "NaN Gain") table->selectRow(r);
    setenv(("PLV_FAKE_EXIT_" + codeText(unitNamed(cache, "NaN Gain")->subTypeID())).c_str(), "255", 1);
    QTest::mouseClick(button(manager.window(), "Rescan Selected"), Qt::LeftButton);
    EXPECT_TRUE(manager.resultsWindow().isVisible());
    guitest::saveScreenshot(widgetOf(manager.resultsWindow()), kProgram, "results");
    QTest::mouseClick(button(manager.window(), "Done"), Qt::LeftButton);
    (void)modal;
  });
  EXPECT_TRUE(manager.run());
  EXPECT_TRUE(unitNamed(cache, "NaN Gain")->isDisabled());
  EXPECT_NE(manager.resultsTextView().text().find("validating Audio Unit NaN Gain"), std::string::npos);
  EXPECT_NE(manager.resultsTextView().text().find("validation result: failed validation"), std::string::npos);
  EXPECT_FALSE(manager.resultsWindow().isVisible());
}

TEST_F(WindowsTest, ProgressPanelShowsItsTextsAndAbortOnlyRecordsTheRequest) {
  PLVProgressController panel;
  panel.open();
  panel.setProgress(2, 5);
  panel.setMainText("Scanning Audio Units (finalized 2 of 5)");
  panel.setSecondaryText("Stereo Gain, NaN Gain");
  panel.runModalSessionOnce();
  QTest::qWait(20);
  EXPECT_TRUE(panel.window().isVisible());
  guitest::saveScreenshot(widgetOf(panel.window()), kProgram, "progress");
  EXPECT_FALSE(panel.abortRequested());
  QTest::mouseClick(button(panel.window(), "Abort"), Qt::LeftButton);
  EXPECT_TRUE(panel.abortRequested());
  EXPECT_TRUE(panel.window().isVisible());
  EXPECT_EQ(panel.progressValue(), 2);
  EXPECT_EQ(panel.mainText(), "Scanning Audio Units (finalized 2 of 5)");
  EXPECT_EQ(panel.secondaryText(), "Stereo Gain, NaN Gain");
  panel.clearAbortRequest();
  EXPECT_FALSE(panel.abortRequested());
  panel.close();
  EXPECT_FALSE(panel.window().isVisible());
}

// A unit with a switch and a level, kept in memory.
class SwitchUnit : public au::Instance {
 public:
  au::Status getPropertyInfo(au::PropertyID, au::Scope, std::uint32_t, std::uint32_t*, bool*) const override {
    return au::kPropertyNotProvided;
  }
  au::Status getProperty(au::PropertyID, au::Scope, std::uint32_t, void*, std::uint32_t*) const override {
    return au::kPropertyNotProvided;
  }
  std::vector<au::ParameterInfo> parameters() const override {
    return {{0, "Active", 0, 1, 0, true}, {1, "Level", 0, 10, 5}};
  }
  float parameter(std::uint32_t id) const override { return values[id]; }
  au::Status setParameter(std::uint32_t id, float value) override {
    values[id] = value;
    return au::kNoError;
  }
  std::vector<std::string> presetNames() const override { return {}; }
  std::map<std::uint32_t, float> saveState() const override { return {}; }
  au::Status restoreState(const std::map<std::uint32_t, float>&) override { return au::kNoError; }
  std::uint32_t inputChannels() const override { return 2; }
  std::uint32_t outputChannels() const override { return 2; }
  au::Status initialize(double, std::uint32_t) override { return au::kNoError; }
  au::Status render(const float* const*, float* const*, std::uint32_t) override { return au::kNoError; }
  float values[2] = {0, 5};
};

std::unique_ptr<au::Instance> openUnitNamed(const std::string& wanted) {
  for (au::Component c = au::findNextComponent(nullptr, {}); c; c = au::findNextComponent(c, {})) {
    std::string name;
    au::ComponentDescription d;
    if (au::getComponentInfo(c, &d, &name) == au::kNoError && name.size() >= wanted.size() &&
        name.compare(name.size() - wanted.size(), std::string::npos, wanted) == 0)
      return au::Instance::open(c, nullptr);
  }
  return nullptr;
}

TEST_F(WindowsTest, GenericEditorOfAPlugInSetsItsParameterWhenTheSliderIsDragged) {
  auto gain = openUnitNamed("Stereo Gain");
  ASSERT_NE(gain, nullptr);
  ak::Window window({120, 40}, ak::WindowStyle::titled);
  auto* parent = window.contentView().addSubview(std::make_unique<ak::ContainerView>(ak::Rect{{0, 0}, {120, 40}}));
  auto editor = PLVViewController::controllerWithDefaultGUIForAudioUnit(gain.get(), *parent, window);
  ASSERT_NE(editor, nullptr);
  window.orderFront();
  QTest::qWait(20);
  // The window took the editor's size.
  EXPECT_EQ(parent->frame().size.width, editor->layout().size.width);
  EXPECT_EQ(window.contentSize().height, editor->layout().size.height);

  QSlider* slider = widgetOf(window)->findChild<QSlider*>();
  ASSERT_NE(slider, nullptr);
  const float before = gain->parameter(4);
  const int y = slider->height() / 2;
  const int handleX = static_cast<int>(slider->width() * (before + 24) / 36);
  QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(handleX, y));
  for (int x = handleX; x <= slider->width() - 20; x += 10) {
    QMouseEvent move(QEvent::MouseMove, QPointF(x, y), slider->mapToGlobal(QPointF(x, y)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(slider, &move);
  }
  QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(slider->width() - 20, y));
  const float after = gain->parameter(4);
  EXPECT_GT(after, before);
  EXPECT_LE(after, 12.0f);
  bool labelShowsValue = false;
  for (QLabel* label : widgetOf(window)->findChildren<QLabel*>())
    labelShowsValue = labelShowsValue || label->text().toStdString() == PLVParameterValueText(editor->layout().rows[0], after);
  EXPECT_TRUE(labelShowsValue);
  guitest::saveScreenshot(widgetOf(window), kProgram, "generic_editor");

  // A taller editor keeps the window's top edge and moves its bottom down.
  const ak::Rect frame = window.frame();
  editor->editorSizeChanged({editor->layout().size.width, editor->layout().size.height + 50});
  QTest::qWait(20);
  EXPECT_EQ(window.frame().top(), frame.top());
  EXPECT_EQ(window.frame().bottom(), frame.bottom() + 50);
}

TEST_F(WindowsTest, GenericEditorShowsSwitchesAsCheckBoxesAndLetsGoOfTheUnitWhenDropped) {
  SwitchUnit unit;
  ak::Window window({100, 40}, ak::WindowStyle::titled);
  auto* parent = window.contentView().addSubview(std::make_unique<ak::ContainerView>(ak::Rect{{0, 0}, {100, 40}}));
  auto editor = PLVViewController::controllerWithDefaultGUIForAudioUnit(&unit, *parent, window);
  window.orderFront();
  QTest::qWait(20);
  QCheckBox* box = widgetOf(window)->findChild<QCheckBox*>();
  ASSERT_NE(box, nullptr);
  const QPoint indicator(8, box->height() / 2);
  QTest::mouseClick(box, Qt::LeftButton, {}, indicator);
  EXPECT_EQ(unit.values[0], 1.0f);
  guitest::saveScreenshot(widgetOf(window), kProgram, "generic_editor_switch");

  unit.values[1] = 8;
  editor->refreshFromUnit();
  EXPECT_EQ(widgetOf(window)->findChild<QSlider*>()->value(), 8000);
  editor.reset();
  EXPECT_TRUE(box->isHidden() || !box->isVisible());
  box->click();  // as the user would, were it still shown
  EXPECT_EQ(unit.values[0], 1.0f);
  EXPECT_EQ(PLVViewController::controllerWithDefaultGUIForAudioUnit(nullptr, *parent, window), nullptr);
}

TEST_F(WindowsTest, OffScreenAPlugInWithItsOwnEditorShowsTheGenericViewWithoutASwitch) {
  au::limitComponentsToBundle("file:///usr/lib/lv2/balance.lv2/", "http://gareus.org/oss/lv2/balance");
  au::Component component = au::findNextComponent(nullptr, {});
  std::unique_ptr<au::Instance> unit = component ? au::Instance::open(component, nullptr) : nullptr;
  if (!unit) {
    au::limitComponentsToBundle({});
    GTEST_SKIP() << "the plug-in with an X11 editor is not installed";
  }
  ak::Window window({120, 40}, ak::WindowStyle::titled);
  auto* parent = window.contentView().addSubview(std::make_unique<ak::ContainerView>(ak::Rect{{0, 0}, {120, 40}}));
  auto editor = PLVViewController::controllerWithDefaultGUIForAudioUnit(unit.get(), *parent, window);
  ASSERT_NE(editor, nullptr);
  window.orderFront();
  QTest::qWait(20);
  EXPECT_EQ(editor->ownEditor(), nullptr);
  EXPECT_EQ(editor->editorSwitch(), nullptr);
  EXPECT_FALSE(editor->showsOwnEditor());
  EXPECT_FALSE(editor->showOwnEditor(true));
  EXPECT_EQ(widgetOf(window)->findChild<QComboBox*>(), nullptr);
  EXPECT_EQ(window.contentSize().height, editor->layout().size.height);
  EXPECT_FALSE(widgetOf(window)->findChildren<QSlider*>().isEmpty());
  guitest::saveScreenshot(widgetOf(window), kProgram, "own_editor_offscreen");
  editor.reset();
  unit.reset();
  au::limitComponentsToBundle({});
}

}  // namespace
}  // namespace pluvex_test
