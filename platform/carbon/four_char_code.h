#pragma once

#include <cstdint>
#include <string>

namespace platform::carbon {

// A four-character code (resource type, file type, creator) held as the four
// characters in file order, first character in the high byte.
using FourCharCode = std::uint32_t;

constexpr FourCharCode fourCharCode(const char (&text)[5]) {
  return (FourCharCode(std::uint8_t(text[0])) << 24) | (FourCharCode(std::uint8_t(text[1])) << 16) |
         (FourCharCode(std::uint8_t(text[2])) << 8) | FourCharCode(std::uint8_t(text[3]));
}

// The four characters, for messages and logs.
std::string fourCharText(FourCharCode code);

}  // namespace platform::carbon
