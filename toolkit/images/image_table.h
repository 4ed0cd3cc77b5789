#pragma once
// Numbered images: a caller hands PNG bytes under a number and then asks for
// the picture's alpha, size and platform image by that number. Beside them,
// look-ups of cached images named by a name, "_" and a number.

#include <cstdint>
#include <string>

class GImage;
class GPlatformImage;

struct GImageTableInfo {
    uint32_t recordSize = 36;
    uint32_t number = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint32_t reserved[3] = {255, 0, 0};
};

class GImageTable {
public:
    // Any earlier image of the number goes first; false when the bytes do not decode.
    static bool SetFromPNG(uint32_t number, const void* bytes, uint32_t length);
    static bool Remove(uint32_t number);
    static bool Contains(uint32_t number);
    // The alpha of pixel (x, y) of a colour image; 0 otherwise.
    static uint8_t GetAlpha(uint32_t number, long x, long y);
    static bool GetInfo(uint32_t number, GImageTableInfo* info);
    static const GPlatformImage* GetPlatformImage(const GImageTableInfo* info);
    static void Clear();

    static bool IsNamedCached(const std::string& name, uint32_t number);
    static const GPlatformImage* GetNamedPlatformImage(const std::string& name, uint32_t number);
    static bool ReleaseNamedHold(const std::string& name, uint32_t number);
};
