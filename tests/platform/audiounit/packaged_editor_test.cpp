// Plug-ins' own editors on a real X server: a packaged GTK one shown by the
// helper process, a packaged X11 one inside a window of the host's. Turned
// with the (synthetic) mouse, the value reaches the unit of the engine's
// processor, whose setting then holds it; a test editor's atoms reach its
// plug-in and the plug-in's reach it, each in its own process's URI numbers.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/plugins/unit_loader.h"
#include "engine/plugins/unit_processor.h"
#include "platform/audiounit/component.h"
#include "platform/audiounit/editor_process.h"
#include "platform/audiounit/host_features.h"
#include "platform/audiounit/instance.h"
#include "platform/audiounit/plugin_ui.h"
#include "tests/platform/audiounit/atom_fixture.h"
#include "tests/support/screen_picture.h"

namespace au = platform::audiounit;

namespace {

// The X test extension, loaded when the test runs: the build needs no X
// headers for it. It also makes the plain window a host lends an X11 editor.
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
    root_ = reinterpret_cast<unsigned long (*)(void*)>(dlsym(x11_, "XDefaultRootWindow"));
    create_ = reinterpret_cast<unsigned long (*)(void*, unsigned long, int, int, unsigned, unsigned, unsigned,
                                                 unsigned long, unsigned long)>(dlsym(x11_, "XCreateSimpleWindow"));
    map_ = reinterpret_cast<int (*)(void*, unsigned long)>(dlsym(x11_, "XMapWindow"));
    destroy_ = reinterpret_cast<int (*)(void*, unsigned long)>(dlsym(x11_, "XDestroyWindow"));
    if (open_ && flush_ && motion_ && button_ && root_ && create_ && map_ && destroy_) display_ = open_(nullptr);
  }
  bool ready() const { return display_ != nullptr; }
  // A window at the screen's corner, shown; there is no window manager to
  // move it.
  unsigned long openWindow(unsigned width, unsigned height) {
    const unsigned long window = create_(display_, root_(display_), 0, 0, width, height, 0, 0, 0);
    map_(display_, window);
    flush_(display_);
    return window;
  }
  void closeWindow(unsigned long window) {
    destroy_(display_, window);
    flush_(display_);
  }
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
  unsigned long (*root_)(void*) = nullptr;
  unsigned long (*create_)(void*, unsigned long, int, int, unsigned, unsigned, unsigned, unsigned long,
                           unsigned long) = nullptr;
  int (*map_)(void*, unsigned long) = nullptr;
  int (*destroy_)(void*, unsigned long) = nullptr;
};

std::filesystem::path outputFolder() {
  const std::filesystem::path folder =
      std::filesystem::path(SENVOLA_BINARY_DIR) / "test-output" / "platform_audiounit_editor_tests";
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  return folder;
}

// The whole screen, into the test program's folder beside the build, for a
// person to look at; a screen that cannot be saved fails nothing. The dump's
// pixels are converted as plain RGB: on a 24-bit screen the fourth byte of
// each pixel is padding, which, taken for alpha, shows most of a drawn window
// as transparent (white or a checkerboard in a viewer).
void saveScreen(const std::string& name) {
  const std::string picture = (outputFolder() / name).string();
  const std::string command = "xwd -root -silent -out '" + picture + ".xwd' && ffmpeg -loglevel error -y -i '" +
                              picture + ".xwd' -pix_fmt rgb24 '" + picture + ".png' && rm '" + picture + ".xwd'";
  if (std::system(command.c_str()) != 0) std::fprintf(stderr, "the screen was not saved as %s\n", name.c_str());
}

// The top-level window of that title as the X server shows it.
std::optional<screen_picture::ScreenPicture> windowNamed(const std::string& title) {
  const std::filesystem::path dump = outputFolder() / "window.xwd";
  const std::string command = "xwd -name '" + title + "' -silent -out '" + dump.string() + "'";
  if (std::system(command.c_str()) != 0) return std::nullopt;
  std::ifstream file(dump, std::ios::binary);
  auto picture = screen_picture::readXwd(std::string((std::istreambuf_iterator<char>(file)), {}));
  std::filesystem::remove(dump);
  return picture;
}

