// A save stopped at any moment: a child process saves a document package
// over an existing one again and again and is killed at a random point. The
// package at the destination must always be complete: the old one or a new
// one, never a half-written one, and the package's own audio stays in it.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <random>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/document/plist_forms.h"
#include "tests/app/document/document_fixture.h"

namespace {

namespace fs = std::filesystem;
using platform::documents::SaveOperation;

class SaveKillTest : public doctest::DocumentObjectTest {};

TEST_F(SaveKillTest, KilledSaveLeavesACompletePackage) {
    // Enough regions that writing the document takes a while.
    constexpr size_t kRegions = 40;
    auto document = newDocument(std::vector<int64_t>(kRegions, 44100));
    const std::string target = path("Disc.sv3");
    ASSERT_TRUE(document->saveToFile(target, SvDocument::kDocumentType, SaveOperation::SaveAs, nullptr));
    document->setFileName(target);
    std::string ownAudio(1 << 20, '\0');
    for (size_t i = 0; i < ownAudio.size(); ++i) ownAudio[i] = static_cast<char>(i * 7 + i / 4096);
    std::ofstream(target + "/Audio/own.raw", std::ios::binary) << ownAudio;

    // One save's duration, so that kill points spread over a whole save.
    const auto before = std::chrono::steady_clock::now();
    ASSERT_TRUE(document->saveDocument());
    const auto oneSave = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - before);
    std::mt19937 random(20261213);
    std::uniform_int_distribution<int64_t> delayMicroseconds(0, std::max<int64_t>(oneSave.count() * 3 / 2, 1000));
    std::uniform_int_distribution<int> savesToWaitFor(0, 2);
    int64_t lastSeen = 0;
    int newerVersions = 0;
    constexpr int kIterations = 60;
    for (int iteration = 0; iteration < kIterations; ++iteration) {
        SCOPED_TRACE(iteration);
        // The child reports each finished save through the pipe.
        int progress[2];
        ASSERT_EQ(::pipe(progress), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(progress[0]);
            // Each save writes a larger silence value than the one before.
            for (int64_t version = lastSeen + 1;; ++version) {
                document->docData().setSilenceAtEnd(version);
                if (!document->saveDocument()) ::_exit(3);
                const char done = 1;
                if (::write(progress[1], &done, 1) != 1) ::_exit(4);
            }
        }
        ::close(progress[1]);
        // Let some saves finish, then kill somewhere inside a later one.
        const int waitFor = savesToWaitFor(random);
        for (int finished = 0; finished < waitFor; ++finished) {
            pollfd ready{progress[0], POLLIN, 0};
            char done = 0;
            ASSERT_EQ(::poll(&ready, 1, 60000), 1) << "the saving child made no progress";
            ASSERT_EQ(::read(progress[0], &done, 1), 1);
        }
        ::usleep(static_cast<useconds_t>(delayMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ::close(progress[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself";

        SvDocPackageContents contents;
        std::string error;
        ASSERT_TRUE(SvDocPackage_Read(contents, target, &error)) << error;
        const auto* regions = sv::getArray(*contents.documentData, "sv_RegionsList");
        ASSERT_NE(regions, nullptr);
        EXPECT_EQ(regions->size(), kRegions);
        const int64_t version = sv::getFrames(*contents.documentData, "sv_SilenceAtEnd");
        EXPECT_GE(version, lastSeen);
        // A save the child reported finished is never lost.
        if (waitFor > 0) {
            EXPECT_GE(version, lastSeen + waitFor);
        }
        if (version > lastSeen) ++newerVersions;
        lastSeen = version;
        EXPECT_EQ(doctest::readAll(target + "/Audio/own.raw"), ownAudio);

        // What a killed save leaves is hidden beside the package, never in
        // its place; clear it for the next round.
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(".Disc.sv3.", 0) == 0) fs::remove_all(entry.path());
        }
    }
    EXPECT_GT(newerVersions, 0);
    // A normal reopen of the last package still works.
    SvDocPackageContents contents;
    EXPECT_TRUE(SvDocPackage_Read(contents, target));
}

}  // namespace
