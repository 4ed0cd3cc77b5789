#pragma once
// The library's user texts: each is looked up by its English text, which is
// also what shows when no translation exists.

#include <string>

std::string PLVLocalized(const std::string& englishKey);

// Puts the host application's name in place of every "^P".
std::string PLVReplaceHostName(std::string text, const std::string& hostName);

// Fills a printf-style format from the library's texts; the arguments are
// given as already formatted strings or numbers by the callers.
std::string PLVFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
