// A script of edits on a document over real audio files, each saved as a
// package; undone step by step back to the empty document and redone, the
// document is compared with the package of each step.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/document/doc_data.h"
#include "app/document/files/audio_file.h"
#include "app/document/files/disk_file_engine.h"
#include "app/document/files/engine_disk_files.h"
#include "app/document/package.h"
#include "tests/app/document/test_support.h"

namespace {

namespace fs = std::filesystem;
using platform::foundation::PropertyList;

// Every difference between two property lists, as key paths.
void collectDifferences(const PropertyList& a, const PropertyList& b, const std::string& path,
                        std::vector<std::string>& out) {
    if (a.type() != b.type()) {
        out.push_back(path + ": different kinds");
        return;
    }
    if (const auto* da = a.asDictionary()) {
        const auto& db = *b.asDictionary();
        for (const auto& [key, value] : *da) {
            const auto found = db.find(key);
            if (found == db.end())
                out.push_back(path + "/" + key + ": missing in the package");
            else
                collectDifferences(value, found->second, path + "/" + key, out);
        }
        for (const auto& [key, value] : db)
            if (!da->contains(key)) out.push_back(path + "/" + key + ": missing in the document");
        return;
    }
    if (const auto* aa = a.asArray()) {
        const auto& ab = *b.asArray();
        if (aa->size() != ab.size()) {
            out.push_back(path + ": " + std::to_string(aa->size()) + " entries, package " + std::to_string(ab.size()));
            return;
        }
        for (size_t i = 0; i < aa->size(); ++i) collectDifferences((*aa)[i], ab[i], path + "[" + std::to_string(i) + "]", out);
        return;
    }
    if (!(a == b)) out.push_back(path + ": different values");
}

class UndoScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "svdoc-undo-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        SvInstallEngineDiskFiles();
        SvSetAlerts(&alerts);
        doc.setupUndo(&undo);
    }
    void TearDown() override {
        doc.cleanupUndo();
        doc.takeRgnArray();
        EXPECT_EQ(SvAudioFile::numOpenAudioFiles(), 0u);
        SvSetDiskFileEngine(nullptr);
        SvSetAlerts(nullptr);
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    std::string makeTone(const std::string& name, double seconds, int frequency) {
        const std::string path = (folder / name).string();
        const std::string command = "sox -n -r 44100 -c 2 -b 16 '" + path + "' synth " + std::to_string(seconds) +
                                    " sine " + std::to_string(frequency) + " >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return path;
    }
    void edit(const std::function<void()>& action) {
        action();
        undo.endEventGrouping();
        ASSERT_TRUE(undo.canUndo()) << "step " << packages.size() << " registered nothing";
        savePackage();
    }
    void savePackage() {
        const fs::path package = folder / ("step" + std::to_string(packages.size()) + ".sv3");
        SvDocPackageContents contents;
        contents.documentData = doc.docDataSaverDict(false);
        std::string error;
        ASSERT_TRUE(SvDocPackage_Write(contents, package.string(), false, &error)) << error;
        packages.push_back(package);
        lengths.push_back(doc.audioLength());
        trackCounts.push_back(doc.numTracks());
    }
    // The document against the package written at `step`.
    void expectStep(size_t step) {
        SCOPED_TRACE("step " + std::to_string(step));
        SvDocPackageContents contents;
        std::string error;
        ASSERT_TRUE(SvDocPackage_Read(contents, packages[step].string(), &error)) << error;
        const auto now = doc.docDataSaverDict(false);
        ASSERT_TRUE(now.has_value());
        std::vector<std::string> differences;
        collectDifferences(*now, *contents.documentData, "documentData", differences);
        for (const auto& d : differences) ADD_FAILURE() << d;
        EXPECT_EQ(doc.audioLength(), lengths[step]);
        EXPECT_EQ(doc.numTracks(), trackCounts[step]);
    }
    SvRegion& region(size_t i) { return *doc.rgnArray().at(i); }
    SvRegionMarker* trackStart(size_t number) { return doc.tracksArray().at(number - 1)->trackStart(); }

    template <typename F>
    void changeRegion(size_t index, int type, F change) {
        const auto record = doc.undoMgr_rgnWillChange(&region(index), type);
        change(region(index));
        doc.undoMgr_rgnDidChange(record);
        doc.dataChange_structure();
    }

    fs::path folder;
    doctest::RecordingAlerts alerts;
    SvUndoManager undo;
    SvDocData doc;
    std::vector<fs::path> packages;
    std::vector<int64_t> lengths;
    std::vector<size_t> trackCounts;
};

