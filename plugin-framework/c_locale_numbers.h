#pragma once
// Number texts in the C locale whatever the process locale is, so that a
// parameter shows "1.5" and reads "1.5" the same on every desktop.

#include <cstddef>

// snprintf of one floating-point argument in the C locale. `format` must
// hold exactly one floating-point conversion (see IsSingleFloatFormat).
int FormatNumberC(char* text, size_t size, const char* format, double value);

// strtof in the C locale.
float ParseFloatC(const char* text, char** end);

// True when `format` has exactly one conversion and it is one of
// f, F, e, E, g, G (flags, width and precision allowed; "%%" is literal).
bool IsSingleFloatFormat(const char* format);

// Copies at most size - 1 characters of `source` and terminates (nothing
// for a size of 0 or less). Returns the characters copied.
long CopyText(char* text, long size, const char* source);
