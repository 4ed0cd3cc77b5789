// The root view's two hot paths: the update pass (a full update of a
// 640 x 400 editor with a background and 40 image views, and an update of
// four of those views) and the road of a press, a drag and a release
// through 200 views four deep. Times per pass in microseconds.
#include <benchmark/benchmark.h>

#include <memory>

#include "toolkit/drawing/port.h"
#include "toolkit/views/core/root_view.h"

namespace {

// A picture drawn at the view's origin, as the editors' image views do.
class CImageView : public GView {
public:
    CImageView(GView* parent, long id, const Rect& rect, GRP<GImage> image)
        : GView(parent, id, rect), image_(std::move(image)) {}
    void Draw(GPort* port) override {
        port->DrawImage(image_.Get(), 0, 0, 0, 0, image_->GetWidth(), image_->GetHeight());
    }

private:
    GRP<GImage> image_;
};

GRP<GImage> Picture(long width, long height, uint8_t salt) {
    GRP<GImage> image = GImage::CreateBlank(width, height, kPixelFormatARGB);
    uint8_t* data = image->GetData();
    for (int32_t i = 0; i < image->GetBufferLength(); ++i) data[i] = uint8_t(i * 7 + salt);
    return image;
}

std::unique_ptr<GBaseView> MakeRoot(long width, long height) {
    GView::TInfo info;
    info.Set(0, 0, 0, width, height, true, true, true, true, false, false);
    return std::make_unique<GBaseView>(info);
}

// A 640 x 400 editor: a background picture and 40 pictures of 48 x 48 in
// eight columns of five.
struct Editor {
    std::unique_ptr<GBaseView> root = MakeRoot(640, 400);
    std::vector<GView*> knobs;
    Editor() {
        new CImageView(root.get(), 1, {0, 0, 640, 400}, Picture(640, 400, 3));
        GRP<GImage> knob = Picture(48, 48, 5);
        for (long i = 0; i < 40; ++i) {
            const float x = 20.0f + float(i % 8) * 76, y = 20.0f + float(i / 8) * 76;
            knobs.push_back(new CImageView(root.get(), 10 + i, {x, y, x + 48, y + 48}, knob));
        }
        root->Open(true, true, true);
        root->RedrawAll();
    }
};

void BM_FullUpdate(benchmark::State& state) {
    Editor editor;
    for (auto _ : state) {
        editor.root->Invalidate();
        editor.root->RunUpdate();
        benchmark::DoNotOptimize(editor.root->GetScreenImage()->GetData());
    }
}

void BM_FourViewUpdate(benchmark::State& state) {
    Editor editor;
    for (auto _ : state) {
        for (int i : {0, 9, 18, 27}) editor.knobs[static_cast<size_t>(i)]->Invalidate();
        editor.root->RunUpdate();
        benchmark::DoNotOptimize(editor.root->GetScreenImage()->GetData());
    }
}

// Five panels, each holding ten groups of three levels: 200 views, four
// deep under the root.
void BM_PressDragRelease(benchmark::State& state) {
    std::unique_ptr<GBaseView> root = MakeRoot(640, 400);
    long id = 1;
    for (long p = 0; p < 5; ++p) {
        auto* panel = new GView(root.get(), id++, {float(p) * 128, 0, float(p) * 128 + 128, 400});
        for (long g = 0; g < 13; ++g) {
            auto* group = new GView(panel, id++, {0, float(g) * 30, 128, float(g) * 30 + 30});
            auto* row = new GView(group, id++, {4, 2, 124, 28});
            new GView(row, id++, {2, 2, 60, 24});
        }
    }
    root->Open(true, true, true);
    platform::appkit::MouseEvent at;
    at.location = {600, 375};
    for (auto _ : state) {
        root->OnHostMouseDown(GMouseDownEvent(at));
        for (int i = 0; i < 4; ++i) root->OnHostMouseDrag(GMouseDragEvent(at, {1, 0}));
        root->OnHostMouseUp(GMouseUpEvent(at));
    }
    state.counters["views"] = double(root->GetRegistry().size());
}

BENCHMARK(BM_FullUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FourViewUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PressDragRelease)->Unit(benchmark::kMicrosecond);

}  // namespace
