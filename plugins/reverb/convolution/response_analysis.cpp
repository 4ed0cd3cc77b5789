// What the convolution reverb learns from a response it has built: the
// loudness normalisation gain, the gain of the sum row that carries a
// shared tail, and min/max overviews of the raw and shaped response and of
// the response file, which the editor draws. Everything here runs on the
// loader thread, except the getters, which the editor calls on the main
// thread; both sides meet under the status lock, which the audio thread
// never takes. The work is done outside the lock and only stored under it,
// so an editor refresh never waits for a file read.

#include <algorithm>
#include <cmath>
#include <vector>

#include "dsp/ir_normalization_gain.h"
#include "dsp/parameter_guards.h"
#include "platform/audiotoolbox/stream_converter.h"
#include "platform/quarrix/au_file_io.h"
#include "plugins/reverb/convolution/convolution_reverb_dsp.h"

namespace {

// Frames read from a file at a time: bounds the interleaved buffer for
// files of many channels.
constexpr long kReadFrames = 2048;

long RecordLength(const SIRChannel& record) {
    return std::clamp<long>(record.length, 0, static_cast<long>(record.samples.size()));
}

// A running maximum and minimum over the samples of one bin.
struct SBinExtremes {
    float hi = 0.0f, lo = 0.0f;
    void Take(float upper, float lower) {
        hi = std::max(hi, upper);
        lo = std::min(lo, lower);
    }
};

// One record: its own maximum and minimum. Two: the first's magnitude up,
// the second's magnitude down, so that the outline shows both channels.
SBinExtremes SampleExtremes(const float* first, const float* second, long i) {
    SBinExtremes e;
    if (!second) e.Take(first[i], first[i]);
    else e.Take(std::fabs(first[i]), -std::fabs(second[i]));
    return e;
}

float RootMeanSquareSum(const std::vector<std::vector<float>>& sums, long window) {
    double total = 0.0;
    for (const auto& sum : sums) {
        double energy = 0.0;
        for (float x : sum) energy += double(x) * double(x);
        total += std::sqrt(energy / double(window));
    }
    return static_cast<float>(total);
}

}  // namespace

void CConvolutionReverbDSP::AllocOverviews(long bins, long envBins) {
    std::lock_guard<std::mutex> lock(statusMutex_);
    if (!overview_.empty()) return;
    bins_ = std::max(1L, bins);
    overview_.assign(static_cast<size_t>(4 * bins_), 0.0f);
    if (!fileOverview_.empty()) return;
    envBins_ = std::max(1L, envBins);
    fileOverview_.assign(static_cast<size_t>(2 * envBins_), 0.0f);
    if (!synthesizedOverview_.empty()) return;
    synthesizedOverview_.assign(static_cast<size_t>(2 * envBins_), 0.0f);
}

CConvolutionReverbDSP::SOverviewContext CConvolutionReverbDSP::ContextOf(const SBuildRequest& request) {
    return {request.source, request.values[16], request.values[58] != 0.0f};
}

void CConvolutionReverbDSP::ComputeOverview(const std::vector<SIRChannel>& records, long pass) {
    ComputeOverview(records, pass, {source_, values_[16], values_[58] != 0.0f});
}

