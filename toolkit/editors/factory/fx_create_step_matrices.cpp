// The standard factory's step matrices: grids of numeric cells whose
// columns are the steps of a sequence. Registered; each nonzero parameter
// on the value of its number, value 1 the selected column.

#include "toolkit/drawing/attributes.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/views/special/edit_matrix.h"

namespace {

constexpr GRGB kClear{0, 0, 0, 0};
constexpr GRGB kDisabledLabel{100, 100, 100, 100};
constexpr long kLabelStyle = 4;
// The eight-step matrix tints its selected and hovered columns from red
// to blue, step by step.
constexpr GRGB kStepTints[8] = {{100, 255, 0, 0},  {100, 191, 64, 0},  {100, 127, 112, 0}, {100, 63, 180, 0},
                                {100, 0, 219, 36}, {100, 0, 180, 109}, {100, 0, 120, 182}, {100, 0, 80, 255}};
constexpr GRGB kFourStepTint{25, 255, 255, 255};

// Cell text and arrows inside a cell of width w.
void SetCellLayout(GEditMatrix& matrix, long w) {
    const float width = float(w);
    matrix.SetArea({0, 0, width - 4, 17});
    matrix.SetCellGeometry({width - 8, 4}, {width - 8, 8});
    matrix.SetImageByName(GEditMatrix::kUpArrowImage, "uv_fx_button_47_00", 0, false);
    matrix.SetImageByName(GEditMatrix::kDownArrowImage, "uv_fx_button_48_00", 0, false);
}

// The style parts draw no text of their own: the cells' labels do.
void HideStyleTexts(GEditMatrix& matrix) {
    for (long part = GEditMatrix::kNormalStyle; part <= GEditMatrix::kHoveredStyle; ++part) {
        matrix.SetTextSize(0, part, 0);
        matrix.SetTextColor(kClear, part, 0);
    }
}

void SetLabelText(GEditMatrix& matrix, float size, const GRGB& colour) {
    matrix.SetTextSize(size, 0, 0);
    matrix.SetTextStyle(kLabelStyle, 0, 0);
    matrix.SetTextFont(gDefaultText.GetTextFont(), 0, 0);
    matrix.SetTextColor(colour, 0, GEditMatrix::kCellHighlighted);
    matrix.SetTextColor(colour, 0, GEditMatrix::kCellActive);
    matrix.SetTextColor(kDisabledLabel, 0, GEditMatrix::kCellDisabled);
}

}  // namespace

void GFXCreate::BindFromValue1(GControl* control, const long* parameters, long count) {
    for (long valueId = 2; valueId <= count; ++valueId)
        if (parameters[valueId - 1] != 0) BindControl(control, parameters[valueId - 1], valueId);
    if (parameters[0] != 0) BindControl(control, parameters[0], 1);
}

GEditMatrix* GFXCreate::CreateStepMatrix8x3(long id, const long (&parameters)[33], long x, long y, long w, long h) {
    GEditMatrix* matrix = CreateEditMatrix(id, x, y, w, h, 8, 3);
    BindFromValue1(matrix, parameters, 33);
    SetCellLayout(*matrix, w);
    for (long row = 0; row < 3; ++row)
        for (long column = 0; column < 8; ++column) matrix->AddCell(column, row, 10 + 8 * row + column, {0, 0});
    HideStyleTexts(*matrix);
    matrix->SetFillColor(kClear, GEditMatrix::kNormalStyle, 0);
    matrix->SetFillColor(kClear, GEditMatrix::kHoveredStyle, 0);
    for (long step = 0; step < 8; ++step) {
        matrix->SetFillColor(kStepTints[step], GEditMatrix::kSelectedColumnStyle, step);
        matrix->SetFillColor(kStepTints[step], GEditMatrix::kHoveredStyle, step);
    }
    SetLabelText(*matrix, 11.0f, GetTextColor());
    return matrix;
}

GEditMatrix* GFXCreate::CreateStepMatrix4x2(long id, const long (&parameters)[13], long x, long y, long w, long h) {
    GEditMatrix* matrix = CreateEditMatrix(id, x, y, w, h, 4, 2);
    BindFromValue1(matrix, parameters, 13);
    SetCellLayout(*matrix, w);
    for (long column = 0; column < 4; ++column) {
        matrix->AddCell(column, 0, 6 + column, {2, 2});
        matrix->AddCell(column, 1, 10 + column, {2, 0});
    }
    HideStyleTexts(*matrix);
    matrix->SetFillColor(kClear, GEditMatrix::kNormalStyle, 0);
    matrix->SetFillColor(kClear, GEditMatrix::kHoveredStyle, 0);
    for (long step = 0; step < 4; ++step) {
        matrix->SetFillColor(kFourStepTint, GEditMatrix::kSelectedColumnStyle, step);
        matrix->SetFillColor(kFourStepTint, GEditMatrix::kHoveredStyle, step);
    }
    SetLabelText(*matrix, GetTextSize(), GetTextColor());
    return matrix;
}
