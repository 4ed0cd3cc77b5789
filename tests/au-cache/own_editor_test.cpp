// A plug-in's own X11 editor inside a host window, on a real X server (the
// test runs under xvfb-run): it is a child of the window, follows the
// parameters, sets them when it writes, gives way to the generic view and
// goes when the window does.

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QScreen>
#include <QSlider>
#include <QTest>

#include <dlfcn.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "au-cache/editor_view_controller.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/native_window_view.h"
#include "platform/appkit/view_impl.h"
#include "platform/audiounit/component.h"
#include "platform/audiounit/instance.h"
#include "platform/audiounit/plugin_ui.h"
#include "tests/platform/appkit/gui_fixture.h"

namespace {

namespace ak = platform::appkit;
namespace au = platform::audiounit;
constexpr const char* kProgram = "au_cache_own_editor_tests";

// An installed plug-in that brings an X11 editor; its ports as its bundle
// describes them.
constexpr const char* kBundle = "file:///usr/lib/lv2/balance.lv2/";
constexpr const char* kPluginUri = "http://gareus.org/oss/lv2/balance";
constexpr std::uint32_t kTrimPort = 0;
constexpr float kTrimMaximum = 20.0f;
// Its atom ports: messages from the editor, and notifications to it.
constexpr std::uint32_t kControlPort = 12, kNotifyPort = 13;

std::unique_ptr<au::Instance> openInstalledPlugin() {
  au::limitComponentsToBundle(kBundle, kPluginUri);
  for (au::Component c = au::findNextComponent(nullptr, {}); c; c = au::findNextComponent(c, {})) {
    std::string bundle, uri;
    if (au::getComponentBundle(c, &bundle, &uri) == au::kNoError && uri == kPluginUri) return au::Instance::open(c, nullptr);
  }
  return nullptr;
}

// The X server's own answer to which windows are children of `parent`.
std::string childWindowsOf(std::uintptr_t parent) {
  const std::string command = "xwininfo -children -id " + std::to_string(parent) + " 2>&1";
  std::string text;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) text += buffer;
    pclose(pipe);
  }
  return text;
}

std::string hexWindowId(std::uintptr_t id) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%lx", static_cast<unsigned long>(id));
  return text;
}

// As a user picks with the keyboard: focus on the switch, then the arrow key.
void chooseInSwitch(QComboBox* box, const QString& title) {
  const int row = box->findText(title);
  ASSERT_GE(row, 0);
  box->setFocus(Qt::TabFocusReason);
  QTest::keyClick(box, row > box->currentIndex() ? Qt::Key_Down : Qt::Key_Up);
  QTest::qWait(100);
  ASSERT_EQ(box->currentIndex(), row);
}

// The plug-in as its editor sees it, counting the atoms that pass between
// them on the way.
class AtomCountingUnit final : public au::Instance {
 public:
  explicit AtomCountingUnit(au::Instance& unit) : unit_(unit) {}
  std::map<std::uint32_t, int> sent, received;

  au::Status getPropertyInfo(au::PropertyID id, au::Scope scope, std::uint32_t element, std::uint32_t* size,
                             bool* writable) const override {
    return unit_.getPropertyInfo(id, scope, element, size, writable);
  }
  au::Status getProperty(au::PropertyID id, au::Scope scope, std::uint32_t element, void* data,
                         std::uint32_t* size) const override {
    return unit_.getProperty(id, scope, element, data, size);
  }
  std::vector<au::ParameterInfo> parameters() const override { return unit_.parameters(); }
  float parameter(std::uint32_t id) const override { return unit_.parameter(id); }
  au::Status setParameter(std::uint32_t id, float value) override { return unit_.setParameter(id, value); }
  std::vector<std::string> presetNames() const override { return unit_.presetNames(); }
  std::map<std::uint32_t, float> saveState() const override { return unit_.saveState(); }
  au::Status restoreState(const std::map<std::uint32_t, float>& state) override { return unit_.restoreState(state); }
  std::uint32_t inputChannels() const override { return unit_.inputChannels(); }
  std::uint32_t outputChannels() const override { return unit_.outputChannels(); }
  au::Status initialize(double rate, std::uint32_t maxFrames) override { return unit_.initialize(rate, maxFrames); }
  au::Status render(const float* const* in, float* const* out, std::uint32_t frames) override {
    return unit_.render(in, out, frames);
  }
  au::PluginRecord pluginRecord() const override { return unit_.pluginRecord(); }
  float outputValue(std::uint32_t port) const override { return unit_.outputValue(port); }

