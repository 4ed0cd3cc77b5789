#pragma once
// The file names another program drops or pastes (a text/uri-list, or one
// absolute path a line): local files only, percent escapes decoded, none
// that holds a NUL byte.

#include <string>
#include <vector>

std::vector<std::string> SvPasteboard_FilePaths(const std::string& uriList);
