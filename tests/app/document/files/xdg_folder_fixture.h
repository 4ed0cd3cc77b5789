#pragma once
// A temporary folder with the XDG variables pointed into it, restored after
// the test: HOME is folder/home, the user's data folder folder/data and the
// machine-wide one folder/system.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace foldertest {

// The variables set for as long as the object lives.
class XdgFolders {
 public:
  XdgFolders() {
    std::string pattern = ::testing::TempDir() + "svfolders-XXXXXX";
    if (::mkdtemp(pattern.data())) folder = pattern;
    setVariable("HOME", folder / "home");
    setVariable("XDG_DATA_HOME", folder / "data");
    setVariable("XDG_DATA_DIRS", (folder / "system").string() + ":/usr/share");
    setVariable("XDG_CONFIG_HOME", folder / "config");
    setVariable("XDG_CACHE_HOME", folder / "cache");
    std::error_code ec;
    std::filesystem::create_directories(folder / "home", ec);
  }
  ~XdgFolders() {
    for (const auto& [name, value] : saved) {
      if (value) ::setenv(name.c_str(), value->c_str(), 1);
      else ::unsetenv(name.c_str());
    }
    std::error_code ec;
    if (!folder.empty()) std::filesystem::remove_all(folder, ec);
  }
  XdgFolders(const XdgFolders&) = delete;
  XdgFolders& operator=(const XdgFolders&) = delete;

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

class XdgFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folders_.emplace();
    ASSERT_FALSE(folders_->folder.empty());
    folder = folders_->folder;
  }
  void TearDown() override { folders_.reset(); }
  void setVariable(const std::string& name, const std::filesystem::path& value) { folders_->setVariable(name, value); }

  std::filesystem::path folder;

 private:
  std::optional<XdgFolders> folders_;
};

}  // namespace foldertest
