#pragma once
// The small interface through which editors and shells read data from a DSP
// object (meter values, analysis results, time since the last block).

#include <cstdint>

// The 32-bit value a GetData answer points to: written as a count or a
// float, and byte-swapped as bits when the caller asks for big-endian.
union TExchangeWord {
    int32_t asLong;
    float asFloat;
    uint32_t asBits;

    void SwapIf(bool swap) {
        if (swap) asBits = __builtin_bswap32(asBits);
    }
};

class CDataExchange {
public:
    CDataExchange() = default;
    virtual ~CDataExchange() = default;
    CDataExchange(const CDataExchange&) = delete;
    CDataExchange& operator=(const CDataExchange&) = delete;

    // No class answers true; kept so that a shell can ask its DSP object.
    virtual bool Query(long selector);

    // A pointer to a value of `size` bytes for item `id` (element `index`), or
    // null when the item is not offered. The value belongs to the object and
    // stays valid until the next call; with `swap`, a 32-bit value comes
    // big-endian.
    virtual const void* GetData(long id, long size, long index, bool swap);

    // Hands a value to the object; the base ignores it.
    virtual void SetData(long id, const void* data, long size, long index, bool swap);

    // The one empty exchange object that shells point to until they know
    // their DSP object.
    static CDataExchange& Empty();
};
