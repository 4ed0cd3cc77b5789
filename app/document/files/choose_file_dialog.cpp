#include "app/document/files/choose_file_dialog.h"

#include <cstdlib>

#include "app/document/document_services.h"
#include "platform/foundation/string_tables.h"

namespace {

std::string navigationText(const char* key) {
    return platform::foundation::localizedString(key, platform::foundation::kStrNavigation);
}

std::string withName(std::string format, const std::string& name) {
    const size_t at = format.find("%@");
    if (at != std::string::npos) format.replace(at, 2, name);
    return format;
}

class CancellingDialogs final : public SvFileSearchDialogs {
public:
    bool runChooseFile(SvDlogChooseFile& dialog) override {
        dialog.doCancelButton();
        return true;
    }
    std::optional<std::string> runRootFolderPanel(const SvRootFolderPanel& panel, std::string& closedIn) override {
        closedIn = panel.startFolder;
        return std::nullopt;
    }
};

CancellingDialogs cancellingDialogs;
SvFileSearchDialogs* currentDialogs = &cancellingDialogs;

std::optional<std::string> rememberedRoot;

std::string homeFolder() {
    const char* home = std::getenv("HOME");
    return home != nullptr && *home != '\0' ? std::string(home) : std::string("/");
}

// Loads and runs the chooser; Cancel when the window cannot be shown.
int runChooser(SvDlogChooseFile& dialog) {
    dialog.awakeFromNib();
    if (!SvCurrentFileSearchDialogs().runChooseFile(dialog)) return kSvChooseCancel;
    const int result = dialog.result();
    if (result >= dialog.numberOfRows()) return kSvChooseCancel;
    return result;
}

}  // namespace

std::optional<SvDlogChooseFile> SvDlogChooseFile::withFileRefArray(const std::vector<SvFileRef>* refs,
                                                                   const std::string& toReplace) {
    if (refs == nullptr) return std::nullopt;
    SvDlogChooseFile dialog;
    dialog.m_fileRefArr = *refs;
    dialog.m_searchedFile = toReplace;
    dialog.m_elementsAreFileRefs = true;
    return dialog;
}

std::optional<SvDlogChooseFile> SvDlogChooseFile::withFilePathArray(const std::vector<std::string>* paths,
                                                                    const std::string& toReplace) {
    if (paths == nullptr) return std::nullopt;
    SvDlogChooseFile dialog;
    dialog.m_pathArr = *paths;
    dialog.m_searchedFile = toReplace;
    return dialog;
}

void SvDlogChooseFile::awakeFromNib() {
    m_headerText = withName(navigationText("Couldn't resolve the reference to the audio file %@."), m_searchedFile);
    m_messageText = navigationText("Please choose a replacement file from the list below:");
    m_applyToAllEnabled = true;
    m_applyToAll = false;
}

int SvDlogChooseFile::numberOfRows() const {
    return static_cast<int>(m_elementsAreFileRefs ? m_fileRefArr.size() : m_pathArr.size());
}

std::optional<std::string> SvDlogChooseFile::objectValue(const std::string& columnIdentifier, int row) const {
    if (columnIdentifier != kPathColumn || row < 0 || row >= numberOfRows()) return std::nullopt;
    if (!m_elementsAreFileRefs) return m_pathArr[static_cast<size_t>(row)];
    return m_fileRefArr[static_cast<size_t>(row)].filePath();
}

SvFileSearchDialogs& SvCurrentFileSearchDialogs() { return *currentDialogs; }
void SvSetFileSearchDialogs(SvFileSearchDialogs* dialogs) {
    currentDialogs = dialogs != nullptr ? dialogs : &cancellingDialogs;
}

int SvChooseAmongAliasCandidates(const std::vector<platform::carbon::FileRef>& candidates,
                                 platform::carbon::FileRef* chosen, const std::string& missingName) {
    if (candidates.empty()) return kSvChooseCancel;
    const std::vector<SvFileRef> refs = SvFileRefArrayFromFSRefs(candidates);
    auto dialog = SvDlogChooseFile::withFileRefArray(&refs, missingName);
    const int row = runChooser(*dialog);
    if (row < 0) return row;
    if (chosen != nullptr) *chosen = candidates[static_cast<size_t>(row)];
    return dialog->applyToAllIsOn() ? 2 : 1;
}

int SvChooseAmongPaths(const std::vector<std::string>& candidates, const std::string& missingName) {
    if (candidates.empty()) return kSvChooseCancel;
    auto dialog = SvDlogChooseFile::withFilePathArray(&candidates, missingName);
    return runChooser(*dialog);
}

std::optional<std::string> SvChooseSearchRoot(const std::string& missingName) {
    SvRootFolderPanel panel;
    panel.title = navigationText("Choose the root directory for searching");
    panel.message = withName(
        navigationText("Couldn't find the audio file \"%@\". Please choose a folder or root directory for searching."),
        missingName);
    panel.prompt = navigationText("Choose");
    panel.startFolder = rememberedRoot.value_or(homeFolder());
    std::string closedIn = panel.startFolder;
    auto chosen = SvCurrentFileSearchDialogs().runRootFolderPanel(panel, closedIn);
    if (!closedIn.empty()) rememberedRoot = closedIn;
    return chosen;
}

void SvResetSearchRootMemory() { rememberedRoot.reset(); }
