#include "plugins/reverb/convolution/response_build.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>

#include "platform/audiotoolbox/stream_converter.h"
#include "platform/quarrix/au_file_io.h"
#include "plugins/reverb/convolution/response_file_search.h"
#include "plugins/reverb/convolution/response_limits.h"
#include "plugins/reverb/convolution/response_shaping.h"
#include "plugins/reverb/convolution/synthesized_response.h"

namespace {

constexpr uint32_t kDescriptionChunk = 0x43564952;  // 'CVIR'

using Request = CConvolutionReverbDSP::SBuildRequest;

long KindOf(const SOutputLayout& layout, long output) {
    return output >= 0 && output < static_cast<long>(layout.kinds.size()) ? layout.kinds[output] : -1;
}

long FindKind(const SOutputLayout& layout, long kind) {
    for (size_t k = 0; k < layout.kinds.size(); ++k)
        if (layout.kinds[k] == kind) return static_cast<long>(k);
    return -1;
}

bool LeftSide(long kind) { return kind == 0 || kind == 2 || kind == 4 || kind == 9; }
bool RightSide(long kind) { return kind == 1 || kind == 3 || kind == 5 || kind == 10; }

SResponseShape ShapeFrom(const Request& request) {
    const auto& v = request.values;
    SResponseShape shape;
    shape.volume = {v[11], v[16], v[10], 1.0f, v[21], v[12], v[14], v[13], v[15], v[17], v[19], v[18], v[20]};
    shape.filter = {v[23], v[29], v[22], v[28], v[34], v[24], v[26], v[25], v[27], v[30], v[32], v[31], v[33]};
    shape.filterOn = request.filterOn;
    shape.filterMode = request.filterType;
    shape.filterResonance = v[37];
    shape.cutoffOffset = v[35];
    shape.exponentialDecay = v[64] != 0.0f;
    shape.reverse = v[58] != 0.0f;
    return shape;
}

// One file channel from frame `start` on, as `frames` frames at the build
// rate. At the file's own rate they are read as they lie; otherwise the
// converter pulls the file in chunks through the input procedure, reading
// on past the selection (its filter sees what follows the cut) and silence
// past the file's end.
bool ReadConvertedChannel(platform::quarrix::CAuFileIO& file, long channel, int64_t start, long frames,
                          platform::audiotoolbox::CStreamConverter* converter,
                          SConverterInput& input, std::vector<float>& out) {
    out.assign(static_cast<size_t>(std::max(0L, frames)), 0.0f);
    if (!converter)
        return CConvolutionReverbDSP::ReadChannel(&file, start, frames, static_cast<unsigned short>(channel),
                                                  out.data());
    input.file = &file;
    input.channel = static_cast<unsigned short>(channel);
    input.readPosition = start;
    input.handedOut = -1;
    input.readFailed = false;
    converter->Reset();
    for (long written = 0; written < frames;) {
        const long asked = std::min(frames - written, SConverterInput::kChunkFrames);
        const long produced =
            converter->Fill(out.data() + written, asked, &CConvolutionReverbDSP::ConverterInput, &input);
        if (produced <= 0) return false;
        written += produced;
    }
    return !input.readFailed && !converter->Failed();
}

void ReportRaw(const Request& request, const std::vector<SIRChannel>& records) {
    if (request.listener) request.listener->RawResponseBuilt(request, records);
}

// The file channel that feeds a record, or -1; may move the record's row.
long SourceChannel(const Request& request, const SResponseDescription* description, EProcessMode mode,
                   SIRChannel& record, long fileChannels) {
    const SOutputLayout& layout = request.layout;
    const long inputs = request.inputs, outputs = request.outputs;
    if (description) {
        long found = -1;
        for (long c = 0; c < fileChannels; ++c)
            if (description->source[c] == record.row && description->sink[c] == record.output) {
                found = c;
                break;
            }
        if (found < 0) return -1;
        if (mode == ePM_SharedTail && inputs == 2 && record.row == inputs) {
            const long centre = FindKind(layout, 7);
            for (long c = 0; c < fileChannels; ++c)
                if (centre >= 0 && description->source[c] == centre && description->sink[c] == centre) return c;
        } else if (mode == ePM_Direct && inputs == 2) {
            const long kind = KindOf(layout, record.output);
            if (LeftSide(kind)) record.row = FindKind(layout, 0);
            else if (RightSide(kind)) record.row = FindKind(layout, 1);
            else if (kind == 6 || kind == 7) record.row = inputs;
            else if (kind == 8) return -1;
        } else if ((mode == ePM_Direct && inputs == outputs) ||
                   (mode == ePM_BFormat && description->differingSources == 0 && inputs == outputs && inputs > 2)) {
            record.row = inputs;
        }
        return found;
    }
    const long kind = KindOf(layout, record.output);
    if (inputs == outputs) record.row = record.output;
    else if (inputs == 1) record.row = 0;
    else if (LeftSide(kind)) record.row = FindKind(layout, 0);
    else if (RightSide(kind)) record.row = FindKind(layout, 1);
    else if (kind == 6 || kind == 7 || kind == 8) return fileChannels == 1 && inputs != 2 ? 0 : -1;
    if (record.row < 0) return -1;
    if (fileChannels == 1) return 0;
    if (fileChannels == 2) {
        if (LeftSide(kind) || (kind < 0 && record.output == 0)) return 0;
        if (RightSide(kind) || (kind < 0 && record.output == 1)) return 1;
        return -1;
    }
    // Several channels and no description: channel k feeds output k.
    return record.output < fileChannels ? record.output : -1;
}

// A mono or stereo plug-in has no room for the four components: it plays
// a B-format response as one decoded record per output and row, decoded
// from the original component records.
void PreDecode(std::vector<SIRChannel>& records, std::vector<long>& sources,
               const std::array<std::vector<float>, 4>& gains, long inputs, long outputs, EProcessMode& mode) {
    const long groups = static_cast<long>(records.size()) / 4;
    const bool single = records.size() == 4;
    for (long q = 0; q < groups; ++q) {
        SIRChannel* component[4] = {};
        for (auto& record : records)
            if (record.row == q && record.output >= 0 && record.output <= 3) component[record.output] = &record;
        if (!component[0] || !component[1] || !component[2] || !component[3]) continue;
        const long n = std::min({component[0]->length, component[1]->length, component[2]->length,
                                 component[3]->length});
        std::vector<float> decoded[2];
        for (long i = 0; i < outputs; ++i) {
            decoded[i].resize(n);
            for (long j = 0; j < n; ++j)
                decoded[i][j] = component[0]->samples[j] * gains[0][i] + component[1]->samples[j] * gains[1][i] +
                                component[2]->samples[j] * gains[2][i] + component[3]->samples[j] * gains[3][i];
        }
        for (long i = 0; i < outputs; ++i) {
            component[i]->samples = std::move(decoded[i]);
            component[i]->length = static_cast<int32_t>(n);
        }
        for (size_t k = 0; k < records.size(); ++k)
            if (records[k].row == q && records[k].output >= outputs) sources[k] = -1;
    }
    mode = single ? ePM_Direct : ePM_SharedTail;
    if (single) {
        for (size_t k = size_t(outputs); k < records.size(); ++k) sources[k] = -1;
        if (inputs == 2)
            for (size_t k = 0; k < size_t(outputs); ++k) records[k].row = records[k].output;
    }
}

}  // namespace

