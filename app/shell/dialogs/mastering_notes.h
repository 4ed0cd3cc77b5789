#pragma once
// The mastering notes: the mastering-info dictionary and the document's
// track list as tab-separated plain text, and writing it to a file.

#include <filesystem>
#include <optional>
#include <string>

#include "platform/foundation/property_list.h"

class SvDocData;
class SvPrefsSv2;

// Which columns of the track list the notes show; the preferences say.
struct SvNotesColumns {
  bool start = true, name = true, length = true, stop = true, pause = true;
  bool copy = true, emphasis = true, isrc = true, comment = true, indexes = true;

  static SvNotesColumns fromPrefs(const SvPrefsSv2& prefs);
};

// Appends the label, then a tab and the value when there is one, then a
// line feed.
void SvMasteringNotes_AppendLine(const std::string& label, const std::optional<std::string>& value,
                                 std::string& target);

// The whole report. Every word and label goes through the "StrTextInfo"
// string table; times are in the current time format.
std::string SvMasteringNotes_BuildText(const platform::foundation::PropertyList& masteringInfo,
                                       const SvDocData& docData, const SvNotesColumns& columns);

// Writes the text through a temporary file that then replaces the target,
// so the target is either the old file or the whole new one. False, with
// the reason in `error`, when the write failed.
bool SvMasteringNotes_WriteFile(const std::filesystem::path& path, const std::string& text,
                                std::string* error = nullptr);
