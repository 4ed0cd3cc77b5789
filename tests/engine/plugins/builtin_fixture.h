#pragma once
// A plug-in table of test shells in place of the program's rows, a buffer
// helper and the stereo test gain behind a built-in descriptor.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/buffer.h"
#include "engine/engine_globals.h"
#include "engine/plugins/builtin_library.h"
#include "engine/plugins/builtin_node.h"
#include "engine/plugins/builtin_table.h"
#include "tests/plugin-framework/gain_test_plugin.h"
#include "tests/plugin-framework/test_shell.h"

namespace builtin_test {

inline CPlugInShell* MakeGain(int32_t) { return new CGainTestShell; }

// The program's rows come back when the test ends.
class TestTable : public ::testing::Test {
 protected:
  void TearDown() override { CPlugTab::ReplaceRows({}); }
  void UseRows(std::vector<TLoaderInfo> rows) { CPlugTab::ReplaceRows(std::move(rows)); }
};

// A float buffer with its own storage holding `samples` (stride 1).
inline std::unique_ptr<CZEPTBuffer> FloatBuffer(const std::vector<float>& samples) {
  auto b = std::make_unique<CZEPTBuffer>();
  // Storage is one scratch block long: make the block long enough for a while.
  SEngineGlobals& g = EngineGlobals();
  const int32_t scratch = g.scratchLength.load();
  g.scratchLength.store(std::max<int32_t>(scratch, static_cast<int32_t>(samples.size())));
  b->OwnFloatStorage();
  g.scratchLength.store(scratch);
  b->view.type = kSampleFloat32;
  b->view.frames = static_cast<int32_t>(samples.size());
  std::copy(samples.begin(), samples.end(), b->FloatBase());
  b->view.data = samples.empty() ? nullptr : b->view.base;
  b->mix = false;
  return b;
}

}  // namespace builtin_test
