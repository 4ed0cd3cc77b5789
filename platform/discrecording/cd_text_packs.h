#pragma once
// The CD-Text packs of a disc's lead-in, made from a CD-Text block: 18-byte
// packs (type, track, sequence number, block and character position, twelve
// bytes of text, a CRC-16), pack types in ascending order, each type's texts
// for the disc and then for every track, and the three size packs last.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/discrecording/cd_text_block.h"

namespace platform::discrecording {

using CdTextPack = std::array<uint8_t, 18>;

// The pack types this system writes.
inline constexpr uint8_t kPackTitle = 0x80;
inline constexpr uint8_t kPackPerformer = 0x81;
inline constexpr uint8_t kPackSongwriter = 0x82;
inline constexpr uint8_t kPackComposer = 0x83;
inline constexpr uint8_t kPackArranger = 0x84;
inline constexpr uint8_t kPackMessage = 0x85;
inline constexpr uint8_t kPackDiscIdent = 0x86;
inline constexpr uint8_t kPackGenre = 0x87;
inline constexpr uint8_t kPackClosed = 0x8D;
inline constexpr uint8_t kPackMcnIsrc = 0x8E;
inline constexpr uint8_t kPackSizeInfo = 0x8F;

// The CRC of a pack's first 16 bytes: CRC-16 with polynomial
// x^16 + x^12 + x^5 + 1, start value 0, the result inverted.
uint16_t CdTextCrc(const uint8_t* bytes, size_t count);

// The packs of one block (block number 0) for tracks 1 to lastTrack; none
// for an empty block, and none (with a message) when the texts need more
// than 253 packs or a text cannot be written in ISO Latin-1.
std::optional<std::vector<CdTextPack>> MakeCdTextPacks(const SvCdTextBlock& block, int lastTrack,
                                                       std::string* error = nullptr);

// UTF-8 text in ISO Latin-1 bytes; nothing for a character above U+00FF.
std::optional<std::string> ToLatin1(const std::string& utf8);

}  // namespace platform::discrecording
