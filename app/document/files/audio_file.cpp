#include "app/document/files/audio_file.h"

#include <filesystem>
#include <algorithm>
#include <exception>
#include <sys/stat.h>

#include "app/document/document_services.h"
#include "app/document/files/disk_file_engine.h"
#include "app/document/files/file_references.h"
#include "app/document/files/resource_files.h"
#include "app/document/overview/audio_display.h"
#include "app/document/overview/sample_display.h"
#include "app/document/region.h"

using platform::foundation::PlistArray;
using platform::foundation::PlistDictionary;
using platform::foundation::PropertyList;

namespace {

constexpr int64_t kMaxFileBytes = int64_t{1} << 31;
constexpr const char* kMsgTooLarge =
    "Error opening the file \"%@\". Please make sure the size of the audio file does not exceed 2GB. ";
constexpr const char* kMsgUnsupported = "The file \"%@\" has an unsupported audio format. ";
constexpr const char* kMsgEmpty = "The audio file \"%@\" is empty. ";
constexpr const char* kMsgCouldntOpen = "Couldn't open the audio file \"%@\". ";
constexpr const char* kMsgShorterThanHeader =
    "The audio file \"%@\" is shorter than its header says. Only the audio it holds is used. ";
constexpr const char* kMsgCouldntReopen = "Couldn't reopen the audio file \"%@\". ";
constexpr const char* kInternalDiscImageName = "bouncedAudio";

std::vector<std::unique_ptr<SvAudioFile>>& openFiles() {
    static std::vector<std::unique_ptr<SvAudioFile>> files;
    return files;
}

// What one document load shares between its audio files.
struct DocumentLoadState {
    bool aborted = false;
    std::string relocationFolder;
};
DocumentLoadState loadState;

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// Names inside the document's own audio folder are plain names: anything that
// could climb out of the folder is refused.
bool isPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// Looks for a file of the record's name next to the document, in its "Audio"
// folder and in its "Audio Files" folder.
std::optional<std::string> searchNearDocument(const SvAliasInfo& info) {
    const std::string& documentPath = SvCurrentDocumentPath();
    if (documentPath.empty() || info.name.empty()) return std::nullopt;
    const std::string folder = folderOf(documentPath);
    for (const std::string& place : {folder, joinPath(folder, "Audio"), joinPath(folder, "Audio Files")}) {
        const std::string candidate = joinPath(place, info.name);
        if (SvIsRegularFileAtPath(candidate)) return candidate;
    }
    return std::nullopt;
}

}  // namespace

void SvRangePeak::setIfMax(int32_t value, int64_t offset, int64_t start, int64_t stop) {
    m_rangeStart = start;
    m_rangeStop = stop;
    if (value < m_negPeakValue) {
        m_negPeakValue = value;
        m_peakOffset = offset;
    }
}

void SvRangePeak::setPeak(int32_t value, int64_t offset, int64_t start, int64_t stop) {
    m_negPeakValue = value;
    m_peakOffset = offset;
    m_rangeStart = start;
    m_rangeStop = stop;
}

bool SvRangePeak::isDefined() const {
    return m_rangeStart >= 0 && m_rangeStart <= m_peakOffset && m_peakOffset < m_rangeStop && m_negPeakValue <= 0;
}

std::unique_ptr<SvDiskFile> SvDiskFile::open(const std::string& path) {
    SvDiskFileEngine* engine = SvCurrentDiskFileEngine();
    struct stat info {};
    if (engine == nullptr || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0)
        return nullptr;
    std::unique_ptr<SvDiskFile> file(new SvDiskFile(path));
    file->m_fileSize = static_cast<int64_t>(info.st_size);
    file->m_device = static_cast<uint64_t>(info.st_dev);
    file->m_inode = static_cast<uint64_t>(info.st_ino);
    file->m_modificationNs = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    SvEngineDiskFile* engineFile = engine->newDiskFile(path);
    if (engineFile == nullptr) return nullptr;
    if (!engine->diskFileIsValid(engineFile) || !engine->openDiskFile(engineFile)) {
        engine->deleteDiskFile(engineFile);
        return nullptr;
    }
    file->m_padFile = engineFile;
    if (const auto spec = SvFSSpecFromPath(path)) SvGetFileDates(*spec, file->m_creationDate, file->m_modificDate);
    return file;
}

