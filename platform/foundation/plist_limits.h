#pragma once

// What the property-list reader and writer accept, shared by their checks.

namespace platform::foundation {

// Deepest nesting of arrays and dictionaries that is read or written.
inline constexpr int kMaxPlistDepth = 512;

// Seconds since 2001-01-01 that a date may hold: the decoder keeps them in
// 32 bits, from 1932-12-13 20:45:52 to 2069-01-19 03:14:07 UTC.
inline constexpr long long kMinPlistDateSeconds = -2147483648LL;
inline constexpr long long kMaxPlistDateSeconds = 2147483647LL;

}  // namespace platform::foundation
