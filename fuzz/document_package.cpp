// Document packages: the input holds documentData, then optionally
// displayState and masteringInfo, as the package's three files. The package
// is read, its documentData applied to a fresh document data (whose audio
// folder holds one small WAVE file), the document's own dictionary written
// and applied again, which must give the same dictionary; and the package is
// written again, which must read back with the same lists (an optional list
// that cannot be written as XML is left out). Every ISRC and the UPC/EAN code
// of a document read must pass their checks: a bad stored code is dropped.

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "app/document/doc_data.h"
#include "app/document/files/engine_disk_files.h"
#include "app/document/package.h"
#include "engine/files/file_header.h"
#include "fuzz/fuzz_support.h"
#include "platform/discrecording/disc_codes.h"

namespace fs = std::filesystem;
using platform::foundation::PropertyList;

namespace {

constexpr const char* kListNames[] = {"documentData", "displayState", "masteringInfo"};

class ScratchDocument : public SvDocumentHost {
 public:
  explicit ScratchDocument(fs::path package) : package_(std::move(package)) {}
  std::string displayName() const override { return package_.filename().string(); }
  std::string internalAudioDirectoryPath() const override { return (package_ / "Audio").string(); }

 private:
  fs::path package_;
};

// A package with the document's own audio: one short stereo WAVE file,
// opened through the engine as the program opens it.
fs::path MakePackage() {
  SvInstallEngineDiskFiles();
  const fs::path package = fuzz::ScratchDir() / "Fuzz.sv3";
  fs::create_directories(package / "Audio");
  fs::create_directories(package / "SvDoc");
  fuzz::Require(WriteWaveFile(package / "Audio" / "take.wav", 2, 2, 44100 * 6, 44100), "the package's audio is written");
  return package;
}

void PlaceLists(const fs::path& package, const std::vector<std::string_view>& parts) {
  std::error_code ignored;
  for (size_t i = 0; i < std::size(kListNames); ++i) {
    const fs::path file = package / "SvDoc" / kListNames[i];
    if (i < parts.size()) fuzz::WriteFile(file, parts[i]);
    else fs::remove(file, ignored);
  }
}

// An optional list is written only when it converts to XML; one that does
// not is left out of the package written.
bool KeptAsWritable(const std::optional<PropertyList>& written, const std::optional<PropertyList>& read) {
  if (written && !SvPlist_ToXMLData(*written)) return !read.has_value();
  return written.has_value() == read.has_value() && (!written || fuzz::SameValue(*written, *read));
}

void CheckCodes(const SvDocData& doc) {
  const auto& upc = doc.upcEanCode();
  fuzz::Require(!upc || SvIsValidMcn(*upc), "a read UPC/EAN code is 12 or 13 digits");
  for (const auto& region : doc.rgnArray())
    for (const auto* markers : {&region->regionMarkers(), &region->audioMarkers()})
      for (const auto& marker : *markers) {
        const auto isrc = marker->isrcCode();
        fuzz::Require(!isrc || isrc->empty() || SvIsValidIsrc(*isrc), "a read ISRC is 12 letters and digits");
      }
}

void CheckDocumentData(const fs::path& package, const PropertyList& documentData) {
  ScratchDocument host(package);
  SvDocData doc;
  doc.setDocument(&host);
  bool problem = false;
  if (!doc.setDataWithDocDict(&documentData, &problem)) return;
  CheckCodes(doc);
  const auto first = doc.docDataSaverDict(false);
  fuzz::Require(first.has_value(), "a document that was read can be saved");

  SvDocData again;
  again.setDocument(&host);
  fuzz::Require(again.setDataWithDocDict(&*first, &problem), "a saved document reads back");
  const auto second = again.docDataSaverDict(false);
  fuzz::Require(second.has_value() && fuzz::SameValue(*first, *second), "a saved document reads back the same");
}

void CheckPackageRoundTrip(const SvDocPackageContents& contents) {
  const fs::path copy = fuzz::ScratchDir() / "Copy.sv3";
  if (!SvDocPackage_Write(contents, copy.string(), false)) return;  // a list that cannot be written faithfully
  SvDocPackageContents again;
  std::string error;
  fuzz::Require(SvDocPackage_Read(again, copy.string(), &error), "a written package reads back");
  fuzz::Require(fuzz::SameValue(*contents.documentData, *again.documentData), "same documentData");
  fuzz::Require(KeptAsWritable(contents.displayState, again.displayState), "same displayState");
  fuzz::Require(KeptAsWritable(contents.masteringInfo, again.masteringInfo), "same masteringInfo");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fs::path package = MakePackage();
  PlaceLists(package, fuzz::SplitParts(fuzz::AsText(data, size)));
  SvDocPackageContents contents;
  std::string error;
  if (!SvDocPackage_Read(contents, package.string(), &error)) {
    fuzz::Require(!error.empty(), "a refused package says why");
    return 0;
  }
  fuzz::Require(contents.documentData.has_value(), "a package read has its documentData");
  CheckDocumentData(package, *contents.documentData);
  CheckPackageRoundTrip(contents);
  return 0;
}
