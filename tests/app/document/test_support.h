#pragma once
// Shared fixtures of the document-model tests: a temporary folder, a fake of
// the engine's disk files that answers formats from a table, and alerts that
// record what they were asked.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/document/doc_data.h"
#include "app/document/document_services.h"
#include "app/document/files/audio_file.h"
#include "app/document/files/disk_file_engine.h"

namespace doctest {

struct FakeEngineFile {
    std::string path;
    bool open = false;
    FakeEngineFile* rightSplit = nullptr;
};

class FakeDiskFileEngine : public SvDiskFileEngine {
public:
    std::map<std::string, SvEngineFileFormat> formats;
    int liveFiles = 0;

    std::optional<SvEngineFileFormat> getFileFormat(const std::string& path) override {
        const auto found = formats.find(path);
        if (found == formats.end()) return std::nullopt;
        return found->second;
    }
    SvEngineDiskFile* newDiskFile(const std::string& path) override {
        ++liveFiles;
        return reinterpret_cast<SvEngineDiskFile*>(new FakeEngineFile{path});
    }
    bool diskFileIsValid(SvEngineDiskFile* file) override { return formats.count(fake(file)->path) != 0; }
    bool openDiskFile(SvEngineDiskFile* file) override { return fake(file)->open = true; }
    void closeDiskFile(SvEngineDiskFile* file) override { fake(file)->open = false; }
    void deleteDiskFile(SvEngineDiskFile* file) override {
        --liveFiles;
        delete fake(file);
    }
    void setRightSplitFile(SvEngineDiskFile* left, SvEngineDiskFile* right) override {
        fake(left)->rightSplit = fake(right);
    }
    static FakeEngineFile* fake(SvEngineDiskFile* file) { return reinterpret_cast<FakeEngineFile*>(file); }
};

class RecordingAlerts : public SvAlerts {
public:
    std::vector<std::string> shown;  // messages with the file name filled in
    std::vector<std::string> monoQuestions;
    std::vector<std::string> continueQuestions;
    bool cancelOpenAsMono = false;
    bool continueLoading = true;

    void showForFile(const std::string& format, const std::string& path) override {
        shown.push_back(SvMessageForFile(format, path));
    }
    bool askOpenAsMono(const std::string& message, const std::string&) override {
        monoQuestions.push_back(message);
        return cancelOpenAsMono;
    }
    bool askContinueLoading(const std::string& name) override {
        continueQuestions.push_back(name);
        return continueLoading;
    }
    std::vector<std::string> messages;  // message, then informative text
    std::vector<std::string> questions;
    bool answerOk = true;
    void showMessage(const std::string& message, const std::string& informative) override {
        messages.push_back(message + " / " + informative);
    }
    bool askOkCancel(const std::string& message, const std::string& informative) override {
        questions.push_back(message + " / " + informative);
        return answerOk;
    }
};

inline SvEngineFileFormat cdFormat(uint32_t frames, int16_t channels = 2, int32_t rate = 44100,
                                   int16_t sampleSize = 2) {
    SvEngineFileFormat format;
    format.dataOffset = 44;
    format.numFramesReal = frames;
    format.numFramesSys = frames;
    format.sampleRate = rate;
    format.sampleSize = sampleSize;
    format.numChannels = channels;
    format.fileType = 1;
    format.isLittleEndian = true;
    return format;
}

// A document that counts the change messages of its data.
class RecordingHost : public SvDocumentHost {
public:
    int structureInit = 0, structure = 0, marker = 0, text = 0;
    std::string audioFolder;
    void dataChange_structureInit() override { ++structureInit; }
    void dataChange_structure() override { ++structure; }
    void dataChange_marker() override { ++marker; }
    void dataChange_text() override { ++text; }
    std::string internalAudioDirectoryPath() const override { return audioFolder; }
};

// A temporary folder with the fake engine and recording alerts installed.
class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "svdoc-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        SvSetDiskFileEngine(&engine);
        SvSetAlerts(&alerts);
    }
    void TearDown() override {
        // Every audio file a test opened must be closed by its last user.
        EXPECT_EQ(SvAudioFile::numOpenAudioFiles(), 0u);
        EXPECT_EQ(engine.liveFiles, 0);
        SvSetDiskFileEngine(nullptr);
        SvSetAlerts(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    // A small file on disk whose format the fake engine reports.
    std::string makeAudioFile(const std::string& name, SvEngineFileFormat format) {
        const std::string path = (folder / name).string();
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << "RIFF";
        engine.formats[path] = format;
        return path;
    }

    // A region over a new stereo file of the given length.
    std::unique_ptr<SvRegion> makeRegion(SvDocData& doc, int64_t frames, int64_t offsetToPrev) {
        const std::string path = makeAudioFile("r" + std::to_string(++fileCounter) + ".wav",
                                               cdFormat(static_cast<uint32_t>(frames)));
        return SvRegion::fileRegionWithPathArray({path}, &doc, offsetToPrev);
    }

    struct RegionSpec {
        int64_t frames;
        int64_t offsetToPrev;
    };
    // Fills the document with regions in this order and rebuilds it.
    void fillDocument(SvDocData& doc, const std::vector<RegionSpec>& specs) {
        std::vector<std::unique_ptr<SvRegion>> regions;
        for (const auto& spec : specs) {
            regions.push_back(makeRegion(doc, spec.frames, spec.offsetToPrev));
            ASSERT_NE(regions.back(), nullptr);
        }
        doc.setRgnArray(std::move(regions));
        doc.updateMakingCddaCompliantNO();
    }

    std::filesystem::path folder;
    int fileCounter = 0;
    FakeDiskFileEngine engine;
    RecordingAlerts alerts;
};

}  // namespace doctest
