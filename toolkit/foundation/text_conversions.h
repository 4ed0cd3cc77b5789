#pragma once
// Small string services: numbers to text and back, printf-style formatting,
// Pascal strings (a length byte and up to 255 characters) for the platform's
// file and menu calls, wildcard matching of file names, and typographic
// quotes for display.

#include <cstdint>
#include <string>

// Formatted text is cut at 1023 characters.
std::string GStrFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string GLongToString(long value);
std::string GLongLongToString(int64_t value);
// decimals 0: "%f"; 1..9: cut (not rounded) to that many decimals, with a
// "," after every third character left of the point.
std::string GFloatToString(float value, int decimals);
long GStringToLong(const std::string& text);
float GStringToFloat(const std::string& text);
int64_t GStringToLongLong(const std::string& text);

std::string GPStringToString(const unsigned char* pascal);
// Copies min(length, maximum, 255) characters after the length byte; returns the count.
int GStringToPString(const std::string& text, unsigned char* out, int maximum);
// Results live in a ring of 8 buffers: valid until eight more conversions.
const unsigned char* GCStringToTempPString(const char* text);
const unsigned char* GStringToTempPString(const std::string& text);

char* GStrReverse(char* text);
std::string GStrCopy(const std::string& text);
void GStrUnshare(std::string& text);
std::string GTypographicQuotes(const std::string& text);

enum GGlobResult : int {
    kGlobMatch = 1,
    kGlobPatternEnded = 2,
    kGlobTextEnded = 3,
    kGlobClassMismatch = 4,
    kGlobLiteralMismatch = 5,
    kGlobMalformed = 6,
};
int GGlobMatch(const char* pattern, const char* text);
bool GGlobMatches(const std::string& pattern, const std::string& text);
