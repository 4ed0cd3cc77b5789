#include "app/shell/program_seams.h"

#include <filesystem>

#include "app/document/document.h"
#include "app/document/files/audio_file_kinds.h"
#include "app/document/files/choose_file_dialog.h"
#include "app/document/files/open_panels.h"
#include "app/document/debug_dumps.h"
#include "app/document/older_document.h"
#include "app/playback/engine_glue.h"
#include "app/shell/alerts.h"
#include "app/shell/dialogs/choose_file_window.h"
#include "app/prefs/prefs_sv3.h"
#include "app/window/controller/docw_controller.h"
#include "app/window/wave/wave_view.h"
#include "au-cache/cache.h"
#include "au-cache/manager_window.h"
#include "platform/appkit/panels.h"
#include "platform/appkit/screen.h"
#include "platform/documents/document.h"

namespace fs = std::filesystem;
using platform::documents::SaveOperation;

namespace {

const char* titleOf(SaveOperation operation) {
  switch (operation) {
    case SaveOperation::SaveAs: return "Save As";
    case SaveOperation::SaveTo: return "Save To";
    default: return "Save";
  }
}

// The document's own folder, else the one documents were last saved in.
fs::path startFolderFor(const platform::documents::Document& document) {
  if (!document.fileName().empty()) return fs::path(document.fileName()).parent_path();
  if (const std::string* folder = SvPrefsSv3::sharedPrefs_sv3().get_Directory_svDocFiles()) return *folder;
  return {};
}

// The save panel for a document on the toolkit's file dialog. A name the
// document refuses (it has said why) brings the panel back.
class DocumentSavePanels final : public platform::documents::DocumentPanels {
 public:
  std::optional<std::string> runSavePanel(platform::documents::Document& document, SaveOperation operation) override {
    if (!document.prepareSavePanel()) return std::nullopt;
    platform::appkit::SavePanelOptions options;
    options.title = titleOf(operation);
    options.directory = startFolderFor(document);
    options.suggestedName = document.displayName();
    options.requiredExtension = SvDocument::kPackageExtension;
    // The document type alone: a package is the only thing saved here.
    const SvOpenPanelFilter documents = SvDocumentPanelFilters(false).front();
    options.filters = {{documents.name, documents.extensions}};
    for (;;) {
      const auto chosen = platform::appkit::runSavePanel(options);
      if (!chosen) return std::nullopt;
      fs::path path = *chosen;
      if (path.extension() != std::string(".") + SvDocument::kPackageExtension)
        path += std::string(".") + SvDocument::kPackageExtension;
      if (document.isValidFilename(path.string())) return path.string();
      options.directory = path.parent_path();
      options.suggestedName = path.filename().string();
    }
  }

