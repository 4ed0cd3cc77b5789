#pragma once
// The burn's texts: the table "StrBurning" with the English text as key,
// and the filling of its patterns. Patterns come from a table that the
// user may edit, so they are filled by our own substitution, never handed
// to printf: "%d" and "%@" take the next value, "%1$d" and "%2$@" a value by
// its place, "%%" is a percent sign; anything else stays as it stands.

#include <filesystem>
#include <string>
#include <vector>

std::string SvBurn_Str(const std::string& key, const std::string& defaultValue = {});
std::string SvBurn_Fill(const std::string& pattern, const std::vector<std::string>& values);
// "Disc %1$d of %2$d" (key "SvString_discXofY") filled with the copy number from 1.
std::string SvBurn_DiscXofY(int copyIndex, int copyCount);
// The message after a burn to a disc image, naming the image and its folder
// (key "SvString_discImageSaved").
std::string SvBurn_DiscImageSavedText(const std::filesystem::path& image);
