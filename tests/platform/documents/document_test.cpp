// The document framework: change count, the three save operations and the
// document controller's opening of files.

#include "platform/documents/document.h"

#include <gtest/gtest.h>

#include <deque>

#include "platform/documents/document_controller.h"

namespace {

using platform::documents::ChangeType;
using platform::documents::Document;
using platform::documents::DocumentController;
using platform::documents::DocumentError;
using platform::documents::DocumentPanels;
using platform::documents::SaveOperation;

struct Write {
    std::string path;
    std::string original;
    SaveOperation operation;
};

class MemoryDocument : public Document {
public:
    bool readSucceeds = true;
    bool writeSucceeds = true;
    std::vector<Write> writes;
    std::vector<std::string> reads;
    bool readFromFile(const std::string& path, const std::string&, DocumentError* error) override {
        reads.push_back(path);
        if (!readSucceeds && error != nullptr) *error = {DocumentError::kCocoaDomain, DocumentError::kUserCancelled, {}};
        return readSucceeds;
    }
    bool writeToFile(const std::string& path, const std::string&, const std::string& original,
                     SaveOperation operation) override {
        writes.push_back({path, original, operation});
        return writeSucceeds;
    }
};

class Panels : public DocumentPanels {
public:
    std::deque<std::optional<std::string>> answers;
    std::vector<SaveOperation> asked;
    std::vector<DocumentError> errors;
    std::optional<std::string> runSavePanel(Document&, SaveOperation operation) override {
        asked.push_back(operation);
        auto answer = answers.empty() ? std::nullopt : answers.front();
        if (!answers.empty()) answers.pop_front();
        return answer;
    }
    void presentError(const DocumentError& error) override { errors.push_back(error); }
};

class DocumentFrameworkTest : public ::testing::Test {
protected:
    void SetUp() override { platform::documents::setPanels(&panels); }
    void TearDown() override {
        DocumentController::shared().closeAllDocuments();
        platform::documents::setPanels(nullptr);
    }
    Panels panels;
};

TEST_F(DocumentFrameworkTest, ChangeCount) {
    MemoryDocument document;
    EXPECT_FALSE(document.isDocumentEdited());
    document.updateChangeCount(ChangeType::Done);
    document.updateChangeCount(ChangeType::Done);
    document.updateChangeCount(ChangeType::Undone);
    EXPECT_TRUE(document.isDocumentEdited());
    document.updateChangeCount(ChangeType::Undone);
    EXPECT_FALSE(document.isDocumentEdited());
    document.updateChangeCount(ChangeType::Done);
    document.updateChangeCount(ChangeType::Cleared);
    EXPECT_FALSE(document.isDocumentEdited());
    EXPECT_EQ(document.displayName(), "Untitled");
    document.setFileName("/a/Disc One.sv3");
    EXPECT_EQ(document.displayName(), "Disc One");
}

TEST_F(DocumentFrameworkTest, SaveOperations) {
    MemoryDocument document;
    document.updateChangeCount(ChangeType::Done);
    panels.answers = {std::nullopt, std::string("/d/A.sv3")};
    EXPECT_FALSE(document.saveDocument());  // untitled: the panel, cancelled
    EXPECT_TRUE(document.writes.empty());
    EXPECT_TRUE(document.saveDocument());
    EXPECT_EQ(panels.asked, (std::vector<SaveOperation>{SaveOperation::SaveAs, SaveOperation::SaveAs}));
    EXPECT_EQ(document.fileName(), "/d/A.sv3");
    EXPECT_FALSE(document.isDocumentEdited());

    document.updateChangeCount(ChangeType::Done);
    EXPECT_TRUE(document.saveDocument());  // titled: no panel
    EXPECT_EQ(panels.asked.size(), 2u);
    ASSERT_EQ(document.writes.size(), 2u);
    EXPECT_EQ(document.writes[1].path, "/d/A.sv3");
    EXPECT_EQ(document.writes[1].original, "/d/A.sv3");
    EXPECT_EQ(document.writes[1].operation, SaveOperation::Save);

    // Save To writes a copy: the document keeps its name and its edits.
    document.updateChangeCount(ChangeType::Done);
    panels.answers = {std::string("/d/Copy.sv3")};
    EXPECT_TRUE(document.saveDocumentTo());
    EXPECT_EQ(document.fileName(), "/d/A.sv3");
    EXPECT_TRUE(document.isDocumentEdited());
    EXPECT_EQ(document.writes.back().operation, SaveOperation::SaveTo);

    // A failed write is reported and changes nothing.
    document.writeSucceeds = false;
    panels.answers = {std::string("/d/B.sv3")};
    EXPECT_FALSE(document.saveDocumentAs());
    EXPECT_EQ(document.fileName(), "/d/A.sv3");
    ASSERT_EQ(panels.errors.size(), 1u);
    EXPECT_FALSE(panels.errors[0].isUserCancelled());
}

TEST_F(DocumentFrameworkTest, ControllerOpensByType) {
    auto& controller = DocumentController::shared();
    bool refuse = false;
    controller.registerType("Memory", [&refuse]() -> std::unique_ptr<Document> {
        auto document = std::make_unique<MemoryDocument>();
        document->readSucceeds = !refuse;
        return document;
    });
    controller.setTypeForPath([](const std::string& path) { return path.ends_with(".mem") ? "Memory" : ""; });

    DocumentError error;
    EXPECT_EQ(controller.openDocumentWithContentsOfFile("/x/a.txt", true, &error), nullptr);
    EXPECT_EQ(error.code, 259);
    Document* opened = controller.openDocumentWithContentsOfFile("/x/a.mem", true, &error);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->fileName(), "/x/a.mem");
    EXPECT_EQ(opened->fileType(), "Memory");
    refuse = true;
    EXPECT_EQ(controller.openDocumentWithContentsOfFile("/x/b.mem", true, &error), nullptr);
    EXPECT_TRUE(error.isUserCancelled());
    EXPECT_EQ(controller.documents(), std::vector<Document*>{opened});
    Document* untitled = controller.openUntitledDocument("Memory");
    ASSERT_NE(untitled, nullptr);
    EXPECT_EQ(controller.documents().size(), 2u);
    controller.closeDocument(opened);
    EXPECT_EQ(controller.documents(), std::vector<Document*>{untitled});
    EXPECT_EQ(controller.openUntitledDocument("Unknown"), nullptr);
}

}  // namespace
