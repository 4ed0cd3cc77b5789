#pragma once
// Builds the convolution reverb's impulse response from the builder values
// a build started with: synthesized from noise, or cut from a sampled file
// (WAV or AIFF; a file of more than two channels described by its 'CVIR'
// chunk), converted to the build rate, routed to rows and outputs, and
// shaped by the envelopes and the filter. Runs on the loader thread.

#include <array>
#include <string>
#include <vector>

#include "plugins/reverb/convolution/convolution_reverb_dsp.h"
#include "plugins/reverb/convolution/response_description.h"

// B-format decode gains (W, X, Y, Z per output) for the speaker positions
// and the description's twelve values.
std::array<std::vector<float>, 4> BFormatDecodeGains(const SOutputLayout& layout, const std::array<float, 12>& bFormat);

// Fails (false, nothing in `built`) when the file cannot be read, its chunk
// does not parse, the selection is empty or no record finds a file channel.
bool BuildSampledResponse(const CConvolutionReverbDSP::SBuildRequest& request, SBuiltResponse& built,
                          std::string* error = nullptr);
bool BuildSynthesizedResponse(const CConvolutionReverbDSP::SBuildRequest& request, SBuiltResponse& built);
// The loader's builder: the request's source picks one of the two.
bool BuildConvolutionResponse(const CConvolutionReverbDSP::SBuildRequest& request, SBuiltResponse& built);
