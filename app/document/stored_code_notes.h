#pragma once
// The log note of a code a document stored but that fails its check: the
// document still opens without it, and the log says where it was.

#include <optional>
#include <string>

// Writes one line to stderr naming the code ("ISRC", "UPC/EAN code") and the
// track it belonged to; no track name means the disc's own code.
void SvNote_DroppedStoredCode(const std::string& code, const std::optional<std::string>& trackName);

// The note's line without its end of line. Control characters of the name
// are shown as '?' so a stored name cannot add lines to the log.
std::string SvDroppedStoredCodeNote(const std::string& code, const std::optional<std::string>& trackName);
