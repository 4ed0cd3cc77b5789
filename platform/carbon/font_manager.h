#pragma once
// The font manager's name look-up: a font name becomes a family number. The
// families are the Type 1 font files (".t1", ".pfb") in the standard font
// folders, numbered from 1 in path order; a name finds the file whose name
// without extension equals it, letters compared without regard to case.
// Family 0 is the system font, which draws with the first sans-serif
// family found. The folders are walked once and the families remembered; a
// name not among them walks the folders again, so that a font installed
// while the program runs is found by its name.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform::carbon {

inline constexpr const char* kSystemFontName = "Geneva";

// The folders searched, in order: $XDG_DATA_HOME/fonts (or
// ~/.local/share/fonts), ~/.fonts, /usr/local/share/fonts, /usr/share/fonts.
std::vector<std::filesystem::path> fontFolders();

// The family number of the name: 0 when no family has it; the system
// font's own name finds the family it draws with (0 when there is none).
int16_t fontNumber(const std::string& name);
// The name of a family; family 0 gives the system font's name.
std::string fontName(int16_t family);
// The file of a family; empty for family 0 or an unknown number.
std::filesystem::path fontFile(int16_t family);
// Names compared without regard to case.
bool equalFontNames(const std::string& a, const std::string& b);

// Replaces the folders searched (tests); an empty list restores the default.
// The next look-up walks the folders again.
void setFontFoldersForTesting(const std::vector<std::filesystem::path>& folders);

}  // namespace platform::carbon
