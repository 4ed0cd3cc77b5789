#include "app/document/document.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "app/document/document_object_services.h"
#include "app/document/files/file_references.h"
#include "app/document/package.h"
#include "app/document/undo_records.h"
#include "platform/documents/document_controller.h"
#include "platform/foundation/string_tables.h"

using platform::documents::DocumentError;
using platform::documents::SaveOperation;
using platform::foundation::PlistDictionary;
using platform::foundation::PropertyList;
namespace fs = std::filesystem;

namespace {

constexpr const char* kAudioFolder = "Audio";
constexpr const char* kBouncedAudio = "bouncedAudio";
constexpr int64_t kDiscImageSpareBytes = 32768;

bool openingSavedDiscImage = false;

class QuietServices final : public SvDocumentServices {};
QuietServices quietServices;
SvDocumentServices* currentServices = &quietServices;

SvDocWindowFactory windowFactory;

std::string messageText(const char* key) {
    return platform::foundation::localizedString(key, platform::foundation::kStrMessages);
}

// The names of the package's own audio files; hidden files are left alone.
std::vector<std::string> internalAudioNames(const std::string& packagePath) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::path(packagePath) / kAudioFolder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.front() == '.') continue;
        names.push_back(name);
    }
    return names;
}

bool samePath(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return false;
    std::error_code ec;
    if (fs::equivalent(a, b, ec)) return true;
    return fs::path(a).lexically_normal() == fs::path(b).lexically_normal();
}

// Moves a file, copying across file systems; nothing is left at the source.
bool moveFile(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (!ec) return true;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        fs::remove(to, ec);
        return false;
    }
    fs::remove(from, ec);
    return true;
}

void fail(DocumentError* error) {
    if (error != nullptr) *error = DocumentError{DocumentError::kCocoaDomain, DocumentError::kUserCancelled, {}};
}

// A file that is no readable document: the opener tells the user so.
constexpr int kFileReadCorrupt = 259;
void failUnreadable(DocumentError* error) {
    if (error != nullptr)
        *error = DocumentError{DocumentError::kCocoaDomain, kFileReadCorrupt,
                               "The file is damaged or is not a Senvola document."};
}

}  // namespace

SvDocumentServices& SvCurrentDocumentServices() { return *currentServices; }
void SvSetDocumentServices(SvDocumentServices* services) {
    currentServices = services != nullptr ? services : &quietServices;
}

std::vector<std::vector<std::string>> SvDocument::importAudioFiles(const std::vector<std::string>& paths) {
    return SvCurrentDocumentServices().importAudioFiles(*this, paths);
}

void SvSetDocWindowFactory(SvDocWindowFactory factory) { windowFactory = std::move(factory); }
std::unique_ptr<SvDocWindow> SvMakeDocWindow(SvDocData& docData) {
    if (windowFactory) return windowFactory(docData);
    return std::make_unique<SvDocWindow>();
}

SvDocument::SvDocument() : m_docData(std::make_unique<SvDocData>()), m_masteringInfo(defaultMasteringInfo()) {
    m_docData->setDocument(this);
}

SvDocument::~SvDocument() {
    if (SvDocWindow* window = docWindow()) window->doPlayStop();
    m_docData->setWaveHandler(nullptr);
    m_docData->setDocument(nullptr);
}

void SvDocument::registerDocumentTypes() {
    auto& controller = platform::documents::DocumentController::shared();
    auto make = []() -> std::unique_ptr<platform::documents::Document> {
        // No document opens while the engine is starting, and no alert says so.
        if (SvCurrentDocumentServices().engineIsInitializing()) return nullptr;
        return std::make_unique<SvDocument>();
    };
    controller.registerType(kDocumentType, make);
    controller.registerType(kOlderDocumentType, make);
    controller.setTypeForPath([](const std::string& path) {
        std::error_code ec;
        if (fs::is_directory(path, ec)) return std::string(kDocumentType);
        if (fs::is_regular_file(path, ec)) return std::string(kOlderDocumentType);
        return std::string();
    });
}

bool SvDocument::isOpeningSavedDiscImage() { return openingSavedDiscImage; }

void SvDocument::makeWindowControllers() { addWindowController(SvMakeDocWindow(*m_docData)); }

SvDocWindow* SvDocument::docWindow() const {
    if (windowControllers().empty()) return nullptr;
    return dynamic_cast<SvDocWindow*>(windowControllers().front().get());
}

std::vector<SvTrackMarker*> SvDocument::selectedTracks() const {
    const SvDocWindow* window = docWindow();
    return window != nullptr ? window->selectedTracks() : std::vector<SvTrackMarker*>{};
}

bool SvDocument::isBurning() const {
    const SvDocWindow* window = docWindow();
    return window != nullptr && window->isBurning();
}

void SvDocument::appDidBecomeActive() {
    if (SvDocWindow* window = docWindow()) window->appDidBecomeActive1();
}

void SvDocument::updateAddPluginMenus1() {
    if (SvDocWindow* window = docWindow()) window->updateAddPluginMenus2();
}

