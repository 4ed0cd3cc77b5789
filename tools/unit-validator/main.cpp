// Checks one installed plug-in in a process of its own, so that a plug-in
// that crashes takes only this process down. Exit statuses: 0 passed,
// 1 the command line or this tool failed, 2 the plug-in could not be
// opened, 255 the plug-in failed a check. A host that names a descriptor
// (properties_handback.h) gets the unit's property snapshot there once the
// unit is open.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "au-cache/properties_handback.h"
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
// What the outputs hold before each run: finite, far below hearing, and a
// value no computation lands on by chance.
constexpr float kUnwritten = 0x1.234568p-99f;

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
  // Silence or a sine on every input, the side chain included; a finite
  // marker no plug-in writes on every output, so that a sample left alone
  // shows apart from one written as NaN.
  void fill(bool sine, int block) {
    for (auto* group : {&in, &side})
      for (auto& channel : *group)
        for (std::uint32_t i = 0; i < kBlockFrames; ++i) {
          const double t = (block * kBlockFrames + i) / kSampleRateHz;
          channel[i] = sine ? static_cast<float>(0.5 * std::sin(2 * M_PI * 1000.0 * t)) : 0.0f;
        }
    for (auto& channel : out) std::fill(channel.begin(), channel.end(), kUnwritten);
  }
};

bool unwritten(float sample) { return std::memcmp(&sample, &kUnwritten, sizeof sample) == 0; }

// The first sample of the first `frames` of the outputs that the plug-in
// wrote as no finite number; empty when there is none.
std::string nonFiniteOutput(const Buffers& buffers, std::uint32_t frames) {
  for (std::size_t c = 0; c < buffers.out.size(); ++c)
    for (std::uint32_t i = 0; i < frames; ++i)
      if (const float sample = buffers.out[c][i]; !unwritten(sample) && !std::isfinite(sample))
        return "output " + std::to_string(c + 1) + " written with a non-finite sample at frame " + std::to_string(i);
  return {};
}

au::Status renderBlock(au::Instance& unit, Buffers& buffers) {
  return unit.renderWithSideChain(buffers.inPointers.data(), buffers.sidePointers.data(), buffers.outPointers.data(),
                                  kBlockFrames);
}

// Renders `blocks` blocks of silence, then of a sine. Whatever the plug-in
// writes must be finite. It may leave samples unwritten while it settles (a
// delay filling, a pitch shifter catching up after a change), which the host
// hears as silence; an output still left partly unwritten in each block of
// the second half of the sine is refused, as it would be silent for good.
std::string renderCheck(au::Instance& unit, Buffers& buffers, int blocks) {
  std::vector<int> blocksWithGaps(buffers.out.size(), 0);
  for (int pass = 0; pass < 2; ++pass) {
    for (int block = 0; block < blocks; ++block) {
      buffers.fill(pass == 1, block);
      if (renderBlock(unit, buffers) != au::kNoError) return "render refused a block";
      if (std::string problem = nonFiniteOutput(buffers, kBlockFrames); !problem.empty())
        return (pass == 0 ? "silence in: " : "a sine in: ") + problem + " of block " + std::to_string(block);
      for (std::size_t c = 0; c < buffers.out.size(); ++c) {
        const bool gap = std::any_of(buffers.out[c].begin(), buffers.out[c].end(), unwritten);
        blocksWithGaps[c] = gap ? blocksWithGaps[c] + 1 : 0;
      }
    }
  }
  for (std::size_t c = 0; c < blocksWithGaps.size(); ++c)
    if (blocksWithGaps[c] >= std::max(1, blocks / 2))
      return "output " + std::to_string(c + 1) + " stays unwritten (samples left alone in each of the last " +
             std::to_string(blocksWithGaps[c]) + " blocks)";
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
  // An output counts as written once the plug-in writes any of it, in any
  // of the first blocks: one that settles may leave its first blocks alone.
  // Rendering stops once every output is written.
  std::vector<bool> outputWritten(buffers.out.size(), false);
  for (int block = 0; block < kBlocksPerCheck && std::count(outputWritten.begin(), outputWritten.end(), false) > 0;
       ++block) {
    buffers.fill(true, block);
    if (renderBlock(unit, buffers) != au::kNoError) return "render refused a block";
    for (std::size_t c = 0; c < buffers.out.size(); ++c)
      if (!std::all_of(buffers.out[c].begin(), buffers.out[c].end(), unwritten)) outputWritten[c] = true;
  }
  const auto written = static_cast<std::uint32_t>(std::count(outputWritten.begin(), outputWritten.end(), true));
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
    if (p.defaultClamped)
      std::printf("WARNING: parameter %s states a default outside its range; it starts at the nearest end\n", p.name.c_str());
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
      if (std::string problem = nonFiniteOutput(buffers, kSweepFrames); !problem.empty())
        return "a sine in: " + problem + " (parameter " + p.name + ")";
    }
    if (std::string problem = renderCheck(unit, buffers, kBlocksPerCheck); !problem.empty())
      return problem + (end == 0 ? " (every parameter at its minimum)" : end == 1 ? " (every parameter at its maximum)"
                                                                             : " (every parameter at its default)");
  }
  return {};
}

