#pragma once
// The order of file names: files opened together and audio files added to a
// document together are taken in this order. Composed and decomposed
// characters are equal, so are full-width and half-width forms; case is
// ignored, diacritics and punctuation count, and digits compare as numbers
// ("a9" before "a10").

#include <string>
#include <vector>

// Negative, 0 or positive, for UTF-8 names.
int SvCompareStrings(const std::string& a, const std::string& b);
// Sorts in place; names that compare equal keep their order.
void SvSortStringArray(std::vector<std::string>& names);
