#pragma once
// Audio files that regions play from: one disk file, or a split-stereo pair
// of two mono files played as one stereo source. Audio files are shared
// through one process-wide list of open files; regions register as users and
// the last user to leave closes the file.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/document/files/audio_format.h"
#include "app/document/plist_forms.h"
#include "platform/foundation/property_list.h"

class SvRegion;
class SvDocumentHost;
class SvAudioDisplay;
class SvAudio1Display;
struct SvEngineDiskFile;

// The loudest sample of a frame range, as a negative 16-bit magnitude.
class SvRangePeak {
public:
    void setIfMax(int32_t value, int64_t offset, int64_t start, int64_t stop);
    void setPeak(int32_t value, int64_t offset, int64_t start, int64_t stop);
    void setUndefined() { m_rangeStart = m_rangeStop = m_peakOffset = 0, m_negPeakValue = 0; }
    bool isDefined() const;
    bool isUndefined() const { return !isDefined(); }
    int64_t rangeStart() const { return m_rangeStart; }
    int64_t rangeStop() const { return m_rangeStop; }
    int32_t peakValue() const { return m_negPeakValue; }
    int64_t peakOffset() const { return isDefined() ? m_peakOffset : -1; }

private:
    int64_t m_rangeStart = 0;
    int64_t m_rangeStop = 0;
    int64_t m_peakOffset = 0;
    int32_t m_negPeakValue = 0;
};

// One disk file opened through the engine.
class SvDiskFile {
public:
    // Nothing when the file is not a non-empty regular file or the engine
    // does not recognise or open it.
    static std::unique_ptr<SvDiskFile> open(const std::string& path);
    ~SvDiskFile();
    SvDiskFile(const SvDiskFile&) = delete;
    SvDiskFile& operator=(const SvDiskFile&) = delete;

    const std::string& filePath() const { return m_path; }
    int64_t fileSize() const { return m_fileSize; }
    int64_t modificationStamp() const { return m_modificationNs; }
    // The dates when the file was opened, in classic seconds since 1904; 0
    // when the file system gave none.
    uint32_t creationDate() const { return m_creationDate; }
    uint32_t modificationDate() const { return m_modificDate; }
    SvEngineDiskFile* padFile() const { return m_padFile; }
    void setAsRightSplitFile(SvDiskFile* right);
    // Whether the path reaches this very file (same device and inode), by
    // whatever links or ".." it takes; a path that names no file matches
    // only by its text.
    bool isSameFileAs(const std::string& path) const;

private:
    explicit SvDiskFile(std::string path) : m_path(std::move(path)) {}
    std::string m_path;
    SvEngineDiskFile* m_padFile = nullptr;
    int64_t m_modificationNs = 0;  // when opened; 0 when unknown
    int64_t m_fileSize = 0;
    uint32_t m_modificDate = 0;
    uint32_t m_creationDate = 0;
    uint64_t m_device = 0;
    uint64_t m_inode = 0;
};

// What answers peak questions for an audio file: its waveform overview.
class SvPeakSource {
public:
    virtual ~SvPeakSource() = default;
    // The loudest value and its frame between two frames; false while the
    // overview cannot tell (not read that far, or an empty range).
    virtual bool getRangePeakValue(int32_t* value, int64_t* offset, int64_t start, int64_t stop) const = 0;
};

class SvAudioFile {
public:
    // The open audio file for the paths, or a newly opened one added to the
    // open-file list; nothing when it cannot be opened (after a message).
    static SvAudioFile* audioFileFromPathArray(const std::vector<std::string>& paths);
    static SvAudioFile* getOpenAudioFileFromPathArray(const std::vector<std::string>& paths);
    static SvAudioFile* audioFileFromSinglePath(const std::string& path);
    static size_t numOpenAudioFiles();

