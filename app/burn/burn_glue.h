#pragma once
// Between the document's burn producer and the engine: the burn reads a
// finished disc-image file, or the engine renders the disc in burn mode
// while the recorder writes. Main thread except the fetch, which the
// recorder's thread calls.

#include <cstdint>
#include <optional>
#include <string>

class SvDocData;

// The file of the document's only region when the disc is that one region
// in disc-image format; nothing otherwise.
std::optional<std::string> SvBurnGlue_DiscImageFileRef(const SvDocData* docData);
// With a file: the engine opens it as the disc image it reads. Without: the
// engine takes the document's burn playlist. False when either fails.
bool SvBurnGlue_Begin(const SvDocData* docData, const std::optional<std::string>& discImage);
// Fills `frames` frames of 16-bit stereo from the disc offset. False when
// they are not the disc's audio: a source file could not be read.
bool SvBurnGlue_FetchCdda(int64_t audioOffset, int64_t frames, uint8_t* buffer);
// Closes the disc image or gives the engine back.
void SvBurnGlue_End();
