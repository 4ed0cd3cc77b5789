#pragma once

// Checks, before an XML property list is decoded, what the decoder would take
// silently: nesting deeper than kMaxPlistDepth, integers outside 64 bits and
// dates that are malformed or outside the range a date can hold.

#include "platform/foundation/plist_limits.h"

#include <string>
#include <string_view>

namespace platform::foundation {

bool checkXmlPropertyList(std::string_view text, std::string& error);

}  // namespace platform::foundation