void SvDocument::updateAddPluginMenus() {
    for (auto* document : platform::documents::DocumentController::shared().documents())
        if (auto* own = dynamic_cast<SvDocument*>(document)) own->updateAddPluginMenus1();
}

std::string SvDocument::internalAudioDirectoryPath() const {
    const std::string& package = fileName().empty() ? m_readingPath : fileName();
    if (package.empty()) return {};
    return (fs::path(package) / kAudioFolder).string();
}

std::string SvDocument::internalBouncedAudioFilePath() const {
    const std::string folder = internalAudioDirectoryPath();
    if (folder.empty()) return {};
    return (fs::path(folder) / kBouncedAudio).string();
}

void SvDocument::setDocumentDirty(bool dirty) {
    updateChangeCount(dirty ? platform::documents::ChangeType::Done : platform::documents::ChangeType::Cleared);
}

void SvDocument::dataChange_structureInit() {
    if (SvDocWindow* window = docWindow()) window->dataChange_structureInit();
    setDocumentDirty(false);
}
void SvDocument::dataChange_structure() {
    if (SvDocWindow* window = docWindow()) window->dataChange_structure();
    setDocumentDirty(true);
}
void SvDocument::dataChange_marker() {
    if (SvDocWindow* window = docWindow()) window->dataChange_marker();
    setDocumentDirty(true);
}
void SvDocument::dataChange_rgnGraph(bool flag) {
    if (SvDocWindow* window = docWindow()) window->dataChange_rgnGraph(flag);
    setDocumentDirty(true);
}
void SvDocument::dataChange_text() {
    if (SvDocWindow* window = docWindow()) window->dataChange_text();
    setDocumentDirty(true);
}

void SvDocument::setFileName(const std::string& path) {
    m_docData->setDocumentName(path);
    Document::setFileName(path);
}

PropertyList SvDocument::defaultMasteringInfo() { return PropertyList(PlistDictionary{}); }

bool SvDocument::saveDocument() {
    if (m_loadedFromSv2Doc) return saveDocumentAs();
    return Document::saveDocument();
}

bool SvDocument::applyPackageContents(const SvDocPackageContents& contents, bool* pluginsMissing) {
    if (!m_docData->setDataWithDocDict(&*contents.documentData, pluginsMissing)) return false;
    if (contents.masteringInfo) m_masteringInfo = *contents.masteringInfo;
    return true;
}

bool SvDocument::readFromFile(const std::string& path, const std::string& type, DocumentError* error) {
    SvDocPackageContents contents;
    bool pluginsMissing = false;
    bool read = false;
    m_readingPath = path;
    if (type == kOlderDocumentType) {
        if (SvCurrentDocumentServices().readOlderDocument(path, contents) && contents.documentData) {
            m_docData->setDataWithDocDict(&*contents.documentData, &pluginsMissing);
            if (contents.masteringInfo) m_masteringInfo = *contents.masteringInfo;
            setFileType(kDocumentType);
            setLoadedFromSv2Doc();
            read = true;
        }
    } else if (type == kDocumentType) {
        if (SvDocPackage_Read(contents, path) && contents.documentData) {
            // Moved audio files are looked for next to the document.
            SvSetCurrentDocumentPath(path);
            read = applyPackageContents(contents, &pluginsMissing);
            if (read) m_pendingDisplayState = contents.displayState;
        }
    }
    const bool readable = read;
    if (read && pluginsMissing) {
        read = SvCurrentAlerts().askOkCancel(
            messageText("This Senvola Document was saved using AU plug-ins that are currently not available."),
            messageText("Do you want to open it without the AU plug-ins?"));
    }
    SvSetCurrentDocumentPath({});
    m_readingPath.clear();
    // Declining the plug-ins question is the user's cancel; anything else a
    // file that could not be read.
    if (!read) readable ? fail(error) : failUnreadable(error);
    return read;
}