std::array<std::vector<float>, 4> BFormatDecodeGains(const SOutputLayout& layout, const std::array<float, 12>& bf) {
    const float rot = bf[0], tilt = bf[1], pattern = bf[2], frontExt = bf[3], rearExt = bf[4], zoom = bf[5];
    auto trim = [&](int k) { return std::pow(10.0f, 0.05f * bf[k]); };
    const float gC = trim(6), gFL = trim(7), gRL = trim(8), gR = trim(9), gRR = trim(10), gFR = trim(11);
    const float tau = static_cast<float>(tilt * 6.283185307 / 360.0);
    const float A = 1.0f - zoom * zoom, B = 2.0f * zoom - zoom * zoom;
    const long outputs = static_cast<long>(layout.kinds.size());
    std::array<std::vector<float>, 4> gains;
    for (auto& g : gains) g.assign(outputs, 0.0f);
    const long lfe = FindKind(layout, 8);
    for (long o = 0; o < outputs; ++o) {
        if (o == lfe) continue;
        float a = o < static_cast<long>(layout.positions.size()) ? layout.positions[o] : 0.0f;
        const bool front = a > -90.0f && a <= 90.0f;
        const float extension = front ? frontExt : rearExt;
        if (a > 0.0f) a += extension;
        else if (a < 0.0f) a -= extension;
        float w = front ? B * 0.5f : A * (1.0f - pattern);
        float d = front ? B * 0.5f : A * pattern;
        float g;
        if (a == 0.0f) {
            g = gC;
            w *= B;
            d *= B;
        } else {
            const long n = std::labs(static_cast<long>(a));
            if (n == 180) g = gR;
            else if (a > 0.0f && a <= 90.0f) g = gFL;
            else if (a > 90.0f && a < 180.0f) g = gRL;
            else if (a >= -90.0f && a < 0.0f) g = gFR;
            else g = gRR;
        }
        gains[0][o] = w * g;
        const double k = g * d;
        const double phi = static_cast<float>((a + rot) * 6.283185307 / 360.0);
        gains[1][o] = static_cast<float>(std::cos(phi) * k * std::cos(tau));
        gains[2][o] = static_cast<float>(std::sin(phi) * k);
        gains[3][o] = static_cast<float>(std::cos(phi) * k * std::sin(tau));
    }
    return gains;
}

