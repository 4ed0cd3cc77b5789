#include "toolkit/foundation/memory.h"

#include <cstdlib>
#include <cstring>
#include <new>

GMemBlock::GMemBlock(uint32_t size, bool) { Allocate(size); }
GMemBlock::~GMemBlock() { Free(); }

void GMemBlock::Free() {
    std::free(data_);
    data_ = nullptr;
    size_ = 0;
    spare_ = 0;
}

bool GMemBlock::Allocate(uint32_t size) {
    Free();
    if (size == 0) return true;
    data_ = static_cast<uint8_t*>(std::malloc(size));
    if (data_ == nullptr) return false;
    size_ = size;
    return true;
}

void GMemBlock::Clear() {
    if (data_) std::memset(data_, 0, size_);
}

void GFillBytes(void* pointer, uint8_t value, size_t count) { std::memset(pointer, value, count); }

size_t GInvertBytes(void* pointer, size_t count) {
    uint8_t* bytes = static_cast<uint8_t*>(pointer);
    if ((reinterpret_cast<uintptr_t>(pointer) & 1) != 0 || count % 4 != 0) {
        for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(~bytes[i]);
        return count;
    }
    const size_t words = count / 4;
    for (size_t i = 0; i < words; ++i) {
        uint32_t w;
        std::memcpy(&w, bytes + 4 * i, 4);
        w = ~w;
        std::memcpy(bytes + 4 * i, &w, 4);
    }
    return words;
}

int GBitTest(const uint8_t* bytes, uint32_t i) { return (bytes[i / 8] >> (7 - i % 8)) & 1; }
void GBitSet(uint8_t* bytes, uint32_t i) { bytes[i / 8] |= static_cast<uint8_t>(0x80 >> (i % 8)); }
void GBitClear(uint8_t* bytes, uint32_t i) { bytes[i / 8] &= static_cast<uint8_t>(~(0x80 >> (i % 8))); }
void GBitToggle(uint8_t* bytes, uint32_t i) { bytes[i / 8] ^= static_cast<uint8_t>(0x80 >> (i % 8)); }

namespace {

// A plain block keeps its requested size just before the bytes it hands out.
constexpr size_t kHeader = alignof(std::max_align_t);

}  // namespace

void* GNewPtr(size_t size) {
    uint8_t* block = static_cast<uint8_t*>(std::malloc(size + kHeader));
    if (block == nullptr) return nullptr;
    std::memcpy(block, &size, sizeof size);
    return block + kHeader;
}

size_t GGetPtrSize(const void* pointer) {
    if (pointer == nullptr) return 0;
    size_t size;
    std::memcpy(&size, static_cast<const uint8_t*>(pointer) - kHeader, sizeof size);
    return size;
}

void GDisposePtr(void* pointer) {
    if (pointer) std::free(static_cast<uint8_t*>(pointer) - kHeader);
}

bool GHandlesEqual(GHandle a, GHandle b) {
    if (a == nullptr && b == nullptr) return true;
    if (a == nullptr || b == nullptr) return false;
    return a->bytes == b->bytes;
}

bool GHandleIsLocked(GHandle h) { return h && (h->state & 0x80); }
// A nil handle cannot be read: its error counts as purgeable.
bool GHandleIsPurgeable(GHandle h) { return h == nullptr || (h->state & 0x40); }
bool GHandleIsResource(GHandle h) { return h && (h->state & 0x20); }

namespace {

uint32_t gModifierMasks[4] = {1, 2, 4, 8};

}  // namespace

void GSetModifierMask(uint32_t role, uint32_t mask) {
    if (role < 4) gModifierMasks[role] = mask;
}
uint32_t GGetModifierMask(uint32_t role) { return role < 4 ? gModifierMasks[role] : 0; }
