#include "app/document/document.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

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

// The bytes of the package's own audio files.
int64_t internalAudioBytes(const std::string& packagePath, const std::vector<std::string>& names) {
    int64_t bytes = 0;
    for (const std::string& name : names) {
        std::error_code ec;
        const auto size = fs::file_size(fs::path(packagePath) / kAudioFolder / name, ec);
        if (!ec) bytes += static_cast<int64_t>(size);
    }
    return bytes;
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

void SvDocument::bringWindowToFront() {
    if (SvDocWindow* window = docWindow()) window->bringToFront();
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
    const bool hasOwnPackage = !originalFile.empty() && !m_loadedFromSv2Doc;
    const std::vector<std::string> ownNames =
        hasOwnPackage ? internalAudioNames(originalFile) : std::vector<std::string>{};
    const bool sameFile = hasOwnPackage && samePath(originalFile, path);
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

    // The audio goes into the new package before it replaces anything, so a
    // disk that fills up fails the save instead of truncating a copy.
    SvDocPackageAudio audio;
    int64_t audioBytes = 0;
    if (renderedImage) {
        audio.movedIn.emplace_back(*renderedImage, kBouncedAudio);
        audioBytes = m_docData->audioLengthBytes();
    }
    // A disc image saved over the document's own package still keeps the
    // audio the document plays from; elsewhere it needs none of it.
    if (hasOwnPackage && (!renderedImage || sameFile)) {
        audio.ownPackage = originalFile;
        // Over itself the old package goes away: links lose nothing there.
        audio.separateCopies = operation == SaveOperation::SaveAs && !sameFile;
        if (!renderedImage) audioBytes = internalAudioBytes(originalFile, ownNames);
    }
    const bool bringsImage =
        renderedImage || std::find(ownNames.begin(), ownNames.end(), kBouncedAudio) != ownNames.end();
    // The name a save gives the document also names an untitled disc, and
    // this save writes the data with it: a later save then writes the same.
    // A save that fails leaves the disc untitled again.
    const bool untitledDisc = m_docData->cdTextInfo().title.empty();
    if (operation != SaveOperation::SaveTo) m_docData->setDocumentName(path);

    SvDocPackageContents contents;
    SvSetCurrentDocumentPath(path);
    contents.documentData = m_docData->docDataSaverDict(discImageForm);
    if (const SvDocWindow* window = docWindow()) contents.displayState = window->displayStateDict();
    contents.masteringInfo = m_masteringInfo;
    SvDocPackageFailure failure;
    const bool written = contents.documentData &&
                         SvDocPackage_Write(contents, path, discImageForm && !bringsImage, audio, &failure);
    SvSetCurrentDocumentPath({});
    if (renderedImage) {
        std::error_code ec;
        fs::remove(*renderedImage, ec);  // copied across file systems, or not taken at all
    }

    if (!written) {
        if (untitledDisc) m_docData->cdTextInfo().title.clear();
        showSaveFailure(failure, audioBytes);
    } else if (operation != SaveOperation::SaveTo) {
        m_loadedFromSv2Doc = false;
        if (hasOwnPackage && !sameFile) adoptNewAudio(originalFile, path, ownNames, operation == SaveOperation::Save);
    }
    // Every save, also a failed one, empties the undo history.
    emptyUndoHistory();
    return written;
}

void SvDocument::adoptNewAudio(const std::string& oldPackage, const std::string& newPackage,
                               const std::vector<std::string>& names, bool moved) {
    for (const std::string& name : names) {
        const fs::path from = fs::path(oldPackage) / kAudioFolder / name;
        const fs::path to = fs::path(newPackage) / kAudioFolder / name;
        m_docData->setDiscFileWithPath(from.string(), to.string());
        // Save moves the audio: the old package gives it up only now that
        // the new one holds it complete.
        if (moved) {
            std::error_code ec;
            fs::remove(from, ec);
        }
    }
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

std::string SvDocument::saveFailureMessage(int systemError, int64_t neededBytes) const {
    switch (systemError) {
        case ENOSPC:
        case EDQUOT: return notEnoughSpaceMessage(neededBytes);
        case EROFS: return messageText("The volume is locked. ");
        case EACCES:
        case EPERM: return messageText("You do not have permission to save in this folder. ");
        default: return messageText("The document could not be saved. ");
    }
}

void SvDocument::showSaveFailure(const SvDocPackageFailure& failure, int64_t neededBytes) {
    // The file system's own words only where no message of ours says more.
    const bool known = failure.systemError == ENOSPC || failure.systemError == EDQUOT ||
                       failure.systemError == EROFS || failure.systemError == EACCES || failure.systemError == EPERM;
    SvCurrentAlerts().showMessage(saveFailureMessage(failure.systemError, neededBytes),
                                  known ? std::string() : failure.description);
}

std::optional<std::string> SvDocument::discImageRefusal(const std::string& folder) const {
    switch (SvTestDiskSpace(folder, m_docData->audioLengthBytes() + kDiscImageSpareBytes)) {
        case 1: break;
        case 2: return notEnoughSpaceMessage();
        case 3: return saveFailureMessage(EROFS, 0);
        default: return messageText("There was a error creating the disk file. ");
    }
    if (::access(folder.c_str(), W_OK) != 0 && (errno == EACCES || errno == EPERM))
        return saveFailureMessage(EACCES, 0);
    return std::nullopt;
}

std::string SvDocument::notEnoughSpaceMessage() const { return notEnoughSpaceMessage(m_docData->audioLengthBytes()); }

std::string SvDocument::notEnoughSpaceMessage(int64_t neededBytes) const {
    const std::string format = messageText("There is not enough space on the disk (%1.2f MB needed). ");
    const double megabytes = static_cast<double>(neededBytes) / 1048576.0;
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
        // Refused before the long render, for reasons known beforehand.
        const fs::path folder = fs::path(path).has_parent_path() ? fs::path(path).parent_path() : fs::path(".");
        if (const auto refusal = discImageRefusal(folder.string())) {
            SvCurrentAlerts().showMessage(*refusal, {});
            fail(error);
            return false;
        }
    }
    m_inSave = true;
    const bool saved = viaBackup ? Document::writeWithBackupToFile(path, type, operation)
                                 : Document::saveToFile(path, type, operation, error);
    m_inSave = false;
    if (!saved) {
        // The writer or the render said why already; no second alert.
        fail(error);
        return false;
    }
    if (operation == SaveOperation::SaveTo) {
        // The disc image opens as a document of its own.
        openingSavedDiscImage = true;
        try {
            platform::documents::DocumentController::shared().openDocumentWithContentsOfFile(path, true, nullptr);
        } catch (...) {
        }
        openingSavedDiscImage = false;
    }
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