namespace {

// The description chunk of a file of more than two channels, when it has
// one: its processing mode, mode text and B-format decode gains. False when
// the chunk is there but does not parse.
bool ReadDescription(platform::quarrix::CAuFileIO& file, long channels, const Request& request,
                     std::optional<SResponseDescription>& description, EProcessMode& mode, std::string& modeText,
                     std::array<std::vector<float>, 4>& gains) {
    platform::quarrix::CChunkData chunk;
    if (!file.FindChunk(kDescriptionChunk, chunk) || !chunk.data) return true;
    std::string warnings;
    description = ParseResponseDescription(std::string_view(chunk.data.get(), chunk.size), channels,
                                           request.layout.kinds, &warnings);
    if (!description) return false;
    if (!warnings.empty()) std::fputs(warnings.c_str(), stderr);
    mode = description->mode;
    modeText = description->modeText;
    gains = BFormatDecodeGains(request.layout, description->bFormat);
    if (mode == ePM_Direct)
        for (auto& s : description->source) s = 0;
    return true;
}

// The first frame `S` and the length `L` of the part of a file of `F`
// frames that the builder values select, the length clipped to the file.
// Null, or why there is no such part.
template <typename Values>
const char* SelectFrames(const Values& v, int64_t F, long& S, long& L) {
    const double g = -0.01 * v[3];
    const double h = 0.01 * v[61];
    const double dt = v[16];
    L = static_cast<long>(static_cast<float>(h * dt) * F * (1.0 - g) + 0.5);
    S = v[58] == 0.0f ? static_cast<long>(static_cast<float>(F) * static_cast<float>(g) + 0.5f)
                      : static_cast<long>(F * (1.0 - g) * (1.0 - h) + 0.5);
    if (S < 0 || S >= F) return "the start lies outside the file";
    if (S + L > F) L = static_cast<long>(F - S);
    if (L <= 0) return "the selection is empty";
    return nullptr;
}

}  // namespace

