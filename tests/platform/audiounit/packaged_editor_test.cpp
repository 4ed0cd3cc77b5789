// A packaged plug-in's own GTK editor, shown by the helper process on a real
// X server: turned with the (synthetic) mouse, the value reaches the unit,
// whose saved state then holds it.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/audiounit/component.h"
#include "platform/audiounit/editor_process.h"
#include "platform/audiounit/instance.h"

namespace au = platform::audiounit;

namespace {

// The X test extension, loaded when the test runs: the build needs no X
// headers for it.
class FakeMouse {
 public:
  FakeMouse() {
    x11_ = dlopen("libX11.so.6", RTLD_NOW);
    xtst_ = dlopen("libXtst.so.6", RTLD_NOW);
    if (!x11_ || !xtst_) return;
    open_ = reinterpret_cast<void* (*)(const char*)>(dlsym(x11_, "XOpenDisplay"));
    flush_ = reinterpret_cast<int (*)(void*)>(dlsym(x11_, "XFlush"));
    motion_ = reinterpret_cast<int (*)(void*, int, int, int, unsigned long)>(dlsym(xtst_, "XTestFakeMotionEvent"));
    button_ = reinterpret_cast<int (*)(void*, unsigned, int, unsigned long)>(dlsym(xtst_, "XTestFakeButtonEvent"));
    if (open_ && flush_ && motion_ && button_) display_ = open_(nullptr);
  }
  bool ready() const { return display_ != nullptr; }
  void moveTo(int x, int y) {
    motion_(display_, -1, x, y, 0);
    flush_(display_);
  }
  void button(bool down) {
    button_(display_, 1, down ? 1 : 0, 0);
    flush_(display_);
  }

 private:
  void* x11_ = nullptr;
  void* xtst_ = nullptr;
  void* display_ = nullptr;
  void* (*open_)(const char*) = nullptr;
  int (*flush_)(void*) = nullptr;
  int (*motion_)(void*, int, int, int, unsigned long) = nullptr;
  int (*button_)(void*, unsigned, int, unsigned long) = nullptr;
};

void idleFor(au::EditorProcess& editor, std::chrono::milliseconds time) {
  const auto end = std::chrono::steady_clock::now() + time;
  while (std::chrono::steady_clock::now() < end && editor.idle())
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

TEST(PackagedEditor, ACalfEditorTurnedWithTheMouseSetsTheUnit) {
  setenv("LV2_PATH", "/usr/lib/lv2", 1);
  au::reloadComponents();
  std::unique_ptr<au::Instance> unit;
  for (au::Component c = au::findNextComponent(nullptr, {}); c && !unit; c = au::findNextComponent(c, {})) {
    std::string name, error;
    au::getComponentInfo(c, nullptr, &name);
    if (name == "Calf Studio Gear: Calf Compressor") unit = au::Instance::open(c, &error);
  }
  ASSERT_TRUE(unit) << "is calf-plugins installed?";
  std::uint32_t attack = 0;
  for (const auto& p : unit->parameters())
    if (p.name == "Attack") attack = p.id;
  ASSERT_NE(attack, 0u);
  const float before = unit->parameter(attack);

  FakeMouse mouse;
  ASSERT_TRUE(mouse.ready()) << "no X server";
  au::EditorProcess::setHelperPath(EDITOR_HOST);
  std::string error;
  auto editor = au::EditorProcess::start(*unit, &error);
  ASSERT_TRUE(editor) << error;
  for (int i = 0; i < 500 && !editor->shown() && editor->idle(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(editor->shown()) << editor->why();
  idleFor(*editor, std::chrono::milliseconds(1500));  // mapped and drawn

  // The Attack knob of the editor's window, which opens at the screen's
  // corner on a server without a window manager; dragged upwards.
  mouse.moveTo(237, 140);
  mouse.button(true);
  for (int step = 1; step <= 20; ++step) {
    mouse.moveTo(237, 140 - 3 * step);
    idleFor(*editor, std::chrono::milliseconds(20));
  }
  mouse.button(false);
  idleFor(*editor, std::chrono::milliseconds(500));
  ASSERT_TRUE(editor->why().empty()) << editor->why();
  const float after = unit->parameter(attack);
  EXPECT_GT(after, before);
  EXPECT_EQ(unit->saveState().at(attack), after);  // what a document saves
  editor.reset();
}

// The test plug-in's GTK editor crashes as it starts: the helper goes down
// with it, and the program is told and goes on.
TEST(PackagedEditor, AnEditorThatCrashesTakesOnlyTheHelperDown) {
  setenv("LV2_PATH", SENVOLA_BINARY_DIR "/test-lv2-ui", 1);
  au::reloadComponents();
  std::unique_ptr<au::Instance> unit;
  for (au::Component c = au::findNextComponent(nullptr, {}); c && !unit; c = au::findNextComponent(c, {})) {
    std::string name, error;
    au::getComponentInfo(c, nullptr, &name);
    if (name == "GTK Editor") unit = au::Instance::open(c, &error);
  }
  ASSERT_TRUE(unit);
  au::EditorProcess::setHelperPath(EDITOR_HOST);
  std::string error;
  auto editor = au::EditorProcess::start(*unit, &error);
  ASSERT_TRUE(editor) << error;
  for (int i = 0; i < 500 && editor->idle(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(editor->idle());
  EXPECT_EQ(editor->why(), "the editor ended");
  EXPECT_FALSE(editor->shown());
  EXPECT_EQ(unit->setParameter(2, 0.5f), au::kNoError);
  EXPECT_EQ(unit->parameter(2), 0.5f);
}

}  // namespace
