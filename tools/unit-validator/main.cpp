// Checks one installed plug-in in a process of its own, so that a plug-in
// that crashes takes only this process down. Exit statuses: 0 passed,
// 1 the command line or this tool failed, 2 the plug-in could not be
// opened, 255 the plug-in failed a check.

#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/audiounit/component.h"
#include "platform/audiounit/instance.h"

namespace au = platform::audiounit;

namespace {

constexpr const char* kVersionLine = "1.2.0 (Senvola plug-in validator)";
constexpr int kExitPassed = 0;
constexpr int kExitUsage = 1;
constexpr int kExitCannotOpen = 2;
constexpr int kExitFailed = 255;
constexpr double kSampleRateHz = 44100.0;
constexpr std::uint32_t kBlockFrames = 512;
constexpr int kBlocksPerCheck = 16;

bool quiet = false;

void say(const std::string& line) {
  if (!quiet) std::printf("%s\n", line.c_str());
}

int failWith(const std::string& reason) {
  std::printf("FAILED: %s\n", reason.c_str());
  return kExitFailed;
}

// A code is four characters, or eight hexadecimal digits for a code that is
// not printable.
std::optional<au::FourCharCode> parseCode(const char* text) {
  const std::size_t length = std::strlen(text);
  if (length == 4) {
    au::FourCharCode code = 0;
    for (int i = 0; i < 4; ++i) code = (code << 8) | static_cast<unsigned char>(text[i]);
    return code;
  }
  if (length == 8) {
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 16);
    if (*end == '\0') return static_cast<au::FourCharCode>(value);
  }
  return std::nullopt;
}

struct Buffers {
  std::vector<std::vector<float>> in, out;
  std::vector<const float*> inPointers;
  std::vector<float*> outPointers;
  Buffers(std::uint32_t inputs, std::uint32_t outputs)
      : in(inputs, std::vector<float>(kBlockFrames)), out(outputs, std::vector<float>(kBlockFrames)) {
    for (auto& b : in) inPointers.push_back(b.data());
    for (auto& b : out) outPointers.push_back(b.data());
  }
};

// Renders blocks of silence, then of a sine; every output sample must be a
// finite number.
std::string renderCheck(au::Instance& unit, Buffers& buffers) {
  for (int pass = 0; pass < 2; ++pass) {
    for (int block = 0; block < kBlocksPerCheck; ++block) {
      for (auto& channel : buffers.in)
        for (std::uint32_t i = 0; i < kBlockFrames; ++i) {
          const double t = (block * kBlockFrames + i) / kSampleRateHz;
          channel[i] = pass == 0 ? 0.0f : static_cast<float>(0.5 * std::sin(2 * M_PI * 1000.0 * t));
        }
      if (unit.render(buffers.inPointers.data(), buffers.outPointers.data(), kBlockFrames) != au::kNoError)
        return "render refused a block";
      for (const auto& channel : buffers.out)
        for (float sample : channel)
          if (!std::isfinite(sample)) return pass == 0 ? "silence in gave a non-finite sample out" : "a sine in gave a non-finite sample out";
    }
  }
  return {};
}

std::string channelCheck(const au::Instance& unit) {
  std::uint32_t size = 0;
  if (unit.getPropertyInfo(au::kPropertySupportedNumChannels, au::kScopeGlobal, 0, &size, nullptr) != au::kNoError ||
      size == 0)
    return {};
  std::vector<au::ChannelConfiguration> configs(size / sizeof(au::ChannelConfiguration));
  if (configs.empty()) return "a channel configuration list shorter than one entry";
  size = static_cast<std::uint32_t>(configs.size() * sizeof(au::ChannelConfiguration));
  if (unit.getProperty(au::kPropertySupportedNumChannels, au::kScopeGlobal, 0, configs.data(), &size) != au::kNoError)
    return "the channel configurations cannot be read";
  for (const auto& c : configs) {
    say("  channel configuration " + std::to_string(c.inputChannels) + " in, " + std::to_string(c.outputChannels) + " out");
    const bool inputFits = c.inputChannels < 0 || static_cast<std::uint32_t>(c.inputChannels) == unit.inputChannels();
    const bool outputFits = c.outputChannels < 0 || static_cast<std::uint32_t>(c.outputChannels) == unit.outputChannels();
    if (!inputFits || !outputFits) return "a claimed channel configuration does not match the unit's channels";
  }
  return {};
}

