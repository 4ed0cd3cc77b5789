// Saves that cannot be completed: a disk too small for the audio, a
// read-only volume, a folder the user may not write to. Each one answers
// false, says why, and leaves the package at the destination byte for byte
// as it was; the document keeps playing its own audio.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <grp.h>
#include <functional>
#include <map>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/app/document/document_fixture.h"

namespace {

namespace fs = std::filesystem;
using platform::documents::DocumentController;
using platform::documents::SaveOperation;

// A small tmpfs of the test's own, unmounted again whatever happens.
class TmpfsMount {
public:
    TmpfsMount(fs::path at, int64_t sizeBytes) : m_at(std::move(at)) {
        fs::create_directories(m_at);
        const std::string options = "size=" + std::to_string(sizeBytes);
        m_mounted = ::mount("tmpfs", m_at.c_str(), "tmpfs", 0, options.c_str()) == 0;
        if (!m_mounted) m_why = std::strerror(errno);
    }
    ~TmpfsMount() {
        if (m_mounted) ::umount2(m_at.c_str(), MNT_DETACH);
        std::error_code ec;
        fs::remove(m_at, ec);
    }
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;
    bool mounted() const { return m_mounted; }
    const std::string& why() const { return m_why; }
    bool makeReadOnly() {
        return ::mount(nullptr, m_at.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    fs::path m_at;
    bool m_mounted = false;
    std::string m_why;
};

std::string patternBytes(size_t size, unsigned seed = 1) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 31 + seed) ^ (i >> 12));
    return bytes;
}

// Every folder and every file below a root, each file by its size and a
// digest of all its bytes, so that a difference stays readable.
std::map<std::string, std::string> snapshot(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = fs::relative(entry.path(), root).string();
        if (entry.is_directory()) {
            files[name] = "<folder>";
            continue;
        }
        const std::string bytes = doctest::readAll(entry.path());
        files[name] = std::to_string(bytes.size()) + " bytes, digest " + std::to_string(std::hash<std::string>{}(bytes));
    }
    return files;
}

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class SaveFailureTest : public doctest::DocumentObjectTest {
protected:
    static constexpr size_t kOwnAudioBytes = 3 << 20;

    void TearDown() override {
        SvDocPackage_InjectWriteFailure(0, 0);
        DocumentObjectTest::TearDown();
    }

    // A disc image saved at Own.sv3 with 3 MB of its own audio, opened.
    SvDocument* openOwnImage() {
        services.imageBytes = patternBytes(kOwnAudioBytes);
        auto source = newDocument({441000});
        const std::string own = path("Own.sv3");
        engine.formats[own + "/Audio/bouncedAudio"] = doctest::cdFormat(441000);
        if (!source->saveToFile(own, SvDocument::kDocumentType, SaveOperation::SaveTo, nullptr)) return nullptr;
        const auto documents = DocumentController::shared().documents();
        return documents.empty() ? nullptr : dynamic_cast<SvDocument*>(documents.back());
    }
    // Another document's package with audio of its own.
    void makeOtherPackage(const fs::path& at) {
        auto other = newDocument({882000});
        ASSERT_TRUE(other->saveToFile(at.string(), SvDocument::kDocumentType, SaveOperation::SaveAs, nullptr));
        std::ofstream(at / "Audio" / "other.raw", std::ios::binary) << patternBytes(100000, 7);
    }
    std::string ownAudioPath() const { return path("Own.sv3") + "/Audio/bouncedAudio"; }
    static std::string spaceAlert(int64_t bytes) {
        char text[128];
        std::snprintf(text, sizeof text, "There is not enough space on the disk (%.2f MB needed).  / ",
                      static_cast<double>(bytes) / 1048576.0);
        return text;
    }
    // What a failed save must leave: the old package as it was, nothing
    // beside it, the document still on its own audio.
    void expectNothingChanged(SvDocument& image, const fs::path& target,
                              const std::map<std::string, std::string>& before) {
        EXPECT_EQ(snapshot(target), before);
        EXPECT_EQ(namesIn(target.parent_path()), std::vector<std::string>{target.filename().string()});
        EXPECT_EQ(image.fileName(), path("Own.sv3"));
        EXPECT_EQ(image.docData().rgnArray()[0]->audioFilePath(), ownAudioPath());
        EXPECT_TRUE(doctest::readAll(ownAudioPath()) == patternBytes(kOwnAudioBytes)) << ownAudioPath();
    }
};

