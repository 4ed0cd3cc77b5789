#pragma once
// The convolution reverb's setting record: 2000 bytes, version 3, in the
// byte order of the machine that wrote it. It holds the header, the
// impulse-response file (a 70-byte file record kept for its layout, and the
// POSIX path, which is the reference), the response source, both parameter
// sets (the one in use and the stored set of the other source) and the seed
// of the synthesized response. Reading checks every field against the
// bytes actually given; the shell applies what it reads.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

constexpr long kReverbSettingSize = 2000;
constexpr int16_t kReverbSettingVersion = 3;
constexpr int32_t kReverbValueCount = 85;
constexpr int32_t kReverbPlugInId = 231;
// Parameters kept per set: 1..55 in the first block, 63..83 in the second.
constexpr long kFirstBlockEnd = 56;
constexpr long kSecondBlockStart = 63, kSecondBlockEnd = 84;
constexpr int16_t kNoVolume = -32767;

struct SReverbSetting {
    int16_t version = kReverbSettingVersion;
    uint8_t subId = 0;
    int32_t valueCount = kReverbValueCount;
    // The file record as written (volume, folder, Pascal name); layout only.
    int16_t volume = kNoVolume;
    int32_t folder = 0;
    std::array<uint8_t, 64> pascalName{};
    int32_t source = 1;  // 0 file, 1 synthesized
    int32_t seed = 0;
    // Indexed by parameter number; slots outside the two blocks stay 0.
    std::array<float, kSecondBlockEnd> values{};
    std::array<float, kSecondBlockEnd> stored{};
    std::string path;  // empty when there is no file

    // Parameters 1 .. presentValues-1 of the first block were in the record;
    // the second block only from version 3 on.
    long PresentValues() const { return valueCount < kFirstBlockEnd ? (valueCount < 1 ? 1 : valueCount) : kFirstBlockEnd; }
    bool HasSecondBlock() const { return version >= 3; }
    // The file name from the Pascal name (at most 63 bytes).
    std::string FileName() const;
};

// Writes the 2000-byte record in this machine's byte order.
void WriteReverbSetting(const SReverbSetting& setting, uint8_t* out);

// Reads a record of `size` bytes (either byte order). Fails (nullopt) for a
// record that is not this plug-in's or that is shorter than its version's
// fields. Versions 0 and 1 kept the start position in the pre-delay slot as
// a negative pre-delay: it is moved to where it belongs.
std::optional<SReverbSetting> ReadReverbSetting(const void* data, long size);
