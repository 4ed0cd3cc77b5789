#pragma once
// Texts stored by the previous version: bytes read as a C string, kept only
// when they are UTF-8 text that a property list can hold, so that a
// converted document can always be saved again.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// The bytes up to their first NUL and at most maxBytes long (cut before a
// character that would not fit whole); empty when they are not such text.
std::string SvOlderText(std::span<const uint8_t> bytes, size_t maxBytes = 255);