  bool sendAtom(std::uint32_t port, const void* atom, std::uint32_t size) override {
    const bool queued = unit_.sendAtom(port, atom, size);
    if (queued) ++sent[port];
    return queued;
  }
  void takeAtoms(AtomReceiver receive, void* context) override {
    Passing passing{this, receive, context};
    unit_.takeAtoms(&AtomCountingUnit::pass, &passing);
  }

 private:
  struct Passing {
    AtomCountingUnit* self;
    AtomReceiver receive;
    void* context;
  };
  static void pass(void* context, std::uint32_t port, const void* atom, std::uint32_t size) {
    auto* passing = static_cast<Passing*>(context);
    ++passing->self->received[port];
    passing->receive(passing->context, port, atom, size);
  }
  au::Instance& unit_;
};

class OwnEditorTest : public guitest::GuiTest {
 protected:
  void SetUp() override {
    guitest::GuiTest::SetUp();
    if (!ak::NativeWindowView::isAvailable()) GTEST_SKIP() << "needs an X11 display (run under xvfb-run)";
    unit = openInstalledPlugin();
    if (!unit) GTEST_SKIP() << "the plug-in with an X11 editor is not installed";
  }
  void TearDown() override { au::limitComponentsToBundle({}); }
  std::unique_ptr<au::Instance> unit;
};

TEST_F(OwnEditorTest, OwnEditorIsEmbeddedFollowsAndSetsParametersAndGivesWayToTheGenericView) {
  auto window = std::make_unique<ak::Window>(ak::Size{120, 40}, ak::WindowStyle::titled);
  auto* parent = window->contentView().addSubview(std::make_unique<ak::ContainerView>(ak::Rect{{0, 0}, {120, 40}}));
  auto editor = PLVViewController::controllerWithDefaultGUIForAudioUnit(unit.get(), *parent, *window);
  ASSERT_NE(editor, nullptr);
  ASSERT_NE(editor->ownEditor(), nullptr);
  ASSERT_TRUE(editor->showsOwnEditor());
  window->orderFront();
  QTest::qWait(1000);

  // The editor's window is a child of the one we lent it.
  const std::uintptr_t lent = editor->ownEditorView()->nativeWindowId();
  ASSERT_NE(lent, 0u);
  EXPECT_NE(childWindowsOf(lent).find(hexWindowId(editor->ownEditor()->editorWindow())), std::string::npos)
      << childWindowsOf(lent);
  // The window took the size the editor asked for, with the switch above.
  ASSERT_GT(editor->ownEditor()->requestedWidth(), 0);
  EXPECT_EQ(window->contentSize().width, editor->ownEditor()->requestedWidth());
  EXPECT_GT(window->contentSize().height, editor->ownEditor()->requestedHeight());
  const double ownEditorHeight = window->contentSize().height;
  const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
  EXPECT_TRUE(shot.save(QString::fromStdString((guitest::outputFolder(kProgram) / "own_editor.png").string())));

  // A change through the unit's parameters reaches the editor at its next idle.
  ASSERT_EQ(unit->setParameter(kTrimPort, 6.5f), au::kNoError);
  QTest::qWait(150);
  EXPECT_EQ(editor->ownEditor()->sentValue(kTrimPort), 6.5f);

  // What the editor writes sets the parameter; a value out of range is kept
  // within it, and the editor is told the value kept.
  editor->ownEditor()->writeAsEditor(kTrimPort, -3.25f);
  EXPECT_EQ(unit->parameter(kTrimPort), -3.25f);
  editor->ownEditor()->writeAsEditor(kTrimPort, 50.0f);
  EXPECT_EQ(unit->parameter(kTrimPort), kTrimMaximum);
  QTest::qWait(150);
  EXPECT_EQ(editor->ownEditor()->sentValue(kTrimPort), kTrimMaximum);

  // The switch shows the generic view, up to date with what the editor set,
  // and brings the own editor back.
  auto* box = static_cast<QComboBox*>(widgetOf(*editor->editorSwitch()));
  chooseInSwitch(box, "Generic Controls");
  EXPECT_FALSE(editor->showsOwnEditor());
  EXPECT_TRUE(editor->ownEditorView()->isHidden());
  QSlider* trim = widgetOf(*window)->findChildren<QSlider*>().value(0);
  ASSERT_NE(trim, nullptr);
  EXPECT_TRUE(trim->isVisible());
  EXPECT_EQ(trim->value(), trim->maximum());
  // The window took the generic view's size, under the switch.
  EXPECT_EQ(window->contentSize().width, editor->layout().size.width);
  EXPECT_EQ(window->contentSize().height, parent->frame().size.height);
  EXPECT_GT(parent->frame().size.height, editor->layout().size.height);
  EXPECT_LT(parent->frame().size.height, ownEditorHeight);
  guitest::saveScreenshot(widgetOf(*window), kProgram, "generic_after_switch");
  chooseInSwitch(box, "Plug-in Editor");
  EXPECT_TRUE(editor->showsOwnEditor());
  EXPECT_FALSE(editor->ownEditorView()->isHidden());
  EXPECT_FALSE(trim->isVisible());
  EXPECT_EQ(window->contentSize().height, ownEditorHeight);

  // The editor is closed while its window still exists; the window then goes.
  const std::uintptr_t editorWindow = editor->ownEditor()->editorWindow();
  editor.reset();
  QTest::qWait(100);
  EXPECT_EQ(childWindowsOf(lent).find(hexWindowId(editorWindow)), std::string::npos);
  window.reset();
  QTest::qWait(50);
}

