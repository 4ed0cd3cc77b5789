// Documents of the previous version, converted into current document
// dictionaries: a document either converts into dictionaries that a
// document can save again, or is refused and leaves nothing behind. The
// input is the data fork, then optionally the separator line and the
// AppleDouble sidecar holding the resource fork. An audio file "take.wav"
// lies beside the document, so aliases naming it resolve. A converted
// document carries no ISRC or UPC/EAN code that fails its check.

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "app/document/older_document.h"
#include "app/document/plist_forms.h"
#include "fuzz/fuzz_support.h"
#include "platform/carbon/apple_double.h"
#include "platform/discrecording/disc_codes.h"

namespace fs = std::filesystem;

namespace {

// Every missing audio file is skipped: the read never waits for a user.
class SkippingDialogs final : public SvOlderDocDialogs {
public:
  std::optional<SvOlderFileAnswer> askToSearch(const SvOlderFileAlert&) override { return SvOlderFileAnswer::skip; }
  std::optional<std::string> chooseAudioFile(const std::string&) override { return std::nullopt; }
};

void CheckRegionRecord(std::span<const uint8_t> bytes, const fs::path& audio) {
  auto record = SvOlderDoc_ParseRegion(bytes);
  if (!record) return;
  const size_t markers = record->region.m_audioMarkers.size() + record->region.m_externMarkers.size();
  fuzz::Require(10 * markers <= bytes.size(), "every marker entry lies inside the record");
  record->region.m_singlePath = audio.string();
  const auto dict = record->region.docDict_rgn();
  fuzz::Require(dict.has_value() && SvPlist_ToXMLData(*dict).has_value(),
                "a parsed region converts to a dictionary that can be written");
}

// An empty code means none; any other must pass its check.
void CheckCodes(const platform::foundation::PropertyList& documentData) {
  const std::string* upc = sv::getString(documentData, "sv_UpcEanCode");
  fuzz::Require(!upc || upc->empty() || SvIsValidMcn(*upc), "a converted UPC/EAN code is 12 or 13 digits");
  const auto* regions = sv::getArray(documentData, "sv_RegionsList");
  if (!regions) return;
  for (const auto& region : *regions)
    for (const char* key : {"sv_RegionIndexes", "sv_AudioIndexes"})
      if (const auto* markers = region.isDictionary() ? sv::getArray(region, key) : nullptr)
        for (const auto& marker : *markers) {
          const std::string* isrc = marker.isDictionary() ? sv::getString(marker, "sv_IsrcCode") : nullptr;
          fuzz::Require(!isrc || isrc->empty() || SvIsValidIsrc(*isrc), "a converted ISRC is 12 letters and digits");
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static SkippingDialogs dialogs;
  SvSetOlderDocDialogs(&dialogs);
  const auto parts = fuzz::SplitParts(fuzz::AsText(data, size));
  const fs::path folder = fuzz::ScratchDir() / "older_document";
  std::error_code ignored;
  fs::create_directories(folder, ignored);
  const fs::path audio = folder / "take.wav";
  if (!fs::exists(audio)) fuzz::WriteFile(audio, "RIFF");

  const auto bytes = std::span(reinterpret_cast<const uint8_t*>(parts[0].data()), parts[0].size());
  CheckRegionRecord(bytes, audio);

  const fs::path path = folder / "Old.sv2";
  fuzz::WriteFile(path, parts[0]);
  const fs::path sidecar = platform::carbon::appleDoublePath(path);
  if (parts.size() > 1) fuzz::WriteFile(sidecar, parts[1]);
  else fs::remove(sidecar, ignored);

  SvDocPackageContents contents;
  if (SvOlderDoc_Read(contents, path.string())) {
    fuzz::Require(contents.documentData.has_value() && contents.documentData->isDictionary(),
                  "a converted document has its dictionary");
    fuzz::Require(SvPlist_ToXMLData(*contents.documentData).has_value(), "a converted document can be saved");
    fuzz::Require(!contents.displayState.has_value(), "a converted document has no display state");
    CheckCodes(*contents.documentData);
  } else {
    fuzz::Require(!contents.documentData.has_value() && !contents.masteringInfo.has_value(),
                  "a refused document leaves nothing behind");
  }
  SvSetOlderDocDialogs(nullptr);
  return 0;
}
