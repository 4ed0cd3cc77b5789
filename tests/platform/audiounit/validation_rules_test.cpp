// The validation tool's rules and the host layer's part in them, over small
// plug-ins that each have one habit: outputs left alone while settling or for
// good, ranges in multiples of the sample rate, a default outside its range,
// controls read in activate, a state whose text rounds a value and whose own
// part changes at each save.

#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audiounit/component.h"
#include "platform/audiounit/instance.h"

namespace au = platform::audiounit;

namespace {

class ValidationRules : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("LV2_PATH", SENVOLA_BINARY_DIR "/test-lv2-rules", 1);
    au::reloadComponents();
  }
  void TearDown() override {
    unsetenv("LV2_PATH");
    au::reloadComponents();
  }

  static au::Component named(const std::string& wanted) {
    for (au::Component c = au::findNextComponent(nullptr, {}); c; c = au::findNextComponent(c, {})) {
      std::string name;
      au::getComponentInfo(c, nullptr, &name);
      if (name == wanted) return c;
    }
    return nullptr;
  }

  static std::unique_ptr<au::Instance> open(const std::string& name, const au::OpenOptions& options = {}) {
    au::Component component = named(name);
    if (!component) return nullptr;
    std::string error;
    return au::Instance::open(component, &error, options);
  }

  struct Verdict {
    int exitStatus;
    std::string output;
  };

  // Runs the tool on one plug-in as the cache starts it.
  static Verdict validate(const std::string& name) {
    au::Component component = named(name);
    if (!component) return {-2, "not installed"};
    std::string bundle, uri;
    au::getComponentBundle(component, &bundle, &uri);
    const std::string command = "SENVOLA_UNIT_BUNDLE='" + bundle + "' SENVOLA_UNIT_URI='" + uri + "' '" +
                                REAL_VALIDATOR + "' -q -v 00000000 00000000 00000000 2>&1";
    Verdict verdict{-1, {}};
    FILE* tool = popen(command.c_str(), "r");
    if (!tool) return verdict;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, tool)) verdict.output += buffer;
    const int raw = pclose(tool);
    verdict.exitStatus = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return verdict;
  }
};

TEST_F(ValidationRules, SoundHabitsPassAndAnOutputLeftAloneForGoodFails) {
  const struct {
    const char* name;
    int exitStatus;
    const char* saying;  // a line the tool prints, or empty
  } cases[] = {
      {"Settling", 0, ""},        // leaves its first blocks alone, then writes every sample
      {"Gaps", 255, "FAILED: output 1 stays unwritten"},
      {"Rate Bounds", 0, ""},     // its default of 440 Hz lies inside 0.001 to 0.5 of the rate
      {"Wild Default", 0, "WARNING: parameter Control states a default outside its range"},
      {"Activate First", 0, ""},  // crashes a host that connects its ports after activating it
      {"Coarse State", 0, ""},    // 0.0755 comes back as 0.0754999965; the counter of saves differs
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Verdict verdict = validate(c.name);
    EXPECT_EQ(verdict.exitStatus, c.exitStatus) << verdict.output;
    EXPECT_NE(verdict.output.find(c.saying), std::string::npos) << verdict.output;
  }
}

TEST_F(ValidationRules, BoundsInMultiplesOfTheSampleRateFollowTheRateAndADefaultStaysInItsRange) {
  auto rate = open("Rate Bounds");
  auto wild = open("Wild Default");
  ASSERT_TRUE(rate && wild);
  const au::ParameterInfo frequency = rate->parameters().at(0);
  EXPECT_FLOAT_EQ(frequency.minValue, 0.001f * 44100.0f);
  EXPECT_FLOAT_EQ(frequency.maxValue, 0.5f * 44100.0f);
  EXPECT_FLOAT_EQ(frequency.defaultValue, 440.0f);
  EXPECT_FALSE(frequency.defaultClamped);
  ASSERT_EQ(rate->initialize(96000.0, 256), au::kNoError);
  EXPECT_FLOAT_EQ(rate->parameters().at(0).maxValue, 48000.0f);
  EXPECT_EQ(rate->setParameter(frequency.id, 40000.0f), au::kNoError);
  EXPECT_FLOAT_EQ(rate->parameter(frequency.id), 40000.0f);  // above the old rate's Nyquist

  const au::ParameterInfo control = wild->parameters().at(0);
  EXPECT_FLOAT_EQ(control.defaultValue, 10.0f);  // stated 20 in 0 to 10
  EXPECT_TRUE(control.defaultClamped);
  EXPECT_FLOAT_EQ(wild->parameter(control.id), 10.0f);
}

// Samples a plug-in leaves alone reach the program as silence, not as what
// the buffer held before.
TEST_F(ValidationRules, OutputsAreSilenceBeforeEachRun) {
  auto unit = open("Settling");
  ASSERT_TRUE(unit);
  ASSERT_EQ(unit->initialize(44100.0, 64), au::kNoError);
  std::vector<float> in(64, 0.25f), out(64);
  const float* inputs[] = {in.data()};
  float* outputs[] = {out.data()};
  for (int block = 0; block < 6; ++block) {
    SCOPED_TRACE(block);
    std::fill(out.begin(), out.end(), 7.0f);
    ASSERT_EQ(unit->render(inputs, outputs, 64), au::kNoError);
    EXPECT_EQ(out, std::vector<float>(64, block < 4 ? 0.0f : 0.25f));
  }
  // In place: the input is read before the output is cleared.
  std::vector<float> shared(64, 0.5f);
  const float* sharedIn[] = {shared.data()};
  float* sharedOut[] = {shared.data()};
  ASSERT_EQ(unit->render(sharedIn, sharedOut, 64), au::kNoError);
  EXPECT_EQ(shared, std::vector<float>(64, 0.5f));
}

}  // namespace
