#include "platform/documents/document.h"

namespace platform::documents {

namespace {

class CancellingPanels final : public DocumentPanels {
public:
    std::optional<std::string> runSavePanel(Document&, SaveOperation) override { return std::nullopt; }
    void presentError(const DocumentError&) override {}
};

CancellingPanels cancellingPanels;
DocumentPanels* panels = &cancellingPanels;

}  // namespace

DocumentPanels& currentPanels() { return *panels; }
void setPanels(DocumentPanels* newPanels) { panels = newPanels != nullptr ? newPanels : &cancellingPanels; }

Document::Document() : m_undoManager(std::make_unique<foundation::UndoManager>()) {}
Document::~Document() = default;

bool Document::saveToFile(const std::string& path, const std::string& type, SaveOperation operation,
                          DocumentError* error) {
    if (writeWithBackupToFile(path, type, operation)) return true;
    if (error != nullptr) *error = DocumentError{DocumentError::kCocoaDomain, 512, "The document could not be saved."};
    return false;
}

bool Document::writeWithBackupToFile(const std::string& path, const std::string& type, SaveOperation operation) {
    return writeToFile(path, type, m_fileName, operation);
}

bool Document::runSave(SaveOperation operation) {
    std::string path = m_fileName;
    if (operation != SaveOperation::Save || path.empty()) {
        if (operation == SaveOperation::Save) operation = SaveOperation::SaveAs;
        auto chosen = currentPanels().runSavePanel(*this, operation);
        if (!chosen) return false;
        path = *chosen;
    }
    DocumentError error;
    if (!saveToFile(path, m_fileType, operation, &error)) {
        if (!error.isUserCancelled()) currentPanels().presentError(error);
        return false;
    }
    if (operation != SaveOperation::SaveTo) {
        if (path != m_fileName) {
            setFileName(path);
            for (const auto& controller : m_windowControllers) controller->synchronizeWindowTitleWithDocumentName();
        }
        updateChangeCount(ChangeType::Cleared);
    }
    return true;
}

bool Document::saveDocument() { return runSave(SaveOperation::Save); }
bool Document::saveDocumentAs() { return runSave(SaveOperation::SaveAs); }
bool Document::saveDocumentTo() { return runSave(SaveOperation::SaveTo); }

std::string Document::displayName() const {
    if (m_fileName.empty()) return m_untitledNumber > 1 ? "Untitled " + std::to_string(m_untitledNumber) : "Untitled";
    const size_t slash = m_fileName.find_last_of('/');
    std::string name = slash == std::string::npos ? m_fileName : m_fileName.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

void Document::updateChangeCount(ChangeType change) {
    switch (change) {
        case ChangeType::Done: ++m_changeCount; break;
        case ChangeType::Undone: --m_changeCount; break;
        case ChangeType::Cleared: m_changeCount = 0; break;
    }
}

void Document::addWindowController(std::unique_ptr<WindowController> controller) {
    if (!controller) return;
    controller->setDocument(this);
    m_windowControllers.push_back(std::move(controller));
}

}  // namespace platform::documents
