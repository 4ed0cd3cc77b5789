#pragma once
// How the dialogs turn field texts into values and back: integers read the
// way a number field reads its leading digits, times in the application's
// time format, and the beep a refused value gets.

#include <cstdint>
#include <functional>
#include <optional>
#include <initializer_list>
#include <string>

// The leading integer of the text ("42abc" is 42, "abc" is 0), clamped to
// 64 bits.
int64_t SvIntegerFromText(const std::string& text);
// The leading number of the text; nothing when the text holds none.
std::optional<double> SvNumberFromText(const std::string& text);
std::string SvTextFromNumber(double value);

// Frames typed in the current time format; nothing for an empty text, a
// text the formatter refuses, or a negative time where none may stand.
std::optional<int64_t> SvFramesFromText(const std::string& text, bool canBeNegative);
std::string SvTextFromFrames(int64_t frames);

// The system beep of a refused value; tests put a counter in its place.
void SvDialogBeep();
void SvSetDialogBeep(std::function<void()> beep);

// A message format with each "%d" filled by the next number in turn.
std::string SvFillNumbers(const std::string& format, std::initializer_list<long long> numbers);
// The "StrMessages" text of a key, filled with numbers.
std::string SvMessageWithNumbers(const char* key, std::initializer_list<long long> numbers);
