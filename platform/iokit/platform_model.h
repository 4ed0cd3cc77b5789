#pragma once
// The name of the computer model the program runs on, as the firmware gives
// it: the DMI product name on PCs, the device tree's model on boards that
// have one. Asking never fails loudly: without either source the answer is
// empty, and callers treat an empty name as an unknown model.

#include <cstddef>
#include <string>
#include <vector>

namespace platform::iokit {

// Where the name is looked for, in order; the first readable, non-empty
// source wins.
const std::vector<std::string>& DefaultModelSources();

// The first line of the first readable, non-empty source, without trailing
// white space or zero bytes, at most 255 characters; empty when none.
std::string ReadModelName(const std::vector<std::string>& sources = DefaultModelSources());

// Writes the name into `buffer` (cleared first), at most size - 1 bytes and
// always zero-terminated; false when the buffer is unusable or no name was
// found (the buffer is then empty).
bool GetPlatformModelName(char* buffer, size_t size);

}  // namespace platform::iokit
