// An editor shown by a helper process: the values it turns reach the unit,
// the unit's values reach it, atoms pass both ways in each side's URI
// numbers, and a helper that crashes, sends garbage or is closed ends only
// itself.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/audiounit/component.h"
#include "platform/audiounit/editor_process.h"
#include "platform/audiounit/host_features.h"
#include "platform/audiounit/instance.h"
#include "tests/platform/audiounit/atom_fixture.h"

namespace au = platform::audiounit;

namespace {

constexpr std::uint32_t kGainPort = 4;

class EditorProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("LV2_PATH", SENVOLA_BINARY_DIR "/test-lv2", 1);
    au::reloadComponents();
    for (au::Component c = au::findNextComponent(nullptr, {}); c && !unit_; c = au::findNextComponent(c, {})) {
      std::string name, error;
      au::getComponentInfo(c, nullptr, &name);
      if (name.find("Stereo Gain") != std::string::npos) unit_ = au::Instance::open(c, &error);
    }
    ASSERT_TRUE(unit_);
    au::EditorProcess::setHelperPath(FAKE_EDITOR_HOST);
    // One log per test and process: ctest runs the tests of this file side by side.
    const std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
    log_ = std::filesystem::path(testing::TempDir()) / ("fake-editor-" + test + "-" + std::to_string(getpid()) + ".log");
    std::filesystem::remove(log_);
    setenv("FAKE_EDITOR_LOG", log_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("FAKE_EDITOR_MODE");
    std::error_code ignored;
    std::filesystem::remove(log_, ignored);
    unit_.reset();
    unsetenv("LV2_PATH");
    au::reloadComponents();
  }

  // Idles the editor until `done` holds or it is gone; false on time-out.
  template <typename Done>
  static bool idleUntil(au::EditorProcess& editor, Done done) {
    for (int i = 0; i < 500; ++i) {
      if (!editor.idle() || done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  std::unique_ptr<au::Instance> unit_;
  std::filesystem::path log_;
};

TEST_F(EditorProcessTest, ValuesPassBothWays) {
  std::string error;
  auto editor = au::EditorProcess::start(*unit_, &error);
  ASSERT_TRUE(editor) << error;
  ASSERT_TRUE(idleUntil(*editor, [&] { return editor->shown() && unit_->parameter(kGainPort) == -6.0f; }));
  EXPECT_TRUE(editor->shown());
  EXPECT_EQ(unit_->parameter(kGainPort), -6.0f);
  ASSERT_EQ(unit_->setParameter(kGainPort, 3.0f), au::kNoError);  // as a fader of the generic view would
  EXPECT_TRUE(editor->idle());
  editor.reset();  // the helper writes its log when its input closes
  std::ifstream in(log_);
  std::stringstream lines;
  lines << in.rdbuf();
  // The value when it opened, then the change; never its own -6 back.
  EXPECT_EQ(lines.str(), "4 0\n4 3\n");
}

TEST_F(EditorProcessTest, AnEditorThatCrashesSendsGarbageOrIsClosedEndsAlone) {
  const struct {
    const char* mode;
    const char* why;
  } cases[] = {
      {"crash", "the editor ended"},
      {"garbage", "the editor sent a message of unknown type 99"},
      {"close", "closed by the user"},
      {"bad-atom", "the editor sent an atom holding URID 99, which its frame does not name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    setenv("FAKE_EDITOR_MODE", c.mode, 1);
    std::string error;
    auto editor = au::EditorProcess::start(*unit_, &error);
    ASSERT_TRUE(editor) << error;
    ASSERT_TRUE(idleUntil(*editor, [] { return false; }));
    EXPECT_FALSE(editor->idle());
    EXPECT_EQ(editor->why(), c.why);
    EXPECT_EQ(unit_->setParameter(kGainPort, 1.0f), au::kNoError);  // the unit goes on
  }
}

TEST_F(EditorProcessTest, AtomsPassBothWaysInEachSidesNumbers) {
  constexpr std::uint32_t kControl = 2, kNotify = 3;  // the fake also writes to port 1, audio
  setenv("LV2_PATH", SENVOLA_BINARY_DIR "/test-lv2-ui", 1);
  au::reloadComponents();
  std::unique_ptr<au::Instance> echo;
  for (au::Component c = au::findNextComponent(nullptr, {}); c && !echo; c = au::findNextComponent(c, {})) {
    std::string name;
    au::getComponentInfo(c, nullptr, &name);
    if (name == "Atom Echo") echo = au::Instance::open(c, nullptr);
  }
  ASSERT_TRUE(echo);
  ASSERT_EQ(echo->initialize(44100, 16), au::kNoError);
  std::vector<float> in(16, 0.0f), out(16);
  const float* inputs[] = {in.data()};
  float* outputs[] = {out.data()};
  // The plug-in echoes each atom it is sent; its count of runs is no echo.
  std::vector<std::vector<std::uint8_t>> echoes;
  const auto takeEchoes = [&] {
    echo->takeAtoms(
        [](void* context, std::uint32_t port, const void* atom, std::uint32_t size) {
          const auto* bytes = static_cast<const std::uint8_t*>(atom);
          if (port == kNotify && static_cast<const LV2_Atom*>(atom)->type != au::mapUri(LV2_ATOM__Int))
            static_cast<std::vector<std::vector<std::uint8_t>>*>(context)->emplace_back(bytes, bytes + size);
        },
        &echoes);
  };
  const std::vector<std::uint8_t> inProgram = atomfixture::forgeMessage(au::uridMapFeatureData());

  setenv("FAKE_EDITOR_MODE", "atoms", 1);
  testing::internal::CaptureStderr();
  std::string error;
  auto editor = au::EditorProcess::start(*echo, &error);
  ASSERT_TRUE(editor) << error;
  // The editor's message reaches the plug-in in the program's numbers; the
  // echo is taken here before the editor's next idle could.
  for (int i = 0; i < 500 && echoes.empty() && editor->idle(); ++i) {
    ASSERT_EQ(echo->render(inputs, outputs, 16), au::kNoError);
    takeEchoes();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(echoes.size(), 1u) << editor->why();
  EXPECT_EQ(echoes[0], inProgram);
  // The one to an audio port was refused, and said so; the editor goes on.
  EXPECT_EQ(editor->refusedAtoms(), 1u);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Refused the editor's atom for port 1"), std::string::npos);

  // The plug-in's atoms reach the editor in its numbers.
  ASSERT_TRUE(echo->sendAtom(kControl, inProgram.data(), static_cast<std::uint32_t>(inProgram.size())));
  ASSERT_EQ(echo->render(inputs, outputs, 16), au::kNoError);
  EXPECT_TRUE(editor->idle());
  EXPECT_EQ(editor->refusedAtoms(), 1u);
  editor.reset();  // the helper writes its log when its input closes
  std::ifstream log(log_);
  std::string line;
  int same = 0, other = 0;
  while (std::getline(log, line)) {
    if (line == "atom " + std::to_string(kNotify) + " same") ++same;
    if (line == "atom " + std::to_string(kNotify) + " other") ++other;  // the count of runs
  }
  EXPECT_EQ(same, 1);
  EXPECT_GE(other, 1);
}

TEST_F(EditorProcessTest, AMissingHelperIsAnError) {
  au::EditorProcess::setHelperPath("/nonexistent/senvola-editor-host");
  std::string error;
  EXPECT_FALSE(au::EditorProcess::start(*unit_, &error));
  EXPECT_NE(error.find("cannot be started"), std::string::npos);
}

}  // namespace