TEST_F(SaveFailureTest, SaveAsAndSaveOntoAFullDiskFailAndKeepTheOldPackage) {
    for (const SaveOperation operation : {SaveOperation::SaveAs, SaveOperation::Save}) {
        SCOPED_TRACE(static_cast<int>(operation));
        TmpfsMount volume(folder / "small", 1 << 20);
        if (!volume.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here: " << volume.why();
        SvDocument* image = openOwnImage();
        ASSERT_NE(image, nullptr);
        const fs::path target = folder / "small" / "Old.sv3";
        makeOtherPackage(target);
        const auto before = snapshot(target);
        alerts.messages.clear();

        EXPECT_FALSE(image->saveToFile(target.string(), SvDocument::kDocumentType, operation, nullptr));
        EXPECT_EQ(alerts.messages, std::vector<std::string>{spaceAlert(kOwnAudioBytes)});
        expectNothingChanged(*image, target, before);
        DocumentController::shared().closeAllDocuments();
    }
}

TEST_F(SaveFailureTest, SaveToOntoAFullDiskFailsAndKeepsTheOldPackage) {
    TmpfsMount volume(folder / "small", 1 << 20);
    if (!volume.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here: " << volume.why();
    const fs::path target = folder / "small" / "Old.sv3";
    makeOtherPackage(target);
    const auto before = snapshot(target);
    // The disc fits by its length; the rendered file does not.
    auto document = newDocument({44100});
    services.imageBytes = patternBytes(2 << 20);
    EXPECT_FALSE(document->saveToFile(target.string(), SvDocument::kDocumentType, SaveOperation::SaveTo, nullptr));
    EXPECT_EQ(alerts.messages, std::vector<std::string>{spaceAlert(document->docData().audioLength() * 4)});
    EXPECT_EQ(snapshot(target), before);
    EXPECT_EQ(namesIn(target.parent_path()), std::vector<std::string>{"Old.sv3"});
    ASSERT_EQ(services.renderedTo.size(), 1u);
    EXPECT_FALSE(fs::exists(services.renderedTo[0]));
    EXPECT_TRUE(DocumentController::shared().documents().empty());
}

TEST_F(SaveFailureTest, ReadOnlyVolumeIsNamedAndNothingChanges) {
    TmpfsMount volume(folder / "locked", 1 << 20);
    if (!volume.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here: " << volume.why();
    const fs::path target = folder / "locked" / "Old.sv3";
    makeOtherPackage(target);
    const auto before = snapshot(target);
    ASSERT_TRUE(volume.makeReadOnly());
    SvDocument* image = openOwnImage();
    ASSERT_NE(image, nullptr);
    services.renderedTo.clear();

    for (const SaveOperation operation : {SaveOperation::SaveAs, SaveOperation::Save, SaveOperation::SaveTo}) {
        SCOPED_TRACE(static_cast<int>(operation));
        alerts.messages.clear();
        EXPECT_FALSE(image->saveToFile(target.string(), SvDocument::kDocumentType, operation, nullptr));
        EXPECT_EQ(alerts.messages, std::vector<std::string>{"The volume is locked.  / "});
        expectNothingChanged(*image, target, before);
    }
    // Refused before the render.
    EXPECT_TRUE(services.renderedTo.empty());
}

// Root may write anywhere: the save runs in a child that has become an
// ordinary user, and reports its result and alerts through a pipe.
TEST_F(SaveFailureTest, FolderWithoutWritePermissionIsNamedAndNothingChanges) {
    if (::geteuid() != 0) GTEST_SKIP() << "becoming another user needs root";
    constexpr uid_t kNobody = 65534;
    SvDocument* image = openOwnImage();
    ASSERT_NE(image, nullptr);
    const fs::path target = folder / "theirs" / "Old.sv3";
    fs::create_directories(target.parent_path());
    makeOtherPackage(target);
    const auto before = snapshot(target);
    // The user may read everything, but write only into a cache of its own.
    for (const fs::path& readable : {folder, folder / "Own.sv3", folder / "Own.sv3" / "Audio",
                                     folder / "Own.sv3" / "SvDoc", target.parent_path()})
        fs::permissions(readable, fs::perms(0755));
    fs::create_directories(folder / "usercache");
    fs::permissions(folder / "usercache", fs::perms::all);

    for (const SaveOperation operation : {SaveOperation::SaveAs, SaveOperation::SaveTo}) {
        SCOPED_TRACE(static_cast<int>(operation));
        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(report[0]);
            ::setenv("XDG_CACHE_HOME", (folder / "usercache").c_str(), 1);
            if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(5);
            alerts.messages.clear();
            const bool saved = image->saveToFile(target.string(), SvDocument::kDocumentType, operation, nullptr);
            std::string text = saved ? "saved\n" : "failed\n";
            for (const std::string& message : alerts.messages) text += message + "\n";
            const bool sent = ::write(report[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
            ::_exit(sent ? 0 : 4);
        }
        ::close(report[1]);
        std::string text;
        char buffer[512];
        for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
        ::close(report[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_EQ(text, "failed\nYou do not have permission to save in this folder.  / \n");
        EXPECT_EQ(snapshot(target), before);
        EXPECT_EQ(namesIn(target.parent_path()), std::vector<std::string>{"Old.sv3"});
    }
}

// The same failures without a mount: the writer's disk fills up part way.
TEST_F(SaveFailureTest, InjectedWriteFailuresFailEverySaveAndKeepTheOldPackage) {
    SvDocument* image = openOwnImage();
    ASSERT_NE(image, nullptr);
    const fs::path target = folder / "disk" / "Old.sv3";
    fs::create_directories(target.parent_path());
    makeOtherPackage(target);
    const auto before = snapshot(target);
    // Save As copies the audio and fails inside that copy; Save links it and
    // Save To moves the rendered file in, so those fail in the document data.
    struct Case {
        SaveOperation operation;
        int systemError;
        int64_t afterBytes;
        std::string alert;
    };
    const Case cases[] = {
        {SaveOperation::SaveAs, ENOSPC, 1 << 20, spaceAlert(kOwnAudioBytes)},
        {SaveOperation::Save, EDQUOT, 100, spaceAlert(kOwnAudioBytes)},
        {SaveOperation::SaveAs, EROFS, 1 << 20, "The volume is locked.  / "},
        {SaveOperation::Save, EACCES, 100, "You do not have permission to save in this folder.  / "},
        {SaveOperation::SaveTo, ENOSPC, 100, spaceAlert(image->docData().audioLength() * 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.operation)) + " " + std::strerror(c.systemError));
        alerts.messages.clear();
        SvDocPackage_InjectWriteFailure(c.systemError, c.afterBytes);
        EXPECT_FALSE(image->saveToFile(target.string(), SvDocument::kDocumentType, c.operation, nullptr));
        SvDocPackage_InjectWriteFailure(0, 0);
        EXPECT_EQ(alerts.messages, std::vector<std::string>{c.alert});
        expectNothingChanged(*image, target, before);
    }
    // Through the menu's Save As: one alert, the document's, and the
    // document stays where it was.
    alerts.messages.clear();
    panels.paths.push_back(target.string());
    SvDocPackage_InjectWriteFailure(ENOSPC, 1 << 20);
    EXPECT_FALSE(image->saveDocumentAs());
    SvDocPackage_InjectWriteFailure(0, 0);
    EXPECT_EQ(alerts.messages, std::vector<std::string>{spaceAlert(kOwnAudioBytes)});
    EXPECT_TRUE(panels.errors.empty());
    expectNothingChanged(*image, target, before);

    // Any other failure says so in the system's words.
    alerts.messages.clear();
    SvDocPackage_InjectWriteFailure(EIO, 0);
    EXPECT_FALSE(image->saveToFile(target.string(), SvDocument::kDocumentType, SaveOperation::SaveAs, nullptr));
    ASSERT_EQ(alerts.messages.size(), 1u);
    EXPECT_EQ(alerts.messages[0].rfind("The document could not be saved.  / ", 0), 0u) << alerts.messages[0];
    EXPECT_NE(alerts.messages[0].find(std::strerror(EIO)), std::string::npos) << alerts.messages[0];
    expectNothingChanged(*image, target, before);
}

TEST_F(SaveFailureTest, SaveToWhereTheDiskCannotBeAskedIsRefusedBeforeTheRender) {
    auto document = newDocument({44100});
    const std::string target = path("no-such-folder") + "/Image.sv3";
    EXPECT_FALSE(document->saveToFile(target, SvDocument::kDocumentType, SaveOperation::SaveTo, nullptr));
    EXPECT_EQ(alerts.messages, std::vector<std::string>{"There was a error creating the disk file.  / "});
    EXPECT_TRUE(services.renderedTo.empty());
    EXPECT_FALSE(fs::exists(path("no-such-folder")));
}

TEST_F(SaveFailureTest, SaveAsOverAnotherPackageTakesOnlyTheDocumentsOwnAudio) {
    SvDocument* image = openOwnImage();
    ASSERT_NE(image, nullptr);
    const fs::path target = folder / "Other.sv3";
    makeOtherPackage(target);
    engine.formats[(target / "Audio" / "bouncedAudio").string()] = doctest::cdFormat(441000);
    ASSERT_TRUE(image->saveToFile(target.string(), SvDocument::kDocumentType, SaveOperation::SaveAs, nullptr));
    image->setFileName(target.string());
    EXPECT_EQ(namesIn(target / "Audio"), std::vector<std::string>{"bouncedAudio"});
    EXPECT_TRUE(doctest::readAll(target / "Audio" / "bouncedAudio") == patternBytes(kOwnAudioBytes)) << target / "Audio" / "bouncedAudio";
    EXPECT_EQ(image->docData().rgnArray()[0]->audioFilePath(), (target / "Audio" / "bouncedAudio").string());
    // The copy is a file of its own: the first package keeps its audio.
    EXPECT_TRUE(doctest::readAll(ownAudioPath()) == patternBytes(kOwnAudioBytes)) << ownAudioPath();
    EXPECT_EQ(fs::hard_link_count(ownAudioPath()), 1u);
}

TEST_F(SaveFailureTest, SaveToANewPlaceMovesTheAudioOnlyOnceTheNewPackageIsComplete) {
    SvDocument* image = openOwnImage();
    ASSERT_NE(image, nullptr);
    const fs::path target = folder / "Moved.sv3";
    engine.formats[(target / "Audio" / "bouncedAudio").string()] = doctest::cdFormat(441000);
    ASSERT_TRUE(image->saveToFile(target.string(), SvDocument::kDocumentType, SaveOperation::Save, nullptr));
    EXPECT_TRUE(doctest::readAll(target / "Audio" / "bouncedAudio") == patternBytes(kOwnAudioBytes)) << target / "Audio" / "bouncedAudio";
    EXPECT_FALSE(fs::exists(ownAudioPath()));
    EXPECT_EQ(image->docData().rgnArray()[0]->audioFilePath(), (target / "Audio" / "bouncedAudio").string());
}

}  // namespace
