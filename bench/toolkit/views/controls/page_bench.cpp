// The redraw of a page of an editor: a 640 x 400 background and 40 controls
// of 64 x 40 in eight columns of five rows, each drawn from a tile of its
// strip, the text buttons with their texts in the built-in font. Beside it
// QPainter draws the same tiles and texts into an image of the page, the
// yardstick the toolkit is held to (within 1.5 times, under 3 ms). Times
// per redraw in microseconds.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/drawing/port.h"
#include "toolkit/fonts/builtin_fonts.h"
#include "toolkit/fonts/font.h"
#include "toolkit/fonts/font_cache.h"
#include "toolkit/views/controls/image_button.h"
#include "toolkit/views/controls/step_button.h"
#include "toolkit/views/controls/text_button.h"
#include "toolkit/views/core/root_view.h"

namespace {

constexpr long kWidth = 640, kHeight = 400;
constexpr long kColumns = 8, kRows = 5;
constexpr long kTileWidth = 64, kTileHeight = 40;
constexpr long kStateColumns = 7;

long ControlLeft(long column) { return 16 + column * 78; }
long ControlTop(long row) { return 16 + row * 76; }

// Tile (c, r) of a strip: one colour, framed as a tiled picture is.
GRGB TileColour(long column, long row, long salt) {
    return GRGB(255, uint8_t(20 + 30 * column), uint8_t(40 + 90 * row), uint8_t(60 + 40 * salt));
}

GRP<GImage> Strip(long salt) {
    const long width = (kTileWidth + 1) * kStateColumns + 1, height = kTileHeight + 2;
    GRP<GImage> image = GImage::CreateBlank(width, height, kPixelFormatARGB);
    image->Fill(kImageKeyColour);
    image->SetTileGrid(kStateColumns, 1, kTileWidth, kTileHeight);
    for (long c = 0; c < kStateColumns; ++c) {
        GGeoRect<long> tile;
        image->GetTileRect(c, 0, tile);
        const GRGB colour = TileColour(c, 0, salt);
        for (long y = tile.top; y < tile.bottom; ++y) {
            for (long x = tile.left; x < tile.right; ++x) {
                uint8_t* p = image->GetPtr(x, y);
                p[0] = colour.a, p[1] = colour.r, p[2] = colour.g, p[3] = colour.b;
            }
        }
    }
    return image;
}

GRP<GImage> Background() {
    GRP<GImage> image = GImage::CreateBlank(kWidth, kHeight, kPixelFormatARGB);
    uint8_t* data = image->GetData();
    for (int32_t i = 0; i < image->GetBufferLength(); ++i) data[i] = (i % 4 == 0) ? 255 : uint8_t(i * 7 + 3);
    return image;
}

// The editor's background picture.
class CBackground : public GView {
public:
    CBackground(GView* parent, GRP<GImage> image) : GView(parent, 1, {0, 0, kWidth, kHeight}), image_(image) {}
    void Draw(GPort* port) override {
        port->DrawImage(image_.Get(), 0, 0, 0, 0, image_->GetWidth(), image_->GetHeight());
    }

private:
    GRP<GImage> image_;
};

GView::TInfo Place(long id, long column, long row) {
    GView::TInfo info;
    info.Set(id, ControlLeft(column), ControlTop(row), kTileWidth, kTileHeight, true, true, false, false, false, false);
    return info;
}

// What each control of the page shows: its tile and, for text buttons, a text.
struct Face {
    long column, row;
    long salt;
    long stateColumn;
    std::string text;
};

std::vector<Face> PageFaces() {
    std::vector<Face> faces;
    for (long row = 0; row < kRows; ++row) {
        for (long column = 0; column < kColumns; ++column) {
            const bool on = (column + row) % 2 == 1;
            std::string text;
            if (row == 2) text = on ? "High" : "Low";
            if (row == 3) text = std::to_string(column * 3 - 12) + " dB";
            faces.push_back({column, row, row, on ? 2 : 0, text});
        }
    }
    return faces;
}

// Rows 0, 1: toggles; row 2: buttons with an off and an on text; row 3:
// buttons showing their value's text; row 4: step buttons.
struct Page {
    std::unique_ptr<GBaseView> root;
    Page() {
        GFont::ShutdownFonts();
        GRegisterBuiltInFonts();
        GStartupFonts fonts;
        GRegisterStartupFonts(fonts);
        GView::TInfo info;
        info.Set(0, 0, 0, kWidth, kHeight, true, true, true, true, false, false);
        root = std::make_unique<GBaseView>(info);
        new CBackground(root.get(), Background());
        long id = 10;
        for (const Face& face : PageFaces()) {
            GImageButton* button = MakeButton(face, id++);
            button->SetImage(0, Strip(face.salt), 0);
            button->SetFrameIndex(0);
            button->SetValue(face.stateColumn == 2 ? 1 : 0, false, false, false, 0, 0);
        }
        root->Open(true, true, true);
        root->RedrawAll();
    }
    GImageButton* MakeButton(const Face& face, long id) {
        const GView::TInfo info = Place(id, face.column, face.row);
        if (face.row == 2) {
            auto* button = new GTextButton2(root.get(), info, id, GButton::kToggle);
            button->SetOffText("Low");
            button->SetOnText("High");
            button->TextStyle().SetAlignment(kAlignCentre);
            return button;
        }
        if (face.row == 3) {
            auto* button = new GTextButton(root.get(), info, id, {0, 0, kTileWidth, kTileHeight}, GButton::kToggle);
            button->SetValueTextAndUnit(face.text.substr(0, face.text.size() - 3), " dB", 0);
            button->TextStyle().SetAlignment(kAlignCentre);
            return button;
        }
        if (face.row == 4) return new GStepButton(root.get(), info, id);
        return new GImageButton(root.get(), info, id, GButton::kToggle);
    }
};

void BM_PageRedraw(benchmark::State& state) {
    Page page;
    for (auto _ : state) {
        page.root->Invalidate();
        page.root->RunUpdate();
        benchmark::DoNotOptimize(page.root->GetScreenImage()->GetData());
    }
    state.counters["controls"] = double(kColumns * kRows);
}

// ---- The same picture with QPainter ----

QApplication& QtApplication() {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "page_bench";
    static char* argv[] = {name, nullptr};
    static QApplication application(argc, argv);
    return application;
}

QImage QtStrip(long salt) {
    QImage image(int((kTileWidth + 1) * kStateColumns + 1), int(kTileHeight + 2), QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0, 255, 255));
    QPainter painter(&image);
    for (long c = 0; c < kStateColumns; ++c) {
        const GRGB colour = TileColour(c, 0, salt);
        painter.fillRect(int((kTileWidth + 1) * c + 1), 1, int(kTileWidth), int(kTileHeight),
                         QColor(colour.r, colour.g, colour.b));
    }
    return image;
}