std::string parameterCheck(au::Instance& unit, Buffers& buffers) {
  for (const auto& p : unit.parameters()) {
    if (!std::isfinite(p.minValue) || !std::isfinite(p.maxValue) || !std::isfinite(p.defaultValue))
      return "parameter " + p.name + " has a non-finite range";
    if (p.minValue > p.maxValue || p.defaultValue < p.minValue || p.defaultValue > p.maxValue)
      return "parameter " + p.name + " has its default outside its range";
    for (float value : {p.minValue, p.maxValue, p.defaultValue}) {
      if (unit.setParameter(p.id, value) != au::kNoError || unit.parameter(p.id) != value)
        return "parameter " + p.name + " does not keep a value of its range";
      std::string problem = renderCheck(unit, buffers);
      if (!problem.empty()) return problem + " (parameter " + p.name + ")";
    }
  }
  return {};
}

std::string stateCheck(au::Instance& unit) {
  const auto params = unit.parameters();
  for (const auto& p : params) unit.setParameter(p.id, (p.minValue + p.maxValue) / 2);
  const auto saved = unit.saveState();
  for (const auto& p : params) unit.setParameter(p.id, p.defaultValue);
  if (unit.restoreState(saved) != au::kNoError) return "the saved state was refused";
  if (unit.saveState() != saved) return "the restored state differs from the saved one";
  return {};
}

int validate(const au::ComponentDescription& wanted) {
  au::Component component = au::findNextComponent(nullptr, wanted);
  if (!component) {
    std::printf("cannot find the unit\n");
    return kExitCannotOpen;
  }
  std::string name;
  au::getComponentInfo(component, nullptr, &name);
  say("validating " + name);
  std::string error;
  auto unit = au::Instance::open(component, &error);
  if (!unit) {
    std::printf("cannot open the unit: %s\n", error.c_str());
    return kExitCannotOpen;
  }
  say("  opened");
  if (std::string problem = channelCheck(*unit); !problem.empty()) return failWith(problem);
  if (unit->initialize(kSampleRateHz, kBlockFrames) != au::kNoError) return failWith("the unit cannot be initialised");
  Buffers buffers(unit->inputChannels(), unit->outputChannels());
  if (std::string problem = renderCheck(*unit, buffers); !problem.empty()) return failWith(problem);
  say("  renders finite output");
  if (std::string problem = parameterCheck(*unit, buffers); !problem.empty()) return failWith(problem);
  say("  parameters checked: " + std::to_string(unit->parameters().size()));
  if (std::string problem = stateCheck(*unit); !problem.empty()) return failWith(problem);
  say("  state saved and restored");
  say("PASSED");
  return kExitPassed;
}

int usage() {
  std::fprintf(stderr,
               "usage: senvola-unit-validator -v TYPE SUBTYPE MANUFACTURER [-q | -qp] [-de] [-work_ui]\n"
               "       senvola-unit-validator -vers\n");
  return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<au::ComponentDescription> wanted;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-vers") {
      std::printf("%s\n", kVersionLine);
      return kExitPassed;
    } else if (arg == "-v") {
      if (i + 3 >= argc) return usage();
      auto type = parseCode(argv[i + 1]), subtype = parseCode(argv[i + 2]), manufacturer = parseCode(argv[i + 3]);
      if (!type || !subtype || !manufacturer) return usage();
      wanted = au::ComponentDescription{*type, *subtype, *manufacturer, 0, 0};
      i += 3;
    } else if (arg == "-q") {
      quiet = true;
    } else if (arg == "-qp" || arg == "-de" || arg == "-work_ui") {
      // -qp keeps the progress lines; the others ask for checks this tool
      // always makes.
    } else {
      return usage();
    }
  }
  if (!wanted) return usage();
  const int status = validate(*wanted);
  std::fflush(stdout);
  return status;
}
