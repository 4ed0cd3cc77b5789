#include "app/document/overview/sample_display.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "app/document/files/audio_file.h"
#include "app/document/overview/sample_reading.h"

namespace {

// Turns frames into pixel values: pixel i covers the frames from
// round(i × f) to round((i + 1) × f) after the run's start, also where a
// pixel straddles two reads.
class PixelSink final : public SvFrameSink {
public:
    // channel -1: all channels of an interleaved file.
    PixelSink(SvAudio1Display& display, int channel, int fileChannels, int64_t runStart)
        : m_display(display), m_channel(channel), m_fileChannels(fileChannels), m_runStart(runStart) {
        m_display.setNumberOfValidBlocks(0);
        m_nextBoundary = boundary(1);
    }
    int stopCode() override { return m_display.audioDisplayIsValid() ? kSvReadDone : 0; }
    void feed(int16_t* frames, int64_t frameCount, int64_t outputStart) override {
        const int keep = std::min(m_fileChannels, SvAudio1Display::kMaxChannels);
        for (int64_t k = 0; k < frameCount && m_pixel < m_display.bufferLength(); ++k) {
            const int64_t relative = outputStart - m_runStart + k;
            if (relative < m_pixelStart) continue;
            for (int c = 0; c < keep; ++c) {
                const int16_t v = frames[k * m_fileChannels + c];
                m_largest[c] = std::max(m_largest[c], v);
                m_smallest[c] = std::min(m_smallest[c], v);
            }
            m_pending = true;
            if (relative + 1 >= m_nextBoundary) finishPixel();
        }
    }
    // The last pixel of the frames given, when the source ends inside it.
    void finish() {
        if (m_pending && m_pixel < m_display.bufferLength()) finishPixel();
    }

private:
    int64_t boundary(int64_t pixel) const {
        return std::llround(static_cast<double>(pixel) * m_display.audioFramesPerPixel());
    }
    void finishPixel() {
        const int keep = std::min(m_fileChannels, SvAudio1Display::kMaxChannels);
        for (int c = 0; c < keep; ++c) {
            // The negative sample wins a tie of magnitudes.
            const int16_t value = -int32_t{m_smallest[c]} < int32_t{m_largest[c]} ? m_largest[c] : m_smallest[c];
            const int target = m_channel < 0 ? c : m_channel;
            if (int16_t* buffer = m_display.audioDisplay(target)) buffer[m_pixel] = value;
            m_largest[c] = 0;
            m_smallest[c] = 0;
        }
        ++m_pixel;
        m_pending = false;
        m_pixelStart = m_nextBoundary;
        m_nextBoundary = boundary(m_pixel + 1);
        m_display.setNumberOfValidBlocks(m_pixel);
    }

    SvAudio1Display& m_display;
    int m_channel;
    int m_fileChannels;
    int64_t m_runStart;
    int64_t m_pixel = 0;
    int64_t m_pixelStart = 0;
    int64_t m_nextBoundary = 0;
    bool m_pending = false;
    int16_t m_largest[SvAudio1Display::kMaxChannels] = {};
    int16_t m_smallest[SvAudio1Display::kMaxChannels] = {};
};

}  // namespace

std::unique_ptr<SvAudio1Display> SvAudio1Display::initWithAudioFile(SvAudioFile* file) {
    if (file == nullptr) return nullptr;
    std::unique_ptr<SvAudio1Display> display(new SvAudio1Display());
    display->m_audioFile = file;
    display->m_numOfChannels = std::clamp(file->getNumChannels(), 0, kMaxChannels);
    return display;
}

SvAudio1Display::~SvAudio1Display() { cleanupReading(); }

void SvAudio1Display::cleanupReading() {
    for (auto& buffer : m_data) buffer.reset();
    m_bufferLength = 0;
    m_currValidBlocks = 0;
}

int16_t* SvAudio1Display::audio1DisplayBuffer(int32_t channel) const {
    if (channel < 0 || channel >= kMaxChannels) return nullptr;
    if (m_numOfChannels == 1) return m_data[0].get();
    return m_data[static_cast<size_t>(channel)].get();
}

int16_t* SvAudio1Display::audioDisplay(int32_t index) const {
    if (index < 0 || index >= kMaxChannels) return nullptr;
    return m_data[static_cast<size_t>(index)].get();
}

