#include <map>
#include <set>
#include <vector>

#include "engine/buffer.h"
#include "engine/net.h"
#include "engine/process.h"
#include "engine/processors.h"

namespace {

enum CellKind { kEmpty = 0, kLive = 1, kRead = 2, kWrite = 3, kReadWrite = 4 };

struct Cell {
  int32_t kind = kEmpty;
  int32_t readIndex = -1;
  int32_t writeIndex = -1;
  bool firstWrite = false;
};

using Matrix = std::vector<std::vector<Cell>>;  // [row][column]

bool IsVirtual(const CZEPTBuffer* b, int32_t columns) {
  return b && b->view.type == kBufferVirtual && b->index >= 0 && b->index < columns;
}

bool Reads(int32_t kind) { return kind == kRead || kind == kReadWrite; }
bool Writes(int32_t kind) { return kind == kWrite || kind == kReadWrite; }

Matrix BuildMatrix(CZEPTProcessList* list, int32_t rows, int32_t columns) {
  Matrix m(static_cast<size_t>(rows), std::vector<Cell>(static_cast<size_t>(columns)));
  for (int32_t r = 0; r < rows; ++r) {
    CZEPTProcess* p = list->Process(r);
    for (int32_t i = 0; i < p->InputCount(); ++i) {
      const CZEPTBuffer* b = p->Input(i);
      if (!IsVirtual(b, columns)) continue;
      Cell& cell = m[r][b->index];
      cell.kind = kRead;
      cell.readIndex = b->index;
    }
    for (int32_t o = 0; o < p->OutputCount(); ++o) {
      const CZEPTBuffer* b = p->Output(o);
      if (!IsVirtual(b, columns)) continue;
      Cell& cell = m[r][b->index];
      cell.kind = (cell.kind == kRead) ? kReadWrite : kWrite;
      cell.writeIndex = b->index;
    }
  }
  return m;
}

void MarkLiveness(Matrix& m, int32_t rows, int32_t columns) {
  for (int32_t c = 0; c < columns; ++c) {
    int32_t lastRead = -1;
    for (int32_t r = rows - 1; r >= 0; --r)
      if (Reads(m[r][c].kind)) { lastRead = r; break; }
    int32_t firstWrite = -1;
    for (int32_t r = 0; r < rows; ++r)
      if (Writes(m[r][c].kind)) { firstWrite = r; m[r][c].firstWrite = true; break; }
    if (lastRead < 0) continue;
    // A buffer read but never written holds its data from the first row on.
    for (int32_t r = firstWrite < 0 ? 0 : firstWrite + 1; r < lastRead; ++r)
      if (m[r][c].kind == kEmpty) m[r][c].kind = kLive;
  }
}

bool Compatible(const Matrix& m, int32_t rows, int32_t a, int32_t b) {
  for (int32_t r = 0; r < rows; ++r)
    if (m[r][a].kind != kEmpty && m[r][b].kind != kEmpty) return false;
  return true;
}

void ShareColumns(Matrix& m, int32_t rows, int32_t columns) {
  int32_t v = columns;
  int32_t j = v - 1;
  while (j > 0) {
    int32_t k = 0;
    while (k < j && !Compatible(m, rows, j, k)) ++k;
    if (k == j) {
      --j;
      continue;
    }
    for (int32_t r = 0; r < rows; ++r) {
      if (m[r][k].kind == kEmpty) m[r][k] = m[r][j];
      m[r][j] = Cell{};
    }
    if (j == v - 1) --v;
    j = v - 1;
  }
}

}  // namespace

CZEPTProcessList* CZEPTRouter::Optimise(CZEPTProcessList* list) {
  if (!list) return nullptr;
  const int32_t rows = list->Count();
  const int32_t columns = list->virtualBufferCount;
  if (rows <= 0 || columns <= 0) return list;

  Matrix m = BuildMatrix(list, rows, columns);
  MarkLiveness(m, rows, columns);
  ShareColumns(m, rows, columns);

  // Every virtual buffer takes the number of the column that now holds it.
  std::vector<int32_t> newNumber(static_cast<size_t>(columns));
  for (int32_t n = 0; n < columns; ++n) newNumber[n] = n;
  for (int32_t r = 0; r < rows; ++r) {
    for (int32_t c = 0; c < columns; ++c) {
      const Cell& cell = m[r][c];
      if (cell.readIndex >= 0) newNumber[cell.readIndex] = c;
      if (cell.writeIndex >= 0) newNumber[cell.writeIndex] = c;
    }
  }

  auto* optimised = new CZEPTProcessList;
  std::set<CZEPTBuffer*> renumbered;
  for (int32_t r = 0; r < rows; ++r) {
    CZEPTProcess* p = list->Process(r);
    std::vector<CZEPTBuffer*> virtuals;
    for (int32_t i = 0; i < p->InputCount(); ++i)
      if (IsVirtual(p->Input(i), columns)) virtuals.push_back(p->Input(i));
    for (int32_t o = 0; o < p->OutputCount(); ++o) {
      CZEPTBuffer* b = p->Output(o);
      if (!IsVirtual(b, columns)) continue;
      virtuals.push_back(b);
      const Cell& cell = m[r][newNumber[b->index]];
      // A writer that silences its outputs itself needs no clearing first.
      const bool clearsItself = p->Processor() && p->Processor()->SilencesOutputsFirst();
      if (!clearsItself && Writes(cell.kind) && cell.firstWrite && cell.writeIndex == b->index) {
        auto* silence = new CZEPTProcess(new CZEPTSilence(1));
        silence->SetOutput(0, b);
        optimised->Append(silence);
      }
    }
    p->AddRef();
    optimised->Append(p);
    for (CZEPTBuffer* b : virtuals) renumbered.insert(b);
  }
  for (CZEPTBuffer* b : renumbered)
    if (b->index >= 0 && b->index < columns) b->index = newNumber[b->index];
  list->Release();
  return optimised;
}
