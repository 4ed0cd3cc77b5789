#pragma once

#include <filesystem>

#include "platform/carbon/errors.h"
#include "platform/carbon/four_char_code.h"

namespace platform::carbon {

// A file's Finder type and creator codes, kept at the start of the Finder
// info in its AppleDouble sidecar.
struct TypeAndCreator {
  FourCharCode type = 0;
  FourCharCode creator = 0;
};

// fileNotFound when the file is missing; a file without a sidecar or without
// Finder info answers ok with both codes 0; mapReadError for a damaged sidecar.
Status getTypeAndCreator(const std::filesystem::path& file, TypeAndCreator& out);
// Stores the codes, creating the sidecar when it is missing and keeping the
// rest of the Finder info and of the sidecar. fileNotFound when the file is
// missing.
Status setTypeAndCreator(const std::filesystem::path& file, TypeAndCreator codes);

}  // namespace platform::carbon