SvDiskFile::~SvDiskFile() {
    SvDiskFileEngine* engine = SvCurrentDiskFileEngine();
    if (engine != nullptr && m_padFile != nullptr) {
        engine->closeDiskFile(m_padFile);
        engine->deleteDiskFile(m_padFile);
    }
}

bool SvDiskFile::isSameFileAs(const std::string& path) const {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return path == m_path;
    return static_cast<uint64_t>(info.st_dev) == m_device && static_cast<uint64_t>(info.st_ino) == m_inode;
}

void SvDiskFile::setAsRightSplitFile(SvDiskFile* right) {
    SvDiskFileEngine* engine = SvCurrentDiskFileEngine();
    if (right != nullptr && engine != nullptr) engine->setRightSplitFile(m_padFile, right->m_padFile);
}

std::unique_ptr<SvAudioFile> SvAudioFile::initClosedFileWithPathArray(const std::vector<std::string>& paths) {
    if (paths.empty()) return nullptr;
    const std::string& path = paths.front();
    const int64_t size = SvDataForkSize(path);
    if (size >= kMaxFileBytes) {
        SvCurrentAlerts().showForFile(kMsgTooLarge, path);
        return nullptr;
    }
    std::unique_ptr<SvAudioFile> file(new SvAudioFile());
    // A file whose format cannot be read (damaged, not audio) is said, not
    // dropped in silence; a missing one is the document's search to report.
    bool shorterThanHeader = false;
    if (!file->m_audioFormat.setFormatFromPath(path, &shorterThanHeader)) {
        std::error_code ec;
        if (std::filesystem::exists(path, ec)) SvCurrentAlerts().showForFile(kMsgCouldntOpen, path);
        return nullptr;
    }
    if (!file->m_audioFormat.isAcceptedFormat()) {
        SvCurrentAlerts().showForFile(kMsgUnsupported, path);
        return nullptr;
    }
    if (file->m_audioFormat.getNumFramesSys() == 0) {
        SvCurrentAlerts().showForFile(kMsgEmpty, path);
        return nullptr;
    }
    bool isLeft = false;
    bool userCancel = false;
    const auto companion = file->m_audioFormat.getSplitCompanionPath(path, isLeft, userCancel);
    if (userCancel) return nullptr;
    if (companion) {
        const std::string& left = isLeft ? path : *companion;
        const std::string& right = isLeft ? *companion : path;
        file->m_diskFile0 = SvDiskFile::open(left);
        file->m_diskFile1 = SvDiskFile::open(right);
        if (file->m_diskFile0 && file->m_diskFile1) {
            file->m_diskFile0->setAsRightSplitFile(file->m_diskFile1.get());
            file->m_audioFormat.setSplitStereo();
        }
    } else {
        file->m_diskFile0 = SvDiskFile::open(path);
    }
    if (!file->m_diskFile0 || (companion && !file->m_diskFile1)) {
        SvCurrentAlerts().showForFile(kMsgCouldntOpen, path);
        return nullptr;
    }
    // A cut-off file (a copy that stopped, a full disk) still opens with what
    // it holds, but the user must know that the rest of the take is gone.
    if (shorterThanHeader) SvCurrentAlerts().showForFile(kMsgShorterThanHeader, path);
    // A file too short for an overview still opens: it is drawn without one.
    file->m_audio1Display = SvAudio1Display::initWithAudioFile(file.get());
    file->m_audioDisplay = SvAudioDisplay::initWithAudioFile(file.get());
    file->setPeakSource(file->m_audioDisplay.get());
    return file;
}

SvAudioFile* SvAudioFile::getOpenAudioFileFromPathArray(const std::vector<std::string>& paths) {
    for (const auto& file : openFiles())
        if (file->refersToSamePathArray(paths)) return file.get();
    return nullptr;
}

