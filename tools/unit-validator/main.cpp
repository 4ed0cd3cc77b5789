// Checks one installed plug-in in a process of its own, so that a plug-in
// that crashes takes only this process down. Exit statuses: 0 passed,
// 1 the command line or this tool failed, 2 the plug-in could not be
// opened, 255 the plug-in failed a check.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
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
constexpr std::uint32_t kSweepFrames = 64;  // rendered after each parameter change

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
  std::vector<std::vector<float>> in, side, out;
  std::vector<const float*> inPointers, sidePointers;
  std::vector<float*> outPointers;
  Buffers(std::uint32_t inputs, std::uint32_t sideChain, std::uint32_t outputs)
      : in(inputs, std::vector<float>(kBlockFrames)),
        side(sideChain, std::vector<float>(kBlockFrames)),
        out(outputs, std::vector<float>(kBlockFrames)) {
    for (auto& b : in) inPointers.push_back(b.data());
    for (auto& b : side) sidePointers.push_back(b.data());
    for (auto& b : out) outPointers.push_back(b.data());
  }
  // Silence or a sine on every input, the side chain included; a value no
  // plug-in writes on every output, so that an output left alone shows.
  void fill(bool sine, int block) {
    for (auto* group : {&in, &side})
      for (auto& channel : *group)
        for (std::uint32_t i = 0; i < kBlockFrames; ++i) {
          const double t = (block * kBlockFrames + i) / kSampleRateHz;
          channel[i] = sine ? static_cast<float>(0.5 * std::sin(2 * M_PI * 1000.0 * t)) : 0.0f;
        }
    for (auto& channel : out) std::fill(channel.begin(), channel.end(), std::numeric_limits<float>::quiet_NaN());
  }
};

au::Status renderBlock(au::Instance& unit, Buffers& buffers) {
  return unit.renderWithSideChain(buffers.inPointers.data(), buffers.sidePointers.data(), buffers.outPointers.data(),
                                  kBlockFrames);
}

// Renders `blocks` blocks of silence, then of a sine; every output sample
// must be written with a finite number.
std::string renderCheck(au::Instance& unit, Buffers& buffers, int blocks) {
  for (int pass = 0; pass < 2; ++pass) {
    for (int block = 0; block < blocks; ++block) {
      buffers.fill(pass == 1, block);
      if (renderBlock(unit, buffers) != au::kNoError) return "render refused a block";
      for (const auto& channel : buffers.out)
        for (float sample : channel)
          if (!std::isfinite(sample)) return pass == 0 ? "silence in gave a non-finite sample out" : "a sine in gave a non-finite sample out";
    }
  }
  return {};
}

// The configurations the unit claims must be what it renders: as many
// inputs as it reads and as many outputs as it writes.
std::string channelCheck(au::Instance& unit, Buffers& buffers) {
  std::uint32_t size = 0;
  if (unit.getPropertyInfo(au::kPropertySupportedNumChannels, au::kScopeGlobal, 0, &size, nullptr) != au::kNoError ||
      size == 0)
    return {};
  std::vector<au::ChannelConfiguration> configs(size / sizeof(au::ChannelConfiguration));
  if (configs.empty()) return "a channel configuration list shorter than one entry";
  size = static_cast<std::uint32_t>(configs.size() * sizeof(au::ChannelConfiguration));
  if (unit.getProperty(au::kPropertySupportedNumChannels, au::kScopeGlobal, 0, configs.data(), &size) != au::kNoError)
    return "the channel configurations cannot be read";
  buffers.fill(true, 0);
  if (renderBlock(unit, buffers) != au::kNoError) return "render refused a block";
  std::uint32_t written = 0;
  for (const auto& channel : buffers.out)
    if (std::none_of(channel.begin(), channel.end(), [](float s) { return std::isnan(s); })) ++written;
  for (const auto& c : configs) {
    say("  channel configuration " + std::to_string(c.inputChannels) + " in, " + std::to_string(c.outputChannels) + " out");
    const bool inputFits = c.inputChannels < 0 || static_cast<std::uint32_t>(c.inputChannels) == buffers.in.size();
    const bool outputFits = c.outputChannels < 0 || static_cast<std::uint32_t>(c.outputChannels) == written;
    if (!inputFits || !outputFits)
      return "a claimed channel configuration does not match what the unit renders (" + std::to_string(written) +
             " of " + std::to_string(buffers.out.size()) + " outputs written)";
  }
  if (unit.sideChainChannels() > 0) say("  side chain of " + std::to_string(unit.sideChainChannels()) + " channels");
  return {};
}

