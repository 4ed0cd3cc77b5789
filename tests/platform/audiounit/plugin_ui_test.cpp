// A plug-in's own editor as the plug-in layer drives it, with editors that
// need no display: what they are given, what they are told and when, what
// their writes do, and every way opening one is refused.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/audiounit/component.h"
#include "platform/audiounit/instance.h"
#include "platform/audiounit/plugin_ui.h"

namespace {

namespace au = platform::audiounit;

const std::string kFolder = SENVOLA_BINARY_DIR "/test-lv2-ui/senvola-ui.lv2/";
const std::string kEditorCode = kFolder + "ui_test_plugins.so";
constexpr std::uint32_t kLevelPort = 2, kMeterPort = 3;
constexpr std::uintptr_t kParent = 0x77;

// What the test editor records; laid out as its code lays it out.
struct Record {
  int instances;
  int cleanups;
  int portEvents;
  float lastValue[4];
  int idleCalls;
  int closeAtIdle;
  std::uintptr_t parent;
  void (*write)(void* controller, std::uint32_t port, std::uint32_t size, std::uint32_t protocol, const void* buffer);
  void* controller;
};

class PluginUiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    au::limitComponentsToBundle("file://" + kFolder);
    // Held for the whole test, so that the record outlives each editor.
    code_ = dlopen(kEditorCode.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(code_, nullptr) << dlerror();
    auto recordOf = reinterpret_cast<Record* (*)()>(dlsym(code_, "ui_test_record"));
    ASSERT_NE(recordOf, nullptr);
    record_ = recordOf();
    *record_ = {};
  }
  void TearDown() override {
    if (code_) dlclose(code_);
    au::limitComponentsToBundle({});
  }
  static std::unique_ptr<au::Instance> openPlugin(const std::string& uri) {
    for (au::Component c = au::findNextComponent(nullptr, {}); c; c = au::findNextComponent(c, {})) {
      std::string bundle, found;
      if (au::getComponentBundle(c, &bundle, &found) == au::kNoError && found == uri) return au::Instance::open(c, nullptr);
    }
    return nullptr;
  }

  void* code_ = nullptr;
  Record* record_ = nullptr;
};

TEST_F(PluginUiTest, EditorGetsItsParentIsToldOnlyChangesAndItsWritesSetParameters) {
  auto unit = openPlugin("urn:senvola:test:ui-works");
  ASSERT_NE(unit, nullptr);
  EXPECT_TRUE(au::PluginUi::isAvailable(*unit));
  std::string error;
  auto ui = au::PluginUi::open(*unit, kParent, &error);
  ASSERT_NE(ui, nullptr) << error;
  EXPECT_EQ(record_->parent, kParent);
  EXPECT_EQ(record_->instances, 1);
  EXPECT_EQ(ui->editorWindow(), 0x1234u);
  EXPECT_EQ(ui->requestedWidth(), 222);
  EXPECT_EQ(ui->requestedHeight(), 111);

  // The first idle tells every control value: the level's default (1) and
  // the meter, which the plug-in has not set yet.
  EXPECT_TRUE(ui->idle());
  EXPECT_EQ(record_->portEvents, 2);
  EXPECT_EQ(record_->lastValue[kLevelPort], 1.0f);
  EXPECT_EQ(record_->idleCalls, 1);
  // Nothing changed, nothing is told.
  EXPECT_TRUE(ui->idle());
  EXPECT_EQ(record_->portEvents, 2);

  // A parameter set elsewhere, and the meter the plug-in writes as it runs.
  ASSERT_EQ(unit->setParameter(kLevelPort, 1.5f), au::kNoError);
  ASSERT_EQ(unit->initialize(44100, 16), au::kNoError);
  float in[16] = {}, out[16] = {};
  const float* inputs[] = {in};
  float* outputs[] = {out};
  ASSERT_EQ(unit->render(inputs, outputs, 16), au::kNoError);
  EXPECT_TRUE(ui->idle());
  EXPECT_EQ(record_->portEvents, 4);
  EXPECT_EQ(record_->lastValue[kLevelPort], 1.5f);
  EXPECT_EQ(record_->lastValue[kMeterPort], 1.5f);

  // The editor writes through the function it was given.
  ASSERT_NE(record_->write, nullptr);
  const float quarter = 0.25f;
  record_->write(record_->controller, kLevelPort, sizeof quarter, 0, &quarter);
  EXPECT_EQ(unit->parameter(kLevelPort), 0.25f);
  EXPECT_TRUE(ui->idle());
  EXPECT_EQ(record_->portEvents, 4) << "the editor is not told back what it wrote";
  // Too large a value is kept in range, and the editor learns the kept one.
  ui->writeAsEditor(kLevelPort, 9.0f);
  EXPECT_EQ(unit->parameter(kLevelPort), 2.0f);
  EXPECT_TRUE(ui->idle());
  EXPECT_EQ(record_->lastValue[kLevelPort], 2.0f);
  // Writes of other kinds, of a wrong size or to ports that take none are
  // dropped.
  const double wide = 0.5;
  record_->write(record_->controller, kLevelPort, sizeof wide, 0, &wide);
  record_->write(record_->controller, kLevelPort, sizeof quarter, 7, &quarter);
  record_->write(record_->controller, kMeterPort, sizeof quarter, 0, &quarter);
  record_->write(record_->controller, 99, sizeof quarter, 0, &quarter);
  EXPECT_EQ(unit->parameter(kLevelPort), 2.0f);

  ui.reset();
  EXPECT_EQ(record_->cleanups, 1);
  EXPECT_EQ(record_->instances, 0);
}

TEST_F(PluginUiTest, IdleAnswersFalseOnceTheEditorAsksToClose) {
  auto unit = openPlugin("urn:senvola:test:ui-works");
  ASSERT_NE(unit, nullptr);
  auto ui = au::PluginUi::open(*unit, kParent, nullptr);
  ASSERT_NE(ui, nullptr);
  record_->closeAtIdle = 2;
  EXPECT_TRUE(ui->idle());
  EXPECT_FALSE(ui->idle());
}

TEST_F(PluginUiTest, OpeningIsRefusedWithAReason) {
  struct Case {
    const char* plugin;
    std::uintptr_t parent;
    const char* reason;
  };
  const Case cases[] = {
      {"urn:senvola:test:ui-refuses", kParent, "did not start"},
      {"urn:senvola:test:ui-needs", kParent, "urn:senvola:test:no-host-offers-this"},
      {"urn:senvola:test:ui-escapes", kParent, "not inside its bundle"},
      {"urn:senvola:test:ui-works", 0, "no window"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plugin);
    auto unit = openPlugin(c.plugin);
    ASSERT_NE(unit, nullptr);
    std::string error;
    EXPECT_EQ(au::PluginUi::open(*unit, c.parent, &error), nullptr);
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  EXPECT_EQ(record_->instances, 0);
}

}  // namespace
