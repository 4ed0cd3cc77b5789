// The redraw of a page of an editor: a 640 x 400 background and 40 controls
// of 64 x 40 in eight columns of five rows: image toggles, buttons with an
// off and an on text, readouts, sliders and knobs, each drawn from tiles of
// its strips, the texts in the built-in font. Beside it QPainter draws the
// same tiles and texts into an image of the page, the yardstick the toolkit
// is held to (within 1.5 times, under 3 ms). Times per redraw in
// microseconds.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "tests/toolkit/views/controls/strip_controls.h"
#include "toolkit/drawing/port.h"
#include "toolkit/fonts/builtin_fonts.h"
#include "toolkit/fonts/font.h"
#include "toolkit/fonts/font_cache.h"
#include "toolkit/images/image_opacity.h"
#include "toolkit/views/controls/image_button.h"
#include "toolkit/views/controls/text_button.h"
#include "toolkit/views/controls/text_control.h"
#include "toolkit/views/core/root_view.h"

namespace {

constexpr long kWidth = 640, kHeight = 400;
constexpr long kColumns = 8, kRows = 5;
constexpr long kCellWidth = 64, kCellHeight = 40;
constexpr long kStateColumns = 7;
enum Row : long { kToggles, kTextButtons, kReadouts, kSliders, kKnobs };

// The slider's track and thumb, the knob's centre, radius, cap and dot, in
// a control's own coordinates.
constexpr float kTrackLeft = 8, kTrackRight = 56, kTrackY = 20;
constexpr long kThumbSize = 8;
constexpr float kKnobX = 32, kKnobY = 20, kKnobRadius = 14;
constexpr long kCapSize = 20, kCapColumns = 4, kDotSize = 6;
// Clockwise from 225 degrees to 315: three quarters of a turn.
constexpr float kKnobStart = 225, kKnobEnd = 315, kKnobSweep = 270;

long CellLeft(long column) { return 16 + column * 78; }
long CellTop(long row) { return 16 + row * 76; }

GRGB StateColour(long column, long salt) {
    return GRGB(255, uint8_t(20 + 30 * column), uint8_t(40 + 50 * salt), uint8_t(200 - 20 * salt));
}
const GRGB kFace(255, 20, 60, 110);
const GRGB kThumbs[3] = {{255, 250, 210, 60}, {255, 255, 140, 0}, {255, 120, 120, 120}};
const GRGB kCaps[kCapColumns] = {{255, 200, 60, 60}, {255, 60, 200, 60}, {255, 60, 60, 200}, {255, 200, 200, 60}};
const GRGB kDot(255, 255, 255, 255);

// What each control of the page shows: its value (0..100; buttons 0 or 1)
// and, for the text controls, its text.
struct Cell {
    long column, row;
    long value;
    std::string text;
};

std::vector<Cell> PageCells() {
    std::vector<Cell> cells;
    for (long row = 0; row < kRows; ++row) {
        for (long column = 0; column < kColumns; ++column) {
            const bool on = (column + row) % 2 == 1;
            long value = on ? 1 : 0;
            std::string text;
            if (row == kTextButtons) text = on ? "High" : "Low";
            if (row == kReadouts) text = std::to_string(column * 3 - 12) + " dB";
            if (row == kSliders || row == kKnobs) value = column * 100 / (kColumns - 1);
            cells.push_back({column, row, value, text});
        }
    }
    return cells;
}

// ---- The page in the toolkit ----

GRP<GImage> StateStrip(long salt) {
    std::vector<GRGB> colours;
    for (long c = 0; c < kStateColumns; ++c) colours.push_back(StateColour(c, salt));
    return striptest::MakeStrip(kCellWidth, kCellHeight,
                                {colours[0], colours[1], colours[2], colours[3], colours[4], colours[5], colours[6]});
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
    CBackground(GView* parent, GRP<GImage> image)
        : GView(parent, 1, {0, 0, kWidth, kHeight}), image_(image), opaque_(GImageIsOpaque(*image)) {}
    void Draw(GPort* port) override {
        port->DrawImage(image_.Get(), 0, 0, 0, 0, image_->GetWidth(), image_->GetHeight());
    }
    // The picture is the page's size and drawn in the Normal mode.
    bool CoversFrameOpaquely() const override { return opaque_; }

private:
    GRP<GImage> image_;
    bool opaque_;
};

GView::TInfo Place(long id, const Cell& cell) {
    GView::TInfo info;
    info.Set(id, CellLeft(cell.column), CellTop(cell.row), kCellWidth, kCellHeight, true, true, false, false, false,
             false);
    return info;
}

GView::Rect Frame(const Cell& cell) {
    const float left = float(CellLeft(cell.column)), top = float(CellTop(cell.row));
    return {left, top, left + kCellWidth, top + kCellHeight};
}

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
        for (const Cell& cell : PageCells()) Add(cell, id++);
        root->Open(true, true, true);
        root->RedrawAll();
    }
    void Add(const Cell& cell, long id) {
        GControl* control = nullptr;
        if (cell.row == kToggles || cell.row == kTextButtons) {
            GImageButton* button = nullptr;
            if (cell.row == kToggles) {
                button = new GImageButton(root.get(), Place(id, cell), id, GButton::kToggle);
            } else {
                auto* texts = new GTextButton2(root.get(), Place(id, cell), id, GButton::kToggle);
                texts->SetOffText("Low");
                texts->SetOnText("High");
                texts->TextStyle().SetAlignment(kAlignCentre);
                button = texts;
            }
            button->SetImage(0, StateStrip(cell.row), 0);
            button->SetFrameIndex(0);
            control = button;
        } else if (cell.row == kReadouts) {
            auto* readout = new GTextControl(root.get(), Place(id, cell), id, 0, false);
            readout->SetImage(0, StateStrip(cell.row), 0);
            readout->SetTextStyle(kAlignCentre, 0, 0);
            readout->SetValueTextAndUnit(cell.text.substr(0, cell.text.size() - 3), " dB", 0);
            readout->SetMaxValue(100, 0);
            control = readout;
        } else if (cell.row == kSliders) {
            control = new striptest::CStripSlider(root.get(), id, Frame(cell), id, {kTrackLeft, kTrackY},
                                                  {kTrackRight, kTrackY}, 0, 100,
                                                  striptest::MakeStrip(kThumbSize, kThumbSize,
                                                                       {kThumbs[0], kThumbs[1], kThumbs[2]}),
                                                  kFace);
        } else {
            control = new striptest::CStripKnob(
                root.get(), id, Frame(cell), id, {kKnobX, kKnobY}, kKnobRadius, kKnobStart, kKnobEnd, 0, 0,
                100, striptest::MakeStrip(kCapSize, kCapSize, {kCaps[0], kCaps[1], kCaps[2], kCaps[3]}), kCapSize,
                striptest::MakeStrip(kDotSize, kDotSize, {kDot}), kFace);
        }
        control->SetValue(cell.value, false, false, false, 0, 0);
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

QColor Colour(const GRGB& c) { return QColor(c.r, c.g, c.b, c.a); }

// Tiles side by side, framed by one-pixel lines, as the toolkit's strips.
QImage QtStrip(int tileWidth, int tileHeight, const std::vector<GRGB>& colours) {
    QImage image(int(colours.size()) * (tileWidth + 1) + 1, tileHeight + 2, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0, 255, 255));
    QPainter painter(&image);
    for (size_t c = 0; c < colours.size(); ++c)
        painter.fillRect(int(c) * (tileWidth + 1) + 1, 1, tileWidth, tileHeight, Colour(colours[c]));
    return image;
}

