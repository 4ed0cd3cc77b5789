#pragma once
// A file named by its folder and its name, for the older file calls
// (resource files, file dates, type and creator). Unlike a file reference it
// may name a file that does not exist yet; its folder must exist.

#include <optional>
#include <string>

#include "platform/carbon/file_ref.h"

struct SvFSSpec {
    platform::carbon::FileRef folder;
    std::string name;

    // The failure spec (what a failed conversion answers) is not valid.
    bool isValid() const { return folder.isDefined() && !name.empty(); }
    // The path the file spec names now: its folder's current path joined with the
    // name; nothing when the folder is gone.
    std::optional<std::string> path() const;
};

// The file spec of a path whose folder exists; the file itself need not exist,
// and nothing is created. Nothing for an empty path, a path ending in a
// slash, "." or "..", or a missing folder.
std::optional<SvFSSpec> SvFSSpecFromPath(const std::string& path);
// The path of the file spec; nothing when it cannot be made.
std::optional<std::string> SvPathFromFSSpec(const SvFSSpec& spec);

// The path of an existing file (not a folder) named by the file spec; an empty
// string when there is none.
std::string SvStringWithFSSpec(const SvFSSpec& spec);
// The file spec of a path (a leading "~/" is the home folder). When nothing is
// there and create is set, a folder is made (asFolder) or a file holding one
// space; a folder where a file is asked for, or a file where a folder is,
// gives the failure spec, as does any failure to create.
SvFSSpec SvGetFSSpecForFolder(const std::string& path, bool asFolder, bool create);
inline SvFSSpec SvGetFSSpec(const std::string& path) { return SvGetFSSpecForFolder(path, false, true); }