SvAudioFile* SvAudioFile::audioFileFromPathArray(const std::vector<std::string>& paths) {
    if (paths.empty()) return nullptr;
    if (SvAudioFile* open = getOpenAudioFileFromPathArray(paths)) return open;
    try {
        auto file = initClosedFileWithPathArray(paths);
        if (!file) return nullptr;
        openFiles().push_back(std::move(file));
        return openFiles().back().get();
    } catch (const std::exception&) {
        return nullptr;  // opening reports nothing of its own beyond its messages
    }
}

SvAudioFile* SvAudioFile::audioFileFromSinglePath(const std::string& path) {
    const auto paths = SvAudioPathArrayForPath(path);
    return paths ? audioFileFromPathArray(*paths) : nullptr;
}

size_t SvAudioFile::numOpenAudioFiles() { return openFiles().size(); }

SvAudioFile::~SvAudioFile() {
    if (m_audioDisplay) m_audioDisplay->audioFileWillBeDeleted();
    if (m_audio1Display) m_audio1Display->audioFileWillBeDeleted();
}

bool SvAudioFile::refersToSamePathArray(const std::vector<std::string>& paths) const {
    if (m_diskFile1) {
        return paths.size() == 2 && m_diskFile0->isSameFileAs(paths[0]) && m_diskFile1->isSameFileAs(paths[1]);
    }
    return paths.size() == 1 && m_diskFile0 && m_diskFile0->isSameFileAs(paths[0]);
}

bool SvAudioFile::setDiscFileWithPath(const std::string& oldPath, const std::string& newPath) {
    if (!m_diskFile0 || m_diskFile0->filePath() != oldPath) return false;
    auto replacement = SvDiskFile::open(newPath);
    if (!replacement) {
        SvCurrentAlerts().showForFile(kMsgCouldntReopen, newPath);
        return false;
    }
    m_diskFile0 = std::move(replacement);
    return true;
}

std::string SvAudioFile::filePath(int which) const {
    const SvDiskFile* file = diskFile(which);
    return file != nullptr ? file->filePath() : std::string();
}

std::string SvAudioFile::fileName() const { return sv::displayFileName(filePath(0)); }

int64_t SvAudioFile::fileSize(int which) const {
    const SvDiskFile* file = diskFile(which);
    return file != nullptr ? file->fileSize() : 0;
}

uint32_t SvAudioFile::modificationDate(int which) const {
    const SvDiskFile* file = diskFile(which);
    return file != nullptr ? file->modificationDate() : 0;
}

bool SvAudioFile::updateRangePeak(SvRangePeak& peak, int64_t start, int64_t stop) const {
    int32_t value = 0;
    int64_t offset = 0;
    if (m_peakSource == nullptr || !m_peakSource->getRangePeakValue(&value, &offset, start, stop)) return false;
    peak.setPeak(value, offset, start, stop);
    return true;
}

void SvAudioFile::numUserRgnsIncr(SvRegion* region) {
    ++m_numUserRgns;
    m_userRgns.addNonretainedObject(region);
}

bool SvAudioFile::numUserRgnsDecr(SvRegion* region) {
    m_userRgns.removeNonretainedObject(region);
    if (--m_numUserRgns > 0) return false;
    auto& files = openFiles();
    const auto found = std::find_if(files.begin(), files.end(), [this](const auto& f) { return f.get() == this; });
    if (found != files.end()) files.erase(found);  // frees this object
    return true;
}

void SvAudioFile::setUserRgnsGainToAvoidClipping(float factor) {
    m_userRgns.makeNonretainedObjectsPerform([factor](SvRegion& region) { region.setGainToAvoidClipping(factor); });
}

void SvAudioFile::updateUserRgnsDisplay() const {
    m_userRgns.makeNonretainedObjectsPerform([](const SvRegion& region) { region.updateDisplay(); });
}

