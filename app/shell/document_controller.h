#pragma once
// The application's document controller: the open documents front to back,
// new and opened documents with their windows, the open panel, the recent
// documents behind Open Recent (cleaned of files moved to the trash) and the
// review of unsaved documents before the application quits.

#include <functional>
#include <string>
#include <vector>

#include "platform/documents/document.h"

namespace platform::appkit {
class Menu;
}

class SvDocument;

class SvDocumentController {
 public:
  // The shared controller; the first one made becomes it.
  SvDocumentController();
  ~SvDocumentController();
  static SvDocumentController* sharedController();

  // Documents, the frontmost first.
  std::vector<SvDocument*> orderedDocuments() const;
  SvDocument* currentDocument() const;
  // A window of the document became the key window.
  void documentBecameFront(platform::documents::Document* document);

  SvDocument* newDocument();
  // Runs the open panel and opens what was chosen.
  void openDocument();
  // Opens the file with its windows (or brings an open one to the front);
  // null when it cannot be opened. Errors are not shown; `error` says why.
  SvDocument* openDocumentWithContentsOfFile(const std::string& path, bool display,
                                             platform::documents::DocumentError* error = nullptr);
  // The same for a path the user asked for: a failure is told in an alert.
  SvDocument* openDocumentTellingFailure(const std::string& path);
  // What the open panel does with an audio file (the program imports it);
  // without it the panel offers documents only.
  void setAudioFileOpener(std::function<void(const std::string& path)> opener) { m_audioOpener = std::move(opener); }
  // After the user agreed, drops the document's changes: it is closed and
  // its file opened again.
  void revertDocument(SvDocument& document);
  // Closes the document and its windows.
  void closeDocument(platform::documents::Document* document);
  void closeAllDocuments();

  // Recent documents, the oldest first.
  const std::vector<std::string>& recentDocumentPaths() const { return m_recent; }
  void noteNewRecentDocumentPath(const std::string& path);
  void clearRecentDocuments();
  // Before Open Recent is shown: every recent file that now lies in the trash
  // is dropped, the others (missing files included) keep their order; then
  // the menu is filled, the newest first.
  void populateOpenRecentMenu(platform::appkit::Menu& menu);

  // Asks about each document with unsaved changes: save, discard, or cancel
  // the quit. False when the user cancelled or a save did not succeed.
  bool reviewUnsavedDocuments();

 private:
  void loadRecent();
  void storeRecent();

  std::vector<platform::documents::Document*> m_order;  // front first
  std::vector<std::string> m_recent;
  std::function<void(const std::string&)> m_audioOpener;
};

// Whether the file lies in the trash of its volume: the user's trash folder
// ($XDG_DATA_HOME/Trash) on the home volume, else the volume's ".Trash-<uid>"
// or ".Trash/<uid>" folder.
bool SvIsInTrash(const std::string& path);
