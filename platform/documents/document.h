#pragma once
// A small document framework: one document per file, its file name and type,
// a change count that says whether it holds unsaved edits, an undo manager,
// its window controllers, and the Save / Save As / Save To operations that
// end in the document's own writer. Panels are reached through
// DocumentPanels so that documents also run without a window.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/undo_manager.h"

namespace platform::documents {

enum class SaveOperation { Save = 0, SaveAs = 1, SaveTo = 2 };
enum class ChangeType { Done = 0, Undone = 1, Cleared = 2 };

// The error of a failed read or save. Reads and saves refused with the
// user-cancelled code show no alert of the framework's own.
struct DocumentError {
    static constexpr const char* kCocoaDomain = "NSCocoaErrorDomain";
    static constexpr int kUserCancelled = 3072;
    std::string domain;
    int code = 0;
    std::string description;
    bool isUserCancelled() const { return domain == kCocoaDomain && code == kUserCancelled; }
};

class Document;

// A window of a document; a document may have several.
class WindowController {
public:
    virtual ~WindowController() = default;
    Document* document() const { return m_document; }
    void setDocument(Document* document) { m_document = document; }
    // The document's name changed (a Save As gave it a file): a window
    // that shows the name shows the new one.
    virtual void synchronizeWindowTitleWithDocumentName() {}

private:
    Document* m_document = nullptr;
};

// The save panel and the error alerts of the framework.
class DocumentPanels {
public:
    virtual ~DocumentPanels() = default;
    // The path chosen in a save panel for the operation; nothing for Cancel.
    // The document's panel hooks (prepareSavePanel, isValidFilename) apply.
    virtual std::optional<std::string> runSavePanel(Document& document, SaveOperation operation) = 0;
    // An error the framework reports itself.
    virtual void presentError(const DocumentError& error) = 0;
};
// The process-wide panels; the default cancels every save panel and shows
// nothing. Null restores the default.
DocumentPanels& currentPanels();
void setPanels(DocumentPanels* panels);

class Document {
public:
    Document();
    virtual ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // Reading: the document's reader fills a fresh document.
    virtual bool readFromFile(const std::string& path, const std::string& type, DocumentError* error) = 0;
    // Writing the file; `originalFile` is the file the document was read from
    // or last saved to, empty for none.
    virtual bool writeToFile(const std::string& path, const std::string& type, const std::string& originalFile,
                             SaveOperation operation) = 0;
    // The save of one operation; writes through writeWithBackupToFile.
    virtual bool saveToFile(const std::string& path, const std::string& type, SaveOperation operation,
                            DocumentError* error);
    virtual bool writeWithBackupToFile(const std::string& path, const std::string& type, SaveOperation operation);

    // The menu actions. Save of a document without a file runs Save As.
    virtual bool saveDocument();
    virtual bool saveDocumentAs();
    virtual bool saveDocumentTo();
    // Save panel hooks.
    virtual bool prepareSavePanel() { return true; }
    virtual bool isValidFilename(const std::string&) { return true; }

    const std::string& fileName() const { return m_fileName; }
    virtual void setFileName(const std::string& path) { m_fileName = path; }
    const std::string& fileType() const { return m_fileType; }
    void setFileType(const std::string& type) { m_fileType = type; }
    // The file's name without its extension; without a file "Untitled",
    // or "Untitled 2", "Untitled 3", ... for the untitled documents opened
    // while another was open, so that they can be told apart.
    std::string displayName() const;
    // 1 for "Untitled", 2 for "Untitled 2", ...; 0 for a document opened
    // from a file.
    int untitledNumber() const { return m_untitledNumber; }
    void setUntitledNumber(int number) { m_untitledNumber = number; }

    void updateChangeCount(ChangeType change);
    bool isDocumentEdited() const { return m_changeCount != 0; }

    // The document's undo manager: its own, or one that its model made and
    // keeps (null gives the document's own back).
    foundation::UndoManager& undoManager() { return m_sharedUndoManager != nullptr ? *m_sharedUndoManager : *m_undoManager; }
    void setUndoManager(foundation::UndoManager* manager) { m_sharedUndoManager = manager; }

    virtual void makeWindowControllers() {}
    void addWindowController(std::unique_ptr<WindowController> controller);
    const std::vector<std::unique_ptr<WindowController>>& windowControllers() const { return m_windowControllers; }
    virtual void close() {}

private:
    bool runSave(SaveOperation operation);

    std::string m_fileName;
    std::string m_fileType;
    int m_changeCount = 0;
    int m_untitledNumber = 0;
    std::unique_ptr<foundation::UndoManager> m_undoManager;
    foundation::UndoManager* m_sharedUndoManager = nullptr;
    std::vector<std::unique_ptr<WindowController>> m_windowControllers;
};

}  // namespace platform::documents
