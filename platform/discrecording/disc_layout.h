#pragma once
// What a burn hands the recorder: the tracks of one disc-at-once audio
// session with their per-track items, the disc-wide settings of the burn,
// and the producer that the recorder asks for the audio while it writes.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/discrecording/cd_text_block.h"

namespace platform::discrecording {

inline constexpr int64_t kFramesPerBlock = 588;
// The block a disc time lies in: a time inside a block counts as that
// block (the division truncates). Every track position on the disc, and
// every time the program shows as the disc's, is taken by this one rule.
inline constexpr int64_t BlockOfDiscTime(int64_t frames) { return frames / kFramesPerBlock; }
// A disc time moved to the start of its block: where the disc has it.
inline constexpr int64_t DiscTimeAsBurnt(int64_t frames) { return BlockOfDiscTime(frames) * kFramesPerBlock; }
inline constexpr int64_t kBytesPerBlock = 2352;
inline constexpr int kBlocksPerSecond = 75;
// Kilobytes a second of a 1x CD burn.
inline constexpr float kSpeedCD1x = 176.4f;
// The pre-gap every disc opens with: 2 seconds.
inline constexpr int32_t kFirstPreGapBlocks = 150;

enum class CopyState { free, protectedOriginal, protectedCopy };

// One audio track: its pre-gap (index 0) and its audio (index 1 on).
struct TrackLayout {
    int32_t preGapBlocks = 0;
    int32_t lengthBlocks = 0;
    std::optional<bool> preEmphasis;       // set only when the option applies
    std::optional<CopyState> copyState;
    std::optional<std::string> isrc;       // 12 ASCII characters
    std::optional<std::vector<uint32_t>> indexPoints;  // index 2 on, blocks from index 1
};

enum class CompletionAction { none, eject, mount };

// The settings of one burn.
struct BurnSettings {
    int numberOfCopies = 1;
    float requestedSpeedKBps = 0.0f;  // 0: the recorder's maximum
    bool overwriteDisc = false;
    bool appendable = false;
    bool verifyDisc = false;
    bool testing = false;
    bool underrunProtection = false;
    CompletionAction completion = CompletionAction::none;
    std::optional<std::string> mediaCatalogNumber;  // 12 or 13 ASCII digits
    std::optional<SvCdTextBlock> cdText;
    // What the disc is called (its document's name); a recorder that writes
    // files names them after it.
    std::optional<std::string> discName;
};

// The source of a burn's audio. The recorder calls it from its own thread,
// track by track, first the pre-gap then the data, in buffers of whole
// blocks of 16-bit little-endian stereo; the address is the byte offset
// inside the pre-gap or the data. Answers the bytes produced; fewer than
// asked means the audio could not be made, and the burn must fail.
class AudioProducer {
public:
    virtual ~AudioProducer() = default;
    virtual int64_t producePreGap(int trackIndex, uint8_t* buffer, int64_t length, int64_t address) = 0;
    virtual int64_t produceData(int trackIndex, uint8_t* buffer, int64_t length, int64_t address) = 0;
    // Why the last call produced fewer bytes than asked, for the user.
    virtual std::string failureReason() const { return {}; }
};

// Blocks as minutes:seconds:frames at 75 frames a second ("mm:ss:ff");
// empty for a negative count.
std::string FormatMsf(int64_t blocks);

}  // namespace platform::discrecording
