// Writes the rotary cabinet's two horn responses as float WAV files for
// inspection.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "plugins/modulation-pitch/horn_responses.h"

namespace {

void Put32(std::FILE* f, uint32_t v) {
    const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    std::fwrite(b, 1, 4, f);
}
void Put16(std::FILE* f, uint16_t v) {
    const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    std::fwrite(b, 1, 2, f);
}

bool WriteWav(const std::string& path, const float* samples, int32_t count, uint32_t rate) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const uint32_t bytes = static_cast<uint32_t>(count) * 4;
    std::fwrite("RIFF", 1, 4, f);
    Put32(f, 36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    Put32(f, 16);
    Put16(f, 3);  // IEEE float
    Put16(f, 1);
    Put32(f, rate);
    Put32(f, rate * 4);
    Put16(f, 4);
    Put16(f, 32);
    std::fwrite("data", 1, 4, f);
    Put32(f, bytes);
    for (int32_t i = 0; i < count; ++i) {
        uint32_t bits;
        static_assert(sizeof bits == sizeof samples[i]);
        std::memcpy(&bits, &samples[i], 4);
        Put32(f, bits);
    }
    const bool ok = std::ferror(f) == 0;
    return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: horn-response OUTPUT_DIRECTORY\n");
        return 2;
    }
    const struct {
        HornResponse which;
        const char* name;
    } responses[] = {{HornResponse::kDirect, "horn-direct"}, {HornResponse::kReflected, "horn-reflected"}};
    std::vector<float> samples(kHornResponseLength);
    for (const auto& r : responses) {
        SynthesiseHornResponse(r.which, samples.data());
        const std::string path = std::string(argv[1]) + "/" + r.name + ".wav";
        if (!WriteWav(path, samples.data(), kHornResponseLength, static_cast<uint32_t>(kHornResponseRate))) {
            std::fprintf(stderr, "horn-response: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s: %d samples\n", path.c_str(), kHornResponseLength);
    }
    return 0;
}
