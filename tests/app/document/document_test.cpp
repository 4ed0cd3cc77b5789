// The document object: reading both document types, Save, Save As and the
// disc-image Save To with the package's own audio, the space check, the
// edited state and the undo history after saves.

#include "app/document/document.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <cstdio>

#include "app/document/package.h"
#include "app/document/plist_forms.h"
#include "app/document/undo_records.h"
#include "tests/app/document/document_fixture.h"

namespace {

using platform::documents::DocumentController;
using platform::documents::DocumentError;
using platform::documents::SaveOperation;
using platform::foundation::PlistArray;
using platform::foundation::PlistDictionary;
using platform::foundation::PropertyList;
namespace fs = std::filesystem;

class SvDocumentTest : public doctest::DocumentObjectTest {
protected:
    SvDocument* open(const std::string& packagePath, DocumentError* error = nullptr) {
        return dynamic_cast<SvDocument*>(
            DocumentController::shared().openDocumentWithContentsOfFile(packagePath, true, error));
    }
    void registerUndoStep(SvDocument& document) {
        document.undoManager().registerUndo(&document, [] {});
        document.undoManager().endEventGrouping();
        ASSERT_TRUE(document.undoManager().canUndo());
    }
};

TEST_F(SvDocumentTest, SaveAsThenReopenKeepsTheDiscAndEmptiesUndo) {
    auto document = newDocument({441000, 882000});
    // The document's undo is the one its data registers edits with.
    EXPECT_EQ(static_cast<platform::foundation::UndoManager*>(document->docData().undoManager()),
              &document->undoManager());
    document->docData().dataChange_structure();
    EXPECT_TRUE(document->isDocumentEdited());
    registerUndoStep(*document);
    const std::string target = path("Disc.sv3");
    panels.paths.push_back(target);
    ASSERT_TRUE(document->saveDocument());  // untitled: runs Save As
    EXPECT_EQ(panels.asked, std::vector<SaveOperation>{SaveOperation::SaveAs});
    EXPECT_EQ(document->fileName(), target);
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_FALSE(document->undoManager().canUndo());

    SvDocument* copy = open(target);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->fileName(), target);
    EXPECT_FALSE(copy->isDocumentEdited());
    ASSERT_EQ(copy->docData().rgnArray().size(), 2u);
    EXPECT_EQ(copy->docData().audioLength(), document->docData().audioLength());
    EXPECT_EQ(windows.size(), 1u);
    EXPECT_FALSE(windows[0]->openedAsDiscImageCopy);
    EXPECT_EQ(copy->docWindow(), windows[0]);
    SvDocument::updateAddPluginMenus();
    EXPECT_EQ(windows[0]->menuUpdates, 1);
}

// The first save of an untitled document names the disc after the file,
// and writes that name with the rest: every later save, to the same
// package or to another, writes the same document data.
TEST_F(SvDocumentTest, EverySaveWritesTheSameDocumentData) {
    auto document = newDocument({441000, 882000});
    const auto savedData = [](const std::string& package) {
        SvDocPackageContents contents;
        EXPECT_TRUE(SvDocPackage_Read(contents, package)) << package;
        return contents.documentData;
    };
    panels.paths.push_back(path("Disc.sv3"));
    ASSERT_TRUE(document->saveDocument());
    const std::optional<PropertyList> first = savedData(path("Disc.sv3"));
    ASSERT_TRUE(first);
    EXPECT_EQ(document->docData().cdTextInfo().title, "Disc");

    ASSERT_TRUE(document->saveDocument());
    EXPECT_EQ(savedData(path("Disc.sv3")), first);
    panels.paths.push_back(path("Other.sv3"));
    ASSERT_TRUE(document->saveDocumentAs());
    EXPECT_EQ(savedData(path("Other.sv3")), first);
    // A title the user typed is what every save writes from then on.
    document->docData().cdTextInfo().title = "Live at Home";
    ASSERT_TRUE(document->saveDocument());
    const std::optional<PropertyList> retitled = savedData(path("Other.sv3"));
    ASSERT_TRUE(retitled);
    EXPECT_NE(retitled, first);
    panels.paths.push_back(path("Third.sv3"));
    ASSERT_TRUE(document->saveDocumentAs());
    EXPECT_EQ(savedData(path("Third.sv3")), retitled);
    EXPECT_EQ(document->docData().cdTextInfo().title, "Live at Home");
}

