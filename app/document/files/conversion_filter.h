#pragma once
// Which files an audio chooser shows: audio files by type and extension, and
// files whose sound can be converted into an audio file, with a cache of the
// latter answers for one panel (the panel asks again for every visible file
// whenever it redraws, and opening a movie is slow).

#include <cstdint>
#include <string>
#include <vector>

#include "app/document/files/fs_spec.h"

// One cached answer of the filter.
class SvConvCachePath {
public:
    SvConvCachePath(std::string path, bool accepted) : m_path(std::move(path)), m_accepted(accepted) {}
    const std::string& path() const { return m_path; }
    bool accepted() const { return m_accepted; }
    // How often the cached answer was used.
    uint32_t uses() const { return m_uses; }
    void countUse() { ++m_uses; }

private:
    std::string m_path;
    bool m_accepted;
    uint32_t m_uses = 0;
};

// The answers of one panel's filter, in the order they were found; entries
// are never removed, the cache lives as long as the panel's chooser.
class SvConvCache {
public:
    SvConvCache() { m_cachedElements.reserve(128); }
    // True with the cached answer when the path was answered before (the
    // first entry for it counts one more use).
    bool containsPath(const std::string& path, bool* accepted);
    void addPath(const std::string& path, bool accepted);
    const std::vector<SvConvCachePath>& elements() const { return m_cachedElements; }

private:
    std::vector<SvConvCachePath> m_cachedElements;
};

// Whether an open panel shows the path: folders by showFolders (packages
// never), aliases to folders likewise, audio files by Finder type or
// extension, and with allowConversion the files that can be converted,
// asked through the cache when there is one.
bool SvAudioChooserFilter(const std::string& path, bool showFolders, bool allowConversion, SvConvCache* cache);

// Whether the file's sound can be converted: never for the extensions
// "xml", "mid" and "m4p" (in any case), else SvPathHasImportableSound.
bool SvCanImportWithQuickTime(const std::string& path);
bool SvPathHasImportableSound(const std::string& path);
// True for the Finder types "trak", "AIFC" and "AIFF"; otherwise when the file
// opens as a movie with at least one enabled sound track the media library
// decodes, and none of its enabled sound tracks lies in an MPEG-1 system
// stream (whose sound is not exported).
bool SvMovieHasImportableSound(const SvFSSpec& source);
