#pragma once
// The documents open at quit, kept as alias records in the newer preference
// group and opened again at the next launch when the start action asks for it.

#include <functional>
#include <string>
#include <vector>

class SvPrefsSv3;

// Stores the files of the documents, front to back; documents without a
// file (empty paths) and files no alias can be made for are left out. No
// document stores the empty list.
void SvOpenDocs_SaveList(const std::vector<std::string>& documentPaths, SvPrefsSv3& prefs);

// The listed files that can still be found, in list order. A document moved
// within its volume since is found again near its old place.
std::vector<std::string> SvOpenDocs_ListedPaths(const SvPrefsSv3& prefs);

// Opens each listed file that can still be found, in list order, through
// `open`; failures are skipped without a word. The list is not rewritten.
void SvOpenDocs_Reopen(const SvPrefsSv3& prefs, const std::function<bool(const std::string& path)>& open);
