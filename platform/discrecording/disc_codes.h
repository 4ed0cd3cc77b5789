#pragma once
// The two codes a disc carries besides its audio: a track's ISRC, exactly 12
// characters of A-Z and 0-9, and the disc's media catalogue number (UPC/EAN),
// 12 or 13 digits. Every place that takes a code from the user, a document
// or a burn asks these checks, so a code that would add lines to a cue sheet
// or garble the subchannel never gets past the first door it meets.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/discrecording/disc_layout.h"

bool SvIsValidIsrc(std::string_view code);
bool SvIsValidMcn(std::string_view code);

// A code as the user typed it, with ASCII letters in upper case: typing
// "usabc2600001" means "USABC2600001". Nothing else is changed, so a typed
// space or separator still fails the check.
std::string SvCodeAsTyped(std::string_view typed);

namespace platform::discrecording {

// Why the codes of a burn cannot be written (the first bad one), or nothing
// when every ISRC and the catalogue number are valid.
std::optional<std::string> BadDiscCode(const std::vector<TrackLayout>& tracks, const BurnSettings& settings);

}  // namespace platform::discrecording
