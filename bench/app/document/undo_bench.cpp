// Undo and redo of 1000 region edits on a 500-region document: every step
// restores one value and rebuilds the document's structure.

#include <benchmark/benchmark.h>

#include "app/document/doc_data.h"
#include "bench/app/document/large_document.h"

namespace {

constexpr int kEdits = 1000;

// One user edit of a region value, as the editors make it.
void editRegion(SvDocData& doc, SvUndoManager& undo, int edit) {
    SvRegion& region = *doc.rgnArray()[(edit * 37) % doc.rgnArray().size()];
    const int type = 1 + edit % 10;
    const auto record = doc.undoMgr_rgnWillChange(&region, type);
    const int64_t amount = 588 * (1 + edit % 7);
    switch (type) {
        case 1: region.setOffsetToPrevRgn(region.offsetToPrevRgn() + amount); break;
        case 2: region.setTrimLength(region.trimAtBegin() + amount, true); break;
        case 3: region.setTrimLength(region.trimAtEnd() + amount, false); break;
        case 4: region.setTrimLength_noShift(region.trimAtBegin() + amount, true); break;
        case 5: region.setTrimLength_noShift(region.trimAtEnd() + amount, false); break;
        case 6: region.setFadeLength(region.fadeInLength() + amount, true); break;
        case 7: region.setFadeLength(region.fadeOutLength() + amount, false); break;
        case 8: region.fadeInCurve().set2pntsParam(0.1, 0.2, 0.3, 0.001 * (edit % 997)); break;
        case 9: region.fadeOutCurve().set2pntsParam(0.6, 0.7, 0.8, 0.001 * (edit % 997)); break;
        default: region.setGain(0.5 + 0.001 * edit, edit % 2); break;
    }
    doc.undoMgr_rgnDidChange(record);
    doc.dataChange_structure();
    undo.endEventGrouping();
}

void BM_UndoRedoOfThousandEdits(benchmark::State& state) {
    benchdoc::LargeDocument large;
    SvUndoManager undo;
    large.doc->setupUndo(&undo);
    for (int edit = 0; edit < kEdits; ++edit) editRegion(*large.doc, undo, edit);
    const size_t steps = undo.undoCount();
    if (steps == 0) state.SkipWithError("no undo steps");
    for (auto _ : state) {
        while (undo.canUndo()) undo.undo();
        while (undo.canRedo()) undo.redo();
    }
    large.doc->cleanupUndo();
    state.counters["steps"] = static_cast<double>(steps);
    state.counters["steps/s"] =
        benchmark::Counter(static_cast<double>(2 * steps * state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_UndoRedoOfThousandEdits)->Unit(benchmark::kMillisecond);

}  // namespace