const int16_t* SvAudio1Display::fillAudio1Display(int64_t count, int32_t channel, int64_t startFrame,
                                                  double framesPerPixel) {
    if (count < 4) return nullptr;
    const double f = std::max(1.0, framesPerPixel);
    const int64_t startPixel = std::llround(static_cast<double>(startFrame) / f);
    const bool sameZoom =
        static_cast<int64_t>(f * 10000.0) == static_cast<int64_t>(m_audioFramesPerPixel * 10000.0);
    if (startPixel != m_startBlock || count != m_bufferLength || !sameZoom) {
        m_startBlock = startPixel;
        m_bufferLength = count;
        m_audioFramesPerPixel = f;
        m_currValidBlocks = 0;
        for (int c = 0; c < m_numOfChannels; ++c) {
            m_data[static_cast<size_t>(c)].reset(new (std::nothrow) int16_t[static_cast<size_t>(count)]());
            if (!m_data[static_cast<size_t>(c)]) return nullptr;
        }
        if (readRun(startFrame) != kSvReadDone) return nullptr;
    }
    return audio1DisplayBuffer(channel);
}

int SvAudio1Display::readRun(int64_t startFrame) {
    ++m_runsRead;
    if (m_audioFile == nullptr) return kSvReadNoPlan;
    const SvSampleSource source = SvSampleSource::of(*m_audioFile);
    if (source.path0.empty() || source.mode < 1 || source.mode > 3) return kSvReadNoPlan;
    const int64_t granularity = static_cast<int64_t>(std::ceil(m_audioFramesPerPixel));
    if (granularity <= 0 || startFrame < 0) return kSvReadNoPlan;

    SvDiskFileRead read = SvDiskFileRead::from(source, startFrame, granularity);
    if (source.isResampled()) {
        if (source.channels > 2) return kSvReadNoPlan;
        int64_t framesPerRead = resampleInit_srcSampleRate1(
            source.sampleRate, static_cast<int16_t>(source.sampleSize), source.isBigEndian, source.mode == 2,
            static_cast<int32_t>(kSvReadAreaBytes), source.mode == 3);
        if (framesPerRead < 1) return kSvReadNoPlan;
        framesPerRead -= framesPerRead % granularity;
        if (framesPerRead <= 0) return kSvReadBadArguments;
        read.framesPerRead = framesPerRead;
        read.sourceStart = std::llround(static_cast<double>(startFrame) * source.sampleRate / kSvEngineRate);
        read.keptBytesPerChannel = 2 * granularity;
        read.resampler = m_audioResampler.get();
    } else {
        if (source.framesReal != source.framesSys) return kSvReadNoPlan;
        if (source.sampleSize < 1 || source.sampleSize > 3) return kSvReadNoPlan;
        read.sourceStart = startFrame;
    }
    auto readFile = [&](const std::string& path, int which, int channel, int fileChannels, int fileId) {
        read.path = path;
        read.kind = source.readKind(which);
        read.channels = fileChannels;
        read.fileId = fileId;
        PixelSink sink(*this, channel, fileChannels, startFrame);
        const int code = SvReadDiskFile(read, sink);
        if (code == kSvReadDone) sink.finish();
        return code;
    };
    if (source.mode == 2) return readFile(source.path0, 2, -1, source.channels, 0);
    if (source.mode == 1) return readFile(source.path0, 0, 0, 1, 0);
    if (source.path1.empty()) return kSvReadNoPlan;
    const int left = readFile(source.path0, 0, 0, 1, 0);
    if (left != kSvReadDone) return left;
    return readFile(source.path1, 1, 1, 1, 1);
}

int32_t SvAudio1Display::resampleInit_srcSampleRate1(int32_t rate, int16_t sampleSize, bool isBigEndian,
                                                     bool isStereo, int32_t bufferSizeBytes, bool twoFiles) {
    m_audioResampler = std::make_unique<SvAudioResampler>();
    return m_audioResampler->resampleInit(rate, sampleSize, isBigEndian, isStereo, bufferSizeBytes, twoFiles);
}

int32_t SvAudio1Display::resampleBuffer1(void* buffer, int32_t srcFrames, int32_t fileId, float* level) {
    return m_audioResampler ? m_audioResampler->resampleBuffer(buffer, srcFrames, fileId, level) : 0;
}
