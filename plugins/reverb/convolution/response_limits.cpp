#include "plugins/reverb/convolution/response_limits.h"

#include <cstdio>

#include "platform/quarrix/au_file_io.h"

std::string ResponseHeaderRefusal(long channels, int64_t frames, double rate) {
    if (channels <= 0 || frames <= 0) return "no audio in the file";
    char text[160];
    if (!(rate >= kLowestResponseRate && rate <= kHighestResponseRate)) {
        std::snprintf(text, sizeof text, "sample rate %.0f Hz outside %.0f to %.0f kHz", rate,
                      kLowestResponseRate / 1000.0, kHighestResponseRate / 1000.0);
        return text;
    }
    const double seconds = static_cast<double>(frames) / rate;
    if (seconds > kLongestResponseSeconds) {
        std::snprintf(text, sizeof text, "%.1f s long, at most %.1f s", seconds, kLongestResponseSeconds);
        return text;
    }
    return {};
}

std::string ResponseFileRefusal(const std::filesystem::path& path) {
    platform::quarrix::CAuFileIO file;
    if (file.Open(path.string()) != 0) return "not a sound file";
    return ResponseHeaderRefusal(file.NumChannels(), file.NumFrames(), static_cast<double>(file.SampleRate()));
}
