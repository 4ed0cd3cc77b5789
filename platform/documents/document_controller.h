#pragma once
// The open documents of the process and how new ones are made: one factory
// per document type, opening by file, and the untitled document.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/documents/document.h"

namespace platform::documents {

class DocumentController {
public:
    using Factory = std::function<std::unique_ptr<Document>()>;

    static DocumentController& shared();

    void registerType(const std::string& type, Factory factory);
    // The type a file is opened as; empty when none is registered for it.
    using TypeForPath = std::function<std::string(const std::string& path)>;
    void setTypeForPath(TypeForPath typeForPath) { m_typeForPath = std::move(typeForPath); }

    // A new untitled document of the type, with its windows.
    Document* openUntitledDocument(const std::string& type);
    // Reads the file into a new document; null (and the error) when the type
    // is unknown, the document cannot be made or its reader refuses.
    Document* openDocumentWithContentsOfFile(const std::string& path, bool display, DocumentError* error);
    // Closes and frees a document.
    void closeDocument(Document* document);
    void closeAllDocuments();
    std::vector<Document*> documents() const;

private:
    // The lowest number no open untitled document shows.
    int firstFreeUntitledNumber() const;

    std::map<std::string, Factory> m_factories;
    TypeForPath m_typeForPath;
    std::vector<std::unique_ptr<Document>> m_documents;
};

}  // namespace platform::documents