// A first save that fails names nothing: the disc stays untitled.
TEST_F(SvDocumentTest, AFailedFirstSaveLeavesTheDiscUntitled) {
    auto document = newDocument({441000});
    panels.paths.push_back(path("Full.sv3"));
    SvDocPackage_InjectWriteFailure(ENOSPC, 0);
    EXPECT_FALSE(document->saveDocument());
    SvDocPackage_InjectWriteFailure(0, 0);
    EXPECT_EQ(document->docData().cdTextInfo().title, "");
    EXPECT_FALSE(fs::exists(path("Full.sv3")));
}

TEST_F(SvDocumentTest, ChangeMessagesMarkTheDocument) {
    auto document = newDocument({441000});
    document->makeWindowControllers();
    document->docData().dataChange_structureInit();
    EXPECT_FALSE(document->isDocumentEdited());
    document->docData().dataChange_structure();
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_EQ(windows.back()->structureRefreshes, 1);
    document->setDocumentDirty(false);
    EXPECT_FALSE(document->isDocumentEdited());
    document->dataChange_text();
    EXPECT_TRUE(document->isDocumentEdited());
}

TEST_F(SvDocumentTest, UnreadableInputFailsAsAReadErrorWithoutAnAlertOfItsOwn) {
    fs::create_directories(folder / "Empty.sv3");
    std::ofstream(folder / "plain.sv2") << "not an older document";
    for (const std::string& input : {path("Empty.sv3"), path("plain.sv2"), path("missing.sv3")}) {
        SCOPED_TRACE(input);
        SvDocument document;
        DocumentError error;
        const std::string type = fs::is_regular_file(input) ? SvDocument::kOlderDocumentType : SvDocument::kDocumentType;
        EXPECT_FALSE(document.readFromFile(input, type, &error));
        // Not a cancel: the opener says the file could not be read.
        EXPECT_FALSE(error.isUserCancelled());
        EXPECT_FALSE(error.description.empty());
    }
    SvDocument document;
    DocumentError error;
    EXPECT_FALSE(document.readFromFile(path("Empty.sv3"), "Some Other Type", &error));
    EXPECT_FALSE(error.isUserCancelled());
    EXPECT_TRUE(panels.errors.empty());
}

TEST_F(SvDocumentTest, NoDocumentOpensWhileTheEngineStarts) {
    auto document = newDocument({441000});
    ASSERT_TRUE(document->saveToFile(path("A.sv3"), SvDocument::kDocumentType, SaveOperation::SaveAs, nullptr));
    services.initializing = true;
    DocumentError error{"x", 1, {}};
    EXPECT_EQ(open(path("A.sv3"), &error), nullptr);
    EXPECT_TRUE(error.domain.empty());
    EXPECT_TRUE(panels.errors.empty());
}

// A document dictionary whose mix chain holds an entry that cannot be a
// plug-in: the reader reports missing plug-ins.
TEST_F(SvDocumentTest, MissingPlugInsAskBeforeOpening) {
    auto document = newDocument({441000});
    ASSERT_TRUE(document->saveToFile(path("P.sv3"), SvDocument::kDocumentType, SaveOperation::SaveAs, nullptr));
    SvDocPackageContents contents;
    ASSERT_TRUE(SvDocPackage_Read(contents, path("P.sv3")));
    PlistDictionary chain;
    sv::setArray(chain, "sv_PiPathArray", PlistArray{PropertyList("not a plug-in")});
    sv::setDict(*contents.documentData->asDictionary(), "sv_DiscPiPath", PropertyList(std::move(chain)));
    ASSERT_TRUE(SvDocPackage_Write(contents, path("P.sv3"), false));

    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        alerts.questions.clear();
        alerts.answerOk = ok;
        SvDocument reopened;
        DocumentError error;
        EXPECT_EQ(reopened.readFromFile(path("P.sv3"), SvDocument::kDocumentType, &error), ok);
        ASSERT_EQ(alerts.questions.size(), 1u);
        EXPECT_EQ(alerts.questions[0],
                  "This Senvola Document was saved using AU plug-ins that are currently not available. / "
                  "Do you want to open it without the AU plug-ins?");
        if (!ok) {
            EXPECT_TRUE(error.isUserCancelled());
        }
    }
}

