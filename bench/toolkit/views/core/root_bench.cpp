// The root view's two hot paths: the update pass (a full update of a
// 640 x 400 editor with a background and 40 image views, and an update of
// four of those views) and the road of a press, a drag and a release
// through 200 views four deep. Times per pass in microseconds. Beside each,
// the same work done with Qt's widgets and painter, the yardstick the
// toolkit is held to (only this bench touches Qt).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <cstdlib>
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

// ---- The same work with Qt ----

QApplication& QtApplication() {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "root_bench";
    static char* argv[] = {name, nullptr};
    static QApplication application(argc, argv);
    return application;
}

QImage QtPicture(int width, int height, uint8_t salt) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    uint8_t* data = image.bits();
    for (qsizetype i = 0; i < image.sizeInBytes(); ++i) data[i] = uint8_t(i * 7 + salt);
    return image;
}

// The editor's pictures drawn by QPainter into an image of the editor.
void BM_QtPainterFullUpdate(benchmark::State& state) {
    QtApplication();
    QImage screen(640, 400, QImage::Format_ARGB32_Premultiplied);
    const QImage background = QtPicture(640, 400, 3);
    const QImage knob = QtPicture(48, 48, 5);
    for (auto _ : state) {
        QPainter painter(&screen);
        painter.drawImage(0, 0, background);
        for (int i = 0; i < 40; ++i) painter.drawImage(20 + (i % 8) * 76, 20 + (i / 8) * 76, knob);
        painter.end();
        benchmark::DoNotOptimize(screen.constBits());
    }
}

// A widget that takes the press, as the toolkit's views do.
class CPressedWidget : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseMoveEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
};

void SendMouse(QWidget* top, QEvent::Type type, const QPointF& at, Qt::MouseButtons buttons) {
    QWidget* target = top->childAt(at.toPoint());
    if (!target) target = top;
    const QPointF local = target->mapFrom(top, at);
    QMouseEvent event(type, local, top->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

// The same 200 widgets four deep; each event finds its widget with childAt.
void BM_QtPressDragRelease(benchmark::State& state) {
    QtApplication();
    CPressedWidget top;
    top.resize(640, 400);
    long count = 0;
    for (int p = 0; p < 5; ++p) {
        auto* panel = new CPressedWidget(&top);
        panel->setGeometry(p * 128, 0, 128, 400);
        ++count;
        for (int g = 0; g < 13; ++g) {
            auto* group = new CPressedWidget(panel);
            group->setGeometry(0, g * 30, 128, 30);
            auto* row = new CPressedWidget(group);
            row->setGeometry(4, 2, 120, 26);
            auto* leaf = new CPressedWidget(row);
            leaf->setGeometry(2, 2, 58, 22);
            count += 3;
        }
    }
    top.show();
    const QPointF at(600, 375);
    for (auto _ : state) {
        SendMouse(&top, QEvent::MouseButtonPress, at, Qt::LeftButton);
        for (int i = 0; i < 4; ++i) SendMouse(&top, QEvent::MouseMove, at + QPointF(i + 1, 0), Qt::LeftButton);
        SendMouse(&top, QEvent::MouseButtonRelease, at, Qt::NoButton);
    }
    state.counters["views"] = double(count);
}

BENCHMARK(BM_FullUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QtPainterFullUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FourViewUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PressDragRelease)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QtPressDragRelease)->Unit(benchmark::kMicrosecond);

}  // namespace
