#pragma once
// The common steps of the fuzz targets that offer setting records to the
// built-in plug-ins: a shell started in a configuration at 44.1 kHz, and its
// setting exported as a record.

#include <memory>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "plugin-framework/plugin_shell.h"
#include "tests/plugin-framework/test_host.h"

namespace fuzz {

// A shell of that type on the host, started in the configuration of those
// channel counts (stereo unless told); stops the run when it cannot be.
template <typename Shell>
std::unique_ptr<Shell> Started(CTestHost& host, long inputs = 2, long outputs = 2) {
  auto shell = std::make_unique<Shell>();
  shell->SetSampleRate(44100.0f);
  shell->SetHost(&host);
  Require(shell->SelectConfiguration(shell->FindConfiguration(inputs, outputs)), "the configuration exists");
  Require(shell->Init() == 0, "the shell starts");
  return shell;
}

inline std::vector<unsigned char> Export(CPlugInShell& shell) {
  std::vector<unsigned char> record(static_cast<size_t>(shell.ExportSetting(nullptr)));
  shell.ExportSetting(record.data());
  return record;
}

}  // namespace fuzz
