#include "app/document/overview/display_reader.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "app/document/overview/audio_display.h"

namespace {

std::atomic<int64_t> g_restAfterEachPieceMs{0};

// Feeds the frames of one read into the overview.
class OverviewSink final : public SvFrameSink {
public:
    // channel -1: all channels of an interleaved file.
    OverviewSink(SvAudioDisplay& display, int channel, bool advanceValid)
        : m_display(display), m_channel(channel), m_advanceValid(advanceValid) {}
    int stopCode() override { return m_display.readThreadMustBeCanceled() ? kSvReadCancelled : 0; }
    void feed(int16_t* frames, int64_t frameCount, int64_t outputStart) override {
        if (m_channel < 0)
            m_display.feedInterleaved(frames, frameCount, outputStart);
        else
            m_display.feedChannel(frames, frameCount, outputStart, m_channel, m_advanceValid);
        if (const int64_t rest = g_restAfterEachPieceMs.load(std::memory_order_relaxed); rest > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(rest));
    }
    void converterLevel(float level) override { m_display.setMaxBufferPeak(level); }

private:
    SvAudioDisplay& m_display;
    int m_channel;
    bool m_advanceValid;
};

// The read plan: which disk files are read, from where and how.
int readFiles(SvAudioDisplay& display, const SvSampleSource& source) {
    if (source.path0.empty() || source.mode < 1 || source.mode > 3) return kSvReadNoPlan;
    const int64_t granularity = display.baseMagnification();
    if (granularity <= 0) return kSvReadNoPlan;
    // Files with more channels than the overview keeps are not read.
    if (source.mode == 2 && source.channels != display.numOfChannels()) return kSvReadNoPlan;

    SvDiskFileRead read = SvDiskFileRead::from(source, granularity * display.validBlocks(), granularity);
    if (source.isResampled()) {
        if (source.mode == 2 && source.channels != 2) return kSvReadNoPlan;
        const int32_t framesPerRead = display.resampleInit_srcSampleRate1(
            source.sampleRate, static_cast<int16_t>(source.sampleSize), source.isBigEndian, source.mode == 2,
            static_cast<int32_t>(kSvReadAreaBytes), source.mode == 3);
        if (framesPerRead < 1) return kSvReadNoPlan;
        read.framesPerRead = framesPerRead;
        read.sourceStart = std::llround(static_cast<double>(read.outputStart) * source.sampleRate / kSvEngineRate);
        read.keptBytesPerChannel = 2 * granularity;
        read.resampler = display.audioResampler();
    } else {
        if (source.framesReal != source.framesSys) return kSvReadNoPlan;
        if (source.sampleSize < 1 || source.sampleSize > 3) return kSvReadNoPlan;
        read.sourceStart = read.outputStart;
        read.readAreaBytes = kSvWholeFileReadAreaBytes;
    }

    if (source.mode == 2) {
        read.path = source.path0;
        read.kind = source.readKind(2);
        read.channels = display.numOfChannels();
        OverviewSink sink(display, -1, true);
        return SvReadDiskFile(read, sink);
    }
    read.channels = 1;
    read.path = source.path0;
    read.kind = source.readKind(0);
    if (source.mode == 1) {
        OverviewSink sink(display, 0, true);
        return SvReadDiskFile(read, sink);
    }
    // A split pair: the left file first, without claiming any value valid,
    // then the right file, which moves the valid length. The right file is
    // read only when the whole left one was, so that a stored overview never
    // claims values of the left channel that were not computed.
    if (source.path1.empty()) return kSvReadNoPlan;
    OverviewSink left(display, 0, false);
    if (const int code = SvReadDiskFile(read, left); code != kSvReadDone) return code;
    read.path = source.path1;
    read.kind = source.readKind(1);
    read.fileId = 1;
    OverviewSink right(display, 1, true);
    return SvReadDiskFile(read, right);
}

// A read to the end completes the overview: the buffer holds a value or two
// more than the audio has blocks, and those stand for silence.
int runReadPlan(SvAudioDisplay& display, const SvSampleSource& source) {
    const int code = readFiles(display, source);
    if (code == kSvReadDone) display.markReadToTheEnd();
    return code;
}

// The shared scheduler lives for the rest of the program once made: it is
// never destroyed at exit, when the run loop of its timer may be gone.
SvAudioDisplayReaderScheduler*& sharedScheduler() {
    static SvAudioDisplayReaderScheduler* shared = nullptr;
    return shared;
}

}  // namespace

void SvAudioDisplayReader_SetRestAfterEachPiece(std::chrono::milliseconds rest) {
    g_restAfterEachPieceMs.store(rest.count(), std::memory_order_relaxed);
}

SvAudioDisplayReader* SvAudioDisplayReader::audioDisplayDataMustBeRead(SvAudioDisplay* display) {
    if (display == nullptr) return nullptr;
    auto reader = std::make_unique<SvAudioDisplayReader>(display);
    SvAudioDisplayReader* raw = reader.get();
    if (!SvAudioDisplayReaderScheduler::scheduler().addToReaderArray(std::move(reader))) return nullptr;
    return raw;
}

void SvAudioDisplayReader::audioDisplayWillBeDeleted(SvAudioDisplayReader* reader) {
    if (reader != nullptr && sharedScheduler()) sharedScheduler()->removeFromReaderArray(reader);
}

int SvAudioDisplayReader::readAudioDisplayDataSynchronously(SvAudioDisplay* display) {
    if (display == nullptr || display->audioFile() == nullptr) return kSvReadBadArguments;
    return runReadPlan(*display, SvSampleSource::of(*display->audioFile()));
}

SvAudioDisplayReader::SvAudioDisplayReader(SvAudioDisplay* display) : m_audioDisplay(display) {}

