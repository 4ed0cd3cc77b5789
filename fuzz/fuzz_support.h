#pragma once
// Helpers shared by the fuzz targets: a hard check that stops the run, the
// split of one input into several files, a scratch folder for readers that
// only take a path, and value comparison that treats NaN as equal to itself.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/property_list.h"

namespace fuzz {

// Stops the process (a crash to the fuzzer) when a check fails.
void Require(bool condition, const char* what);

std::string_view AsText(const uint8_t* data, size_t size);

// Inputs that stand for several files hold them one after another, separated
// by this line; a missing part is an absent file.
inline constexpr std::string_view kPartSeparator = "\n--senvola-part--\n";
std::vector<std::string_view> SplitParts(std::string_view input);

// A folder of this process, made on first use and removed when the process
// ends normally.
const std::filesystem::path& ScratchDir();
void WriteFile(const std::filesystem::path& path, std::string_view bytes);

// Equal as values: reals compare equal or both NaN, so that a NaN read and
// written back counts as kept; dates compare to the second, as XML keeps them.
bool SameValue(const platform::foundation::PropertyList& a, const platform::foundation::PropertyList& b);
bool SameDictionary(const platform::foundation::PlistDictionary& a, const platform::foundation::PlistDictionary& b);

}  // namespace fuzz
