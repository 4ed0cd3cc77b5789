// Replays every fuzz target over the inputs that once made it fail (kept in
// fuzz/regressions/<target>/) and over its seeds. A target reports a failure
// by stopping the process, so a test passes by coming back.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "fuzz_entries.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> FilesIn(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code error;
  if (!fs::is_directory(folder, error)) return files;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file() && entry.path().filename().string()[0] != '.') files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

void Replay(const FuzzEntry& target, const std::vector<fs::path>& inputs) {
  for (const fs::path& input : inputs) {
    SCOPED_TRACE(input.string());
    std::ifstream in(input, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(target.run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
  }
}

}  // namespace

void PrintTo(const FuzzEntry& entry, std::ostream* out) { *out << entry.name; }

namespace {

class FuzzReplay : public testing::TestWithParam<FuzzEntry> {};

TEST_P(FuzzReplay, RegressionInputs) {
  Replay(GetParam(), FilesIn(fs::path(SENVOLA_SOURCE_DIR) / "fuzz" / "regressions" / GetParam().name));
}

TEST_P(FuzzReplay, Seeds) {
  const auto seeds = FilesIn(fs::path(SENVOLA_BINARY_DIR) / "fuzz-seeds" / GetParam().name);
  ASSERT_FALSE(seeds.empty()) << "fuzz/make-seeds made no seeds for " << GetParam().name;
  Replay(GetParam(), seeds);
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, testing::ValuesIn(kFuzzEntries),
                         [](const testing::TestParamInfo<FuzzEntry>& info) { return std::string(info.param.name); });

}  // namespace
