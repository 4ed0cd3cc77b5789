#include "platform/documents/document_controller.h"

#include <algorithm>

namespace platform::documents {

DocumentController& DocumentController::shared() {
    static DocumentController controller;
    return controller;
}

void DocumentController::registerType(const std::string& type, Factory factory) {
    m_factories[type] = std::move(factory);
}

Document* DocumentController::openUntitledDocument(const std::string& type) {
    const auto factory = m_factories.find(type);
    if (factory == m_factories.end()) return nullptr;
    std::unique_ptr<Document> document = factory->second();
    if (!document) return nullptr;
    document->setFileType(type);
    document->setUntitledNumber(firstFreeUntitledNumber());
    document->makeWindowControllers();
    m_documents.push_back(std::move(document));
    return m_documents.back().get();
}

int DocumentController::firstFreeUntitledNumber() const {
    for (int number = 1;; ++number) {
        const bool taken = std::any_of(m_documents.begin(), m_documents.end(), [number](const auto& open) {
            return open->fileName().empty() && open->untitledNumber() == number;
        });
        if (!taken) return number;
    }
}

Document* DocumentController::openDocumentWithContentsOfFile(const std::string& path, bool display,
                                                            DocumentError* error) {
    const std::string type = m_typeForPath ? m_typeForPath(path) : std::string();
    const auto factory = m_factories.find(type);
    if (factory == m_factories.end()) {
        if (error != nullptr) *error = DocumentError{DocumentError::kCocoaDomain, 259, "Unknown document type."};
        return nullptr;
    }
    std::unique_ptr<Document> document = factory->second();
    if (!document) {
        if (error != nullptr) *error = DocumentError{};
        return nullptr;
    }
    document->setFileType(type);
    if (!document->readFromFile(path, type, error)) return nullptr;
    document->setFileName(path);
    document->updateChangeCount(ChangeType::Cleared);
    if (display) document->makeWindowControllers();
    m_documents.push_back(std::move(document));
    return m_documents.back().get();
}

void DocumentController::closeDocument(Document* document) {
    const auto found = std::find_if(m_documents.begin(), m_documents.end(),
                                    [document](const auto& owned) { return owned.get() == document; });
    if (found == m_documents.end()) return;
    std::unique_ptr<Document> closing = std::move(*found);
    m_documents.erase(found);
    closing->close();
}

void DocumentController::closeAllDocuments() {
    while (!m_documents.empty()) closeDocument(m_documents.back().get());
}

std::vector<Document*> DocumentController::documents() const {
    std::vector<Document*> list;
    for (const auto& document : m_documents) list.push_back(document.get());
    return list;
}

}  // namespace platform::documents
