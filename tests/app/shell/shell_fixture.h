#pragma once
// A temporary folder with the XDG variables pointed into it, restored after
// the test.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace shelltest {

class XdgFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "svshell-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    setVariable("HOME", folder / "home");
    setVariable("XDG_DATA_HOME", folder / "data");
    setVariable("XDG_DATA_DIRS", (folder / "system").string() + ":/usr/share");
    setVariable("XDG_CONFIG_HOME", folder / "config");
    setVariable("XDG_CACHE_HOME", folder / "cache");
    std::filesystem::create_directories(folder / "home");
  }
  void TearDown() override {
    for (const auto& [name, value] : saved) {
      if (value) ::setenv(name.c_str(), value->c_str(), 1);
      else ::unsetenv(name.c_str());
    }
    std::filesystem::remove_all(folder);
  }
  void setVariable(const std::string& name, const std::filesystem::path& value) {
    if (!saved.count(name)) {
      const char* old = std::getenv(name.c_str());
      saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    ::setenv(name.c_str(), value.c_str(), 1);
  }

  std::filesystem::path folder;
  std::map<std::string, std::optional<std::string>> saved;
};

}  // namespace shelltest