TEST_F(OwnEditorTest, TheEditorAndThePlugInTalkOverTheirAtomPorts) {
  AtomCountingUnit counting(*unit);
  auto window = std::make_unique<ak::Window>(ak::Size{120, 40}, ak::WindowStyle::titled);
  auto* parent = window->contentView().addSubview(std::make_unique<ak::ContainerView>(ak::Rect{{0, 0}, {120, 40}}));
  auto editor = PLVViewController::controllerWithDefaultGUIForAudioUnit(&counting, *parent, *window);
  ASSERT_NE(editor, nullptr);
  ASSERT_NE(editor->ownEditor(), nullptr);
  window->orderFront();
  // The editor asks the plug-in for its notifications as it starts.
  EXPECT_TRUE(QTest::qWaitFor([&] { return counting.sent[kControlPort] > 0; }, 5000));

  // A loud tone on the left, a soft one on the right, in the engine's
  // slices, while the editor idles between them: the plug-in's
  // notifications reach it. (Its meters have no control ports: the levels
  // the screenshot shows, near -1 and -20 dBFS, came as atoms.)
  constexpr std::uint32_t kSlice = 512;
  constexpr double kRate = 48000;
  ASSERT_EQ(unit->initialize(kRate, kSlice), au::kNoError);
  ASSERT_EQ(unit->inputChannels(), 2u);
  std::vector<float> left(kSlice), right(kSlice), outLeft(kSlice), outRight(kSlice);
  const float* inputs[] = {left.data(), right.data()};
  float* outputs[] = {outLeft.data(), outRight.data()};
  std::uint64_t frame = 0;
  auto renderSlices = [&](int slices) {
    for (int s = 0; s < slices; ++s) {
      for (std::uint32_t i = 0; i < kSlice; ++i, ++frame) {
        const double phase = 2 * M_PI * 440.0 * static_cast<double>(frame) / kRate;
        left[i] = static_cast<float>(0.9 * std::sin(phase));
        right[i] = static_cast<float>(0.1 * std::sin(phase));
      }
      ASSERT_EQ(unit->render(inputs, outputs, kSlice), au::kNoError);
    }
  };
  EXPECT_TRUE(QTest::qWaitFor([&] {
    renderSlices(10);
    return counting.received[kNotifyPort] > 0;
  }, 5000)) << "no notification reached the editor";
  renderSlices(100);
  QTest::qWait(300);
  EXPECT_GT(counting.received[kNotifyPort], 1);
  const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
  EXPECT_TRUE(shot.save(QString::fromStdString((guitest::outputFolder(kProgram) / "own_editor_atoms.png").string())));
  editor.reset();
  window.reset();
  QTest::qWait(50);
}

// What lives in a lent window is told while the window still exists, so
// that a plug-in's editor can let go of it before the X server drops it.
TEST(NativeWindowViewTest, IsToldBeforeItsWindowGoes) {
  guitest::application();
  if (!ak::NativeWindowView::isAvailable()) GTEST_SKIP() << "needs an X11 display (run under xvfb-run)";
  auto window = std::make_unique<ak::Window>(ak::Size{100, 100}, ak::WindowStyle::titled);
  auto* view = window->contentView().addSubview(std::make_unique<ak::NativeWindowView>(ak::Rect{{0, 0}, {100, 100}}));
  const std::uintptr_t id = view->nativeWindowId();
  ASSERT_NE(id, 0u);
  window->orderFront();
  QTest::qWait(50);
  int calls = 0;
  bool existedWhenTold = false;
  view->setWillGoHandler([&] {
    ++calls;
    existedWhenTold = childWindowsOf(id).find("Parent window id") != std::string::npos;
  });
  window.reset();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(existedWhenTold);
  QTest::qWait(50);
  EXPECT_EQ(childWindowsOf(id).find("Parent window id"), std::string::npos);
}

