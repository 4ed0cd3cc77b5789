// The matrix editor: cells added once per place with their inline editors
// attached, the counts, presses that find the arrows that apply or the
// cell, drags of one step per pixel, hover that follows the cell, column
// switches that dim a column and take its editors away, and the cells
// drawn in the style of their part and column with their arrow tiles.

#include "toolkit/views/special/edit_matrix.h"

#include <gtest/gtest.h>

#include "tests/toolkit/views/special/special_fixture.h"

namespace {

using namespace specialtest;
using Matrix = GEditMatrix;
using Hit = GControl::GHotSpot;

constexpr float kLeft = 10, kTop = 10;
constexpr GRGB kNormalFill(255, 60, 90, 60), kSelectedFill(255, 90, 60, 120);
constexpr GRGB kUp(255, 250, 200, 0), kUpPressed(255, 250, 100, 0), kUpDisabled(255, 120, 120, 120);
constexpr GRGB kDown(255, 0, 200, 250), kDownPressed(255, 0, 100, 250), kDownDisabled(255, 100, 100, 100);
constexpr GRGB kUnused(255, 1, 1, 1);

GView::TInfo MatrixInfo() {
    GView::TInfo info;
    info.Set(5, static_cast<long>(kLeft), static_cast<long>(kTop), 80, 40, true, true, false, false, false, false);
    return info;
}

long ValueIdOf(long column, long row) { return 10 + column * 2 + row; }

// Two columns of two 40 x 20 cells, each over 0..20 at 10, with the text
// in (2, 2)-(30, 18), the up arrow (8 x 6) at (31, 2) and the down arrow
// at (31, 12); value 1 over 0..2 and the column switches 2 and 3 on.
struct MatrixFixture : Fixture {
    Matrix* matrix;
    MatrixFixture() {
        matrix = new Matrix(&root, MatrixInfo(), 7);
        matrix->SetCellSize(40, 20);
        matrix->SetArea({2, 2, 30, 18});
        matrix->SetCellGeometry({31, 2}, {31, 12});
        matrix->SetImage(Matrix::kUpArrowImage, MakeStrip(8, 6, {kUp, kUnused, kUpPressed, kUpDisabled}), 0);
        matrix->SetImage(Matrix::kDownArrowImage, MakeStrip(8, 6, {kDown, kUnused, kDownPressed, kDownDisabled}), 0);
        matrix->SetValueRange(0, 0, 2, Matrix::kSelectedColumnValue);
        for (long column = 0; column < 2; ++column) {
            for (long row = 0; row < 2; ++row) {
                matrix->SetValueRange(10, 0, 20, ValueIdOf(column, row));
                matrix->SetValue(10, false, false, false, ValueIdOf(column, row), GControl::kMouseEdit);
                matrix->AddCell(column, row, ValueIdOf(column, row), {0, 0});
            }
            // A new value starts at its minimum: the switch is then turned on.
            matrix->SetValueRange(1, 0, 1, Matrix::kFirstColumnSwitch + column);
            matrix->SetValue(1, false, false, false, Matrix::kFirstColumnSwitch + column, GControl::kMouseEdit);
        }
        for (long column = 0; column < 2; ++column) {
            matrix->SetFillColor(kNormalFill, Matrix::kNormalStyle, column);
            matrix->SetFillColor(kSelectedFill, Matrix::kSelectedColumnStyle, column);
            matrix->SetFillColor(kNormalFill, Matrix::kHoveredStyle, column);
        }
        OpenWith(matrix);
    }
    void PressAt(float x, float y) { Press(x + kLeft, y + kTop); }
    void DragTo(float x, float y) { Drag(x + kLeft, y + kTop); }
    void ReleaseAt(float x, float y) { Release(x + kLeft, y + kTop); }
    Hit HitAt(float x, float y) {
        PressAt(x, y);
        const Hit hit = matrix->GetClickHotSpot();
        ReleaseAt(x, y);
        return hit;
    }
    long Value(long column, long row) const { return matrix->GetValue(ValueIdOf(column, row)); }
    bool EditorAttached(long column, long row) {
        return matrix->Contains(matrix->FindCell(column, row)->editor.get());
    }
    GRGB LocalPixel(float x, float y) { return Pixel(static_cast<long>(x + kLeft), static_cast<long>(y + kTop)); }
};

TEST(EditMatrixCells, EachPlaceTakesOneCellAndTheCountsFollow) {
    MatrixFixture f;
    EXPECT_EQ(f.matrix->GetColumnCount(), 2);
    EXPECT_EQ(f.matrix->GetRowCount(), 2);
    EXPECT_TRUE(f.EditorAttached(1, 1));
    EXPECT_EQ(f.matrix->FindCell(1, 1)->editor->GetEditRect(), GGeoRect<float>(42, 22, 70, 38));
    EXPECT_FLOAT_EQ(f.matrix->FindCell(1, 1)->editor->GetMaxWidth(), 1.5f * 28);
    EXPECT_FALSE(f.matrix->AddCell(1, 1, 99, {0, 0}));
    EXPECT_FALSE(f.matrix->AddCell(-1, 0, 99, {0, 0}));
    EXPECT_EQ(f.matrix->FindCell(1, 1)->valueId, ValueIdOf(1, 1));

    EXPECT_TRUE(f.matrix->RemoveCell(1, 1));
    EXPECT_FALSE(f.matrix->RemoveCell(1, 1));
    EXPECT_EQ(f.matrix->GetColumnCount(), 2) << "(1, 0) is still there";
    EXPECT_EQ(f.matrix->GetRowCount(), 2) << "(0, 1) is still there";
    EXPECT_TRUE(f.matrix->RemoveCell(1, 0));
    EXPECT_EQ(f.matrix->GetColumnCount(), 1);
    EXPECT_TRUE(f.matrix->AddCell(4, 0, 99, {0, 0}));
    EXPECT_EQ(f.matrix->GetColumnCount(), 5);
    EXPECT_TRUE(f.matrix->RemoveAllCells());
    EXPECT_FALSE(f.matrix->RemoveAllCells());
    EXPECT_EQ(f.matrix->GetColumnCount(), 0);
    EXPECT_EQ(f.matrix->GetRowCount(), 0);
    EXPECT_EQ(f.matrix->FindCell(0, 0), nullptr);
}

TEST(EditMatrixPresses, ArrowsThatApplyStepTheValueAndTheRestOfTheCellDrags) {
    struct Case {
        long arrowMode;
        float x, y;
        long start;
        Hit hit;
        long after;
    };
    const long id = ValueIdOf(1, 0);
    const Case cases[] = {
        {Matrix::kArrowsOnEveryCell, 73, 4, 10, {Matrix::kUpArrowPart, id}, 11},
        {Matrix::kArrowsOnEveryCell, 73, 14, 10, {Matrix::kDownArrowPart, id}, 9},
        {Matrix::kArrowsOnEveryCell, 50, 10, 10, {Matrix::kCellPart, id}, 10},
        {Matrix::kArrowsOnEveryCell, 73, 4, 20, {Matrix::kCellPart, id}, 20},    // at the maximum: no up arrow
        {Matrix::kArrowsOnEveryCell, 73, 14, 0, {Matrix::kCellPart, id}, 0},     // at the minimum: no down arrow
        {Matrix::kNoArrows, 73, 4, 10, {Matrix::kCellPart, id}, 10},
        {Matrix::kArrowsOnCurrentCell, 73, 4, 10, {Matrix::kUpArrowPart, id}, 11},  // the press makes it current
    };
    for (const Case& c : cases) {
        MatrixFixture f;
        f.matrix->SetArrowMode(c.arrowMode);
        f.matrix->SetValue(c.start, false, false, false, id, GControl::kMouseEdit);
        EXPECT_EQ(f.HitAt(c.x, c.y), c.hit) << c.arrowMode << " at " << c.x << ", " << c.y;
        EXPECT_EQ(f.matrix->GetValue(id), c.after) << c.arrowMode << " at " << c.x << ", " << c.y;
        EXPECT_EQ(f.matrix->GetValue(Matrix::kSelectedColumnValue), 2) << "column 1 selected";
        EXPECT_EQ(f.matrix->GetCurrentCell(), (Matrix::CellKey{1, 0}));
    }
}

TEST(EditMatrixPresses, APlaceWithoutACellFindsNothingAndClearsTheCurrentCell) {
    MatrixFixture f;
    f.matrix->RemoveCell(1, 1);
    f.HitAt(10, 10);
    EXPECT_EQ(f.matrix->GetCurrentCell(), (Matrix::CellKey{0, 0}));
    EXPECT_EQ(f.HitAt(50, 30).part, 0);
    EXPECT_EQ(f.matrix->GetCurrentCell(), Matrix::kNoCell);
}

TEST(EditMatrixPresses, ADragStepsOnePerPixelFromThePress) {
    MatrixFixture f;
    f.PressAt(10, 30);
    f.DragTo(10, 20);
    EXPECT_EQ(f.Value(0, 1), 20);
    f.DragTo(10, 33);
    EXPECT_EQ(f.Value(0, 1), 7);
    f.DragTo(10, 30);
    EXPECT_EQ(f.Value(0, 1), 10) << "back at the press point: the start value";
    f.ReleaseAt(10, 30);
    EXPECT_EQ(f.Value(0, 0), 10);
}

TEST(EditMatrixColumns, ASwitchAtItsMinimumDimsTheColumnAndTakesItsEditorsAway) {
    MatrixFixture f;
    const long columnOne = Matrix::kFirstColumnSwitch + 1;
    f.matrix->SetValue(0, false, false, false, columnOne, GControl::kMouseEdit);
    for (long row = 0; row < 2; ++row) {
        EXPECT_EQ(f.matrix->FindCell(1, row)->state, Matrix::kCellDisabled);
        EXPECT_FALSE(f.EditorAttached(1, row));
        EXPECT_TRUE(f.EditorAttached(0, row));
    }
    EXPECT_EQ(f.HitAt(50, 10).part, 0) << "a dimmed cell takes no press";
    EXPECT_EQ(f.Value(1, 0), 10);
    f.matrix->SetValue(1, false, false, false, columnOne, GControl::kMouseEdit);
    EXPECT_EQ(f.matrix->FindCell(1, 0)->state, Matrix::kCellActive);
    EXPECT_TRUE(f.EditorAttached(1, 0));
    // A switch for a column beyond the cells changes nothing.
    f.matrix->SetValueRange(0, 0, 1, Matrix::kFirstColumnSwitch + 5);
    EXPECT_EQ(f.matrix->FindCell(1, 0)->state, Matrix::kCellActive);
}

TEST(EditMatrixDrawing, CellsInTheStyleOfTheirColumnWithTheirArrowTiles) {
    MatrixFixture f;
    EXPECT_EQ(f.LocalPixel(5, 17), kNormalFill);
    EXPECT_EQ(f.LocalPixel(45, 37), kNormalFill);
    EXPECT_EQ(f.LocalPixel(33, 4), kUp);
    EXPECT_EQ(f.LocalPixel(33, 14), kDown);

    // Column 0 selected: its cells take the selected style.
    f.matrix->SetValue(1, false, false, false, Matrix::kSelectedColumnValue, GControl::kMouseEdit);
    EXPECT_EQ(f.LocalPixel(5, 17), kSelectedFill);
    EXPECT_EQ(f.LocalPixel(5, 37), kSelectedFill);
    EXPECT_EQ(f.LocalPixel(45, 17), kNormalFill);

    // Column 1 switched off: no fill, the disabled arrow tiles.
    f.matrix->SetValue(0, false, false, false, Matrix::kFirstColumnSwitch + 1, GControl::kMouseEdit);
    EXPECT_EQ(f.LocalPixel(45, 17), kFaceColour);
    EXPECT_EQ(f.LocalPixel(73, 4), kUpDisabled);
    EXPECT_EQ(f.LocalPixel(73, 14), kDownDisabled);

    // A hidden cell is not drawn at all.
    f.matrix->FindCell(0, 1)->state = Matrix::kCellHidden;
    EXPECT_EQ(f.LocalPixel(5, 37), kFaceColour);
    EXPECT_EQ(f.LocalPixel(33, 24), kFaceColour);
}

TEST(EditMatrixDrawing, WithArrowsOnTheCurrentCellOnlyTheHoveredCellShowsThem) {
    MatrixFixture f;
    f.matrix->SetArrowMode(Matrix::kArrowsOnCurrentCell);
    EXPECT_EQ(f.LocalPixel(33, 4), kNormalFill);
    f.root.OnHostMouseMoved(GMouseEvent({kLeft + 50, kTop + 10}, {}));
    f.root.OnHostMouseMoved(GMouseEvent({kLeft + 52, kTop + 11}, {}));
    EXPECT_EQ(f.matrix->GetCurrentCell(), (Matrix::CellKey{1, 0}));
    EXPECT_EQ(f.LocalPixel(73, 4), kUp);
    EXPECT_EQ(f.LocalPixel(33, 4), kNormalFill);
    EXPECT_EQ(f.matrix->GetValue(Matrix::kSelectedColumnValue), 2) << "the hovered column shows as selected";
}

}  // namespace
