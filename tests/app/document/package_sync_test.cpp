// A package saved over an old one reaches the disk before it takes the old
// one's place: strace watches a save over an existing package (another test
// of this binary) and every file and folder of the new package must have
// been flushed before the exchange, and the folder holding it after.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct SyncEvents {
    std::string staging, destination;
    std::set<std::string> syncedBeforeExchange;
    std::set<std::string> syncedAfterExchange;
};

// The last exchange of a package in the trace and what was flushed around it.
SyncEvents readTrace(const fs::path& log) {
    const std::regex open(R"re(^(\d+)\s+openat\(AT_FDCWD, "([^"]+)", [^)]*\)\s+= (\d+))re");
    const std::regex sync(R"re(^(\d+)\s+fsync\((\d+)\)\s+= 0)re");
    const std::regex exchange(R"re(renameat2\(AT_FDCWD, "([^"]+)", AT_FDCWD, "([^"]+)", RENAME_EXCHANGE\) = 0)re");
    std::map<std::string, std::string> openFiles;  // pid and descriptor to path
    std::set<std::string> synced;
    SyncEvents events;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) {
        std::smatch match;
        if (std::regex_search(line, match, open)) {
            openFiles[match[1].str() + ":" + match[3].str()] = match[2];
        } else if (std::regex_search(line, match, sync)) {
            const auto found = openFiles.find(match[1].str() + ":" + match[2].str());
            if (found != openFiles.end()) synced.insert(fs::path(found->second).lexically_normal().string());
        } else if (std::regex_search(line, match, exchange)) {
            events.staging = fs::path(match[1].str()).lexically_normal().string();
            events.destination = fs::path(match[2].str()).lexically_normal().string();
            events.syncedBeforeExchange = synced;
            synced.clear();
        }
    }
    events.syncedAfterExchange = synced;
    return events;
}

TEST(PackageSync, EveryPartIsFlushedBeforeTheExchangeAndTheFolderAfter) {
    if (std::system("strace -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
    std::string pattern = ::testing::TempDir() + "svsync-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;
    const fs::path log = folder / "trace.log";
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    // The leak check stops threads by tracing them, which it cannot do in
    // a process that strace traces already.
    const std::string command = "ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" strace -f -qq -e trace=openat,fsync,renameat2 -o '" + log.string() + "' '" + self +
                                "' --gtest_filter=PackageTest.SavingOverAPackageReplacesItWhole >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    if (status != 0 && !fs::exists(log)) GTEST_SKIP() << "strace cannot trace here";
    ASSERT_EQ(status, 0) << "the traced save failed";

    const SyncEvents events = readTrace(log);
    ASSERT_FALSE(events.staging.empty()) << "no package was exchanged";
    EXPECT_EQ(fs::path(events.destination).filename(), "Again.sv3");
    // The staging folder is the old package after the exchange: the names of
    // its parts are those the new package had while it was written.
    for (const char* part : {"", "/Audio", "/SvDoc", "/SvDoc/documentData", "/SvDoc/displayState",
                             "/SvDoc/masteringInfo"}) {
        EXPECT_EQ(events.syncedBeforeExchange.count(fs::path(events.staging + part).lexically_normal().string()), 1u)
            << part;
    }
    EXPECT_EQ(events.syncedAfterExchange.count(fs::path(events.destination).parent_path().string()), 1u);
    fs::remove_all(folder);
}

}  // namespace
