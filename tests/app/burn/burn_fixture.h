#pragma once
// A scripted application around the burn: it records alerts and sheets,
// runs delayed work at once, lists the recorders a test chooses and keeps
// preferences in a temporary file. Also a controller over a layout given
// in frames, and the loops that stand in for the sheets' run loop.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/burn/burn_controller.h"
#include "app/burn/burn_host.h"
#include "app/burn/burn_progress.h"
#include "app/burn/burn_setup.h"
#include "platform/discrecording/image_recorder.h"
#include "platform/foundation/user_defaults.h"

namespace burn_test {

namespace fs = std::filesystem;
using platform::discrecording::Recorder;

inline fs::path freshDir(const std::string& tag) {
    const fs::path dir = fs::path(testing::TempDir()) / ("burn-" + tag);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

class FakeBurnHost : public SvBurnHost {
public:
    explicit FakeBurnHost(const fs::path& dir) : folder(dir), defaults(dir / "prefs.plist") {}

    void showAlertWithInfo(const std::string& message, const std::string& info) override {
        alerts.push_back(message + " | " + info);
    }
    void beginSetupSheet(SvBurnController&, void*) override { ++setupSheets; }
    void beginProgressSheet(SvBurnController&, void*) override { ++progressSheets; }
    std::vector<std::shared_ptr<Recorder>> attachedRecorders() override { return recorders; }
    platform::foundation::UserDefaults& userDefaults() override { return defaults; }
    std::optional<fs::path> cacheFolder() override { return folder / "cache"; }
    void showDiscImageSaved(const fs::path& image) override { savedImages.push_back(image); }

    fs::path folder;
    platform::foundation::UserDefaults defaults;
    std::vector<std::string> alerts;
    std::vector<fs::path> savedImages;
    int setupSheets = 0;
    int progressSheets = 0;
    std::vector<std::shared_ptr<Recorder>> recorders;
};

// A burn whose recorder is pulled out once it has started writing: it ends
// the way every recorder reports a recorder that went away.
class UnpluggedBurn : public platform::discrecording::BurnJob {
public:
    explicit UnpluggedBurn(int tracks) {
        start([this, tracks] {
            platform::discrecording::BurnStatus writing;
            writing.state = platform::discrecording::BurnState::trackWrite;
            writing.totalTracks = tracks;
            post(writing);
            postDisconnected(tracks);
        });
    }
    ~UnpluggedBurn() override { wait(); }
};

// A recorder whose capabilities and status a test sets; burns go to an
// image recorder in its folder, or are cut short by an unplugging.
class FakeRecorder : public Recorder {
public:
    FakeRecorder(std::string name, fs::path folder = {})
        : name(std::move(name)), image(folder.empty() ? fs::path(testing::TempDir()) : folder, "disc") {
        platform::discrecording::MediaInfo media;
        media.type = platform::discrecording::MediaType::cdr;
        media.blank = true;
        media.blocksFree = 360000;
        media.burnSpeedsKBps = {4 * platform::discrecording::kSpeedCD1x, 8 * platform::discrecording::kSpeedCD1x};
        state.state = platform::discrecording::MediaState::present;
        state.media = media;
        state.maximumWriteSpeedKBps = 8 * platform::discrecording::kSpeedCD1x;
        state.currentWriteSpeedKBps = 4 * platform::discrecording::kSpeedCD1x;
    }
    std::string displayName() const override { return name; }
    bool isSupported() const override { return supported; }
    platform::discrecording::WriteCapabilities capabilities() const override { return can; }
    platform::discrecording::RecorderStatus status() override {
        auto copy = state;
        if (copy.media) copy.media->reservedForUs = reserved;
        return copy;
    }
    void acquireMediaReservation() override { reserved = true; }
    void releaseMediaReservation() override { reserved = false; }
    bool ejectMedia() override { return ++ejects > 0; }
    std::unique_ptr<platform::discrecording::BurnJob> startBurn(
        const std::vector<platform::discrecording::TrackLayout>& tracks,
        const platform::discrecording::BurnSettings& settings,
        platform::discrecording::AudioProducer& producer) override {
        burns.push_back({tracks, settings});
        if (unplugsWhileWriting) return std::make_unique<UnpluggedBurn>(static_cast<int>(tracks.size()));
        return image.startBurn(tracks, settings, producer);
    }

    std::string name;
    platform::discrecording::ImageRecorder image;
    bool supported = true;
    bool unplugsWhileWriting = false;
    platform::discrecording::WriteCapabilities can{true, true, true, true, true};
    platform::discrecording::RecorderStatus state;
    bool reserved = false;
    int ejects = 0;
    struct Burn {
        std::vector<platform::discrecording::TrackLayout> tracks;
        platform::discrecording::BurnSettings settings;
    };
    std::vector<Burn> burns;
};

// One track in frames, with its per-track data.
struct TrackSpec {
    int64_t absTime, pause, length;
    std::string isrc;
    int scms = 0;
    bool preEmphasis = false;
    std::optional<std::vector<uint32_t>> indexPoints;
};

// A controller over a fixed layout; its producer fills silence quietly.
class LayoutController : public SvBurnController {
public:
    class QuietProducer : public SvBurnProducer {
    public:
        using SvBurnProducer::SvBurnProducer;
        void getCddaData(int64_t, int64_t frames, uint8_t* buffer) override {
            std::fill(buffer, buffer + frames * 4, uint8_t{0});
        }
        bool prepareForBurn() override {
            ++prepared;
            return prepareAnswer;
        }
        void dealloc_inThisThread() override { ++ended; }
        int prepared = 0;
        int ended = 0;
        bool prepareAnswer = true;
    };

    std::vector<TrackSpec> tracks;
    std::optional<std::string> mcn;
    bool cdTextPossible = true;
    int seriesEnded = 0;
    QuietProducer* lastProducer = nullptr;
    int producerEnded = 0;

protected:
    void* mainDocWindow() override { return nullptr; }
    std::unique_ptr<SvBurnProducer> createBurnProducer() override {
        auto producer = std::make_unique<QuietProducer>(totalFrames());
        lastProducer = producer.get();
        return producer;
    }
    std::optional<std::string> createMCN() override { return mcn; }
    std::optional<std::vector<std::unique_ptr<SvBurnTrack>>> createBurnTrackArray(SvBurnProducer* producer,
                                                                                SvCdTextBlock* block) override {
        std::vector<std::unique_ptr<SvBurnTrack>> array;
        int number = 0;
        for (const TrackSpec& spec : tracks) {
            auto track = SvBurnTrack::create(producer, ++number, spec.absTime, spec.pause, spec.length);
            if (!track) return std::nullopt;
            if (!spec.isrc.empty()) track->setIsrcString(spec.isrc);
            track->setScmsType(spec.scms);
            track->setPreEmphasis(spec.preEmphasis);
            track->setIndexPoints(spec.indexPoints);
            if (block) block->setValue(number, SvCdTextKey::title, "Track " + std::to_string(number));
            array.push_back(std::move(track));
        }
        return array;
    }
    void burnSeriesFinished() override {
        ++seriesEnded;
        lastProducer = nullptr;
    }
    bool cdTextCanBeWritten() override { return cdTextPossible; }

private:
    int64_t totalFrames() const {
        return tracks.empty() ? 0 : tracks.back().absTime + tracks.back().length;
    }
};

// `count` back-to-back tracks of `seconds` seconds, the first at 2 seconds.
inline std::vector<TrackSpec> tracksOf(int count, int64_t seconds = 4) {
    std::vector<TrackSpec> specs;
    int64_t at = 88200;
    for (int i = 0; i < count; ++i) {
        TrackSpec spec{};
        spec.absTime = at;
        spec.pause = i == 0 ? 88200 : 0;
        spec.length = seconds * 44100;
        specs.push_back(spec);
        at += seconds * 44100;
    }
    return specs;
}

// The progress sheet's run loop: polls until the sheet wants to end.
inline int runProgress(SvBurnController& controller) {
    SvBurnProgress* progress = controller.currentProgress();
    if (!progress) return -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!progress->endCode()) {
        progress->pollStatus();
        if (progress->isShowingError()) {
            progress->buttonEnabled = true;
            progress->closeButtonAction();
        }
        if (std::chrono::steady_clock::now() > deadline) return -2;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const int code = *progress->endCode();
    controller.burnProgress_end(code);
    return code;
}

class BurnHostTest : public testing::Test {
protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        dir = freshDir(std::string(info->test_suite_name()) + "-" + info->name());
        host = std::make_unique<FakeBurnHost>(dir);
        SvBurn_SetHost(host.get());
        SvBurnSetupPanel::resetRememberedStates();
    }
    void TearDown() override { SvBurn_SetHost(nullptr); }

    std::shared_ptr<FakeRecorder> addRecorder(const std::string& name) {
        auto recorder = std::make_shared<FakeRecorder>(name, dir);
        host->recorders.push_back(recorder);
        return recorder;
    }

    fs::path dir;
    std::unique_ptr<FakeBurnHost> host;
};

}  // namespace burn_test
