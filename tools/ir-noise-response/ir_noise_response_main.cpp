// Writes exponentially decaying noise responses (mono, stereo, B-format, 5.1)
// as float WAV files with the reverb's description chunk; see README.md.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Layout {
    const char* name;
    std::vector<const char*> sinks;
};

const Layout kLayouts[] = {
    {"mono", {"C"}},
    {"stereo", {"L", "R"}},
    {"bformat", {"B-format W", "B-format X", "B-format Y", "B-format Z"}},
    {"5.1", {"L", "R", "C", "LFE", "Ls", "Rs"}},
};

std::string Le32(uint32_t v) {
    return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}
std::string Le16(uint16_t v) { return {char(v), char(v >> 8)}; }

std::string Chunk(const char* id, const std::string& body) {
    return std::string(id, 4) + Le32(uint32_t(body.size())) + body + (body.size() % 2 ? std::string(1, '\0') : "");
}

std::string Description(const Layout& layout) {
    std::string dict;
    for (size_t c = 0; c < layout.sinks.size(); ++c) {
        const std::string d = std::to_string(c + 1);
        dict += "<key>Sink" + d + "</key><string>" + layout.sinks[c] + "</string>";
        dict += "<key>Source" + d + "</key><string>S1</string>";
    }
    const char* keys[12] = {"BfRotate",   "BfTilt",          "BfPattern",      "BfFrontExt",
                            "BfRearExt",  "BfZoom",          "BfCenterTrim",   "BfFrontLeftTrim",
                            "BfRearLeftTrim", "BfRearTrim",  "BfRearRightTrim", "BfFrontRightTrim"};
    for (const char* key : keys) {
        const bool half = std::strcmp(key, "BfPattern") == 0 || std::strcmp(key, "BfZoom") == 0;
        dict += std::string("<key>") + key + "</key><real>" + (half ? "0.5" : "0") + "</real>";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + dict + "</dict></plist>\n";
}

bool Number(const char* text, double low, double high, double* value) {
    char* end = nullptr;
    *value = std::strtod(text, &end);
    return end != text && *end == '\0' && std::isfinite(*value) && *value >= low && *value <= high;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 7) {
        std::fprintf(stderr, "usage: ir-noise-response mono|stereo|bformat|5.1 RT60 RATE LENGTH SEED OUTPUT.wav\n");
        return 2;
    }
    const Layout* layout = nullptr;
    for (const Layout& l : kLayouts)
        if (std::strcmp(argv[1], l.name) == 0) layout = &l;
    double rt60, rate, length, seed;
    if (!layout || !Number(argv[2], 0.01, 100.0, &rt60) || !Number(argv[3], 8000.0, 384000.0, &rate) ||
        !Number(argv[4], 0.001, 60.0, &length) || !Number(argv[5], 0.0, 4294967295.0, &seed)) {
        std::fprintf(stderr, "ir-noise-response: a layout, RT60 0.01..100 s, rate 8000..384000 Hz, "
                             "length 0.001..60 s and a seed 0..4294967295 are needed\n");
        return 2;
    }
    const uint32_t channels = uint32_t(layout->sinks.size());
    const uint32_t frames = uint32_t(length * rate + 0.5);
    std::vector<float> samples(size_t(frames) * channels);
    for (uint32_t c = 0; c < channels; ++c) {
        uint32_t state = uint32_t(seed) + c;
        for (uint32_t n = 0; n < frames; ++n) {
            state = state * 1664525u + 1013904223u;
            const double noise = double(int32_t(state)) / 2147483648.0;
            const double envelope = std::pow(10.0, -3.0 * n / (rt60 * rate));
            samples[size_t(n) * channels + c] = n == 0 ? 0.5f : float(0.25 * noise * envelope);
        }
    }
    std::string data(samples.size() * 4, '\0');
    std::memcpy(data.data(), samples.data(), data.size());  // little-endian IEEE floats
    const std::string format = Le16(3) + Le16(uint16_t(channels)) + Le32(uint32_t(rate)) +
                               Le32(uint32_t(rate) * 4 * channels) + Le16(uint16_t(4 * channels)) + Le16(32) + Le16(0);  // no extension
    std::string body = "WAVE" + Chunk("fmt ", format);
    if (channels > 2) body += Chunk("CVIR", Description(*layout));
    body += Chunk("data", data);
    const std::string file = "RIFF" + Le32(uint32_t(body.size())) + body;

    // Written beside the target and renamed, so that a failed write leaves
    // no half file under the asked name.
    const std::string temporary = std::string(argv[6]) + ".part";
    std::FILE* f = std::fopen(temporary.c_str(), "wb");
    const bool written = f && std::fwrite(file.data(), 1, file.size(), f) == file.size();
    const bool closed = f && std::fclose(f) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), argv[6]) != 0) {
        std::remove(temporary.c_str());
        std::fprintf(stderr, "ir-noise-response: cannot write %s\n", argv[6]);
        return 1;
    }
    return 0;
}
