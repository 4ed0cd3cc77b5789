#pragma once
// The property snapshot a validation hands back: the validation tool opens
// the unit anyway, so it takes the snapshot there and writes it to a file the
// host gave it, and the host never has to load the plug-in's library itself
// to fill its cache. The bytes are the snapshot's stored archive, read as a
// stored cache is.

#include <optional>

#include "au-cache/archive.h"
#include "platform/audiounit/instance.h"

// Names the descriptor, open in the tool, that gets the snapshot.
constexpr const char kPLVPropertiesFdVariable[] = "SENVOLA_UNIT_PROPERTIES_FD";

// In the tool: writes the unit's snapshot to the descriptor the host named;
// false when none was named or the writing failed.
bool PLVHandBackProperties(const platform::audiounit::Instance& unit);

// In the host: what the tool wrote to `fd` (a file, read from its start);
// nothing when it wrote nothing or more than a snapshot can take.
std::optional<PLVData> PLVReadHandedBackProperties(int fd);