void CConvolutionReverbDSP::ComputeOverview(const std::vector<SIRChannel>& records, long pass,
                                            const SOverviewContext& context) {
    long B;
    {
        std::lock_guard<std::mutex> lock(statusMutex_);
        if (overview_.empty()) return;
        B = bins_;
        if (pass == 1) {
            std::fill(overview_.begin(), overview_.end(), 0.0f);
            overviewPeak_ = 0.0f;
            if (context.source == 1) {
                overviewUpdates_.fetch_add(1, std::memory_order_acq_rel);
                return;
            }
        }
    }
    if (records.empty()) return;
    const float* first = records[0].samples.data();
    const float* second = records.size() > 1 ? records[1].samples.data() : nullptr;
    long N = RecordLength(records[0]);
    if (second) N = std::min(N, RecordLength(records[1]));

    // Samples per bin over the share of the response in use, at least one.
    const double span = double(B) * double(context.decay);
    long c = span > 0.0 && std::isfinite(span) ? static_cast<long>(double(N) / span) : N;
    c = std::max(1L, c);
    const long offset = context.reverse && pass == 2
                            ? static_cast<long>(double(B) * (1.0 - double(context.decay)) + 0.5) - 2
                            : 0;

    std::vector<float> maximum(static_cast<size_t>(B), 0.0f), minimum(static_cast<size_t>(B), 0.0f);
    float peak = 0.0f;
    SBinExtremes bin;
    long countdown = c;
    for (long i = 0; i < N; ++i) {
        const SBinExtremes s = SampleExtremes(first, second, i);
        bin.Take(s.hi, s.lo);
        if (--countdown > 0 && i != N - 1) continue;
        const long k = std::clamp(offset + i / c, 0L, B - 1);
        maximum[k] = std::max(maximum[k], bin.hi);
        minimum[k] = std::min(minimum[k], bin.lo);
        peak = std::max({peak, bin.hi, -bin.lo});
        countdown += c;
        bin = {};
    }
    {
        std::lock_guard<std::mutex> lock(statusMutex_);
        if (overview_.size() == static_cast<size_t>(4 * B)) {
            float* out = overview_.data() + (pass == 2 ? 2 * B : 0);
            for (long k = 0; k < B; ++k) {
                out[k] = std::max(out[k], maximum[k]);
                out[B + k] = std::min(out[B + k], minimum[k]);
            }
            overviewPeak_ = std::max(overviewPeak_, peak);
        }
    }
    if (pass == 2 && context.source == 1) ComputeSynthesizedOverview(records);
    overviewUpdates_.fetch_add(1, std::memory_order_acq_rel);
}

// The synthesized response's outline over its whole length, always in the
// two-channel form (one record stands for both).
void CConvolutionReverbDSP::ComputeSynthesizedOverview(const std::vector<SIRChannel>& records) {
    long E;
    {
        std::lock_guard<std::mutex> lock(statusMutex_);
        if (synthesizedOverview_.empty()) return;
        E = envBins_;
    }
    const float* first = records[0].samples.data();
    const float* second = records.size() > 1 ? records[1].samples.data() : first;
    long N = RecordLength(records[0]);
    if (records.size() > 1) N = std::min(N, RecordLength(records[1]));
    const long h = std::max(1L, N / E);
    std::vector<float> maximum(static_cast<size_t>(E), 0.0f), minimum(static_cast<size_t>(E), 0.0f);
    SBinExtremes bin;
    for (long i = 0; i < N; ++i) {
        bin.Take(std::fabs(first[i]), -std::fabs(second[i]));
        if ((i + 1) % h != 0 && i != N - 1) continue;
        const long k = std::min(i / h, E - 1);
        maximum[k] = std::max(maximum[k], bin.hi);
        minimum[k] = std::min(minimum[k], bin.lo);
        bin = {};
    }
    std::lock_guard<std::mutex> lock(statusMutex_);
    if (synthesizedOverview_.size() != static_cast<size_t>(2 * E)) return;
    std::copy(maximum.begin(), maximum.end(), synthesizedOverview_.begin());
    std::copy(minimum.begin(), minimum.end(), synthesizedOverview_.begin() + E);
}

bool CConvolutionReverbDSP::ReadChannel(platform::quarrix::CAuFileIO* file, int64_t start, long frames,
                                        unsigned short channel, float* dst) {
    if (!dst || frames <= 0) return true;
    std::fill_n(dst, frames, 0.0f);
    if (!file || !file->IsOpen()) return false;
    const long channels = file->NumChannels();
    if (channels <= 0 || channel >= channels) return false;
    if (channels == 1) return file->ReadFloat(dst, start, frames) == 0;
    std::vector<float> interleaved(static_cast<size_t>(std::min(frames, kReadFrames) * channels));
    for (long done = 0; done < frames;) {
        const long n = std::min(kReadFrames, frames - done);
        if (file->ReadFloat(interleaved.data(), start + done, n) != 0) {
            std::fill_n(dst, frames, 0.0f);
            return false;
        }
        for (long j = 0; j < n; ++j) dst[done + j] = interleaved[size_t(j * channels + channel)];
        done += n;
    }
    return true;
}

