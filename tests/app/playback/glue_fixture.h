#pragma once
// The stand-in engine of stand_in_engine.h for gtest fixtures: a temporary
// folder and preferences of every test's own.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/prefs/prefs_sv2.h"
#include "app/playback/engine_glue.h"
#include "platform/foundation/user_defaults.h"
#include "tests/app/playback/stand_in_engine.h"

namespace playback_test {

inline std::filesystem::path tempDir() {
  std::string pattern = testing::TempDir() + "/playback-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  const char* dir = mkdtemp(buffer.data());
  EXPECT_NE(dir, nullptr);
  return std::filesystem::path(dir ? dir : testing::TempDir());
}
inline std::filesystem::path tempPrefsFile() { return tempDir() / "preferences.plist"; }

// Installs the stand-ins; the engine itself is made by SvEngine_Init once a
// test has chosen its drivers.
class GlueTest : public testing::Test {
 protected:
  void SetUp() override {
    installStandInEngine();
    defaults_ = std::make_unique<platform::foundation::UserDefaults>(tempPrefsFile());
    prefs_ = std::make_unique<SvPrefsSv2>(defaults_.get());
    SvEngineHost host;
    host.prefs = prefs_.get();
    SvEngine_SetHost(host);
  }
  void TearDown() override { SvEngine_SetHost({}); }

  void saveDriverPrefs(const std::string& name, int64_t input, int64_t output) {
    prefs_->setAudioDriverPrefs(platform::foundation::PlistDictionary{
        {kSvPrefAudioDriverName, name}, {kSvPrefAudioDriverInput, input}, {kSvPrefAudioDriverOutput, output}});
  }

  std::unique_ptr<platform::foundation::UserDefaults> defaults_;
  std::unique_ptr<SvPrefsSv2> prefs_;
};

}  // namespace playback_test
