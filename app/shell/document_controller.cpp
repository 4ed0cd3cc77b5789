#include "app/shell/document_controller.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "app/document/document.h"
#include "app/document/files/open_panels.h"
#include "app/shell/alerts.h"
#include "app/prefs/prefs_sv3.h"
#include "platform/appkit/menu.h"
#include "platform/appkit/panels.h"
#include "platform/documents/document_controller.h"
#include "platform/foundation/run_loop.h"
#include "platform/foundation/user_defaults.h"

namespace fs = std::filesystem;
using platform::documents::Document;
using platform::documents::DocumentController;

namespace {

SvDocumentController* sharedInstance = nullptr;
constexpr const char* kRecentDocumentsKey = "RecentDocumentPaths";
constexpr size_t kMaxRecentDocuments = 10;

bool sameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return a == b || fs::equivalent(a, b, ec);
}

std::optional<dev_t> deviceOf(const fs::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return info.st_dev;
}

bool isInside(const fs::path& path, const fs::path& folder) {
  std::error_code ec;
  const fs::path canonicalFolder = fs::weakly_canonical(folder, ec);
  if (ec) return false;
  auto p = path.begin();
  for (auto f = canonicalFolder.begin(); f != canonicalFolder.end(); ++f, ++p)
    if (p == path.end() || *p != *f) return false;
  return true;
}

}  // namespace

bool SvIsInTrash(const std::string& path) {
  std::error_code ec;
  const fs::path file = fs::weakly_canonical(fs::absolute(path, ec), ec);
  if (ec) return false;
  const auto device = deviceOf(file);
  if (!device) return false;
  fs::path homeTrash;
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') homeTrash = fs::path(data) / "Trash";
  else if (const char* home = std::getenv("HOME"); home && *home == '/') homeTrash = fs::path(home) / ".local/share/Trash";
  if (!homeTrash.empty() && deviceOf(homeTrash) == device) return isInside(file, homeTrash);
  // The top of the file's volume: the last folder up the path on its device.
  fs::path top = file.parent_path();
  while (top.has_parent_path() && top.parent_path() != top && deviceOf(top.parent_path()) == device)
    top = top.parent_path();
  const std::string uid = std::to_string(::getuid());
  return isInside(file, top / (".Trash-" + uid)) || isInside(file, top / ".Trash" / uid);
}

SvDocumentController::SvDocumentController() {
  if (!sharedInstance) sharedInstance = this;
  loadRecent();
}

SvDocumentController::~SvDocumentController() {
  if (sharedInstance == this) sharedInstance = nullptr;
}

SvDocumentController* SvDocumentController::sharedController() { return sharedInstance; }

std::vector<SvDocument*> SvDocumentController::orderedDocuments() const {
  const std::vector<Document*> open = DocumentController::shared().documents();
  std::vector<SvDocument*> ordered;
  for (Document* document : m_order)
    if (std::find(open.begin(), open.end(), document) != open.end())
      if (auto* ours = dynamic_cast<SvDocument*>(document)) ordered.push_back(ours);
  // Documents never brought to the front follow, the newest first.
  for (auto it = open.rbegin(); it != open.rend(); ++it)
    if (std::find(m_order.begin(), m_order.end(), *it) == m_order.end())
      if (auto* ours = dynamic_cast<SvDocument*>(*it)) ordered.push_back(ours);
  return ordered;
}

SvDocument* SvDocumentController::currentDocument() const {
  const auto ordered = orderedDocuments();
  return ordered.empty() ? nullptr : ordered.front();
}

void SvDocumentController::documentBecameFront(Document* document) {
  m_order.erase(std::remove(m_order.begin(), m_order.end(), document), m_order.end());
  m_order.insert(m_order.begin(), document);
}

SvDocument* SvDocumentController::newDocument() {
  Document* document = DocumentController::shared().openUntitledDocument(SvDocument::kDocumentType);
  if (document) documentBecameFront(document);
  return dynamic_cast<SvDocument*>(document);
}

void SvDocumentController::openDocument() {
  platform::appkit::OpenPanelOptions options;
  const std::string* folder = SvPrefsSv3::sharedPrefs_sv3().get_Directory_svDocFiles();
  if (folder) options.directory = *folder;
  // The first entry of the type menu lists everything the panel opens: the
  // packages, and the audio files that are imported when there is an opener.
  for (const SvOpenPanelFilter& filter : SvDocumentPanelFilters(m_audioOpener != nullptr))
    options.filters.push_back({filter.name, filter.extensions});
  options.allowedExtensions = options.filters.front().extensions;
  options.treatsPackagesAsFiles = true;
  options.allowsMultipleSelection = true;
  const auto chosen = platform::appkit::runOpenPanel(options);
  if (!chosen) return;
  for (const auto& path : *chosen) {
    if (m_audioOpener && fs::path(path).extension() != std::string(".") + SvDocument::kPackageExtension &&
        !fs::is_directory(path))
      m_audioOpener(path.string());
    else
      openDocumentTellingFailure(path.string());
  }
}

