#pragma once
// The application's resources: the folder "Resources" beside the program
// (found from /proc/self/exe) with the pictures, the string tables, the Help
// menu list and the information dictionary.

#include <filesystem>
#include <optional>
#include <string>

#include "platform/foundation/property_list.h"

std::filesystem::path SvResources_Folder();
// Replaces the folder (tests); empty restores the one beside the program.
void SvResources_SetFolder(const std::filesystem::path& folder);
// The resource `name` of `type` ("SvSplash", "png"), in `subfolder` when one
// is given; nothing when it is not there.
std::optional<std::filesystem::path> SvResources_Find(const std::string& name, const std::string& type,
                                                      const std::string& subfolder = {});
// Loads every string table of the folder into the process-wide tables.
bool SvResources_LoadStringTables();
// The information dictionary ("Info.plist"); empty when missing or damaged.
platform::foundation::PlistDictionary SvResources_InfoDictionary();