  void presentError(const platform::documents::DocumentError& error) override {
    if (error.isUserCancelled()) return;
    SvAlert_Show(error.description.empty() ? std::string("The document could not be opened or saved.")
                                           : error.description);
  }
};

// The model's open panels on the toolkit's file dialog. The document panel
// chooses its packages (folders) as files; the others enter every folder.
class ToolkitOpenPanels final : public SvOpenPanels {
 public:
  SvOpenPanelAnswer runModal(const SvOpenPanelSetup& setup) override {
    platform::appkit::OpenPanelOptions options;
    options.title = setup.title;
    options.message = setup.message;
    options.directory = setup.startFolder;
    options.allowsMultipleSelection = setup.allowsMultipleSelection;
    // Types in quotes are old four-character codes no file name carries.
    for (const std::string& type : setup.fileTypes)
      if (!type.empty() && type.front() != '\'') options.allowedExtensions.push_back(type);
    if (setup.documentAccessory && !setup.treatsFilePackagesAsDirectories) {
      options.treatsPackagesAsFiles = true;
      options.allowedExtensions.push_back(ChooserSvDoc::kDocumentExtension);
      if (setup.documentAccessory->includeAudioFiles())
        for (const std::string& extension : SvReadAudioExtensions()) options.allowedExtensions.push_back(extension);
    }
    for (const SvOpenPanelFilter& filter : setup.filters) options.filters.push_back({filter.name, filter.extensions});
    SvOpenPanelAnswer answer;
    const auto chosen = platform::appkit::runOpenPanel(options);
    if (!chosen || chosen->empty()) return answer;
    answer.confirmed = true;
    for (const fs::path& path : *chosen) answer.paths.push_back(path.string());
    answer.folder = chosen->front().parent_path().string();
    return answer;
  }
};

// The questions of an older document whose audio file is missing: an alert
// with the document's own buttons, and the audio open panel.
class AlertOlderDocDialogs final : public SvOlderDocDialogs {
 public:
  std::optional<SvOlderFileAnswer> askToSearch(const SvOlderFileAlert& alert) override {
    auto button = [&](size_t index) -> std::optional<std::string> {
      if (index < alert.buttons.size()) return alert.buttons[index];
      return std::nullopt;
    };
    const int answer = SvAlert_Run(alert.message, alert.informative.empty() ? std::nullopt : std::optional(alert.informative),
                                   button(0), button(1), button(2));
    switch (answer) {
      case 2: return SvOlderFileAnswer::skip;
      case 3: return SvOlderFileAnswer::manually;
      default: return SvOlderFileAnswer::cancel;
    }
  }
  std::optional<std::string> chooseAudioFile(const std::string& missingName) override {
    std::vector<std::string> chosen;
    if (!SvRunAudioOpenPanel(chosen, false, "Choose File", "Where is \"" + missingName + "\"?", {}) || chosen.empty())
      return std::nullopt;
    return chosen.front();
  }
};

// The search for a missing file: the folder to search from comes from a
// folder panel, and the user picks among several files found in a list.
class PanelFileSearchDialogs final : public SvFileSearchDialogs {
 public:
  bool runChooseFile(SvDlogChooseFile& dialog) override {
    SvChooseFileWindow window(dialog);
    window.run();
    return true;
  }
  std::optional<std::string> runRootFolderPanel(const SvRootFolderPanel& panel, std::string& closedIn) override {
    platform::appkit::OpenPanelOptions options;
    options.title = panel.title;
    options.message = panel.message;
    options.directory = panel.startFolder;
    options.choosesFolders = true;
    closedIn = panel.startFolder;
    const auto chosen = platform::appkit::runOpenPanel(options);
    if (!chosen || chosen->empty()) return std::nullopt;
    closedIn = chosen->front().parent_path().string();
    return chosen->front().string();
  }
};

sv::Rect dumpRect(const platform::appkit::Rect& rect) {
  return {{rect.origin.x, rect.origin.y}, {rect.size.width, rect.size.height}};
}

// The main screen as the debug dumps write it down.
std::optional<SvDumpScreen> mainScreenForDumps() {
  const std::vector<platform::appkit::Rect> frames = platform::appkit::screenFrames();
  if (frames.empty()) return std::nullopt;
  return SvDumpScreen{dumpRect(frames.front()), dumpRect(platform::appkit::mainScreenVisibleFrame())};
}

bool runPluginManager() {
  PLVCache* cache = PLVCache::sharedAUCache();
  if (!cache) {
    SvAlert_Show("No plug-ins were found, so there is nothing to manage.");
    return false;
  }
  PLVManagerController manager(*cache);
  return manager.run();
}

bool savePluginCache() {
  PLVCache* cache = PLVCache::sharedAUCache();
  std::string error;
  if (cache && cache->save(&error)) return true;
  SvAlert_ShowWithInfo("The plug-in settings could not be saved.", error);
  return false;
}

}  // namespace

struct SvProgramSeams::Panels {
  DocumentSavePanels savePanels;
  ToolkitOpenPanels openPanels;
  AlertOlderDocDialogs olderDocDialogs;
  PanelFileSearchDialogs fileSearchDialogs;
};

SvProgramSeams::SvProgramSeams() : m_panels(std::make_unique<Panels>()) {
  platform::documents::setPanels(&m_panels->savePanels);
  SvSetOpenPanels(&m_panels->openPanels);
  SvSetOlderDocDialogs(&m_panels->olderDocDialogs);
  SvSetFileSearchDialogs(&m_panels->fileSearchDialogs);
  SvSetMainScreenForDumps(mainScreenForDumps);
}

SvProgramSeams::~SvProgramSeams() {
  platform::documents::setPanels(nullptr);
  SvSetOpenPanels(nullptr);
  SvSetOlderDocDialogs(nullptr);
  SvSetFileSearchDialogs(nullptr);
  SvSetMainScreenForDumps({});
}

void SvProgramSeams::completeEngineHost(SvEngineHost& host) {
  host.runAudioUnitManager = runPluginManager;
  host.saveAudioUnitCache = savePluginCache;
  host.updateAddPluginMenus = [] { SvDocument::updateAddPluginMenus(); };
}

bool SvProgramSeams::waveViewHasKeyboard() {
  SvDocwController* front = SvFrontmostDocwController();
  return front && front->mainWaveView().isFocused();
}