SvDocument* SvDocumentController::openDocumentWithContentsOfFile(const std::string& path, bool display,
                                                                 platform::documents::DocumentError* error) {
  for (SvDocument* open : orderedDocuments()) {
    if (!open->fileName().empty() && sameFile(open->fileName(), path)) {
      documentBecameFront(open);
      if (open->docWindow()) open->docWindow()->bringToFront();
      return open;
    }
  }
  platform::documents::DocumentError ownError;
  if (!error) error = &ownError;
  Document* document = DocumentController::shared().openDocumentWithContentsOfFile(path, display, error);
  if (!document) return nullptr;
  documentBecameFront(document);
  noteNewRecentDocumentPath(document->fileName());
  return dynamic_cast<SvDocument*>(document);
}

SvDocument* SvDocumentController::openDocumentTellingFailure(const std::string& path) {
  platform::documents::DocumentError error;
  SvDocument* document = openDocumentWithContentsOfFile(path, true, &error);
  if (document || error.isUserCancelled()) return document;
  std::string reason = error.description;
  std::error_code ec;
  if (!fs::exists(path, ec)) reason = "The file does not exist.";
  SvAlert_ShowWithInfo(SvAlert_FillFormat("The document \"%@\" could not be opened.", fs::path(path).filename().string()),
                       reason.empty() ? std::string("It is damaged or not a document of this program.") : reason);
  return nullptr;
}

void SvDocumentController::revertDocument(SvDocument& document) {
  const std::string path = document.fileName();
  if (path.empty()) return;
  const int answer = SvAlert_Run(
      SvAlert_FillFormat("Do you want to revert to the most recently saved version of the document \"%@\"?",
                         document.displayName()),
      std::string("Your current changes will be lost."), std::string("Revert"), std::string("Cancel"), std::nullopt);
  if (answer != 1) return;
  // The window goes once the menu's event has finished.
  platform::foundation::mainRunLoop().scheduleOnce(std::chrono::milliseconds(0), [this, doc = &document, path] {
    const std::vector<Document*> open = DocumentController::shared().documents();
    if (std::find(open.begin(), open.end(), doc) == open.end()) return;
    closeDocument(doc);
    openDocumentTellingFailure(path);
  });
}

void SvDocumentController::closeDocument(Document* document) {
  m_order.erase(std::remove(m_order.begin(), m_order.end(), document), m_order.end());
  DocumentController::shared().closeDocument(document);
}

void SvDocumentController::closeAllDocuments() {
  m_order.clear();
  DocumentController::shared().closeAllDocuments();
}

void SvDocumentController::loadRecent() {
  m_recent.clear();
  for (const auto& entry : platform::foundation::UserDefaults::standard().arrayForKey(kRecentDocumentsKey))
    if (const std::string* path = entry.asString()) m_recent.push_back(*path);
}

void SvDocumentController::storeRecent() {
  platform::foundation::PlistArray list;
  for (const auto& path : m_recent) list.emplace_back(path);
  platform::foundation::UserDefaults::standard().setArray(kRecentDocumentsKey, std::move(list));
}

void SvDocumentController::noteNewRecentDocumentPath(const std::string& path) {
  if (path.empty()) return;
  m_recent.erase(std::remove(m_recent.begin(), m_recent.end(), path), m_recent.end());
  m_recent.push_back(path);
  if (m_recent.size() > kMaxRecentDocuments) m_recent.erase(m_recent.begin());
  storeRecent();
}

void SvDocumentController::clearRecentDocuments() {
  m_recent.clear();
  storeRecent();
}

void SvDocumentController::populateOpenRecentMenu(platform::appkit::Menu& menu) {
  const std::vector<std::string> recent = m_recent;
  m_recent.clear();
  for (const std::string& path : recent) {
    std::error_code ec;
    // A missing file stays listed; one in the trash goes.
    if (fs::exists(path, ec) && SvIsInTrash(path)) continue;
    m_recent.push_back(path);
  }
  if (m_recent != recent) storeRecent();

  menu.removeAllItems();
  for (auto it = m_recent.rbegin(); it != m_recent.rend(); ++it) {
    auto item = std::make_unique<platform::appkit::MenuItem>(fs::path(*it).filename().string(),
                                                             "openRecentDocument:");
    item->setRepresentedObject(*it);
    item->setHandler([this](platform::appkit::MenuItem& sender) {
      openDocumentTellingFailure(sender.representedObject());
    });
    menu.addItem(std::move(item));
  }
  if (!m_recent.empty()) menu.addItem(platform::appkit::MenuItem::separator());
  auto clear = std::make_unique<platform::appkit::MenuItem>("Clear Menu", "clearRecentDocuments:");
  clear->setHandler([this](platform::appkit::MenuItem&) { clearRecentDocuments(); });
  clear->setEnabled(!m_recent.empty());
  menu.addItem(std::move(clear));
}

bool SvDocumentController::reviewUnsavedDocuments() {
  for (SvDocument* document : orderedDocuments()) {
    if (!SvAlert_SaveChangesBeforeClosing(*document)) return false;
  }
  return true;
}