TEST_F(UndoScriptTest, EveryStepUndoesAndRedoesToItsSavedPackage) {
    const std::vector<std::string> files = {makeTone("Opening.wav", 3.0, 220), makeTone("Ballad.wav", 4.0, 330),
                                            makeTone("Finale.wav", 2.5, 440)};
    savePackage();  // the empty document

    edit([&] { ASSERT_EQ(doc.addRgnsAtEnd_withSinglePaths(files), 3u); });
    // Regions sorted by file name: Ballad, Finale, Opening.
    ASSERT_EQ(region(0).name(), "Ballad");
    ASSERT_EQ(trackCounts.back(), 3u);

    edit([&] {
        doc.undoMgr_rgnsWillMove();
        region(2).setOffsetToPrevRgn(-22050);  // crossfade into the last region
        doc.dataChange_structure();
        doc.undoMgr_rgnsDidMove();
    });
    edit([&] { changeRegion(0, kSvRgnChange_trimAtEnd, [](SvRegion& r) { r.setTrimLength(30000, false); }); });
    edit([&] {
        changeRegion(1, kSvRgnChange_fadeInLength, [](SvRegion& r) {
            r.setAutoFadeIn(false);
            r.setFadeLength(11025, true);
        });
    });
    edit([&] { changeRegion(1, kSvRgnChange_gain, [](SvRegion& r) { r.setGain(0.5, 0); }); });
    edit([&] { ASSERT_TRUE(doc.cutRegion(&region(0), region(0).startAbsTime() + 44100, true)); });
    ASSERT_EQ(doc.rgnArray().size(), 4u);
    edit([&] {
        std::vector<SvRegionMarker*> added = {
            region(1).addNewMarkerAtAbsPos(region(1).startAbsTime() + 10000, false),
            region(1).addNewMarkerAtAbsPos(region(1).startAbsTime() + 20000, false)};
        doc.dataChange_marker();
        doc.undoMgr_markersWereAdded(added);
    });
    edit([&] {
        // One of the new index points and the cut's track start.
        std::vector<SvRegionMarker*> chosen;
        for (SvRegionMarker* m : doc.sortedMarkers())
            if (m->rgn() == &region(1) && (m->isIndexPoint() || m->isTrackStart())) chosen.push_back(m);
        ASSERT_GE(chosen.size(), 2u);
        doc.selectMarkers({chosen.front(), chosen.back()});
        doc.deleteSelectedMarkers_updateData();
    });
    edit([&] {
        std::vector<SvRegionMarker*> tracks;
        for (size_t n = 2; n <= doc.numTracks(); ++n) tracks.push_back(trackStart(n));
        const auto records = doc.undoMgr_markersWillChange(tracks);
        for (SvRegionMarker* t : tracks) t->setPauseLength(t->storedPauseLength() + 588 * 3);
        doc.dataChange_marker();
        doc.undoMgr_markersPauseLenDidChange(records);
    });

    const size_t last = packages.size() - 1;
    ASSERT_EQ(last, 9u);
    expectStep(last);
    for (size_t step = last; step > 0; --step) {
        ASSERT_TRUE(undo.canUndo());
        undo.undo();
        expectStep(step - 1);
    }
    EXPECT_FALSE(undo.canUndo());
    for (size_t step = 1; step <= last; ++step) {
        ASSERT_TRUE(undo.canRedo());
        undo.redo();
        expectStep(step);
    }
    EXPECT_FALSE(undo.canRedo());
}

}  // namespace
