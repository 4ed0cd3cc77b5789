#pragma once
// The waveform overview a sequencer leaves with an audio file ('CXWV': a
// chunk in the file, a ".ovw" side file, or resource 'CXWV' 128), shown
// until the background read has built the file's own overview. The walk
// over RIFF and IFF chunks used to find it lives here too.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/carbon/four_char_code.h"

// One chunk read from a file.
struct SvChunkData {
    std::vector<uint8_t> mData;  // without the 8-byte header
    uint32_t mID = 0;
    int64_t ckFilePos = 0;      // the chunk's header
    int64_t nextCkFilePos = 0;  // the next chunk's header
};

// 'AIFF', 'WAVE' or 'REX2' when the first 16 bytes of a file match that
// form; 0 otherwise (also for fewer than 16 bytes).
platform::carbon::FourCharCode SvChunkFormOf(std::span<const uint8_t> first16);

// Finds the last chunk with the code (0: any) in a RIFF or IFF file; sizes
// are little-endian and unsigned for Finder type 'WAVE', big-endian and
// signed otherwise. 1 found, 0 not found, -1 the file cannot be opened, -2
// it is not chunk-based, -3 the headers cannot be read, -5 a chunk's data
// cannot be read (it runs past the file or the form).
int SvFindChunk(const std::string& path, platform::carbon::FourCharCode finderType, uint32_t code, SvChunkData& out);

// A sequencer overview with its two words in host order.
struct SvSequencerOverview {
    uint32_t length = 0;     // audio frames covered
    uint32_t timeStamp = 0;  // seconds in the file-date epoch
    std::vector<uint8_t> entries;  // two signed bytes per 256 frames
};

// Reads a file's overview from its chunk, side file or resource.
std::optional<SvSequencerOverview> SvLoadSequencerOverview(const std::string& path);

// Decodes an overview into 147-frame values: channel 0 from the upper
// byte (negated, times 256), channel 1 (when given) from the lower byte.
// Values past the overview's length or its entries are 0.
void SvDecodeSequencerOverview(const SvSequencerOverview& overview, int16_t* buffer0, int16_t* buffer1,
                               int64_t bufferLength);

// Fills the overview buffers from the sequencer overview of the files, or
// leaves them as they are. path1 is empty for a mono file, equal to path0
// for two channels in one file, or the right file of a split pair.
void SvImportSequencerOverview(const std::string& path0, const std::string& path1, int16_t* buffer0,
                               int16_t* buffer1, int64_t bufferLength);