// A drawn editor of Calf's dark style, told from one with its background
// missing (mostly the window's plain background, white or grey) or with only
// a few of its controls: mostly dark, little near-white, many colours.
void expectADrawnCalfEditor(const screen_picture::ScreenPicture& window) {
  using screen_picture::shareOf;
  const double dark = shareOf(window, [](int r, int g, int b) { return 0.2126 * r + 0.7152 * g + 0.0722 * b < 96; });
  const double nearWhite = shareOf(window, [](int r, int g, int b) { return r >= 230 && g >= 230 && b >= 230; });
  EXPECT_GT(dark, 0.4) << "of " << window.width << "x" << window.height;
  EXPECT_LT(nearWhite, 0.25);
  EXPECT_GT(screen_picture::colourCount(window), 1000u);
}

void idleFor(au::EditorProcess& editor, std::chrono::milliseconds time) {
  const auto end = std::chrono::steady_clock::now() + time;
  while (std::chrono::steady_clock::now() < end && editor.idle())
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

void idleFor(au::PluginUi& editor, std::chrono::milliseconds time) {
  const auto end = std::chrono::steady_clock::now() + time;
  while (std::chrono::steady_clock::now() < end && editor.idle())
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

struct ReleaseProcessor {
  void operator()(CZEPTAudioUnitProcessor* processor) const { processor->Release(); }
};
using Processor = std::unique_ptr<CZEPTAudioUnitProcessor, ReleaseProcessor>;

// An installed plug-in as the engine hosts it in a document's chain: a
// processor around the unit, which the editor is shown for.
class PackagedEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("LV2_PATH", "/usr/lib/lv2", 1);
    au::reloadComponents();
    ASSERT_TRUE(mouse_.ready()) << "no X server";
  }

  // Null when the plug-in is not installed or cannot be prepared.
  CZEPTAudioUnitProcessor* host(const std::string& uri, std::int32_t channels) {
    for (au::Component c = au::findNextComponent(nullptr, {}); c; c = au::findNextComponent(c, {})) {
      std::string bundle, found, name;
      au::ComponentDescription description{};
      if (au::getComponentBundle(c, &bundle, &found) != au::kNoError || found != uri) continue;
      au::getComponentInfo(c, &description, &name);
      descriptor_ = std::make_unique<CAudioUnitsDescriptor>(name, "", channels, channels, description, c, true);
      processor_.reset(static_cast<CZEPTAudioUnitProcessor*>(descriptor_->CreateInstance(0)));
      return processor_->Prepare() == 1 ? processor_.get() : nullptr;
    }
    return nullptr;
  }

  // Drags with the mouse from (x, y) upwards, letting the editor idle.
  template <typename Editor>
  void dragUp(Editor& editor, int x, int y) {
    mouse_.moveTo(x, y);
    mouse_.button(true);
    for (int step = 1; step <= 20; ++step) {
      mouse_.moveTo(x, y - 3 * step);
      idleFor(editor, std::chrono::milliseconds(20));
    }
    mouse_.button(false);
    idleFor(editor, std::chrono::milliseconds(500));
  }

  // The processor's setting, which a document keeps of the plug-in, sets a
  // second processor's unit as the first one's is, from its default.
  void expectTheSettingCarries(std::uint32_t port, float before, float after) {
    std::vector<char> setting(static_cast<std::size_t>(processor_->GetSettingData(nullptr)));
    ASSERT_FALSE(setting.empty());
    ASSERT_EQ(processor_->GetSettingData(setting.data()), static_cast<std::int32_t>(setting.size()));
    Processor reopened(static_cast<CZEPTAudioUnitProcessor*>(descriptor_->CreateInstance(0)));
    ASSERT_EQ(reopened->Prepare(), 1) << reopened->LastError();
    EXPECT_EQ(reopened->NativeUnit()->parameter(port), before);
    ASSERT_EQ(reopened->SetSettingData(setting.data(), static_cast<std::int32_t>(setting.size())), 1);
    EXPECT_EQ(reopened->NativeUnit()->parameter(port), after);
  }

  FakeMouse mouse_;
  std::unique_ptr<CAudioUnitsDescriptor> descriptor_;
  Processor processor_;
};

