#pragma once
// The loudest sample of each channel in a block of interleaved 16-bit
// frames, as the overview stores it: the negated magnitude (-32768 full
// scale, 0 silence). The block is scanned as whole vectors of frames with
// a running minimum and maximum per lane, so the scan keeps up with the
// disk; the position of a loud sample is asked for separately, and only
// when it matters.

#include <cstdint>

// The negated largest magnitude of each of `channels` (1 to 6) channels
// over `frameCount` frames into smallest[0 .. channels-1]; 0 for no frames.
void SvBlockSmallestMagnitudes(const int16_t* frames, int64_t frameCount, int channels, int16_t* smallest);

// The index of the first frame whose sample in `channel` has the negated
// magnitude `magnitude`; frameCount when there is none.
int64_t SvFirstFrameWithMagnitude(const int16_t* frames, int64_t frameCount, int channels, int channel,
                                  int16_t magnitude);