// Every parameter keeps each end of its range and its default, and the
// unit renders with it there; the long render runs once with all of them at
// each end, so the cost stays in proportion for units with many parameters.
std::string parameterCheck(au::Instance& unit, Buffers& buffers) {
  const auto params = unit.parameters();
  for (const auto& p : params) {
    if (!std::isfinite(p.minValue) || !std::isfinite(p.maxValue) || !std::isfinite(p.defaultValue))
      return "parameter " + p.name + " has a non-finite range";
    if (p.minValue > p.maxValue || p.defaultValue < p.minValue || p.defaultValue > p.maxValue)
      return "parameter " + p.name + " has its default outside its range";
  }
  for (int end = 0; end < 3; ++end) {
    for (const auto& p : params) {
      const float value = end == 0 ? p.minValue : end == 1 ? p.maxValue : p.defaultValue;
      if (unit.setParameter(p.id, value) != au::kNoError || unit.parameter(p.id) != value)
        return "parameter " + p.name + " does not keep a value of its range";
      buffers.fill(true, 0);
      if (unit.renderWithSideChain(buffers.inPointers.data(), buffers.sidePointers.data(), buffers.outPointers.data(),
                                   kSweepFrames) != au::kNoError)
        return "render refused a block (parameter " + p.name + ")";
      for (const auto& channel : buffers.out)
        for (std::uint32_t i = 0; i < kSweepFrames; ++i)
          if (!std::isfinite(channel[i])) return "a sine in gave a non-finite sample out (parameter " + p.name + ")";
    }
    if (std::string problem = renderCheck(unit, buffers, kBlocksPerCheck); !problem.empty())
      return problem + (end == 0 ? " (every parameter at its minimum)" : end == 1 ? " (every parameter at its maximum)"
                                                                             : " (every parameter at its default)");
  }
  return {};
}

// A saved state's statements, whatever order the plug-in lists its own
// entries in.
std::vector<std::string> sortedLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

// The state goes through the plug-in's own save and restore: what is
// restored must save again the same, with the parameters as they were.
std::string stateCheck(au::Instance& unit) {
  const auto params = unit.parameters();
  for (const auto& p : params) unit.setParameter(p.id, (p.minValue + p.maxValue) / 2);
  const auto values = unit.saveState();
  std::string saved;
  if (unit.saveStateText(&saved) != au::kNoError) return "the unit's state cannot be saved";
  for (const auto& p : params) unit.setParameter(p.id, p.defaultValue);
  if (unit.restoreStateText(saved) != au::kNoError) return "the saved state was refused";
  if (unit.saveState() != values) return "the restored parameters differ from the saved ones";
  std::string again;
  if (unit.saveStateText(&again) != au::kNoError) return "the restored state cannot be saved";
  if (sortedLines(again) != sortedLines(saved)) return "the restored state differs from the saved one";
  if (unit.hasStateInterface()) say("  the unit's own state saved and restored");
  return {};
}

// Finds the unit, reading only its own folder when the host named it.
au::Component findUnit(const au::ComponentDescription& wanted) {
  const char* bundle = std::getenv(au::kUnitBundleVariable);
  const char* uri = std::getenv(au::kUnitUriVariable);
  if (bundle && *bundle) {
    au::limitComponentsToBundle(bundle, uri ? uri : "");
    if (au::Component component = au::findNextComponent(nullptr, wanted)) return component;
    au::limitComponentsToBundle("");
  }
  return au::findNextComponent(nullptr, wanted);
}

int validate(const au::ComponentDescription& wanted) {
  au::Component component = findUnit(wanted);
  if (!component) {
    std::printf("cannot find the unit\n");
    return kExitCannotOpen;
  }
  std::string name;
  au::getComponentInfo(component, nullptr, &name);
  say("validating " + name);
  std::string error;
  au::OpenOptions options;
  options.synchronousWork = true;
  auto unit = au::Instance::open(component, &error, options);
  if (!unit) {
    std::printf("cannot open the unit: %s\n", error.c_str());
    return kExitCannotOpen;
  }
  say("  opened");
  if (unit->initialize(kSampleRateHz, kBlockFrames) != au::kNoError) return failWith("the unit cannot be initialised");
  Buffers buffers(unit->inputChannels(), unit->sideChainChannels(), unit->outputChannels());
  if (std::string problem = channelCheck(*unit, buffers); !problem.empty()) return failWith(problem);
  if (std::string problem = renderCheck(*unit, buffers, kBlocksPerCheck); !problem.empty()) return failWith(problem);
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
