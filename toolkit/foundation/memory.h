#pragma once
// Small memory services: an owning byte block for work buffers, byte filling
// and inversion, bit arrays (bit 0 is the top bit of the first byte), plain
// and relocatable blocks, and the modifier-key masks of event handling.

#include <cstddef>
#include <cstdint>
#include <vector>

class GMemBlock {
public:
    GMemBlock() = default;
    GMemBlock(uint32_t size, bool unused);
    ~GMemBlock();
    GMemBlock(const GMemBlock&) = delete;
    GMemBlock& operator=(const GMemBlock&) = delete;

    // Frees the old block; size 0 succeeds with no block.
    bool Allocate(uint32_t size);
    void Clear();
    uint8_t* Data() const { return data_; }
    uint32_t Size() const { return size_; }

private:
    void Free();
    uint8_t* data_ = nullptr;
    uint32_t size_ = 0;
    uint32_t spare_ = 0;
};

void GFillBytes(void* pointer, uint8_t value, size_t count);
// Returns the number of bytes, or of 32-bit words when it could take words.
size_t GInvertBytes(void* pointer, size_t count);
int GBitTest(const uint8_t* bytes, uint32_t i);
void GBitSet(uint8_t* bytes, uint32_t i);
void GBitClear(uint8_t* bytes, uint32_t i);
void GBitToggle(uint8_t* bytes, uint32_t i);

void* GNewPtr(size_t size);
size_t GGetPtrSize(const void* pointer);
void GDisposePtr(void* pointer);

// A relocatable block: its bytes and its state flags (bit 7 locked,
// bit 6 purgeable, bit 5 resource).
struct GHandleBlock {
    std::vector<uint8_t> bytes;
    uint8_t state = 0;
};
using GHandle = GHandleBlock*;

bool GHandlesEqual(GHandle a, GHandle b);
bool GHandleIsLocked(GHandle h);
bool GHandleIsPurgeable(GHandle h);
bool GHandleIsResource(GHandle h);

// Roles 0 shift, 1 control, 2 option, 3 command.
void GSetModifierMask(uint32_t role, uint32_t mask);
uint32_t GGetModifierMask(uint32_t role);