QRect Tile(int column, int tileWidth, int tileHeight) {
    return {column * (tileWidth + 1) + 1, 1, tileWidth, tileHeight};
}

struct QtPage {
    QImage background{int(kWidth), int(kHeight), QImage::Format_ARGB32_Premultiplied};
    std::vector<QImage> stateStrips;
    QImage thumbs = QtStrip(int(kThumbSize), int(kThumbSize), {kThumbs[0], kThumbs[1], kThumbs[2]});
    QImage caps = QtStrip(int(kCapSize), int(kCapSize), {kCaps[0], kCaps[1], kCaps[2], kCaps[3]});
    QImage dot = QtStrip(int(kDotSize), int(kDotSize), {kDot});
    std::vector<Cell> cells = PageCells();
    QFont font;
    QtPage() {
        uint8_t* data = background.bits();
        for (qsizetype i = 0; i < background.sizeInBytes(); ++i) data[i] = (i % 4 == 3) ? 255 : uint8_t(i * 7 + 3);
        for (long row = 0; row < kRows; ++row) {
            std::vector<GRGB> colours;
            for (long c = 0; c < kStateColumns; ++c) colours.push_back(StateColour(c, row));
            stateStrips.push_back(QtStrip(int(kCellWidth), int(kCellHeight), colours));
        }
        font.setPixelSize(11);
    }
    void Draw(QPainter& painter, const Cell& cell) const {
        const QRect frame(int(CellLeft(cell.column)), int(CellTop(cell.row)), int(kCellWidth), int(kCellHeight));
        const QPoint at = frame.topLeft();
        const float t = float(cell.value) / 100.0f;
        if (cell.row == kSliders) {
            painter.fillRect(frame, Colour(kFace));
            const float x = kTrackLeft + t * (kTrackRight - kTrackLeft);
            painter.drawImage(at + QPoint(int(x) - int(kThumbSize / 2), int(kTrackY) - int(kThumbSize / 2)), thumbs,
                              Tile(0, int(kThumbSize), int(kThumbSize)));
            return;
        }
        if (cell.row == kKnobs) {
            painter.fillRect(frame, Colour(kFace));
            // Clockwise from the start angle; the cap's tile follows the angle.
            const float degrees = std::fmod(kKnobStart - t * kKnobSweep + 360.0f, 360.0f);
            const float angle = degrees * float(M_PI) / 180.0f;
            const int capColumn = int(degrees / 360.0f * float(kCapColumns));
            painter.drawImage(at + QPoint(int(kKnobX) - int(kCapSize / 2), int(kKnobY) - int(kCapSize / 2)), caps,
                              Tile(capColumn, int(kCapSize), int(kCapSize)));
            const QPoint dotAt(int(kKnobX + kKnobRadius * std::cos(angle)) - int(kDotSize / 2),
                               int(kKnobY - kKnobRadius * std::sin(angle)) - int(kDotSize / 2));
            painter.drawImage(at + dotAt, dot, Tile(0, int(kDotSize), int(kDotSize)));
            return;
        }
        const int column = cell.row == kReadouts ? 0 : cell.value == 1 ? 2 : 0;
        painter.drawImage(at, stateStrips[size_t(cell.row)], Tile(column, int(kCellWidth), int(kCellHeight)));
        if (!cell.text.empty()) painter.drawText(frame, Qt::AlignCenter, QString::fromStdString(cell.text));
    }
};

void BM_QtPainterPageRedraw(benchmark::State& state) {
    QtApplication();
    QtPage page;
    QImage screen(int(kWidth), int(kHeight), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&screen);
        painter.drawImage(0, 0, page.background);
        painter.setFont(page.font);
        painter.setPen(Qt::black);
        for (const Cell& cell : page.cells) page.Draw(painter, cell);
        painter.end();
        benchmark::DoNotOptimize(screen.constBits());
    }
    state.counters["controls"] = double(page.cells.size());
}

BENCHMARK(BM_PageRedraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QtPainterPageRedraw)->Unit(benchmark::kMicrosecond);

}  // namespace