bool SvDocument::writeToFile(const std::string& path, const std::string& type, const std::string& originalFile,
                             SaveOperation operation) {
    (void)type;
    const bool hasOldPackage = !originalFile.empty() && !m_loadedFromSv2Doc;
    const std::vector<std::string> oldNames = hasOldPackage ? internalAudioNames(originalFile) : std::vector<std::string>{};
    const bool sameFile = hasOldPackage && samePath(originalFile, path);
    const bool discImageForm = operation == SaveOperation::SaveTo || m_docData->isInternalDiscImage();

    // The disc is rendered before anything at the destination is touched: a
    // failed render then leaves a package that was there as it was.
    std::optional<std::string> renderedImage;
    if (operation == SaveOperation::SaveTo) {
        renderedImage = renderDiscImage();
        if (!renderedImage) {
            emptyUndoHistory();
            return false;
        }
    }

    SvDocPackageContents contents;
    SvSetCurrentDocumentPath(path);
    contents.documentData = m_docData->docDataSaverDict(discImageForm);
    if (const SvDocWindow* window = docWindow()) contents.displayState = window->displayStateDict();
    contents.masteringInfo = m_masteringInfo;
    // Saved over itself, the package's own disc image is carried into the new
    // package by the writer; an empty placeholder must not take its place.
    const bool keepsOwnImage =
        sameFile && std::find(oldNames.begin(), oldNames.end(), kBouncedAudio) != oldNames.end();
    bool written = contents.documentData && SvDocPackage_Write(contents, path, discImageForm && !keepsOwnImage);
    SvSetCurrentDocumentPath({});
    if (!written && renderedImage) {
        std::error_code ec;
        fs::remove(*renderedImage, ec);
    }

    if (written) {
        const fs::path newAudio = fs::path(path) / kAudioFolder;
        std::error_code ec;
        switch (operation) {
            case SaveOperation::SaveTo:
                written = moveDiscImageInto(*renderedImage, path);
                break;
            case SaveOperation::Save:
                m_loadedFromSv2Doc = false;
                // Over itself the writer kept the files already.
                if (!sameFile) {
                    for (const std::string& name : oldNames) {
                        fs::remove(newAudio / name, ec);
                        moveFile(fs::path(originalFile) / kAudioFolder / name, newAudio / name);
                    }
                }
                break;
            case SaveOperation::SaveAs:
                m_loadedFromSv2Doc = false;
                if (!sameFile) {
                    for (const std::string& name : oldNames) {
                        const fs::path from = fs::path(originalFile) / kAudioFolder / name;
                        fs::remove(newAudio / name, ec);
                        fs::copy_file(from, newAudio / name, ec);
                        // The regions now play the copy.
                        m_docData->setDiscFileWithPath(from.string(), (newAudio / name).string());
                    }
                }
                break;
        }
    }
    // Every save, also a failed one, empties the undo history.
    emptyUndoHistory();
    return written;
}

std::optional<std::string> SvDocument::renderDiscImage() {
    std::error_code ec;
    const auto temporary = SvTemporaryFilePath();
    if (!temporary) return std::nullopt;
    fs::remove(*temporary, ec);
    if (!SvCurrentDocumentServices().renderDiscImage(*this, *temporary)) {
        fs::remove(*temporary, ec);
        return std::nullopt;
    }
    return temporary;
}

bool SvDocument::moveDiscImageInto(const std::string& rendered, const std::string& packagePath) {
    std::error_code ec;
    const fs::path image = fs::path(packagePath) / kAudioFolder / kBouncedAudio;
    fs::remove(image, ec);
    if (!moveFile(rendered, image)) {
        fs::remove(rendered, ec);
        SvCurrentAlerts().showMessage(notEnoughSpaceMessage(), {});
        return false;
    }
    return true;
}

std::string SvDocument::notEnoughSpaceMessage() const {
    const std::string format = messageText("There is not enough space on the disk (%1.2f MB needed). ");
    const double megabytes = static_cast<double>(m_docData->audioLengthBytes()) / 1048576.0;
    const size_t at = format.find("%1.2f");
    if (at == std::string::npos) return format;
    char number[64];
    std::snprintf(number, sizeof number, "%1.2f", megabytes);
    return format.substr(0, at) + number + format.substr(at + 5);
}

void SvDocument::emptyUndoHistory() {
    m_docData->undoMgr_documentWasSaved();
    undoManager().removeAllActions();
}

bool SvDocument::saveToWithChecks(const std::string& path, const std::string& type, SaveOperation operation,
                                  DocumentError* error, bool viaBackup) {
    if (operation == SaveOperation::SaveTo) {
        const fs::path folder = fs::path(path).has_parent_path() ? fs::path(path).parent_path() : fs::path(".");
        if (SvTestDiskSpace(folder.string(), m_docData->audioLengthBytes() + kDiscImageSpareBytes) != 1) {
            SvCurrentAlerts().showMessage(notEnoughSpaceMessage(), {});
            return true;
        }
    }
    m_inSave = true;
    const bool saved = viaBackup ? Document::writeWithBackupToFile(path, type, operation)
                                 : Document::saveToFile(path, type, operation, error);
    m_inSave = false;
    if (operation != SaveOperation::SaveTo) return saved;
    if (saved) {
        // The disc image opens as a document of its own.
        openingSavedDiscImage = true;
        try {
            platform::documents::DocumentController::shared().openDocumentWithContentsOfFile(path, true, nullptr);
        } catch (...) {
        }
        openingSavedDiscImage = false;
    }
    // Failures of this path were reported by the messages above.
    return true;
}

bool SvDocument::saveToFile(const std::string& path, const std::string& type, SaveOperation operation,
                            DocumentError* error) {
    return saveToWithChecks(path, type, operation, error, false);
}

bool SvDocument::writeWithBackupToFile(const std::string& path, const std::string& type, SaveOperation operation) {
    // Reached from Document::saveToFile too: the checks then already ran.
    if (m_inSave) return Document::writeWithBackupToFile(path, type, operation);
    return saveToWithChecks(path, type, operation, nullptr, true);
}