void BM_QtPainterPageRedraw(benchmark::State& state) {
    QtApplication();
    QImage screen(int(kWidth), int(kHeight), QImage::Format_ARGB32_Premultiplied);
    QImage background(int(kWidth), int(kHeight), QImage::Format_ARGB32_Premultiplied);
    uint8_t* data = background.bits();
    for (qsizetype i = 0; i < background.sizeInBytes(); ++i) data[i] = (i % 4 == 3) ? 255 : uint8_t(i * 7 + 3);
    std::vector<QImage> strips;
    for (long salt = 0; salt < kRows; ++salt) strips.push_back(QtStrip(salt));
    const std::vector<Face> faces = PageFaces();
    QFont font;
    font.setPixelSize(11);
    for (auto _ : state) {
        QPainter painter(&screen);
        painter.drawImage(0, 0, background);
        painter.setFont(font);
        painter.setPen(Qt::black);
        for (const Face& face : faces) {
            const QRect target(int(ControlLeft(face.column)), int(ControlTop(face.row)), int(kTileWidth),
                               int(kTileHeight));
            const QRect tile(int((kTileWidth + 1) * face.stateColumn + 1), 1, int(kTileWidth), int(kTileHeight));
            painter.drawImage(target.topLeft(), strips[size_t(face.salt)], tile);
            if (!face.text.empty()) painter.drawText(target, Qt::AlignCenter, QString::fromStdString(face.text));
        }
        painter.end();
        benchmark::DoNotOptimize(screen.constBits());
    }
    state.counters["controls"] = double(faces.size());
}

BENCHMARK(BM_PageRedraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QtPainterPageRedraw)->Unit(benchmark::kMicrosecond);

}  // namespace
