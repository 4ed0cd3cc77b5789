#include "platform/foundation/user_defaults.h"

#include "tests/platform/foundation/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace {

using namespace platform::foundation;
using foundation_test::TempFolder;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(UserDefaults, FileLiesInTheXdgConfigFolder) {
  TempFolder folder;
  ScopedEnv home("HOME", folder.path().c_str());
  {
    ScopedEnv xdg("XDG_CONFIG_HOME", (folder / "config").c_str());
    EXPECT_EQ(UserDefaults::standardFilePath(), folder / "config" / "senvola" / "preferences.plist");
  }
  for (const char* fallback : {static_cast<const char*>(nullptr), "", "relative/path"}) {
    ScopedEnv xdg("XDG_CONFIG_HOME", fallback);
    EXPECT_EQ(UserDefaults::standardFilePath(), folder / ".config" / "senvola" / "preferences.plist");
  }
}

TEST(UserDefaults, StoredValuesOfEveryTypeAreReadOnTheNextStart) {
  TempFolder folder;
  ScopedEnv xdg("XDG_CONFIG_HOME", folder.path().c_str());
  const auto file = UserDefaults::standardFilePath();
  {
    UserDefaults defaults(file);
    EXPECT_TRUE(defaults.setBool("sv_Sd2ImportMarkers", true));
    EXPECT_TRUE(defaults.setInteger("sv_DefaultPause", 88200));
    EXPECT_TRUE(defaults.setReal("gain", -3.5));
    EXPECT_TRUE(defaults.setString("sv_Directory_audioFiles", "/home/u/Musik/\u00e9t\u00e9"));
    EXPECT_TRUE(defaults.setArray("recent", PlistArray{"a", "b"}));
    EXPECT_TRUE(defaults.setDictionary("window", PlistDictionary{{"x", 10}, {"y", 20}}));
    EXPECT_TRUE(defaults.setData("bookmark", PlistData{0, 1, 255}));
    EXPECT_TRUE(defaults.setInteger("removed", 1));
    EXPECT_TRUE(defaults.removeObject("removed"));
  }
  UserDefaults again(file);
  EXPECT_EQ(again.loadError(), "");
  EXPECT_TRUE(again.boolForKey("sv_Sd2ImportMarkers"));
  EXPECT_EQ(again.integerForKey("sv_DefaultPause"), 88200);
  EXPECT_EQ(again.realForKey("gain"), -3.5);
  EXPECT_EQ(again.stringForKey("sv_Directory_audioFiles"), "/home/u/Musik/\u00e9t\u00e9");
  EXPECT_EQ(again.arrayForKey("recent"), (PlistArray{"a", "b"}));
  EXPECT_EQ(again.dictionaryForKey("window"), (PlistDictionary{{"x", 10}, {"y", 20}}));
  EXPECT_EQ(again.dataForKey("bookmark"), (PlistData{0, 1, 255}));
  EXPECT_FALSE(again.hasObject("removed"));

  // The file is a plain property list that another program reads.
  const std::string check =
      "import plistlib,sys; d=plistlib.load(open(sys.argv[1],'rb')); "
      "sys.exit(0 if d['sv_DefaultPause']==88200 and d['sv_Sd2ImportMarkers'] is True else 1)";
  EXPECT_EQ(foundation_test::run("python3 -c \"" + check + "\" " + foundation_test::quoted(file)), 0);
}

TEST(UserDefaults, RegisteredDefaultsAnswerButAreNeverWritten) {
  TempFolder folder;
  const auto file = folder / "prefs.plist";
  UserDefaults defaults(file);
  defaults.registerDefaults({{"sv_Sd2ShowDialog", true}, {"sv_DefaultPause", 88200}});
  EXPECT_TRUE(defaults.boolForKey("sv_Sd2ShowDialog"));
  EXPECT_EQ(defaults.integerForKey("sv_DefaultPause"), 88200);

  defaults.setInteger("sv_DefaultPause", 0);  // the user's value wins
  EXPECT_EQ(defaults.integerForKey("sv_DefaultPause"), 0);
  EXPECT_EQ(readPropertyListFile(file), PropertyList(PlistDictionary{{"sv_DefaultPause", 0}}));
}

TEST(UserDefaults, TypedGettersConvertNumbersAndFallBackOnOtherTypes) {
  TempFolder folder;
  UserDefaults defaults(folder / "prefs.plist");
  defaults.registerDefaults({{"yes", true}, {"two", 2}, {"half", 2.5}, {"text", "7"}, {"huge", 1e300}});
  struct Case {
    const char* key;
    bool asBool;
    std::int64_t asInteger;
    double asReal;
  };
  const Case cases[] = {
      {"yes", true, 1, 1.0},  {"two", true, 2, 2.0},   {"half", true, 2, 2.5},
      {"text", false, -1, -1.0}, {"huge", true, -1, 1e300}, {"missing", false, -1, -1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(defaults.boolForKey(c.key), c.asBool);
    EXPECT_EQ(defaults.integerForKey(c.key, -1), c.asInteger);
    EXPECT_EQ(defaults.realForKey(c.key, -1.0), c.asReal);
  }
  EXPECT_EQ(defaults.stringForKey("two", "fallback"), "fallback");
  EXPECT_TRUE(defaults.arrayForKey("text").empty());
  EXPECT_TRUE(defaults.dictionaryForKey("text").empty());
  EXPECT_TRUE(defaults.dataForKey("text").empty());
}

TEST(UserDefaults, UnreadableFileIsReportedAndKeptAside) {
  TempFolder folder;
  const auto file = folder / "prefs.plist";
  for (const char* content : {"<plist><dict><key>a</key>", "<plist><array/></plist>"}) {
    SCOPED_TRACE(content);
    foundation_test::writeFile(file, content);
    UserDefaults defaults(file);
    EXPECT_NE(defaults.loadError(), "");
    EXPECT_FALSE(defaults.hasObject("a"));
    EXPECT_TRUE(defaults.setBool("fresh", true));
    EXPECT_EQ(foundation_test::readFile(folder / "prefs.plist.unreadable"), content);
    EXPECT_EQ(UserDefaults(file).loadError(), "");
    std::filesystem::remove(file);
  }
}

}  // namespace
