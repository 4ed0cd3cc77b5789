#pragma once
// Fakes around the document object: the save panel, the engine and batch
// services, and a window controller that records what it was told.

#include <deque>
#include <fstream>
#include <sstream>

#include "app/document/document.h"
#include "app/document/document_object_services.h"
#include "platform/documents/document_controller.h"
#include "tests/app/document/test_support.h"

namespace doctest {

class ScriptedPanels : public platform::documents::DocumentPanels {
public:
    std::deque<std::optional<std::string>> paths;
    std::vector<platform::documents::SaveOperation> asked;
    std::vector<platform::documents::DocumentError> errors;
    std::optional<std::string> runSavePanel(platform::documents::Document& document,
                                            platform::documents::SaveOperation operation) override {
        asked.push_back(operation);
        if (paths.empty()) return std::nullopt;
        auto path = paths.front();
        paths.pop_front();
        // The panel keeps asking while the document refuses the name.
        if (path && !document.isValidFilename(*path)) return std::nullopt;
        return path;
    }
    void presentError(const platform::documents::DocumentError& error) override { errors.push_back(error); }
};

class FakeServices : public SvDocumentServices {
public:
    bool initializing = false;
    bool renderSucceeds = true;
    std::string imageBytes = "IMAGE-BYTES";
    std::vector<std::string> renderedTo;
    std::optional<SvDocPackageContents> olderContents;
    bool engineIsInitializing() override { return initializing; }
    bool renderDiscImage(SvDocument&, const std::string& path) override {
        renderedTo.push_back(path);
        if (!renderSucceeds) return false;
        std::ofstream(path, std::ios::binary) << imageBytes;
        return true;
    }
    bool readOlderDocument(const std::string&, SvDocPackageContents& out) override {
        if (!olderContents) return false;
        out = *olderContents;
        return true;
    }
};

class RecordingWindow : public SvDocWindow {
public:
    bool openedAsDiscImageCopy = false;
    int structureRefreshes = 0;
    std::vector<SvTrackMarker*> tracks;
    bool burning = false;
    std::vector<SvRegionMarker*> indexPoints;
    int burns = 0, durationUpdates = 0, broughtToFront = 0, menuUpdates = 0;
    void updateAddPluginMenus2() override { ++menuUpdates; }
    bool redBook = false;
    void dataChange_structure() override { ++structureRefreshes; }
    std::vector<SvRegionMarker*> selectedIndexPoints() const override { return indexPoints; }
    void doBurn() override { ++burns; }
    void updateDiscDuration() override { ++durationUpdates; }
    void bringToFront() override { ++broughtToFront; }
    bool toggleCddaCompliant() override { return redBook = !redBook; }
    std::vector<SvTrackMarker*> selectedTracks() const override { return tracks; }
    bool isBurning() const override { return burning; }
};

inline std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Installs the fakes and a cache folder of its own for every test.
class DocumentObjectTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        const char* cache = std::getenv("XDG_CACHE_HOME");
        if (cache != nullptr) savedCache = cache;
        ::setenv("XDG_CACHE_HOME", (folder / "cache").c_str(), 1);
        platform::documents::setPanels(&panels);
        SvSetDocumentServices(&services);
        SvSetDocWindowFactory([this](SvDocData&) {
            auto window = std::make_unique<RecordingWindow>();
            window->openedAsDiscImageCopy = SvDocument::isOpeningSavedDiscImage();
            windows.push_back(window.get());
            return window;
        });
        SvDocument::registerDocumentTypes();
    }
    void TearDown() override {
        platform::documents::DocumentController::shared().closeAllDocuments();
        SvSetDocWindowFactory(nullptr);
        SvSetDocumentServices(nullptr);
        platform::documents::setPanels(nullptr);
        if (savedCache) ::setenv("XDG_CACHE_HOME", savedCache->c_str(), 1);
        else ::unsetenv("XDG_CACHE_HOME");
        DocumentTest::TearDown();
    }
    // A new document with regions of the given lengths, back to back.
    std::unique_ptr<SvDocument> newDocument(const std::vector<int64_t>& lengths) {
        auto document = std::make_unique<SvDocument>();
        std::vector<RegionSpec> specs;
        for (size_t i = 0; i < lengths.size(); ++i) specs.push_back({lengths[i], i == 0 ? 88200 : 0});
        fillDocument(document->docData(), specs);
        return document;
    }
    std::string path(const std::string& name) const { return (folder / name).string(); }

    ScriptedPanels panels;
    FakeServices services;
    std::vector<RecordingWindow*> windows;
    std::optional<std::string> savedCache;
};

}  // namespace doctest
