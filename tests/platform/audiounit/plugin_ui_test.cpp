// A plug-in's own editor as the plug-in layer drives it, with editors that
// need no display: what they are given, what they are told and when, what
// their writes do, and every way opening one is refused.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <lv2/atom/atom.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/audiounit/component.h"
#include "platform/audiounit/host_features.h"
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
  std::uint32_t eventTransfer, intType, chunkType;
  int notifications;
  std::int32_t lastNotification;
  int echoes;
  std::uint32_t echoPort;
  std::uint32_t lastEchoSize;
  std::uint8_t lastEcho[64];
  std::int64_t nextChunk;
  int chunksOutOfOrder;
  int otherEvents;
};

// The atom echo plug-in's ports.
constexpr std::uint32_t kAtomAudioOut = 1, kAtomControl = 2, kAtomNotify = 3;

// An atom of `type` with `body` after its header, as one block of bytes.
std::vector<std::uint8_t> atomOf(const char* type, const void* body, std::uint32_t size) {
  std::vector<std::uint8_t> bytes(sizeof(LV2_Atom) + size);
  const LV2_Atom header{size, au::mapUri(type)};
  std::memcpy(bytes.data(), &header, sizeof header);
  std::memcpy(bytes.data() + sizeof header, body, size);
  return bytes;
}

// A chunk of `size` bytes that starts with its number in a burst.
std::vector<std::uint8_t> numberedChunk(std::int64_t number, std::uint32_t size) {
  std::vector<std::uint8_t> body(size, 0x5a);
  std::memcpy(body.data(), &number, sizeof number);
  return atomOf(LV2_ATOM__Chunk, body.data(), size);
}

void renderOnce(au::Instance& unit) {
  float in[16] = {}, out[16] = {};
  const float* inputs[] = {in};
  float* outputs[] = {out};
  ASSERT_EQ(unit.render(inputs, outputs, 16), au::kNoError);
}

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

TEST_F(PluginUiTest, AtomsGoFromTheEditorIntoTheNextRenderAndBackAtTheNextIdle) {
  auto unit = openPlugin("urn:senvola:test:ui-atoms");
  ASSERT_NE(unit, nullptr);
  ASSERT_EQ(unit->initialize(44100, 16), au::kNoError);
  // What the plug-in says before an editor listens is not told to it.
  renderOnce(*unit);
  std::string error;
  auto ui = au::PluginUi::open(*unit, kParent, &error);
  ASSERT_NE(ui, nullptr) << error;
  ASSERT_NE(record_->write, nullptr);
  ASSERT_EQ(record_->eventTransfer, au::mapUri(LV2_ATOM__eventTransfer));
  EXPECT_TRUE(ui->idle());
  EXPECT_EQ(record_->notifications, 0);

  const std::vector<std::uint8_t> hello = atomOf(LV2_ATOM__String, "hello", 6);
  record_->write(record_->controller, kAtomControl, static_cast<std::uint32_t>(hello.size()), record_->eventTransfer,
                 hello.data());
  EXPECT_TRUE(ui->idle());
  EXPECT_EQ(record_->echoes, 0) << "the atom reached the editor before any render";
  renderOnce(*unit);
  EXPECT_TRUE(ui->idle());
  EXPECT_EQ(record_->echoes, 1);
  EXPECT_EQ(record_->echoPort, kAtomNotify);
  ASSERT_EQ(record_->lastEchoSize, hello.size());
  EXPECT_EQ(std::memcmp(record_->lastEcho, hello.data(), hello.size()), 0);
  EXPECT_EQ(record_->notifications, 1);
  EXPECT_EQ(record_->lastNotification, 2) << "the run before the editor opened counts too";

  // Later renders hear nothing from the editor, and say their count each.
  renderOnce(*unit);
  renderOnce(*unit);
  EXPECT_TRUE(ui->idle());
  EXPECT_EQ(record_->echoes, 1);
  EXPECT_EQ(record_->notifications, 3);
  EXPECT_EQ(record_->lastNotification, 4);
  EXPECT_EQ(record_->otherEvents, 0);
}

