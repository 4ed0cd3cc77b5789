// The validation tool's version output: a version that is found is written
// as its display text, which must give the same version again.

#include <cstddef>
#include <cstdint>
#include <string>

#include "au-cache/transformers.h"
#include "au-cache/validator.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::uint32_t version = PLVValidator::parseVersionOutput(std::string(fuzz::AsText(data, size)));
  if (version == 0) return 0;
  const std::string text = PLVVersionTransformer::versionText(version);
  fuzz::Require(PLVValidator::parseVersionOutput(text + "\n") == version, "the version's text gives it back");
  return 0;
}