long CConvolutionReverbDSP::ConverterInput(uint32_t& ioPackets, platform::audiotoolbox::TAudioBufferList& data,
                                           void* user) {
    auto& in = *static_cast<SConverterInput*>(user);
    const long C = std::max(1L, in.chunkFrames);
    if (in.chunk.size() < static_cast<size_t>(C)) in.chunk.resize(static_cast<size_t>(C));
    if (in.handedOut >= C || in.handedOut < 0) {
        in.handedOut = 0;
        // Past the end of the file, and in what a short read leaves, silence.
        const long n = static_cast<long>(std::clamp<int64_t>(in.totalFrames - in.readPosition, 0, C));
        if (n > 0 && !ReadChannel(in.file, in.readPosition, n, in.channel, in.chunk.data())) in.readFailed = true;
        std::fill(in.chunk.begin() + n, in.chunk.begin() + C, 0.0f);
        in.readPosition += n;
    }
    platform::audiotoolbox::TAudioBuffer& buffer = data.buffers[0];
    buffer.numberChannels = 1;
    buffer.data = in.chunk.data() + in.handedOut;
    buffer.dataByteSize = in.templateByteSize;
    const uint32_t packets = in.bytesPerPacket > 0 ? in.templateByteSize / in.bytesPerPacket : 0;
    // Never beyond the chunk, whatever the template says.
    ioPackets = std::min<uint32_t>(packets, static_cast<uint32_t>(C - in.handedOut));
    in.handedOut += 1;
    return 0;
}

void CConvolutionReverbDSP::ComputeFileOverview(platform::quarrix::CAuFileIO* file, long count) {
    if (!file) return;
    long E;
    {
        std::lock_guard<std::mutex> lock(statusMutex_);
        if (fileOverview_.empty()) return;
        E = envBins_;
    }
    const int64_t F = file->IsOpen() ? std::max<int64_t>(0, file->NumFrames()) : 0;
    const long k = file->IsOpen() ? file->NumChannels() : 0;
    int64_t h = F / E;
    int64_t bins = E;
    if (h == 0) {
        bins = F;
        h = 1;
    }
    // Reading one channel twice changes no extreme: each file channel once.
    const long reads = k > 0 ? std::min(std::max(1L, count), k) : 0;
    std::vector<float> maximum(static_cast<size_t>(E), 0.0f), minimum(static_cast<size_t>(E), 0.0f);
    std::vector<float> buffer;
    float overallMax = 0.0f, overallMin = 0.0f;
    int64_t position = 0;
    for (int64_t b = 0; position < F && reads > 0; ++b) {
        const long n = static_cast<long>(std::min(h, F - position));
        SBinExtremes bin;
        // A bin of a long file is read in pieces: the buffer stays small
        // however many frames the bin spans.
        for (long j = 0; j < reads; ++j) {
            for (long done = 0; done < n;) {
                const long piece = std::min(n - done, kReadFrames);
                buffer.resize(static_cast<size_t>(piece));
                // A frame that cannot be read counts as silence.
                ReadChannel(file, position + done, piece, static_cast<unsigned short>(j % k), buffer.data());
                for (float x : buffer) bin.Take(x, x);
                done += piece;
            }
        }
        overallMax = std::max(overallMax, bin.hi);
        overallMin = std::min(overallMin, bin.lo);
        if (b < bins) {
            maximum[size_t(b)] = std::max(maximum[size_t(b)], bin.hi);
            minimum[size_t(b)] = std::min(minimum[size_t(b)], bin.lo);
        }
        position += n;
    }
    const float largest = std::max(overallMax, -overallMin);
    const float scale = largest > 0.0f ? 0.5f / largest : 0.0f;
    std::lock_guard<std::mutex> lock(statusMutex_);
    if (fileOverview_.size() == static_cast<size_t>(2 * E)) {
        for (long b = 0; b < E; ++b) {
            fileOverview_[size_t(b)] = maximum[size_t(b)] * scale;
            fileOverview_[size_t(E + b)] = minimum[size_t(b)] * scale;
        }
    }
    fileOverviewStale_ = false;
    overviewUpdates_.fetch_add(1, std::memory_order_acq_rel);
}

