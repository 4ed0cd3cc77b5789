#pragma once

// Checks the structure of a binary property list before it is decoded, so
// that the decoder only ever sees input whose every offset, count and
// reference lies inside the bytes that exist.

#include "platform/foundation/plist_limits.h"

#include <string>
#include <string_view>

namespace platform::foundation {

// Answers true when `bytes` (starting with "bplist00") is a well-formed binary
// property list of the types this system keeps; else false and a message.
bool checkBinaryPropertyList(std::string_view bytes, std::string& error);

}  // namespace platform::foundation