std::optional<PropertyList> SvAudioFile::docDict() const {
    const int mode = audioFileMode();
    if (!m_diskFile0 || (mode == 3 && !m_diskFile1)) return std::nullopt;
    std::vector<std::string> paths{m_diskFile0->filePath()};
    if (mode == 3) paths.push_back(m_diskFile1->filePath());
    auto refs = SvAliasDataArrayFromPathArray(paths);
    if (!refs) return std::nullopt;
    PlistDictionary dict;
    sv::setLong(dict, "sv_AudioFileMode", mode);
    sv::setLongLong(dict, "sv_AudioFileLength", audioLength());
    PlistArray pathArray;
    for (const auto& p : paths) pathArray.emplace_back(p);
    sv::setArray(dict, "sv_AudioFilePaths", std::move(pathArray));
    sv::setArray(dict, "sv_AudioFileRefs", std::move(*refs));
    std::optional<PropertyList> result(std::in_place, std::move(dict));
    return result;
}

PropertyList SvAudioFile::docDict_forDiscImage(int64_t lengthFrames) {
    PlistDictionary dict;
    sv::setLong(dict, "sv_AudioFileMode", 2);
    sv::setLongLong(dict, "sv_AudioFileLength", lengthFrames);
    sv::setArray(dict, "sv_AudioFileLocalPaths", PlistArray{PropertyList(kInternalDiscImageName)});
    sv::setArray(dict, "sv_AudioFilePaths", PlistArray{PropertyList(kInternalDiscImageName)});
    return PropertyList(std::move(dict));
}

SvAudioFile* SvAudioFile::audioFileFromDocDict(const PropertyList* dict, SvDocumentHost* doc) {
    if (dict == nullptr || !dict->isDictionary()) return nullptr;
    auto markEdited = [doc] {
        if (doc != nullptr) doc->setDocumentDirty(true);
    };
    std::vector<std::string> paths;
    if (const PlistArray* refs = sv::getArray(*dict, "sv_AudioFileRefs")) {
        for (const PropertyList& entry : *refs) {
            const auto* record = entry.asData();
            if (record == nullptr) continue;
            bool changed = false;
            std::optional<std::string> found = SvResolveAliasData(*record, changed);
            if (found && changed) markEdited();
            if (!found && !loadState.relocationFolder.empty()) {
                found = SvResolveAliasInFolder(*record, loadState.relocationFolder);
                if (found) markEdited();
            }
            if (!found) {
                SvAliasSearchResult search = SvResolveAliasDataWithSearch(*record);
                if (search.changed) markEdited();
                if (!search.path) {
                    if (search.userCancelled) {
                        loadState.aborted = true;
                        return nullptr;
                    }
                    continue;  // this side of the file is dropped
                }
                if (search.applyToAll) loadState.relocationFolder = folderOf(*search.path);
                found = std::move(search.path);
            }
            paths.push_back(*found);
        }
    }
    if (const PlistArray* localPaths = sv::getArray(*dict, "sv_AudioFileLocalPaths")) {
        const std::string folder = doc != nullptr ? doc->internalAudioDirectoryPath() : std::string();
        for (const PropertyList& entry : *localPaths) {
            const std::string* name = entry.asString();
            if (name == nullptr || folder.empty() || !isPlainFileName(*name)) continue;
            paths.push_back(joinPath(folder, *name));
        }
    }
    if (paths.empty()) return nullptr;
    return audioFileFromPathArray(paths);
}

SvAliasSearchResult SvResolveAliasDataWithSearch(const platform::foundation::PlistData& record) {
    SvAliasSearchResult result;
    const auto info = SvAliasInfoFromData(record);
    if (info) result.path = searchNearDocument(*info);
    if (result.path) {
        result.changed = true;
        return result;
    }
    const std::string name = info ? info->name : std::string("--");
    result.userCancelled = !SvCurrentAlerts().askContinueLoading(name);
    return result;
}

void SvResetDocumentLoadState() { loadState = DocumentLoadState{}; }
bool SvDocumentLoadAborted() { return loadState.aborted; }
