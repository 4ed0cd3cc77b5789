// The chord network's definition and weight files, and note names typed by
// a user: a definition that reads builds a network or is refused with an
// exception, weights read into a network never change its shape, and a note
// name that parses prints a name that parses to the same note.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "fuzz/fuzz_support.h"
#include "music-theory/neural_net.h"
#include "music-theory/note.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = fuzz::AsText(data, size);
  CNote note;
  if (note.ParseName(std::string(text.substr(0, 64)))) {
    CNote again;
    fuzz::Require(again.ParseName(note.GetName(kNamingSettings)), "a printed note name parses");
    fuzz::Require(again.GetPitchClass() == note.GetPitchClass(), "a printed note name names the same pitch class");
  }
  const auto path = fuzz::ScratchDir() / "network";
  fuzz::WriteFile(path, text);
  try {
    CNeuralNet small(2, 1, 1, 3, 0, 0, 0, INPUT_SUM, ACT_SIGM, 1.0f, 0.0f, OUTPUT_NONE, 0.0f);
    const TNetDefinition definition = small.ReadDefinition(path);
    (void)definition;
    const auto before = small.GetDefinition();
    small.ReadWeights(path);
    const auto after = small.GetDefinition();
    fuzz::Require(before.fixed.inputCount == after.fixed.inputCount &&
                      before.dyn.hiddenLayerCount == after.dyn.hiddenLayerCount,
                  "reading weights keeps the network's shape");
  } catch (const std::exception&) {
    // Damaged files are refused with an exception naming the fault.
  }
  return 0;
}