// The normalisation gain is the wet outputs' level correction. The sum row
// carries the tails of the matching records only; it is scaled by how loud
// those are against all records over a window about the tail's start, so
// that the shared tail keeps the level of the whole response.
void CConvolutionReverbDSP::AnalyzeIR(const std::vector<SIRChannel>& records, float rate) {
    if (records.empty()) return;
    long length = 0;
    for (const auto& record : records) length = std::max(length, RecordLength(record));
    // Records of unequal length are measured over the longest, the shorter
    // reading as silence past their end, so that a new response never keeps
    // the previous one's gain.
    std::vector<std::vector<float>> padded;
    std::vector<const float*> channels;
    for (const auto& record : records) {
        if (RecordLength(record) == length) {
            channels.push_back(record.samples.data());
            continue;
        }
        padded.emplace_back(record.samples.begin(), record.samples.begin() + RecordLength(record));
        padded.back().resize(static_cast<size_t>(length), 0.0f);
        channels.push_back(padded.back().data());
    }
    normalization_.store(IRNormalizationGain(channels.data(), static_cast<long>(channels.size()), length, rate),
                         std::memory_order_relaxed);

    float gain = 1.0f;
    if (ProcessMode() == ePM_SharedTail) {
        long W = static_cast<long>(0.1 * double(rate));
        const long half = W > 0 ? PowerOfTwoAtLeast(W) / 2 : 0;
        W = W > 0 ? PowerOfTwoAtLeast(W) : 1;
        long start = std::max(0L, tailStart_ - half);
        if (start + W >= length) start = length - W;
        if (start >= 0 && W <= length) {
            std::vector<std::vector<float>> matching(static_cast<size_t>(outputs_), std::vector<float>(size_t(W)));
            std::vector<std::vector<float>> all(static_cast<size_t>(outputs_), std::vector<float>(size_t(W)));
            for (size_t r = 0; r < records.size(); ++r) {
                const SIRChannel& record = records[r];
                const long o = record.output;
                if (o < 0 || o >= outputs_) continue;
                const float* x = channels[r] + start;
                // The matching records are those whose tails the sum row carries.
                const bool match = IsTailRecord(record.row, o);
                for (long j = 0; j < W; ++j) {
                    all[size_t(o)][size_t(j)] += x[j];
                    if (match) matching[size_t(o)][size_t(j)] += x[j];
                }
            }
            const float SA = RootMeanSquareSum(matching, W), SB = RootMeanSquareSum(all, W);
            if (SB > 0.0f) gain = SA / SB;
        }
    }
    sumRowGain_.store(gain, std::memory_order_relaxed);
}

// Start and length are shares of the file; the decay share cuts the length
// further. Reversed, the response is taken from the file's end. A
// synthesized response is used whole.
void CConvolutionReverbDSP::StoreDisplayRange(const SBuildRequest& request) {
    float start = 0.0f, end = 1.0f;
    if (request.source == 0) {
        const float g = -0.01f * request.values[3], h = 0.01f * request.values[61], dt = request.values[16];
        if (request.values[58] == 0.0f) {
            start = g;
            end = g + (1.0f - g) * h * dt;
        } else {
            end = std::min(1.0f - g, dt) * h;
        }
    }
    const auto unit = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; };
    rangeStart_.store(unit(start), std::memory_order_release);
    rangeEnd_.store(unit(end), std::memory_order_release);
}

void CConvolutionReverbDSP::SetProgress(float progress) {
    std::lock_guard<std::mutex> lock(statusMutex_);
    progress_ = progress;
}

float CConvolutionReverbDSP::GetProgress() const {
    std::lock_guard<std::mutex> lock(statusMutex_);
    return progress_;
}

bool CConvolutionReverbDSP::GetOverview(std::vector<float>& out) const {
    std::lock_guard<std::mutex> lock(statusMutex_);
    out = overview_;
    return !out.empty();
}

bool CConvolutionReverbDSP::GetEnvelopeOverview(std::vector<float>& out) const {
    std::lock_guard<std::mutex> lock(statusMutex_);
    out = source_ == 0 ? fileOverview_ : synthesizedOverview_;
    return !out.empty();
}

float CConvolutionReverbDSP::GetOverviewPeak() const {
    std::lock_guard<std::mutex> lock(statusMutex_);
    return overviewPeak_;
}

long CConvolutionReverbDSP::OverviewBins() const {
    std::lock_guard<std::mutex> lock(statusMutex_);
    return bins_;
}

long CConvolutionReverbDSP::EnvelopeBins() const {
    std::lock_guard<std::mutex> lock(statusMutex_);
    return envBins_;
}

bool CConvolutionReverbDSP::FileOverviewStale() const {
    std::lock_guard<std::mutex> lock(statusMutex_);
    return fileOverviewStale_;
}

void CConvolutionReverbDSP::CBuildListener::ResponseFileOpened(platform::quarrix::CAuFileIO& file, long count) {
    if (dsp_.FileOverviewStale()) dsp_.ComputeFileOverview(&file, count);
}

void CConvolutionReverbDSP::CBuildListener::RawResponseBuilt(const SBuildRequest& request,
                                                              const std::vector<SIRChannel>& records) {
    dsp_.SetProgress(0.4f);
    dsp_.SetProgress(0.5f);
    dsp_.ComputeOverview(records, 1, ContextOf(request));
    dsp_.SetProgress(0.6f);
}
