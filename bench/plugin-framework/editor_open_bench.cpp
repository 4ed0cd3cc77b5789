// Opening a built-in plug-in's editor on the wendrisk bundle: its first
// open builds the editor and decodes every image the bundle holds (the
// background and one image view per other picture) into an off-screen host
// view, beside Qt's QImage::loadFromData decoding the same PNG bytes; and
// a reopen of the hidden editor, whose widgets and pictures are kept.
// Goals: the first open within 1.5 times Qt's decoding ("vs_qt" counter),
// the reopen under 1 ms. Times in milliseconds.
#include <benchmark/benchmark.h>

#include <QImage>

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/appkit/application.h"
#include "platform/appkit/toolkit_host_view.h"
#include "platform/appkit/window.h"
#include "plugin-framework/editor/editor_shell.h"
#include "plugin-framework/numeric_controllers.h"
#include "plugin-framework/shell_constants.h"
#include "toolkit/foundation/file_ref.h"
#include "toolkit/foundation/main.h"
#include "toolkit/foundation/resources.h"
#include "toolkit/images/image.h"
#include "toolkit/views/controls/image_view.h"

namespace {

namespace appkit = platform::appkit;
using Clock = std::chrono::steady_clock;

constexpr long kEditorWidth = 733, kEditorHeight = 383;
constexpr const char* kBackground = "wendrisk_background";

// The records of the wendrisk bundle, in its table's order.
struct MapEntry {
    const char* name;
    const GResFormat* record;
};

std::vector<const GResFormat*> BundleRecords() {
    std::vector<const GResFormat*> records;
    for (const GBundle& bundle : GMain::Instance()->Bundles()) {
        if (bundle.path.filename() != "wendrisk.res") continue;
        const auto* map = static_cast<const MapEntry*>(dlsym(bundle.handle, "ResMap"));
        const auto* count = static_cast<const int32_t*>(dlsym(bundle.handle, "ResMapElements"));
        if (!map || !count) break;
        for (int32_t i = 0; i < *count; ++i) records.push_back(map[i].record);
    }
    return records;
}

// The toolkit on the built bundles, the application off screen and one
// host view to open editors in.
struct Stage {
    std::unique_ptr<appkit::Window> window;
    appkit::ToolkitHostView* host = nullptr;
    std::vector<const GResFormat*> records;

    Stage() {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "editor_open_bench";
        static char* argv[] = {name, nullptr};
        static appkit::Application application(argc, argv, "Senvola");
        // The toolkit's cache folder goes beside the build, not into the user's home.
        ::setenv("XDG_CACHE_HOME", SENVOLA_BINARY_DIR "/bench/toolkit-cache", 1);
        GSetResourceFolderForTesting(SENVOLA_BUNDLE_DIR);
        GMain::Instance()->Start(GInitInfo(nullptr, "Senvola", nullptr));
        GImage::EnableCache();
        records = BundleRecords();
        window = std::make_unique<appkit::Window>(appkit::Size{kEditorWidth, kEditorHeight}, appkit::WindowStyle::titled);
        host = window->contentView().addSubview(std::make_unique<appkit::ToolkitHostView>(appkit::Rect{{0, 0}, {10, 10}}));
        window->orderFront();
    }
};

Stage& TheStage() {
    static Stage stage;
    return stage;
}

// An editor of the bundle's every picture: the background, and each other
// picture in an image view of its own, in rows over the background.
class CPictureEditorShell : public CEditorShellBasis {
public:
    CPictureEditorShell() : CEditorShellBasis("Pictures", "Pict", nullptr, 0) {
        SetPlugInInfo(4399, 0x1, "Bench");
        SetSampleRate(44100.0f);
    }
    long InitPlugIn() override {
        SetEditorSize(kEditorWidth, kEditorHeight, 8);
        AddController(new CCTRLLinear("Level", nullptr, "dB", -12.0f, 12.0f, 240, this, 0, "%.1f", 1));
        IndexControllers();
        return 0;
    }
    TConfigurationTable GetConfigurations() override { return kConfigurationSetA; }
    long ProcessBuffers(TBufferList& list) override { return list.frameCount; }
    void ResetDSP() override {}

    void BuildEditor() override {
        GView* background = CreateBackground(kBackground, 1, 0, 0);
        long x = 0, y = 0, rowHeight = 0;
        for (const GResFormat* record : TheStage().records) {
            if (std::strcmp(record->GetName(), kBackground) == 0) continue;
            const GRP<GImage> image = GImage::Create(record->GetName());
            const long width = image->GetWidth(), height = image->GetHeight();
            if (x + width > kEditorWidth) x = 0, y += rowHeight, rowHeight = 0;
            GView::TInfo info;
            info.Set(100 + pictures, x, y, width, height, true, true, false, false, false, false);
            new GImageView(background, info, record->GetName(), true, GImageView::kCopyMode);
            x += width;
            rowHeight = std::max(rowHeight, height);
            ++pictures;
        }
    }
    long pictures = 0;
};

struct Host : CHost {
    void Notify(long, long) override {}
    void GetTempoInfo(long, long, int32_t*) override {}
};

std::unique_ptr<CPictureEditorShell> StartedShell(Host& host) {
    auto shell = std::make_unique<CPictureEditorShell>();
    shell->SetHost(&host);
    shell->SelectConfiguration(1);
    shell->Init();
    return shell;
}

// Qt decoding every record's bytes once; seconds.
double QtDecodeSeconds() {
    const auto start = Clock::now();
    for (const GResFormat* record : TheStage().records) {
        QImage image;
        image.loadFromData(record->GetData(), static_cast<int>(record->GetLength()), "PNG");
        benchmark::DoNotOptimize(image.constBits());
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_QtDecodeSameBytes(benchmark::State& state) {
    for (auto _ : state) {
        const double seconds = QtDecodeSeconds();
        state.SetIterationTime(seconds);
    }
    state.counters["pictures"] = static_cast<double>(TheStage().records.size());
}

void BM_EditorFirstOpen(benchmark::State& state) {
    Stage& stage = TheStage();
    Host host;
    double openSeconds = 0, qtSeconds = 0;
    long pictures = 0;
    for (auto _ : state) {
        std::unique_ptr<CPictureEditorShell> shell = StartedShell(host);
        const auto start = Clock::now();
        const long opened = shell->OpenEditor(stage.host, 0);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        if (opened != 1) state.SkipWithError("the editor did not open");
        pictures = shell->pictures + 1;
        shell.reset();
        // Nothing holds the pictures now: the next open decodes them again.
        GImage::PurgeCache();
        openSeconds += seconds;
        qtSeconds += QtDecodeSeconds();
    }
    state.counters["pictures"] = static_cast<double>(pictures);
    state.counters["vs_qt"] = qtSeconds > 0 ? openSeconds / qtSeconds : 0.0;
}

void BM_EditorReopen(benchmark::State& state) {
    Stage& stage = TheStage();
    Host host;
    std::unique_ptr<CPictureEditorShell> shell = StartedShell(host);
    if (shell->OpenEditor(stage.host, 0) != 1) state.SkipWithError("the editor did not open");
    for (auto _ : state) {
        shell->CloseEditor();
        const auto start = Clock::now();
        const long opened = shell->OpenEditor(stage.host, 0);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (opened != 1) state.SkipWithError("the editor did not open again");
    }
}

BENCHMARK(BM_QtDecodeSameBytes)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorFirstOpen)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorReopen)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