bool BuildSampledResponse(const Request& request, SBuiltResponse& built, std::string* error) {
    auto fail = [&](const char* why) {
        if (error) *error = why;
        return false;
    };
    // The path came from a setting or a drop: only a regular file of a sane size is opened.
    if (request.file.empty() || !AcceptableResponseFile(request.file, true)) return fail("no readable response file");
    platform::quarrix::CAuFileIO file;
    if (file.Open(request.file) != 0) return fail("the file is not a sound file");
    const long channels = file.NumChannels();
    const int64_t F = file.NumFrames();
    const float r = static_cast<float>(file.SampleRate());
    if (channels <= 0 || F <= 0 || !(r > 0.0f)) return fail("the file holds no audio");
    // A setting may name a file that was never checked when it was chosen.
    const std::string refusal = ResponseHeaderRefusal(channels, F, r);
    if (!refusal.empty()) return fail(refusal.c_str());

    std::optional<SResponseDescription> description;
    EProcessMode mode = ePM_Direct;
    std::string modeText;
    std::array<std::vector<float>, 4> gains;
    if (channels > 2 && !ReadDescription(file, channels, request, description, mode, modeText, gains))
        return fail("the response description does not parse");

    const auto& v = request.values;
    long S = 0, L = 0;
    if (const char* why = SelectFrames(v, F, S, L)) return fail(why);

    const long inputs = request.inputs, outputs = request.outputs;
    long count = outputs;
    long tailStart = 0;
    const long N = static_cast<long>(request.buildRate / r * static_cast<float>(L) + 0.5f);
    if (mode == ePM_BFormat) {
        count = description && description->differingSources > 0 ? 4 * inputs : 4;
    } else if (mode == ePM_SharedTail) {
        count = inputs * outputs + (inputs == 2 && outputs > 2 ? 1 : 0);
        tailStart = static_cast<long>(static_cast<double>(v[53]) * N);
    }

    if (request.listener) request.listener->ResponseFileOpened(file, count);
    // One converter for the build, reset for every channel; none at the file's own rate.
    std::unique_ptr<platform::audiotoolbox::CStreamConverter> converter;
    if (r != request.buildRate) {
        converter = std::make_unique<platform::audiotoolbox::CStreamConverter>(r, request.buildRate);
        if (!converter->IsValid()) return fail("the file's rate cannot be converted");
    }
    SConverterInput input;
    input.totalFrames = F;
    const long frames = converter ? N : L;
    std::vector<SIRChannel> records(count);
    std::vector<long> sources(count, -1);
    for (long j = 0; j < count; ++j) {
        SIRChannel& record = records[j];
        if (mode == ePM_BFormat) {
            record.row = static_cast<int32_t>(j / 4);
            record.output = static_cast<int32_t>(j % 4);
        } else if (mode == ePM_SharedTail) {
            record.row = static_cast<int32_t>(j / outputs);
            record.output = static_cast<int32_t>(j % outputs);
        } else {
            record.output = static_cast<int32_t>(j % outputs);
        }
        sources[j] = SourceChannel(request, description ? &*description : nullptr, mode, record, channels);
        if (sources[j] < 0) continue;
        if (!ReadConvertedChannel(file, sources[j], S, frames, converter.get(), input, record.samples))
            return fail("the file could not be read");
        record.length = static_cast<int32_t>(record.samples.size());
    }
    file.Close();

    if (mode == ePM_BFormat && outputs <= 2) PreDecode(records, sources, gains, inputs, outputs, mode);

    for (long j = 0; j < count; ++j)
        if (sources[j] >= 0) built.records.push_back(std::move(records[j]));
    if (built.records.empty()) return fail("no file channel feeds this channel layout");
    built.mode = mode;
    built.tailStart = mode == ePM_SharedTail ? tailStart : 0;
    if (description) {
        built.modeText = modeText;
        if (mode == ePM_BFormat) built.decodeGains = gains;
    }
    built.fileChannels = channels;
    built.fileSeconds = static_cast<float>(F) / r;
    ReportRaw(request, built.records);
    ShapeIR(built.records, ShapeFrom(request), request.buildRate);
    return true;
}

bool BuildSynthesizedResponse(const Request& request, SBuiltResponse& built) {
    const auto& v = request.values;
    SSynthesisLayout layout;
    layout.inputs = request.inputs;
    layout.outputs = request.outputs;
    layout.outputKinds = request.layout.kinds;
    layout.outputDegrees = request.layout.positions;
    for (long i = 0; i < request.inputs; ++i) {
        long output = request.inputs == request.outputs ? i : FindKind(request.layout, i == 0 ? 0 : 1);
        if (request.inputs == 1) output = -1;
        layout.inputDegrees.push_back(output >= 0 ? request.layout.positions[output] : 0.0f);
    }
    SSynthesisValues values;
    values.lengthSeconds = v[61];
    values.decayTime = v[16];
    values.definition = v[53];
    values.crossoverHz = v[62];
    values.stereoSpread = v[63];
    values.initialSpacingMs = v[66];
    values.finalSpacingMs = v[67];
    values.reflectionShape = v[68];
    values.rampTime = v[69];
    auto synthesized = BuildSynthesizedIR(layout, values, request.variation, request.buildRate);
    if (!synthesized || synthesized->records.empty()) return false;
    built.mode = synthesized->mode;
    built.tailStart = synthesized->tailStart;
    built.records = std::move(synthesized->records);
    ReportRaw(request, built.records);
    ShapeIR(built.records, ShapeFrom(request), request.buildRate);
    return true;
}

bool BuildConvolutionResponse(const Request& request, SBuiltResponse& built) {
    if (request.source == 0) return BuildSampledResponse(request, built);
    if (request.source == 1) return BuildSynthesizedResponse(request, built);
    return false;
}