// Calf's editors are GTK ones, shown by the helper in a window of their own,
// drawn in full when they first show.
TEST_F(PackagedEditor, ACalfEditorTurnedWithTheMouseSetsTheUnitAndItsSetting) {
  CZEPTAudioUnitProcessor* processor = host("http://calf.sourceforge.net/plugins/Compressor", 2);
  ASSERT_TRUE(processor) << "is calf-plugins installed?";
  au::Instance& unit = *processor->NativeUnit();
  std::uint32_t attack = 0;
  for (const auto& p : unit.parameters())
    if (p.name == "Attack") attack = p.id;
  ASSERT_NE(attack, 0u);
  const float before = unit.parameter(attack);

  au::EditorProcess::setHelperPath(EDITOR_HOST);
  std::string error;
  auto editor = au::EditorProcess::start(unit, &error);
  ASSERT_TRUE(editor) << error;
  for (int i = 0; i < 500 && !editor->shown() && editor->idle(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(editor->shown()) << editor->why();
  idleFor(*editor, std::chrono::milliseconds(1500));  // mapped and drawn
  saveScreen("calf-compressor-before");
  const auto window = windowNamed("Calf Compressor");
  ASSERT_TRUE(window) << "no window of the editor on the screen";
  expectADrawnCalfEditor(*window);

  // The Attack knob of the editor's window, which opens at the screen's
  // corner on a server without a window manager.
  dragUp(*editor, 237, 140);
  saveScreen("calf-compressor-turned");
  ASSERT_TRUE(editor->why().empty()) << editor->why();
  const float after = unit.parameter(attack);
  EXPECT_GT(after, before);
  editor.reset();
  expectTheSettingCarries(attack, before, after);
}

// guitarix's editors are X11 ones, which the program puts inside a window
// of its own.
TEST_F(PackagedEditor, AGuitarixEditorTurnedWithTheMouseSetsTheUnitAndItsSetting) {
  constexpr std::uint32_t kRatioPort = 0;
  CZEPTAudioUnitProcessor* processor = host("http://guitarix.sourceforge.net/plugins/gx_compressor#_compressor", 1);
  ASSERT_TRUE(processor) << "is guitarix-lv2 installed?";
  au::Instance& unit = *processor->NativeUnit();
  ASSERT_TRUE(au::PluginUi::isAvailable(unit));
  const float before = unit.parameter(kRatioPort);

  const unsigned long window = mouse_.openWindow(700, 180);  // the size the editor asks for
  std::string error;
  auto editor = au::PluginUi::open(unit, window, &error);
  ASSERT_TRUE(editor) << error;
  idleFor(*editor, std::chrono::milliseconds(1500));  // mapped and drawn
  saveScreen("guitarix-compressor-before");

  // The Ratio knob, the first of the row.
  dragUp(*editor, 168, 85);
  saveScreen("guitarix-compressor-turned");
  const float after = unit.parameter(kRatioPort);
  EXPECT_GT(after, before);
  editor.reset();
  mouse_.closeWindow(window);
  expectTheSettingCarries(kRatioPort, before, after);
}

// The test plug-in's GTK editor crashes as it starts: the helper goes down
// with it, and the program is told and goes on.
TEST_F(PackagedEditor, AnEditorThatCrashesTakesOnlyTheHelperDown) {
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
TEST_F(PackagedEditor, AGtkEditorsAtomsReachThePlugInAndTheirEchoesReachIt) {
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
