#pragma once
// A cache in a temporary folder, over the test plug-ins, with the fake
// validation tool and an alert presenter that records what it is shown.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "au-cache/alerts.h"
#include "au-cache/cache.h"
#include "au-cache/transformers.h"
#include "platform/audiounit/component.h"

extern char** environ;

namespace pluvex_test {

namespace au = platform::audiounit;

inline const std::string kTestPlugins = SENVOLA_BINARY_DIR "/test-lv2";
inline const std::string kCrashPlugins = SENVOLA_BINARY_DIR "/test-lv2-crash";

// One finished run of the fake tool as it logged it; start and end are the
// positions of its lines in the log, so that overlaps do not hang on timing.
struct ToolRun {
  int pid = 0;
  int startLine = 0, endLine = 0;
  std::vector<std::string> arguments;
  std::string subtype() const { return arguments.size() > 2 ? arguments[2] : ""; }
  bool overlaps(const ToolRun& other) const { return startLine < other.endLine && other.startLine < endLine; }
};

class CacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = testing::TempDir() + "pluvex-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    clearFakeSettings();
    setenv("LV2_PATH", kTestPlugins.c_str(), 1);
    au::reloadComponents();
    logFile_ = dir_ / "tool.log";
    setenv("PLV_FAKE_LOG", logFile_.c_str(), 1);
    PLVValidator::setToolPath(FAKE_VALIDATOR);
    learnToolVersion();
    previousPresenter_ = PLVSetAlertPresenter([this](const PLVAlert& alert) {
      alerts_.push_back(alert);
      return answer_;
    });
    options_.storeFolder = dir_;
    options_.processorCount = 2;
  }

  void TearDown() override {
    PLVCache::releaseSharedAUCache();
    PLVSetAlertPresenter(previousPresenter_);
    PLVValidator::setToolPath(REAL_VALIDATOR);
    clearFakeSettings();
    std::filesystem::remove_all(dir_);
  }

  static void clearFakeSettings() {
    std::vector<std::string> names;
    for (char** e = environ; e && *e; ++e) {
      std::string entry = *e;
      if (entry.rfind("PLV_FAKE_", 0) == 0) names.push_back(entry.substr(0, entry.find('=')));
    }
    for (const auto& name : names) unsetenv(name.c_str());
  }

  PLVCache* create(const std::string& hostID = "org.senvola.test", const std::string& hostName = "Tester",
                   bool validation = true, PLVCacheDelegate* delegate = nullptr,
                   const au::ComponentDescription* masks = nullptr, std::size_t count = 0) {
    return PLVCache::newSharedAUCache(hostID, hostName, validation, masks, count, delegate, options_);
  }

  static PLVPlugInInfo* unitNamed(PLVCache* cache, const std::string& name) {
    for (PLVPlugInInfo* unit : cache->audioUnits())
      if (unit->name() == name) return unit;
    return nullptr;
  }

  // A unit row that no installed component stands behind, for scheduling
  // tests that need particular maker codes.
  static PLVPlugInInfo* addRow(PLVCache* cache, const char (&subtype)[5], const char (&maker)[5]) {
    auto* unit = static_cast<PLVPlugInInfo*>(cache->context().insert(PLVPlugInInfo::kEntityName));
    unit->setValue("typeID", static_cast<std::int64_t>(au::fourCharCode("aufx")));
    unit->setValue("subTypeID", static_cast<std::int64_t>(au::fourCharCode(subtype)));
    unit->setValue("manufacturerID", static_cast<std::int64_t>(au::fourCharCode(maker)));
    unit->setValue("arch", std::int64_t{1});
    unit->setValue("name", std::string(subtype));
    unit->setValue("manufacturer", std::string(maker));
    unit->setVersion(0x10000);
    return unit;
  }

  std::vector<ToolRun> toolRuns() const {
    std::vector<ToolRun> runs;
    std::map<int, int> starts;
    std::ifstream in(logFile_);
    std::string line;
    for (int index = 0; std::getline(in, line); ++index) {
      std::istringstream words(line);
      std::string kind;
      int pid = 0;
      words >> kind >> pid;
      if (kind == "S") {
        starts[pid] = index;
        continue;
      }
      if (kind != "E") continue;
      ToolRun run;
      run.pid = pid;
      run.startLine = starts[pid];
      run.endLine = index;
      for (std::string w; words >> w;) run.arguments.push_back(w);
      runs.push_back(run);
    }
    return runs;
  }

  std::vector<int> startedPids() const {
    std::vector<int> pids;
    std::ifstream in(logFile_);
    std::string kind, rest;
    int pid;
    while (in >> kind >> pid) {
      if (kind == "S") pids.push_back(pid);
      std::getline(in, rest);
    }
    return pids;
  }

  // Finds out the tool's version before a test relies on it: the library
  // gives the tool one second to answer, which a loaded machine may miss.
  static std::uint32_t learnToolVersion() {
    std::uint32_t version = 0;
    for (int attempt = 0; attempt < 20 && version == 0; ++attempt) version = PLVValidator::scalarAuvalVersion();
    return version;
  }

  // The helpers the fake tool started, as it logged them.
  std::vector<int> helperPids() const {
    std::vector<int> pids;
    std::ifstream in(logFile_);
    std::string kind, rest;
    int pid;
    while (in >> kind >> pid) {
      if (kind == "H") pids.push_back(pid);
      std::getline(in, rest);
    }
    return pids;
  }

  std::filesystem::path storeFile() const { return dir_ / PLVCache::kStoreFileName; }

  std::filesystem::path dir_;
  std::filesystem::path logFile_;
  PLVCacheOptions options_;
  std::vector<PLVAlert> alerts_;
  int answer_ = 1;
  PLVAlertPresenter previousPresenter_;
};

inline std::string codeText(std::uint32_t code) { return PLVOSTypeTransformer::stringFromOSType(code); }

}  // namespace pluvex_test
