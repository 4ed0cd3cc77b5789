// The cache folders follow the XDG base directories.

#include "platform/carbon/folders.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "tests/platform/carbon/temp_folder.h"

namespace {

using platform::carbon::applicationCacheFolder;
using platform::carbon::userCacheFolder;

// Sets an environment variable (or removes it for nullopt) while in scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = ::getenv(name)) old_ = old;
    value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
  }
  ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(Folders, UserCacheFolderFollowsXdgThenHome) {
  struct Case {
    const char* what;
    std::optional<std::string> xdg;
    std::optional<std::string> home;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"XDG_CACHE_HOME absolute", "/x/cache", "/home/u", "/x/cache"},
      {"XDG_CACHE_HOME relative is ignored", "cache", "/home/u", "/home/u/.cache"},
      {"XDG_CACHE_HOME empty is ignored", "", "/home/u", "/home/u/.cache"},
      {"neither", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedEnv xdg("XDG_CACHE_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    const auto folder = userCacheFolder();
    ASSERT_EQ(folder.has_value(), c.expected.has_value());
    if (folder) {
      EXPECT_EQ(folder->string(), *c.expected);
    }
  }
}

TEST(Folders, ApplicationCacheFolderIsCreatedInsideTheUsersCacheFolder) {
  TempFolder temp;
  ScopedEnv xdg("XDG_CACHE_HOME", (temp / "deep" / "cache").string());
  const auto folder = applicationCacheFolder();
  ASSERT_TRUE(folder);
  EXPECT_EQ(*folder, temp / "deep" / "cache" / "senvola");
  EXPECT_TRUE(std::filesystem::is_directory(*folder));
}

TEST(Folders, ApplicationCacheFolderThatCannotBeMadeIsNothing) {
  TempFolder temp;
  writeBytes(temp / "file", {1});
  ScopedEnv xdg("XDG_CACHE_HOME", (temp / "file").string());
  EXPECT_FALSE(applicationCacheFolder());
}

}  // namespace