TEST_F(SvDocumentTest, AnOlderFileIsNeverOverwritten) {
    auto source = newDocument({441000});
    SvDocPackageContents older;
    older.documentData = source->docData().docDataSaverDict(false);
    PlistDictionary mastering;
    sv::setString(mastering, "note", "from the older file");
    older.masteringInfo = PropertyList(std::move(mastering));
    services.olderContents = older;
    const std::string olderPath = path("Old.sv2");
    std::ofstream(olderPath) << "older bytes";

    SvDocument* document = open(olderPath);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->fileType(), SvDocument::kDocumentType);
    EXPECT_TRUE(document->loadedFromSv2Doc());
    EXPECT_EQ(document->masteringInfo(), *older.masteringInfo);
    EXPECT_EQ(document->docData().rgnArray().size(), 1u);

    panels.paths.push_back(std::nullopt);  // the user cancels the panel
    EXPECT_FALSE(document->saveDocument());
    EXPECT_EQ(doctest::readAll(olderPath), "older bytes");
    panels.paths.push_back(path("New.sv3"));
    ASSERT_TRUE(document->saveDocument());
    EXPECT_EQ(panels.asked, (std::vector<SaveOperation>{SaveOperation::SaveAs, SaveOperation::SaveAs}));
    EXPECT_EQ(doctest::readAll(olderPath), "older bytes");
    EXPECT_FALSE(document->loadedFromSv2Doc());
    ASSERT_TRUE(document->saveDocument());  // now a plain Save: no panel
    EXPECT_EQ(panels.asked.size(), 2u);
    EXPECT_TRUE(fs::is_regular_file(path("New.sv3/SvDoc/documentData")));
}

// Saves a disc image of a one-region document into "Image.sv3" and opens it.
class DiscImageTest : public SvDocumentTest {
protected:
    SvDocument* saveDiscImage(SvDocument& document, const std::string& target) {
        engine.formats[target + "/Audio/bouncedAudio"] = doctest::cdFormat(static_cast<uint32_t>(
            document.docData().audioLength() - 88200));
        EXPECT_TRUE(document.saveToFile(target, SvDocument::kDocumentType, SaveOperation::SaveTo, nullptr));
        const auto documents = DocumentController::shared().documents();
        return documents.empty() ? nullptr : dynamic_cast<SvDocument*>(documents.back());
    }
};

TEST_F(DiscImageTest, SaveToRendersIntoThePackageAndOpensTheCopy) {
    auto document = newDocument({441000, 441000});
    registerUndoStep(*document);
    const std::string target = path("Image.sv3");
    SvDocument* image = saveDiscImage(*document, target);
    EXPECT_EQ(doctest::readAll(target + "/Audio/bouncedAudio"), services.imageBytes);
    ASSERT_EQ(services.renderedTo.size(), 1u);
    EXPECT_FALSE(fs::exists(services.renderedTo[0]));  // moved, not copied
    EXPECT_TRUE(document->fileName().empty());         // the document itself stays where it was
    EXPECT_FALSE(document->undoManager().canUndo());
    ASSERT_NE(image, nullptr);
    EXPECT_NE(image, document.get());
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_TRUE(windows[0]->openedAsDiscImageCopy);
    EXPECT_FALSE(SvDocument::isOpeningSavedDiscImage());
    ASSERT_EQ(image->docData().rgnArray().size(), 1u);
    EXPECT_EQ(image->docData().rgnArray()[0]->audioFilePath(), target + "/Audio/bouncedAudio");
    EXPECT_TRUE(image->docData().isInternalDiscImage());
}