// The most digits after the point that the state's text gives a number,
// which is as precisely as it keeps a control's value.
int fractionalDigits(const std::string& text) {
  int most = 0;
  for (std::size_t at = 0; (at = text.find("pset:value", at)) != std::string::npos;) {
    at = text.find_first_not_of(" \t", at + std::strlen("pset:value"));
    if (at == std::string::npos) break;
    const std::size_t endOfNumber = text.find_first_not_of("+-0123456789.eE", at);
    const std::string number = text.substr(at, endOfNumber - at);
    if (const std::size_t point = number.find('.'); point != std::string::npos)
      most = std::max(most, static_cast<int>(number.find_first_of("eE", point) == std::string::npos
                                                 ? number.size() - point - 1
                                                 : number.find_first_of("eE", point) - point - 1));
  }
  return most;
}

// Whether a restored value is the saved one as far as the text keeps it:
// within half its last digit, and the float rounding on either side.
bool keptAlike(float saved, float restored, int digits) {
  const double lastDigit = std::pow(10.0, -digits);
  const double rounding = 2.0 * std::max(std::fabs(saved), std::fabs(restored)) * std::numeric_limits<float>::epsilon();
  return std::fabs(static_cast<double>(saved) - restored) <= lastDigit / 2 + rounding;
}

// The state goes through the plug-in's own save and restore: every control
// comes back as the text keeps it, and what is restored saves again. What
// the plug-in keeps of its own is opaque (a buffer, a time, a counter) and is
// not compared.
std::string stateCheck(au::Instance& unit) {
  const auto params = unit.parameters();
  for (const auto& p : params) unit.setParameter(p.id, (p.minValue + p.maxValue) / 2);
  const auto values = unit.saveState();
  std::string saved;
  if (unit.saveStateText(&saved) != au::kNoError) return "the unit's state cannot be saved";
  for (const auto& p : params) unit.setParameter(p.id, p.defaultValue);
  if (unit.restoreStateText(saved) != au::kNoError) return "the saved state was refused";
  const int digits = fractionalDigits(saved);
  const auto restored = unit.saveState();
  for (const auto& p : params) {
    const auto was = values.find(p.id), is = restored.find(p.id);
    if (was == values.end() || is == restored.end() || !keptAlike(was->second, is->second, digits))
      return "parameter " + p.name + " is not restored as saved";
  }
  std::string again;
  if (unit.saveStateText(&again) != au::kNoError) return "the restored state cannot be saved";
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
  options.clearOutputs = false;  // the checks must see what the plug-in left alone
  auto unit = au::Instance::open(component, &error, options);
  if (!unit) {
    std::printf("cannot open the unit: %s\n", error.c_str());
    return kExitCannotOpen;
  }
  say("  opened");
  // Taken before any check: a host that keeps a unit failing them still
  // uses its snapshot, and never opens the unit itself for it.
  PLVHandBackProperties(*unit);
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
