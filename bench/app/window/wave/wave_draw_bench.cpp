// Drawing the main wave view of a 74-minute disc of 20 regions, off screen
// through the window layer: the whole disc at once, and sample level while
// scrolling one pixel a frame. Waveform paths are rebuilt every frame (the
// whole disc: caches emptied; sample level: scrolling misses them), the
// worst case of an interactive redraw. Frames per second in the "fps"
// counter; a frame must stay under 16 ms.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/document/doc_data.h"
#include "app/document/files/audio_file.h"
#include "app/document/files/engine_disk_files.h"
#include "app/document/overview/audio_display.h"
#include "app/document/overview/display_reader.h"
#include "app/document/overview/sample_display.h"
#include "app/document/region.h"
#include "app/window/wave/wave_handler.h"
#include "app/window/wave/wave_overview.h"
#include "app/window/wave/wave_view.h"
#include "app/window/wave/wave_view_pair.h"
#include "platform/appkit/application.h"
#include "platform/appkit/window.h"

namespace {

constexpr int kRegions = 20;
constexpr int64_t kDiscFrames = 74LL * 60 * 44100;
constexpr int64_t kPause = 88200;
constexpr int64_t kRegionFrames = (kDiscFrames - kPause * kRegions) / kRegions;

platform::appkit::Application& application() {
    static platform::appkit::Application* app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "senvola-bench";
        static char* argv[] = {name, nullptr};
        return new platform::appkit::Application(argc, argv, "Senvola");
    }();
    return *app;
}

// One stereo file that every region plays; sox writes it once.
std::string audioFile() {
    static const std::string path = [] {
        const std::filesystem::path file = std::filesystem::temp_directory_path() / "senvola-wave-bench.wav";
        if (!std::filesystem::exists(file)) {
            const std::string command = "sox -n -r 44100 -b 16 -c 2 " + file.string() + " synth " +
                                        std::to_string(kRegionFrames) + "s sine 220 sine 330 vol 0.8 2>/dev/null";
            if (std::system(command.c_str()) != 0) return std::string();
        }
        return file.string();
    }();
    return path;
}

// A full overview in memory, so that no background read runs meanwhile.
void fillOverview(SvAudioFile& file) {
    SvAudioDisplay* display = file.audioDisplay();
    if (display == nullptr) return;
    if (display->audioDisplayReader() != nullptr)
        SvAudioDisplayReader::audioDisplayWillBeDeleted(display->audioDisplayReader());
    for (int channel = 0; channel < display->numOfChannels(); ++channel) {
        int16_t* values = display->audioDisplayBuffer(channel);
        for (int64_t i = 0; i < display->bufferLength(); ++i)
            values[i] = static_cast<int16_t>(-1 - (i * 37 + channel * 5000) % 26000);
    }
    display->markReadToTheEnd();
}

class Disc {
public:
    Disc() {
        application();
        SvInstallEngineDiskFiles();
        m_window = std::make_unique<platform::appkit::Window>(platform::appkit::Size{1000, 400},
                                                             platform::appkit::WindowStyle::titled);
        m_overview = m_window->contentView().addSubview(
            std::make_unique<SvWaveOverview>(SvRect_Make(0, 0, 1000, 100), &m_handler));
        m_main = m_window->contentView().addSubview(
            std::make_unique<SvWaveView>(SvRect_Make(0, 100, 1000, 300), &m_handler));
        m_pair = std::make_unique<SvWaveViewPair>(m_main, m_overview);
        m_handler.setViews(m_pair.get());
        m_window->orderFront();

        m_doc = std::make_unique<SvDocData>();
        std::vector<std::unique_ptr<SvRegion>> regions;
        for (int i = 0; i < kRegions; ++i)
            regions.push_back(SvRegion::fileRegionWithPathArray({audioFile()}, m_doc.get(), i == 0 ? 0 : kPause));
        for (const auto& region : regions)
            if (!region) return;
        fillOverview(*regions.front()->audioFile());
        m_doc->setRgnArray(std::move(regions));
        m_doc->updateMakingCddaCompliantNO();
        m_handler.setDocData(m_doc.get());
        m_doc->setWaveHandler(&m_handler);
        m_handler.awakeFromNib();
        m_handler.receive_overFrameDidChange();
        m_handler.waveChange_audioLength();
        application().processPendingEvents();
        m_ready = true;
    }
    ~Disc() {
        m_handler.setDocData(nullptr);
        m_doc.reset();
    }
    bool ready() const { return m_ready; }
    SvDocWaveHandler& handler() { return m_handler; }
    SvWaveView& mainView() { return *m_main; }
    SvWaveOverview& overview() { return *m_overview; }
    void emptyCaches() {
        for (SvRegion* region : m_handler.rgnArray()) m_handler.waveCacheFor(region).resetWaveCache();
    }

private:
    SvDocWaveHandler m_handler;
    std::unique_ptr<platform::appkit::Window> m_window;
    SvWaveOverview* m_overview = nullptr;
    SvWaveView* m_main = nullptr;
    std::unique_ptr<SvWaveViewPair> m_pair;
    std::unique_ptr<SvDocData> m_doc;
    bool m_ready = false;
};

Disc& disc() {
    static Disc* shared = new Disc();
    return *shared;
}

void reportFrames(benchmark::State& state) {
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_MainView_WholeDisc(benchmark::State& state) {
    Disc& d = disc();
    if (!d.ready()) {
        state.SkipWithError("the bench's audio file could not be made (sox) or opened");
        return;
    }
    d.handler().doZoomMax();
    for (auto _ : state) {
        d.emptyCaches();
        d.mainView().displayNow();
    }
    reportFrames(state);
}
BENCHMARK(BM_MainView_WholeDisc)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MainView_SampleLevelScrolling(benchmark::State& state) {
    Disc& d = disc();
    if (!d.ready()) {
        state.SkipWithError("the bench's audio file could not be made (sox) or opened");
        return;
    }
    d.handler().doZoomMin();
    // Start in the middle of the tenth region, one frame per pixel.
    const int64_t start = d.handler().rgnArray()[9]->startAbsTime() + kRegionFrames / 2;
    d.handler().setOffsetPixels(d.handler().absPixelsFromAudioFrames(start));
    for (auto _ : state) {
        d.handler().setOffsetPixels(d.handler().offsetPixels() + 1);
        d.mainView().displayNow();
    }
    const SvAudio1Display* samples = d.handler().rgnArray()[9]->audioFile()->audio1Display();
    if (samples == nullptr || samples->runsRead() == 0) state.SkipWithError("no sample values were read");
    reportFrames(state);
}
BENCHMARK(BM_MainView_SampleLevelScrolling)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Overview_WholeDisc(benchmark::State& state) {
    Disc& d = disc();
    if (!d.ready()) {
        state.SkipWithError("the bench's audio file could not be made (sox) or opened");
        return;
    }
    for (auto _ : state) {
        d.emptyCaches();
        d.overview().displayNow();
    }
    reportFrames(state);
}
BENCHMARK(BM_Overview_WholeDisc)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