TEST_F(DiscImageTest, FailedRenderLeavesNothingBehind) {
    auto document = newDocument({441000});
    services.renderSucceeds = false;
    const std::string target = path("Image.sv3");
    EXPECT_FALSE(document->saveToFile(target, SvDocument::kDocumentType, SaveOperation::SaveTo, nullptr));
    EXPECT_FALSE(fs::exists(target));
    // A package already at the destination is left as it was.
    auto other = newDocument({882000});
    ASSERT_TRUE(other->saveToFile(target, SvDocument::kDocumentType, SaveOperation::SaveAs, nullptr));
    const std::string before = doctest::readAll(target + "/SvDoc/documentData");
    EXPECT_FALSE(document->saveToFile(target, SvDocument::kDocumentType, SaveOperation::SaveTo, nullptr));
    EXPECT_EQ(doctest::readAll(target + "/SvDoc/documentData"), before);
    services.renderedTo.pop_back();
    ASSERT_EQ(services.renderedTo.size(), 1u);
    EXPECT_FALSE(fs::exists(services.renderedTo[0]));
    EXPECT_TRUE(DocumentController::shared().documents().empty());
}

TEST_F(DiscImageTest, TooLittleSpaceShowsTheSizeAndSavesNothing) {
    // Enough long regions that their audio cannot fit on this disk.
    const uint64_t available = fs::space(folder).available;
    const int64_t regionFrames = 4000000000LL;
    const size_t regions = static_cast<size_t>(available / static_cast<uint64_t>(regionFrames * 4)) + 1;
    auto document = newDocument(std::vector<int64_t>(regions, regionFrames));
    const std::string target = path("Big.sv3");
    EXPECT_FALSE(document->saveToFile(target, SvDocument::kDocumentType, SaveOperation::SaveTo, nullptr));
    EXPECT_FALSE(fs::exists(target));
    EXPECT_TRUE(services.renderedTo.empty());
    char expected[128];
    std::snprintf(expected, sizeof expected, "There is not enough space on the disk (%.2f MB needed).  / ",
                  static_cast<double>(document->docData().audioLength()) * 4 / 1048576.0);
    ASSERT_EQ(alerts.messages.size(), 1u);
    EXPECT_EQ(alerts.messages[0], expected);
}

TEST_F(DiscImageTest, SaveKeepsTheOwnImageAndSaveAsCopiesIt) {
    auto document = newDocument({441000});
    const std::string first = path("Image.sv3");
    SvDocument* image = saveDiscImage(*document, first);
    ASSERT_NE(image, nullptr);
    std::ofstream(first + "/Audio/.hidden") << "hidden";

    // Save over itself: the rendered image survives, no empty placeholder.
    image->docData().dataChange_structure();
    ASSERT_TRUE(image->saveDocument());
    EXPECT_EQ(doctest::readAll(first + "/Audio/bouncedAudio"), services.imageBytes);
    EXPECT_FALSE(image->isDocumentEdited());

    // Save As: the new package gets its own copy and the region plays it.
    const std::string second = path("Copy.sv3");
    engine.formats[second + "/Audio/bouncedAudio"] = engine.formats[first + "/Audio/bouncedAudio"];
    panels.paths.push_back(second);
    ASSERT_TRUE(image->saveDocumentAs());
    EXPECT_EQ(image->fileName(), second);
    EXPECT_EQ(doctest::readAll(second + "/Audio/bouncedAudio"), services.imageBytes);
    EXPECT_EQ(doctest::readAll(first + "/Audio/bouncedAudio"), services.imageBytes);
    EXPECT_FALSE(fs::exists(second + "/Audio/.hidden"));
    EXPECT_EQ(image->docData().rgnArray()[0]->audioFilePath(), second + "/Audio/bouncedAudio");
}

}  // namespace