TEST_F(PluginUiTest, AtomsTheUnitCannotTakeAreRefused) {
  auto unit = openPlugin("urn:senvola:test:ui-atoms");
  ASSERT_NE(unit, nullptr);
  ASSERT_EQ(unit->initialize(44100, 16), au::kNoError);
  const std::int32_t seven = 7;
  const std::vector<std::uint8_t> good = atomOf(LV2_ATOM__Int, &seven, sizeof seven);
  std::vector<std::uint8_t> claimsMore = good;
  claimsMore[0] = 200;  // a body longer than what follows
  const std::vector<std::uint8_t> tooLarge = numberedChunk(0, 8192);
  struct Case {
    const char* what;
    std::uint32_t port;
    const std::vector<std::uint8_t>* atom;
    std::uint32_t size;
  };
  const Case cases[] = {
      {"to the atom output", kAtomNotify, &good, static_cast<std::uint32_t>(good.size())},
      {"to an audio port", kAtomAudioOut, &good, static_cast<std::uint32_t>(good.size())},
      {"to no port", 99, &good, static_cast<std::uint32_t>(good.size())},
      {"shorter than a header", kAtomControl, &good, 4},
      {"with a body longer than given", kAtomControl, &claimsMore, static_cast<std::uint32_t>(claimsMore.size())},
      {"larger than the port's buffer", kAtomControl, &tooLarge, static_cast<std::uint32_t>(tooLarge.size())},
  };
  for (const Case& c : cases) EXPECT_FALSE(unit->sendAtom(c.port, c.atom->data(), c.size)) << c.what;
  EXPECT_FALSE(unit->sendAtom(kAtomControl, nullptr, 8));

  // Through the editor's own write function nothing of it arrives either.
  auto ui = au::PluginUi::open(*unit, kParent, nullptr);
  ASSERT_NE(ui, nullptr);
  for (const Case& c : cases)
    record_->write(record_->controller, c.port, c.size, record_->eventTransfer, c.atom->data());
  renderOnce(*unit);
  EXPECT_TRUE(ui->idle());
  EXPECT_EQ(record_->echoes, 0);
  EXPECT_EQ(record_->notifications, 1);
}

TEST_F(PluginUiTest, ABurstOfAtomsLargerThanOneRenderArrivesWholeAndInOrder) {
  auto unit = openPlugin("urn:senvola:test:ui-atoms");
  ASSERT_NE(unit, nullptr);
  ASSERT_EQ(unit->initialize(44100, 16), au::kNoError);
  auto ui = au::PluginUi::open(*unit, kParent, nullptr);
  ASSERT_NE(ui, nullptr);
  // Chunks of 1000 bytes: a few fill one render's sequence; the queue takes
  // more until it is full, and refuses the rest.
  constexpr std::uint32_t kChunkBytes = 1000;
  int accepted = 0;
  while (accepted < 10000) {
    const std::vector<std::uint8_t> chunk = numberedChunk(accepted, kChunkBytes);
    if (!unit->sendAtom(kAtomControl, chunk.data(), static_cast<std::uint32_t>(chunk.size()))) break;
    ++accepted;
  }
  ASSERT_LT(accepted, 10000) << "the queue never filled";
  ASSERT_GT(accepted, 8192 / kChunkBytes) << "the queue holds no more than one render takes";
  int renders = 0;
  while (record_->echoes < accepted && renders < accepted) {
    renderOnce(*unit);
    ++renders;
    EXPECT_TRUE(ui->idle());
  }
  EXPECT_EQ(record_->echoes, accepted);
  EXPECT_EQ(record_->chunksOutOfOrder, 0);
  EXPECT_EQ(record_->nextChunk, accepted);
  EXPECT_GT(renders, 1);
  EXPECT_EQ(record_->lastEchoSize, sizeof(LV2_Atom) + kChunkBytes);
  // Once drained, the queue takes atoms again.
  const std::vector<std::uint8_t> more = numberedChunk(accepted, kChunkBytes);
  EXPECT_TRUE(unit->sendAtom(kAtomControl, more.data(), static_cast<std::uint32_t>(more.size())));
}

}  // namespace