SvAudioDisplayReader::~SvAudioDisplayReader() {
    joinThread();
    if (m_audioDisplay != nullptr) m_audioDisplay->audioDisplayReaderDidFinish();
}

bool SvAudioDisplayReader::startReadThread() {
    if (m_started || m_audioDisplay == nullptr || m_audioDisplay->audioFile() == nullptr) return false;
    // What the read needs of the file is taken here, on the main thread.
    SvSampleSource source = SvSampleSource::of(*m_audioDisplay->audioFile());
    {
        // Running from before the thread exists: a reader never counts as
        // finished before its read has begun.
        std::lock_guard<std::mutex> finish(m_finishLock);
        m_running = true;
    }
    try {
        m_thread = std::thread([this, source = std::move(source)] { readAudioDataThread(source); });
    } catch (const std::system_error&) {
        std::lock_guard<std::mutex> finish(m_finishLock);
        m_running = false;
        return false;
    }
    m_started = true;
    return true;
}

void SvAudioDisplayReader::readAudioDataThread(SvSampleSource source) {
    const int code = runReadPlan(*m_audioDisplay, source);
    m_readResult.store(code, std::memory_order_release);
    std::lock_guard<std::mutex> finish(m_finishLock);
    m_running = false;
    m_finished.notify_all();
}

bool SvAudioDisplayReader::readThreadMustBeCanceled() const {
    std::lock_guard<std::mutex> cancel(m_cancelLock);
    return m_cancelRequested;
}

void SvAudioDisplayReader::doCancelReadThread() {
    {
        std::lock_guard<std::mutex> cancel(m_cancelLock);
        m_cancelRequested = true;
    }
    joinThread();
}

void SvAudioDisplayReader::joinThread() {
    {
        std::unique_lock<std::mutex> finish(m_finishLock);
        m_finished.wait(finish, [this] { return !m_running; });
    }
    if (m_thread.joinable()) m_thread.join();
}

bool SvAudioDisplayReader::readThreadDidFinish() const {
    if (!m_started) return false;
    std::lock_guard<std::mutex> finish(m_finishLock);
    return !m_running;
}

void SvAudioDisplayReader::setMaxBufferPeak1(float level) {
    float stored = m_maxBufferPeak.load(std::memory_order_relaxed);
    while (level > stored && !m_maxBufferPeak.compare_exchange_weak(stored, level, std::memory_order_acq_rel)) {
    }
}

void SvAudioDisplayReader::setUserRgnsGainToAvoidClipping1() {
    const float peak = maxBufferPeak();
    if (peak > 1.0f && m_audioDisplay != nullptr) m_audioDisplay->setUserRgnsGainToAvoidClipping(peak);
}

void SvAudioDisplayReader::updateUserRgnsDisplay1() {
    if (m_audioDisplay != nullptr && m_audioDisplay->audioFile() != nullptr)
        m_audioDisplay->audioFile()->updateUserRgnsDisplay();
}

SvAudioDisplayReaderScheduler& SvAudioDisplayReaderScheduler::scheduler() {
    auto& shared = sharedScheduler();
    if (shared == nullptr) shared = new SvAudioDisplayReaderScheduler(platform::foundation::mainRunLoop());
    return *shared;
}

void SvAudioDisplayReaderScheduler::shutdown() {
    delete sharedScheduler();
    sharedScheduler() = nullptr;
}

SvAudioDisplayReaderScheduler::SvAudioDisplayReaderScheduler(platform::foundation::RunLoop& loop) : m_loop(loop) {
    m_timer = m_loop.scheduleRepeating(kTimerInterval, [this] { timerMessage(); });
}

SvAudioDisplayReaderScheduler::~SvAudioDisplayReaderScheduler() {
    m_loop.cancelTimer(m_timer);
    if (m_currAudioDisplayReader) m_currAudioDisplayReader->doCancelReadThread();
    m_currAudioDisplayReader.reset();
    m_audioDisplayReaderArray.clear();
}

bool SvAudioDisplayReaderScheduler::addToReaderArray(std::unique_ptr<SvAudioDisplayReader> reader) {
    if (!reader) return false;
    m_audioDisplayReaderArray.push_back(std::move(reader));
    return true;
}

void SvAudioDisplayReaderScheduler::removeFromReaderArray(SvAudioDisplayReader* reader) {
    const auto queued = std::find_if(m_audioDisplayReaderArray.begin(), m_audioDisplayReaderArray.end(),
                                     [reader](const auto& r) { return r.get() == reader; });
    if (queued != m_audioDisplayReaderArray.end()) {
        m_audioDisplayReaderArray.erase(queued);
        return;
    }
    if (m_currAudioDisplayReader.get() == reader) {
        m_currAudioDisplayReader->doCancelReadThread();
        m_currAudioDisplayReader.reset();
    }
}

void SvAudioDisplayReaderScheduler::timerMessage() {
    if (m_currAudioDisplayReader) {
        // Asked before the redraw, so that the tick that finds the read ended
        // draws the whole overview: every tick before shows it growing.
        const bool finished = m_currAudioDisplayReader->readThreadDidFinish();
        if (finished) m_currAudioDisplayReader->setUserRgnsGainToAvoidClipping1();
        m_currAudioDisplayReader->updateUserRgnsDisplay1();
        if (!finished) return;
        m_currAudioDisplayReader.reset();
    }
    while (!m_audioDisplayReaderArray.empty()) {
        std::unique_ptr<SvAudioDisplayReader> next = std::move(m_audioDisplayReaderArray.front());
        m_audioDisplayReaderArray.pop_front();
        if (next->startReadThread()) {
            m_currAudioDisplayReader = std::move(next);
            return;
        }
        // A reader whose thread cannot start leaves its overview incomplete.
    }
}
