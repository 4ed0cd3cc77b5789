#pragma once
// The open panels that ask for audio files (import, a replacement for a
// region's file) and for documents, with the delegates that decide what they
// show. The application shows real panels through SvOpenPanels; everything
// they are opened with and what is done with their answer is decided here.

#include <functional>
#include <string>
#include <vector>

#include "app/document/files/conversion_filter.h"

class ChooserSvDoc;

// One entry of a panel's file type menu; no extensions stands for every file.
struct SvOpenPanelFilter {
    std::string name;
    std::vector<std::string> extensions;
    bool operator==(const SvOpenPanelFilter&) const = default;
};

// What an open panel is opened with. Empty texts keep the panel's standard.
struct SvOpenPanelSetup {
    std::string title;
    std::string message;
    std::string prompt;
    bool allowsMultipleSelection = false;
    bool resolvesAliases = true;
    bool treatsFilePackagesAsDirectories = false;
    std::string startFolder;
    // Empty: every file type, the delegate filters.
    std::vector<std::string> fileTypes;
    // The file type menu, its first entry chosen; empty: the panel's own.
    std::vector<SvOpenPanelFilter> filters;
    // The panel's delegate: whether a path is shown.
    std::function<bool(const std::string& path)> shouldShowFilename;
    // The document panel's accessory with its check box, or null.
    ChooserSvDoc* documentAccessory = nullptr;
};

struct SvOpenPanelAnswer {
    bool confirmed = false;
    std::vector<std::string> paths;
    std::string folder;  // the folder the panel showed when it closed
};

// The panels of the process; a default that cancels every panel until the
// application installs its own. Null restores the default.
class SvOpenPanels {
public:
    virtual ~SvOpenPanels() = default;
    virtual SvOpenPanelAnswer runModal(const SvOpenPanelSetup& setup) = 0;
    // The panel checks again what it shows (the document accessory asks
    // this when its check box changes).
    virtual void validateVisibleColumns() {}
};
SvOpenPanels& SvCurrentOpenPanels();
void SvSetOpenPanels(SvOpenPanels* panels);

// The delegate of an audio open panel: shows folders, audio files and files
// that can be converted, with one cache for the panel's life.
class SvAudioFileChooser {
public:
    bool panel_shouldShowFilename(const std::string& path) {
        return SvAudioChooserFilter(path, true, true, &m_convCache);
    }
    const SvConvCache& convCache() const { return m_convCache; }

private:
    SvConvCache m_convCache;
};

// The document open panel's accessory: a check box that adds audio files
// (by Finder type) to the documents shown.
class ChooserSvDoc {
public:
    static constexpr const char* kNibName = "ChooserSvDoc";
    static constexpr const char* kDocumentExtension = "sv3";

    // Audio inclusion starts on.
    ChooserSvDoc() = default;
    bool includeAudioFiles() const { return m_doIncludeAudio; }
    // The check box's action: flips the inclusion and has the panel check
    // its visible files again.
    void changeIncludeAudioFiles();
    bool panel_shouldShowFilename(const std::string& path) const;

private:
    bool m_doIncludeAudio = true;
};

// The file type menus: the audio files an import takes, or the documents
// with the audio files read as they are; each followed by every file.
std::vector<SvOpenPanelFilter> SvAudioPanelFilters();
std::vector<SvOpenPanelFilter> SvDocumentPanelFilters(bool includeAudioFiles);

// Runs an audio open panel in the remembered audio folder: true with the
// chosen paths in `result` when the user confirmed, and the panel's folder
// is remembered; false otherwise (the remembered folder stays).
bool SvRunAudioOpenPanel(std::vector<std::string>& result, bool allowsMultipleSelection, const std::string& title,
                         const std::string& message, const std::string& prompt);
// The import panel: the chosen paths, empty when cancelled.
std::vector<std::string> SvChooseFilesToImport();
// A file for a region: a new one, or one that is missing. Empty when
// cancelled.
std::string SvChooseReplacementFile(bool newFileWanted);

// The document open panel in the remembered document folder.
bool SvRunDocumentOpenPanel(std::vector<std::string>& result, const std::string& title, const std::string& message);
std::vector<std::string> SvChooseDocumentsToOpen();
