// A plug-in's own GTK editor, shown by the helper process on a real X
// server: a packaged one turned with the (synthetic) mouse sets the unit,
// whose saved state then holds it; a test editor's atoms reach its plug-in
// and the plug-in's reach it, each in its own process's URI numbers.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>
#include <thread>

#include "platform/audiounit/component.h"
#include "platform/audiounit/editor_process.h"
#include "platform/audiounit/host_features.h"
#include "platform/audiounit/instance.h"
#include "tests/platform/audiounit/atom_fixture.h"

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

// The editor sends the fixture's message as it starts and answers an echo of
// it with "same" when it arrives in its own numbers; the plug-in echoes every
// atom, which the test takes from it between a render and the next idle.
TEST(PackagedEditor, AGtkEditorsAtomsReachThePlugInAndTheirEchoesReachIt) {
  constexpr std::uint32_t kControl = 2, kNotify = 3;
  setenv("LV2_PATH", SENVOLA_BINARY_DIR "/test-lv2-ui", 1);
  au::reloadComponents();
  std::unique_ptr<au::Instance> unit;
  for (au::Component c = au::findNextComponent(nullptr, {}); c && !unit; c = au::findNextComponent(c, {})) {
    std::string name, error;
    au::getComponentInfo(c, nullptr, &name);
    if (name == "GTK Atom Echo") unit = au::Instance::open(c, &error);
  }
  ASSERT_TRUE(unit);
  ASSERT_EQ(unit->initialize(44100, 16), au::kNoError);
  float in[16] = {}, out[16] = {};
  const float* inputs[] = {in};
  float* outputs[] = {out};
  std::vector<std::vector<std::uint8_t>> echoes;  // of anything but the count of runs
  const auto renderAndTake = [&] {
    ASSERT_EQ(unit->render(inputs, outputs, 16), au::kNoError);
    unit->takeAtoms(
        [](void* context, std::uint32_t port, const void* atom, std::uint32_t size) {
          const auto* bytes = static_cast<const std::uint8_t*>(atom);
          if (port == kNotify && static_cast<const LV2_Atom*>(atom)->type != au::mapUri(LV2_ATOM__Int))
            static_cast<std::vector<std::vector<std::uint8_t>>*>(context)->emplace_back(bytes, bytes + size);
        },
        &echoes);
  };
  au::EditorProcess::setHelperPath(EDITOR_HOST);
  std::string error;
  auto editor = au::EditorProcess::start(*unit, &error);
  ASSERT_TRUE(editor) << error;
  for (int i = 0; i < 500 && echoes.empty() && editor->idle(); ++i) {
    renderAndTake();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(echoes.size(), 1u) << editor->why();
  const std::vector<std::uint8_t> inProgram = atomfixture::forgeMessage(au::uridMapFeatureData());
  EXPECT_EQ(echoes[0], inProgram);

  // This time the echo goes to the editor, whose answer comes back.
  echoes.clear();
  ASSERT_TRUE(unit->sendAtom(kControl, inProgram.data(), static_cast<std::uint32_t>(inProgram.size())));
  ASSERT_EQ(unit->render(inputs, outputs, 16), au::kNoError);
  ASSERT_TRUE(editor->idle()) << editor->why();
  for (int i = 0; i < 500 && echoes.empty() && editor->idle(); ++i) {
    renderAndTake();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(echoes.size(), 1u) << editor->why();
  const char same[] = "same";
  LV2_Atom header{sizeof same, au::mapUri(LV2_ATOM__String)};
  std::vector<std::uint8_t> answer(sizeof header + sizeof same);
  std::memcpy(answer.data(), &header, sizeof header);
  std::memcpy(answer.data() + sizeof header, same, sizeof same);
  EXPECT_EQ(echoes[0], answer);
  EXPECT_EQ(editor->refusedAtoms(), 0u);
  editor.reset();
}

}  // namespace