// Editors of test plug-ins that draw nothing: what the window does when one
// will not start or asks to close.
const std::string kTestFolder = SENVOLA_BINARY_DIR "/test-lv2-ui/senvola-ui.lv2/";

struct TestEditorRecord {
  int instances;
  int cleanups;
  int portEvents;
  float lastValue[4];
  int idleCalls;
  int closeAtIdle;
};

class TestEditorTest : public guitest::GuiTest {
 protected:
  void SetUp() override {
    guitest::GuiTest::SetUp();
    if (!ak::NativeWindowView::isAvailable()) GTEST_SKIP() << "needs an X11 display (run under xvfb-run)";
    au::limitComponentsToBundle("file://" + kTestFolder);
    code = dlopen((kTestFolder + "ui_test_plugins.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(code, nullptr);
    record = reinterpret_cast<TestEditorRecord* (*)()>(dlsym(code, "ui_test_record"))();
    *record = {};
  }
  void TearDown() override {
    if (code) dlclose(code);
    au::limitComponentsToBundle({});
  }
  static std::unique_ptr<au::Instance> open(const std::string& uri) {
    for (au::Component c = au::findNextComponent(nullptr, {}); c; c = au::findNextComponent(c, {})) {
      std::string bundle, found;
      if (au::getComponentBundle(c, &bundle, &found) == au::kNoError && found == uri) return au::Instance::open(c, nullptr);
    }
    return nullptr;
  }
  void* code = nullptr;
  TestEditorRecord* record = nullptr;
};

TEST_F(TestEditorTest, AnEditorThatWillNotStartLeavesTheGenericViewAndSaysWhy) {
  auto unit = open("urn:senvola:test:ui-refuses");
  ASSERT_NE(unit, nullptr);
  ak::Window window({120, 40}, ak::WindowStyle::titled);
  auto* parent = window.contentView().addSubview(std::make_unique<ak::ContainerView>(ak::Rect{{0, 0}, {120, 40}}));
  testing::internal::CaptureStderr();
  auto editor = PLVViewController::controllerWithDefaultGUIForAudioUnit(unit.get(), *parent, window);
  const std::string log = testing::internal::GetCapturedStderr();
  ASSERT_NE(editor, nullptr);
  window.orderFront();
  QTest::qWait(50);
  EXPECT_EQ(editor->ownEditor(), nullptr);
  EXPECT_EQ(editor->editorSwitch(), nullptr);
  EXPECT_NE(log.find("did not start"), std::string::npos) << log;
  EXPECT_EQ(window.contentSize().height, editor->layout().size.height);
  QSlider* level = widgetOf(window)->findChild<QSlider*>();
  ASSERT_NE(level, nullptr);
  EXPECT_TRUE(level->isVisible());
}

TEST_F(TestEditorTest, AnEditorThatAsksToCloseGivesWayToTheGenericView) {
  auto unit = open("urn:senvola:test:ui-works");
  ASSERT_NE(unit, nullptr);
  record->closeAtIdle = 3;
  ak::Window window({120, 40}, ak::WindowStyle::titled);
  auto* parent = window.contentView().addSubview(std::make_unique<ak::ContainerView>(ak::Rect{{0, 0}, {120, 40}}));
  auto editor = PLVViewController::controllerWithDefaultGUIForAudioUnit(unit.get(), *parent, window);
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(editor->showsOwnEditor());
  window.orderFront();
  QTest::qWait(300);
  EXPECT_EQ(record->idleCalls, 3) << "no idle after the editor asked to close";
  EXPECT_EQ(record->cleanups, 1);
  EXPECT_EQ(editor->ownEditor(), nullptr);
  EXPECT_FALSE(editor->showsOwnEditor());
  ASSERT_NE(editor->editorSwitch(), nullptr);
  EXPECT_FALSE(editor->editorSwitch()->isEnabled());
  EXPECT_FALSE(editor->showOwnEditor(true));
  QSlider* level = widgetOf(window)->findChild<QSlider*>();
  ASSERT_NE(level, nullptr);
  EXPECT_TRUE(level->isVisible());
  guitest::saveScreenshot(widgetOf(window), kProgram, "editor_closed_itself");
  editor.reset();
  EXPECT_EQ(record->cleanups, 1) << "cleaned up once only";
}

}  // namespace