    // The audio-file dictionary of a document and its resolution.
    static SvAudioFile* audioFileFromDocDict(const platform::foundation::PropertyList* dict, SvDocumentHost* doc);
    static platform::foundation::PropertyList docDict_forDiscImage(int64_t lengthFrames);
    std::optional<platform::foundation::PropertyList> docDict() const;

    ~SvAudioFile();
    SvAudioFile(const SvAudioFile&) = delete;
    SvAudioFile& operator=(const SvAudioFile&) = delete;

    bool refersToSamePathArray(const std::vector<std::string>& paths) const;
    bool setDiscFileWithPath(const std::string& oldPath, const std::string& newPath);

    std::string filePath(int which) const;
    std::string fileName() const;
    int64_t fileSize(int which) const;
    // The modification date the disk file recorded when opened (classic
    // seconds since 1904, 0 when unknown).
    uint32_t modificationDate(int which) const;
    int audioFileMode() const { return m_audioFormat.audioFileMode(); }
    int64_t audioLength() const { return m_audioFormat.getNumFramesSys(); }
    int getNumChannels() const { return m_audioFormat.getNumChannels(); }
    const SvAudioFormat& audioFormat() const { return m_audioFormat; }
    bool isSd2File() const { return m_audioFormat.isSd2File(); }
    bool isDiscImageFormat() const { return m_audioFormat.isDiscImageFormat(); }
    SvDiskFile* diskFile(int which) const { return which == 0 ? m_diskFile0.get() : m_diskFile1.get(); }
    int numOfDiskFiles() const { return (m_diskFile0 ? 1 : 0) + (m_diskFile1 ? 1 : 0); }

    // Measures the peak between two frames into the range peak; false, with
    // the range peak left alone, while the overview cannot tell.
    bool updateRangePeak(SvRangePeak& peak, int64_t start, int64_t stop) const;
    // The overview that measures peaks; null while the file has none.
    void setPeakSource(const SvPeakSource* source) { m_peakSource = source; }

    void numUserRgnsIncr(SvRegion* region);
    // True when this was the last user: the file is then closed and freed.
    bool numUserRgnsDecr(SvRegion* region);
    int32_t numUserRgns() const { return m_numUserRgns; }
    void setUserRgnsGainToAvoidClipping(float factor);
    // Every region on this file is drawn anew (its overview grew).
    void updateUserRgnsDisplay() const;

    // The waveform overview (none for audio shorter than 294 frames) and the
    // sample display.
    SvAudioDisplay* audioDisplay() const { return m_audioDisplay.get(); }
    SvAudio1Display* audio1Display() const { return m_audio1Display.get(); }

private:
    SvAudioFile() = default;
    static std::unique_ptr<SvAudioFile> initClosedFileWithPathArray(const std::vector<std::string>& paths);

    std::unique_ptr<SvDiskFile> m_diskFile0;
    std::unique_ptr<SvDiskFile> m_diskFile1;
    SvAudioFormat m_audioFormat;
    int32_t m_numUserRgns = 0;
    SvNoRetainingArray<SvRegion> m_userRgns;
    const SvPeakSource* m_peakSource = nullptr;
    std::unique_ptr<SvAudio1Display> m_audio1Display;
    std::unique_ptr<SvAudioDisplay> m_audioDisplay;
};

// What the searching resolution of an alias record found.
struct SvAliasSearchResult {
    std::optional<std::string> path;  // a file that exists and is not a folder
    bool userCancelled = false;       // the user asked to stop loading the document
    bool changed = false;             // the document should save the new place
    bool applyToAll = false;          // later missing files are looked for in the same folder
};
// Resolves a record that did not resolve by its recorded place: its name
// beside the current document, in the document's "Audio" folder and in its
// "Audio Files" folder; when none holds it, the user is asked whether to go
// on loading the document without the file.
SvAliasSearchResult SvResolveAliasDataWithSearch(const platform::foundation::PlistData& record);

// The state one document load shares between its audio files.
void SvResetDocumentLoadState();
bool SvDocumentLoadAborted();
