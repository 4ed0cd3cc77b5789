#include "app/document/files/open_panels.h"

#include <sys/stat.h>

#include "app/document/files/audio_file_kinds.h"
#include "app/document/files/folder_prefs.h"
#include "platform/foundation/string_tables.h"

namespace {

std::string navigationText(const char* key) {
    return platform::foundation::localizedString(key, platform::foundation::kStrNavigation);
}

class CancellingPanels final : public SvOpenPanels {
public:
    SvOpenPanelAnswer runModal(const SvOpenPanelSetup& setup) override {
        SvOpenPanelAnswer answer;
        answer.folder = setup.startFolder;
        return answer;
    }
};

CancellingPanels cancellingPanels;
SvOpenPanels* currentPanels = &cancellingPanels;

bool isFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

SvOpenPanels& SvCurrentOpenPanels() { return *currentPanels; }
void SvSetOpenPanels(SvOpenPanels* panels) { currentPanels = panels != nullptr ? panels : &cancellingPanels; }

void ChooserSvDoc::changeIncludeAudioFiles() {
    m_doIncludeAudio = !m_doIncludeAudio;
    SvCurrentOpenPanels().validateVisibleColumns();
}

bool ChooserSvDoc::panel_shouldShowFilename(const std::string& path) const {
    if (isFolder(path)) return !SvIsPackageFolder(path) || SvPathExtension(path) == kDocumentExtension;
    const std::string finderType = SvFinderTypeOfPath(path);
    if (SvIsDocumentFileType(finderType)) return true;
    return m_doIncludeAudio && SvIsAudioFileType(finderType);
}

std::vector<SvOpenPanelFilter> SvAudioPanelFilters() {
    return {{navigationText("Audio Files"), SvImportedAudioExtensions()}, {navigationText("All Files"), {}}};
}

std::vector<SvOpenPanelFilter> SvDocumentPanelFilters(bool includeAudioFiles) {
    std::vector<std::string> extensions{ChooserSvDoc::kDocumentExtension};
    if (!includeAudioFiles) return {{navigationText("Senvola Documents"), extensions}, {navigationText("All Files"), {}}};
    // Audio opened from this panel is read as it is, never converted.
    for (const auto& extension : SvReadAudioExtensions()) extensions.push_back(extension);
    return {{navigationText("Senvola Documents and Audio Files"), extensions}, {navigationText("All Files"), {}}};
}

bool SvRunAudioOpenPanel(std::vector<std::string>& result, bool allowsMultipleSelection, const std::string& title,
                         const std::string& message, const std::string& prompt) {
    SvAudioFileChooser chooser;
    SvOpenPanelSetup setup;
    setup.title = title;
    setup.message = message;
    setup.prompt = prompt;
    setup.allowsMultipleSelection = allowsMultipleSelection;
    setup.startFolder = SvFolderPrefs::shared().get_Directory_audioFiles();
    setup.filters = SvAudioPanelFilters();
    setup.shouldShowFilename = [&chooser](const std::string& path) { return chooser.panel_shouldShowFilename(path); };
    const SvOpenPanelAnswer answer = SvCurrentOpenPanels().runModal(setup);
    if (!answer.confirmed) return false;
    result.insert(result.end(), answer.paths.begin(), answer.paths.end());
    SvFolderPrefs::shared().set_Directory_audioFiles(&answer.folder);
    return true;
}

std::vector<std::string> SvChooseFilesToImport() {
    std::vector<std::string> paths;
    if (!SvRunAudioOpenPanel(paths, true, navigationText("Import"),
                             navigationText("Please choose one or more audio files to import."), navigationText("Add")))
        paths.clear();
    return paths;
}

std::string SvChooseReplacementFile(bool newFileWanted) {
    std::vector<std::string> paths;
    const char* message =
        newFileWanted ? "Please locate the new audio file." : "File not found. Please locate it manually.";
    if (!SvRunAudioOpenPanel(paths, false, navigationText("Choose File"), navigationText(message), {}) ||
        paths.empty())
        return {};
    return paths.front();
}

bool SvRunDocumentOpenPanel(std::vector<std::string>& result, const std::string& title, const std::string& message) {
    ChooserSvDoc accessory;
    SvOpenPanelSetup setup;
    setup.title = title;
    setup.message = message;
    setup.allowsMultipleSelection = true;
    setup.startFolder = SvFolderPrefs::shared().get_Directory_svDocFiles();
    setup.documentAccessory = &accessory;
    setup.filters = SvDocumentPanelFilters(accessory.includeAudioFiles());
    setup.shouldShowFilename = [&accessory](const std::string& path) {
        return accessory.panel_shouldShowFilename(path);
    };
    const SvOpenPanelAnswer answer = SvCurrentOpenPanels().runModal(setup);
    if (!answer.confirmed) return false;
    result.insert(result.end(), answer.paths.begin(), answer.paths.end());
    SvFolderPrefs::shared().set_Directory_svDocFiles(&answer.folder);
    return true;
}

std::vector<std::string> SvChooseDocumentsToOpen() {
    std::vector<std::string> paths;
    if (!SvRunDocumentOpenPanel(paths, navigationText("Open Senvola Document"),
                                navigationText("Please choose a Senvola Document.")))
        paths.clear();
    return paths;
}
