#pragma once
// The library's version, for hosts and version-search tools.

extern "C" {
extern const double PluvexVersionNumber;
extern const char PluvexVersionString[];
}
