#include "app/document/overview/display_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "app/document/doc_data.h"
#include "app/document/document_services.h"
#include "app/document/overview/overview_store.h"
#include "app/document/overview/sample_reading.h"
#include "app/document/region.h"
#include "tests/app/document/overview/overview_fixture.h"

namespace {

using overviewtest::expectedValues;
using overviewtest::OverviewTest;
using overviewtest::patternSamples;

void waitUntilFinished(const SvAudioDisplayReader& reader) {
    for (int i = 0; i < 20000 && !reader.readThreadDidFinish(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(reader.readThreadDidFinish());
}

TEST_F(OverviewTest, FilesAreReadOneAfterTheOtherOnTimerTicks) {
    const auto first = patternSamples(147 * 40, 16, 7);
    const auto second = patternSamples(147 * 40, 16, 8);
    SvAudioFile* a = open(makeAudio("first.wav", 44100, 1, 16, first));
    SvAudioFile* b = open(makeAudio("second.wav", 44100, 1, 16, second));
    auto& scheduler = SvAudioDisplayReaderScheduler::scheduler();
    SvAudioDisplayReader* readerA = a->audioDisplay()->audioDisplayReader();
    SvAudioDisplayReader* readerB = b->audioDisplay()->audioDisplayReader();
    ASSERT_NE(readerA, nullptr);
    ASSERT_NE(readerB, nullptr);
    EXPECT_EQ(scheduler.queuedReaders(), 2u);
    EXPECT_FALSE(readerA->readThreadDidFinish());  // queued is not finished

    loop.advance(std::chrono::milliseconds(499));
    EXPECT_EQ(scheduler.currentReader(), nullptr);  // nothing before the first tick
    loop.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(scheduler.currentReader(), readerA);
    EXPECT_EQ(scheduler.queuedReaders(), 1u);
    waitUntilFinished(*readerA);
    EXPECT_EQ(readerA->readResult(), kSvReadDone);
    // The tick that finds the first read ended starts the second.
    loop.advance(SvAudioDisplayReaderScheduler::kTimerInterval);
    EXPECT_EQ(a->audioDisplay()->audioDisplayReader(), nullptr);
    EXPECT_EQ(scheduler.currentReader(), readerB);
    EXPECT_EQ(scheduler.queuedReaders(), 0u);
    runReadsToTheEnd();
    for (auto [file, samples] : {std::pair{a, &first}, std::pair{b, &second}}) {
        auto expected = expectedValues(*samples, 1, 0, 16);
        expected.resize(42, 0);
        EXPECT_EQ(values(*file->audioDisplay(), 0), expected);
    }
}

// A window's wave handler that notes, for each redraw of a region, how much
// of the region's overview was valid then.
class RedrawRecorder final : public SvWaveHandler {
public:
    bool makeRedBookCompliant() const override { return false; }
    SvRegion* responsabilityRgn_atPos(int64_t, bool) override { return nullptr; }
    float locPixelsFromAudioFrames(int64_t) const override { return 0.0f; }
    void updateRegionDisplay(const SvRegion* region) override {
        validAtRedraw.push_back(region->audioFile()->audioDisplay()->validBlocks());
    }
    std::vector<int64_t> validAtRedraw;
};

TEST_F(OverviewTest, EveryTickOfAReadRedrawsItsRegionsAndTheLastShowsTheWholeOverview) {
    // Ten seconds of stereo audio read with a rest after each piece, so that
    // the read takes about a second: many ticks of the manual run loop, one
    // every tenth of a second.
    const int64_t framesPerPiece = kSvWholeFileReadAreaBytes / 4;
    const int64_t pieces = (10 * 44100 + framesPerPiece - 1) / framesPerPiece;
    SvAudioDisplayReader_SetRestAfterEachPiece(std::chrono::milliseconds(1000 / pieces));
    struct FullSpeedAgain {
        ~FullSpeedAgain() { SvAudioDisplayReader_SetRestAfterEachPiece(std::chrono::milliseconds(0)); }
    } fullSpeedAgain;
    SvDocData doc;
    RedrawRecorder window;
    doc.setWaveHandler(&window);
    const std::string path = makeTone("tone.wav", 44100, 2, 10);
    auto region = SvRegion::fileRegion(SvAudioFile::audioFileFromSinglePath(path), &doc, 0);
    ASSERT_NE(region, nullptr);
    const SvAudioDisplay& display = *region->audioFile()->audioDisplay();
    auto& scheduler = SvAudioDisplayReaderScheduler::scheduler();

    loop.advance(SvAudioDisplayReaderScheduler::kTimerInterval);  // starts the read, draws nothing yet
    ASSERT_NE(scheduler.currentReader(), nullptr);
    EXPECT_TRUE(window.validAtRedraw.empty());
    int ticks = 0;
    while (scheduler.currentReader() != nullptr && ticks < 2000) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        loop.advance(SvAudioDisplayReaderScheduler::kTimerInterval);
        ++ticks;
    }
    ASSERT_EQ(scheduler.currentReader(), nullptr);

    // One redraw a tick, never losing ground, the last with the whole overview.
    ASSERT_EQ(window.validAtRedraw.size(), static_cast<size_t>(ticks));
    ASSERT_GE(ticks, 3);
    EXPECT_TRUE(std::is_sorted(window.validAtRedraw.begin(), window.validAtRedraw.end()));
    EXPECT_GT(window.validAtRedraw.front(), 0);
    EXPECT_LT(window.validAtRedraw.front(), display.bufferLength());
    EXPECT_EQ(window.validAtRedraw.back(), display.bufferLength());
    // A finished read draws no more.
    loop.advance(SvAudioDisplayReaderScheduler::kTimerInterval);
    EXPECT_EQ(window.validAtRedraw.size(), static_cast<size_t>(ticks));
    doc.setWaveHandler(nullptr);
}

TEST_F(OverviewTest, OtherRatesAreReadThroughTheConverterIn44100HzBlocks) {
    // 49000 frames at 48 kHz are 45018.75 at 44.1 kHz: 306 whole blocks and
    // a partial one, which is padded with silence and gets its value.
    const std::string path = (folder / "audio" / "hi.wav").string();
    ASSERT_EQ(std::system(("sox -n -r 48000 -c 2 -b 16 '" + path +
                           "' synth 49000s sine 1000 vol 0.5 >/dev/null 2>&1").c_str()),
              0);
    SvAudioFile* file = open(path);
    ASSERT_NE(file, nullptr);
    SvAudioDisplay& display = *file->audioDisplay();
    const int64_t length = file->audioLength();
    EXPECT_NEAR(static_cast<double>(length), 49000.0 * 44100 / 48000, 1.0);
    runReadsToTheEnd();
    ASSERT_TRUE(display.audioDisplayIsValid());
    const int64_t partial = length / 147;
    for (int channel = 0; channel < 2; ++channel) {
        const int16_t* v = display.audioDisplayBuffer(channel);
        for (int64_t block = 1; block < partial; ++block) EXPECT_NEAR(v[block], -16384, 330) << block;
        EXPECT_LT(v[partial], -8000);
        EXPECT_EQ(v[partial + 1], 0);
    }
    EXPECT_NEAR(display.rangePeak().peakValue(), -16384, 330);
}

TEST_F(OverviewTest, ConverterLevelsAboveFullScaleLowerTheRegionsGain) {
    struct Case {
        float level;
        double gain;
    };
    for (const Case& c : {Case{1.2f, 1.0 / 1.2f}, Case{1.0f, 1.0}, Case{0.5f, 1.0}}) {
        SCOPED_TRACE(c.level);
        const std::string path = makeAudio("g" + std::to_string(c.level) + ".wav", 44100, 2, 16,
                                           patternSamples(147 * 10 * 2, 16));
        SvDocData doc;
        auto region = SvRegion::fileRegion(SvAudioFile::audioFileFromSinglePath(path), &doc, 0);
        ASSERT_NE(region, nullptr);
        SvAudioDisplay& display = *region->audioFile()->audioDisplay();
        display.setMaxBufferPeak(c.level);  // as the converter reports it
        runReadsToTheEnd();
        const auto gains = region->gainDocArr();
        EXPECT_NEAR(*gains[0].asReal(), c.gain, 1e-6);
        EXPECT_NEAR(*gains[1].asReal(), c.gain, 1e-6);
    }
}

TEST_F(OverviewTest, FailedReadsEndWithTheirCodes) {
    const auto samples = patternSamples(147 * 10, 16);
    const std::string path = makeAudio("gone.wav", 44100, 1, 16, samples);
    SvAudioFile* file = open(path);
    // The data fork disappears under the open file.
    std::filesystem::rename(path, path + ".moved");
    EXPECT_EQ(SvAudioDisplayReader::readAudioDisplayDataSynchronously(file->audioDisplay()), kSvReadOpenFailed);
    EXPECT_EQ(file->audioDisplay()->validBlocks(), 0);
    // Cut short: what is there is read, then no frames come.
    std::filesystem::rename(path + ".moved", path);
    std::filesystem::resize_file(path, 44 + 147 * 4 * 2);
    EXPECT_EQ(SvAudioDisplayReader::readAudioDisplayDataSynchronously(file->audioDisplay()), kSvReadNoFrames);
    EXPECT_EQ(file->audioDisplay()->validBlocks(), 4);
    EXPECT_FALSE(file->audioDisplay()->audioDisplayIsValid());
}

// The read thread writes values while the main thread reads them under the
// buffer lock; closing the file cancels the read, waits for it and stores
// what was computed, which the next opening continues.
TEST_F(OverviewTest, ReaderConcurrencyClosingStopsTheReadAndStoresItsValues) {
    const auto samples = patternSamples(44100 * 120, 16, 99);
    const std::string path = makeAudio("long.wav", 44100, 1, 16, samples);
    SvAudioFile* file = open(path);
    SvAudioDisplay* display = file->audioDisplay();
    loop.advance(SvAudioDisplayReaderScheduler::kTimerInterval);
    ASSERT_NE(SvAudioDisplayReaderScheduler::scheduler().currentReader(), nullptr);
    int32_t peak = 0;
    int64_t offset = 0;
    while (display->validBlocks() < 100) {
        display->getRangePeakValue(&peak, &offset, 0, 147);
        display->startReadingBuffer();
        volatile int16_t first = display->audioDisplayBuffer(0)[0];
        (void)first;
        display->stopReadingBuffer();
        std::this_thread::yield();
    }
    close(file);
    EXPECT_EQ(SvAudioDisplayReaderScheduler::scheduler().currentReader(), nullptr);

    const auto stored = SvLoadOverviewStore(path);
    ASSERT_TRUE(stored);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(platform::carbon::succeeded(stored->get(kSvOverviewResourceType, kSvOverviewHeaderId, bytes)));
    const int64_t storedValid = SvDecodeOverviewHeader(bytes)->validLength;
    EXPECT_GE(storedValid, 100);

    file = open(path);
    display = file->audioDisplay();
    EXPECT_EQ(display->validBlocks(), storedValid);
    if (storedValid < display->bufferLength()) {
        EXPECT_NE(display->audioDisplayReader(), nullptr);
    }
    runReadsToTheEnd();
    auto expected = expectedValues(samples, 1, 0, 16);
    expected.resize(static_cast<size_t>(display->bufferLength()), 0);
    EXPECT_EQ(values(*display, 0), expected);
}

}  // namespace

namespace {

// A read of the whole file goes in pieces of 256 KiB: a file of several
// pieces and a short last one gives the same values as one computed over
// all its samples, in every depth, with the peak found in a later piece.
TEST_F(OverviewTest, WholeFileReadAcrossManyPiecesMatchesTheSamples) {
    struct Case {
        const char* name;
        int channels;
        int bits;
    };
    for (const Case& c : {Case{"pieces16.wav", 2, 16}, Case{"pieces24.aif", 2, 24}, Case{"pieces8.wav", 1, 8}}) {
        SCOPED_TRACE(c.name);
        const int64_t bytesPerFrame = int64_t{c.channels} * c.bits / 8;
        const int64_t frames = 3 * kSvWholeFileReadAreaBytes / bytesPerFrame + 1000;
        std::vector<int32_t> samples = patternSamples(static_cast<size_t>(frames * c.channels), c.bits, 99);
        for (int32_t& s : samples) s /= 2;  // nothing else at full scale
        const int64_t loudFrame = frames - 777;  // in the last piece
        samples[static_cast<size_t>(loudFrame * c.channels + c.channels - 1)] = -(1 << (c.bits - 1));
        SvAudioFile* file = open(makeAudio(c.name, 44100, c.channels, c.bits, samples));
        ASSERT_NE(file, nullptr);
        SvAudioDisplay& display = *file->audioDisplay();
        ASSERT_EQ(SvAudioDisplayReader::readAudioDisplayDataSynchronously(&display), kSvReadDone);
        for (int channel = 0; channel < c.channels; ++channel) {
            std::vector<int16_t> expected = expectedValues(samples, c.channels, channel, c.bits);
            expected.resize(static_cast<size_t>(display.bufferLength()), 0);
            EXPECT_EQ(values(display, channel), expected);
        }
        EXPECT_EQ(display.rangePeak().peakValue(), -32768);
        EXPECT_EQ(display.rangePeak().peakOffset(), loudFrame);
        EXPECT_EQ(display.rangePeak().rangeStop(), frames);
    }
}

}  // namespace
