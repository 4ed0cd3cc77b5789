// The document window's single keys, with real key presses in a window.

#include "app/window/controller/docw_keys.h"

#include <QLineEdit>
#include <QTest>

#include "platform/appkit/controls.h"
#include "platform/appkit/view_impl.h"
#include "tests/platform/appkit/gui_fixture.h"

namespace {

using namespace platform::appkit;

struct RecordingTarget final : SvDocwKeyTarget {
  std::vector<std::string> calls;
  bool playing = true;
  void send_requestPlayCommand_toggle() override { calls.push_back("toggle"); }
  void send_requestPlayCommand_startOrStop(bool start) override { calls.push_back(start ? "start" : "stop"); }
  bool setCursor_atDiscStart() override {
    calls.push_back("disc start");
    return true;
  }
  bool insertMarkerIfPlaying_trackStart() override {
    calls.push_back("track start");
    return playing;
  }
  bool insertMarkerIfPlaying_indexPoint() override {
    calls.push_back("index point");
    return playing;
  }
};

KeyEvent key(const char* characters, double at, bool repeat = false, bool command = false) {
  KeyEvent event;
  event.characters = characters;
  event.timestamp = at;
  event.isRepeat = repeat;
  event.modifiers.command = command;
  return event;
}

class DocwKeysTest : public guitest::GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    SvDocwWindow_ResetKeyDebounce();
  }
};

TEST_F(DocwKeysTest, MarkerKeysCountOncePerHalfSecondAndNeverByRepeat) {
  RecordingTarget target;
  struct Step {
    KeyEvent event;
    bool taken;
  } const steps[] = {
      {key("t", 10.0), true},          // inserts
      {key("t", 10.2, true), false},   // held down: repeats
      {key("t", 10.4), false},         // pressed again too soon
      {key("T", 10.51), true},         // more than half a second after the first
      {key("i", 10.9), false},         // all debounced keys share one time
      {key("i", 11.2), true},
  };
  for (const Step& step : steps)
    EXPECT_EQ(SvDocwWindow_PerformKeyEquivalent(step.event, target), step.taken) << step.event.timestamp;
  EXPECT_EQ(target.calls, (std::vector<std::string>{"track start", "track start", "index point"}));

  // Not playing: the insertion does nothing and the key is not taken, but
  // it still counts for the half second.
  target.playing = false;
  EXPECT_FALSE(SvDocwWindow_PerformKeyEquivalent(key("t", 12.0), target));
  target.playing = true;
  EXPECT_FALSE(SvDocwWindow_PerformKeyEquivalent(key("t", 12.3), target));
}

TEST_F(DocwKeysTest, PlayKeysInTheWindowButNotWithCommandOrWhileTyping) {
  Window window({300, 80}, WindowStyle::titled);
  auto* field = window.contentView().addSubview(std::make_unique<TextField>(Rect{{10, 10}, {200, 24}}));
  RecordingTarget target;
  window.setKeyEquivalentHandler([&](const KeyEvent& event) { return SvDocwWindow_PerformKeyEquivalent(event, target); });
  window.orderFront();
  QTest::qWait(20);
  QWidget* top = widgetOf(window);
  top->setFocus();

  QTest::keyClick(top, Qt::Key_Space);
  QTest::keyClick(top, Qt::Key_Enter);
  QTest::keyClick(top, Qt::Key_0);
  QTest::keyClick(top, Qt::Key_Space, Qt::ControlModifier);  // Command-space is not ours
  QTest::keyClick(top, Qt::Key_X);
  EXPECT_EQ(target.calls, (std::vector<std::string>{"toggle", "start", "stop"}));

  auto* line = static_cast<QLineEdit*>(widgetOf(*field));
  line->setFocus();
  QTest::keyClicks(line, "t 0");
  EXPECT_EQ(field->text(), "t 0");
  EXPECT_EQ(target.calls.size(), 3u);
  window.close();
}

}  // namespace
