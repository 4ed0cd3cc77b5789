#pragma once
// Keyed archives: the stored form of property snapshots and of the hosts'
// user dictionaries. An archive is a property list that names the class of
// its root, so that one kind of archive is never read as another.

#include <optional>
#include <string>

#include "platform/foundation/property_list.h"

using PLVArchiveValue = platform::foundation::PropertyList;
using PLVArchiveArray = platform::foundation::PlistArray;
using PLVArchiveDictionary = platform::foundation::PlistDictionary;
using PLVData = platform::foundation::PlistData;

// Nothing when a value cannot be stored faithfully (text that is not UTF-8).
std::optional<PLVData> PLVArchiveEncode(const std::string& className, const PLVArchiveDictionary& root);
// The root dictionary when the bytes are an intact archive of `className`.
std::optional<PLVArchiveDictionary> PLVArchiveDecode(const std::string& className, const PLVData& bytes);

// Plain text of a value for debug output.
std::string PLVArchiveDescription(const PLVArchiveValue& value);
