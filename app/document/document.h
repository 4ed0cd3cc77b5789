#pragma once
// The application's document: it owns one document data, the mastering
// information and the window controller; reads the package and the older
// document file, writes the package, keeps the package's own audio across
// Save, Save As and disc-image saves, and turns the data's change messages
// into window refreshes and the document's edited state.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/document/doc_data.h"
#include "app/document/document_services.h"
#include "app/document/document_window.h"
#include "app/document/package.h"
#include "platform/documents/document.h"
#include "platform/foundation/property_list.h"

class SvDocument : public platform::documents::Document, public SvDocumentHost {
public:
    static constexpr const char* kDocumentType = "Senvola 3 Document";
    static constexpr const char* kOlderDocumentType = "Senvola 2 Document";
    static constexpr const char* kPackageExtension = "sv3";

    SvDocument();
    ~SvDocument() override;

    // Registers both document types with the shared document controller.
    static void registerDocumentTypes();
    // Set while the copy written by a disc-image save is being opened.
    static bool isOpeningSavedDiscImage();

    SvDocData& docData() { return *m_docData; }
    SvDocData& waveData1() { return *m_docData; }

    // Window.
    void makeWindowControllers() override;
    SvDocWindow* docWindow() const;
    std::vector<SvTrackMarker*> selectedTracks() const override;
    bool isBurning() const;
    // The display state read with the package, for the next window set-up.
    const std::optional<platform::foundation::PropertyList>& pendingDisplayState() const { return m_pendingDisplayState; }

    // Forwarded to the window or the document data.
    void appDidBecomeActive();
    void updateAddPluginMenus1();
    // After the plug-in list changed: every open document's menus.
    static void updateAddPluginMenus();
    void closeAllEditors() { m_docData->closeAllEditors(); }
    size_t addOneRegionAtEndWithPath(const std::string& path) { return m_docData->addOneRgnAtEnd_withSinglePath(path); }

    // The document host.
    std::string displayName() const override { return Document::displayName(); }
    std::string internalAudioDirectoryPath() const override;
    std::string internalBouncedAudioFilePath() const override;
    void setDocumentDirty(bool dirty) override;
    void dataChange_structureInit() override;
    void dataChange_structure() override;
    void dataChange_marker() override;
    void dataChange_rgnGraph(bool flag) override;
    void dataChange_text() override;
    void bringWindowToFront() override;
    void setUndoManager(SvUndoManager* manager) override { Document::setUndoManager(manager); }
    // Through the installed document services (the batch's import conversion).
    std::vector<std::vector<std::string>> importAudioFiles(const std::vector<std::string>& paths) override;

    void setFileName(const std::string& path) override;
    static platform::foundation::PropertyList defaultMasteringInfo();
    const platform::foundation::PropertyList& masteringInfo() const { return m_masteringInfo; }
    void setMasteringInfo(platform::foundation::PropertyList info) { m_masteringInfo = std::move(info); }
    void setLoadedFromSv2Doc() { m_loadedFromSv2Doc = true; }
    bool loadedFromSv2Doc() const { return m_loadedFromSv2Doc; }

    // The save panel's checks while a disc image is saved.
    bool prepareSavePanel() override;
    bool isValidFilename(const std::string& path) override;

    // An older file is never overwritten: its first Save asks for a new name.
    bool saveDocument() override;

    bool readFromFile(const std::string& path, const std::string& type,
                      platform::documents::DocumentError* error) override;
    bool writeToFile(const std::string& path, const std::string& type, const std::string& originalFile,
                     platform::documents::SaveOperation operation) override;
    bool saveToFile(const std::string& path, const std::string& type, platform::documents::SaveOperation operation,
                    platform::documents::DocumentError* error) override;
    bool writeWithBackupToFile(const std::string& path, const std::string& type,
                               platform::documents::SaveOperation operation) override;

    // "There is not enough space on the disk (%1.2f MB needed). " for the
    // disc, or for the given bytes.
    std::string notEnoughSpaceMessage() const;
    std::string notEnoughSpaceMessage(int64_t neededBytes) const;

private:
    bool applyPackageContents(const SvDocPackageContents& contents, bool* pluginsMissing);
    // The disc rendered into a temporary file; nothing when that failed.
    std::optional<std::string> renderDiscImage();
    // After a save elsewhere the regions play the new package's audio.
    void adoptNewAudio(const std::string& oldPackage, const std::string& newPackage,
                       const std::vector<std::string>& names, bool moved);
    // The alert of a failed save: the reason in the user's words.
    std::string saveFailureMessage(int systemError, int64_t neededBytes) const;
    void showSaveFailure(const SvDocPackageFailure& failure, int64_t neededBytes);
    // Why a disc image cannot be saved into the folder, before it is rendered.
    std::optional<std::string> discImageRefusal(const std::string& folder) const;
    void emptyUndoHistory();
    bool saveToWithChecks(const std::string& path, const std::string& type,
                          platform::documents::SaveOperation operation, platform::documents::DocumentError* error,
                          bool viaBackup);

    std::unique_ptr<SvDocData> m_docData;
    platform::foundation::PropertyList m_masteringInfo;
    bool m_loadedFromSv2Doc = false;
    std::string m_readingPath;
    bool m_inSave = false;
    std::optional<platform::foundation::PropertyList> m_pendingDisplayState;
};
