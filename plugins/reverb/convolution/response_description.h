#pragma once
// The description a multi-channel impulse-response file carries in its
// 'CVIR' chunk: an XML property list naming, for each file channel d, the
// loudspeaker position that excited it ("Source<d>") and the microphone
// that recorded it ("Sink<d>"), plus twelve B-format decoding values. From
// it follow the channels' routing and the way the reverb runs the response.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plugins/reverb/convolution/ir_channel.h"

struct SResponseDescription {
    // Per file channel: output index of its source and sink (-1 unknown);
    // a B-format sink holds its component 0..3 (W, X, Y, Z).
    std::vector<int> source;
    std::vector<int> sink;
    int differingSources = 0;
    int bFormatChannels = 0;
    // BfRotate, BfTilt, BfPattern, BfFrontExt, BfRearExt, BfZoom,
    // BfCenterTrim, BfFrontLeftTrim, BfRearLeftTrim, BfRearTrim,
    // BfRearRightTrim, BfFrontRightTrim.
    std::array<float, 12> bFormat{};
    EProcessMode mode = ePM_Direct;
    std::string modeText;
};

// Host channel kind of each output, for the name tables' lookups.
using OutputKinds = std::vector<long>;

// Output index a source or sink name stands for, given the output kinds;
// B-format sinks answer 100..103. Unknown names answer nothing.
std::optional<int> SourceNameValue(std::string_view name, const OutputKinds& kinds);
std::optional<int> SinkNameValue(std::string_view name, const OutputKinds& kinds);

// Parses a chunk body for a file of `channels` channels. Fails (nullopt)
// on a body that is not an XML property-list dictionary, or that declares
// entities or an internal document type. Each missing B-format value is
// reported on `warnings` (one line each) and keeps its default.
std::optional<SResponseDescription> ParseResponseDescription(std::string_view body, long channels,
                                                             const OutputKinds& kinds, std::string* warnings = nullptr);
