// An editor shown by a helper process: the values it turns reach the unit,
// the unit's values reach it, and a helper that crashes, sends garbage or is
// closed ends only itself.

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
#include "platform/audiounit/instance.h"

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

TEST_F(EditorProcessTest, AMissingHelperIsAnError) {
  au::EditorProcess::setHelperPath("/nonexistent/senvola-editor-host");
  std::string error;
  EXPECT_FALSE(au::EditorProcess::start(*unit_, &error));
  EXPECT_NE(error.find("cannot be started"), std::string::npos);
}

}  // namespace
