// The path's stream record. Every field is a raw 32-bit word in the
// machine's little-endian order, outside the stream's byte-order handling.
#include <bit>
#include <memory>
#include <new>

#include "toolkit/foundation/exceptions.h"
#include "toolkit/foundation/stream.h"
#include "toolkit/views/drawing/path.h"

static_assert(std::endian::native == std::endian::little, "the path record stores words as the machine holds them");

namespace {

void WriteWord(GStream& stream, uint32_t word) { GWriteRawWord(stream, &word); }

uint32_t ReadWord(GStream& stream) {
    uint32_t word = 0;
    GReadRawWord(stream, &word);
    return word;
}

// Whether the words end with a whole element.
bool EndsWithWholeElement(const uint32_t* words, int32_t count) {
    int64_t position = 0;
    while (position < count) position += GPath::ElementSize(static_cast<int32_t>(words[position]));
    return position == count;
}

}  // namespace

GStream& GPath::Write(GStream& stream) const {
    WriteWord(stream, kPathTag);
    WriteWord(stream, static_cast<uint32_t>(kPathVersion));
    WriteWord(stream, static_cast<uint32_t>(count_));
    GThrowIf(!stream.WriteAll(words_.get(), static_cast<uint32_t>(count_) * sizeof(uint32_t)));
    return stream;
}

// The words are read into an array of their own and taken over only when the
// whole record is sound, so that a damaged record leaves the path unchanged.
// The count is checked against what the stream holds before any allocation.
GStream& GPath::Read(GStream& stream) {
    const uint32_t tag = ReadWord(stream);
    const int32_t version = static_cast<int32_t>(ReadWord(stream));
    GThrowIf(tag != kPathTag);
    GThrowIf(version != kPathVersion);
    const int32_t count = static_cast<int32_t>(ReadWord(stream));
    GThrowIf(count < 0 || static_cast<uint32_t>(count) > stream.Remaining() / sizeof(uint32_t));
    std::unique_ptr<uint32_t[]> words;
    if (count > 0) {
        words.reset(GCheckAlloc(new (std::nothrow) uint32_t[size_t(count)]));
        GThrowIf(!stream.ReadAll(words.get(), static_cast<uint32_t>(count) * sizeof(uint32_t)));
        GThrowIf(!EndsWithWholeElement(words.get(), count));
    }
    words_ = std::move(words);
    count_ = capacity_ = count;
    MarkBoundsDirty();
    return stream;
}
