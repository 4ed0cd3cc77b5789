// The channel EQ's value tables: one column per band, one row per band
// value other than its switch. A band's switch dims its column (and takes
// its typing away) while the band is off; the selected column is the
// band-select parameter, so the table, the graph and the band in hand
// agree. A cell shows its value's text; a vertical drag steps it and a
// double-click lets the user type a value in the band's own units.

#include <algorithm>

#include "plugin-framework/editor/editor_shell.h"
#include "toolkit/editors/factory/controller_text_value.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/views/special/edit_matrix.h"

namespace {

// Cell values come after the selected column (1) and the column switches
// (2 ..): row r's cell of column c is value kFirstCellValue + r * 16 + c.
constexpr long kFirstCellValue = 20;
constexpr long kRowStride = 16;
// Text of the cells: a point smaller than the factory's, centred, with
// two pixels kept clear on each side.
constexpr float kTextInset = 2;
constexpr float kSmallerText = 1;
constexpr uint8_t kDisabledAlpha = 90;
constexpr uint8_t kSelectedFillAlpha = 40;
constexpr uint8_t kHoverFrameAlpha = 160;

GRGB WithAlpha(GRGB colour, uint8_t alpha) {
    colour.a = alpha;
    return colour;
}

void StyleTable(GEditMatrix& table, long columns, const GRGB& text, float textSize, float cellWidth,
                float cellHeight) {
    table.SetArrowMode(GEditMatrix::kNoArrows);
    table.SetCellSize(cellWidth, cellHeight);
    table.SetArea({kTextInset, 0, cellWidth - kTextInset, cellHeight});
    const GRGB clear{0, 0, 0, 0};
    for (long column = 0; column < columns; ++column) {
        for (const long part : {GEditMatrix::kNormalStyle, GEditMatrix::kSelectedColumnStyle,
                                GEditMatrix::kHoveredStyle}) {
            table.SetLineWidth(part == GEditMatrix::kHoveredStyle ? 1.0f : 0.0f, part, column);
            table.SetLineColor(part == GEditMatrix::kHoveredStyle ? WithAlpha(text, kHoverFrameAlpha) : clear, part,
                               column);
            table.SetFillColor(part == GEditMatrix::kNormalStyle ? clear : WithAlpha(text, kSelectedFillAlpha), part,
                               column);
        }
    }
    for (const long state : {GEditMatrix::kCellActive, GEditMatrix::kCellDisabled, GEditMatrix::kCellHighlighted}) {
        table.SetTextSize(textSize, 0, state);
        table.SetTextColor(state == GEditMatrix::kCellDisabled ? WithAlpha(text, kDisabledAlpha) : text, 0, state);
        table.SetTextStyle(kAlignCentre, 0, state);
    }
}

}  // namespace

GEditMatrix* GFXCreate::EQValueTable(long id, const long* parameters, long bands, long valuesPerBand,
                                     long bandSelect, long x, long y, long w, long h) {
    const long rows = valuesPerBand - 1;
    const float cellWidth = static_cast<float>(w) / static_cast<float>(bands);
    const float cellHeight = static_cast<float>(h) / static_cast<float>(rows);
    // Made one pixel large, then given the asked size: the cells need not
    // be whole pixels wide.
    GEditMatrix* table = CreateEditMatrix(id, x, y, 1, 1, 1, 1);
    const GView::Rect frame = table->GetFrame();
    table->SetFrame({frame.left, frame.top, frame.left + static_cast<float>(w), frame.top + static_cast<float>(h)},
                    false);
    StyleTable(*table, bands, GetTextColor(), std::max(1.0f, GetTextSize() - kSmallerText), cellWidth, cellHeight);
    for (long band = 0; band < bands; ++band) {
        const long* values = parameters + band * valuesPerBand;
        BindControl(table, values[0], GEditMatrix::kFirstColumnSwitch + band);
        for (long row = 0; row < rows; ++row) {
            const long valueId = kFirstCellValue + row * kRowStride + band;
            table->AddCell(band, row, valueId, {0, 0});
            BindControl(table, values[1 + row], valueId);
            // Typed values are read as the band's controller reads them.
            GControllerTextValue::Replace(*table, valueId, GetShell() ? GetShell()->GetController(values[1 + row])
                                                                      : nullptr);
        }
    }
    BindControl(table, bandSelect, GEditMatrix::kSelectedColumnValue);
    return table;
}

GEditMatrix* GFXCreate::CreateEQValueTable(long id, const long (&bandParameters)[32], long bandSelect, long x,
                                           long y, long w, long h) {
    return EQValueTable(id, bandParameters, 8, 4, bandSelect, x, y, w, h);
}

GEditMatrix* GFXCreate::CreateEQValueTableCompact(long id, const long (&bandParameters)[12], long bandSelect,
                                                  long x, long y, long w, long h) {
    return EQValueTable(id, bandParameters, 4, 3, bandSelect, x, y, w, h);
}
