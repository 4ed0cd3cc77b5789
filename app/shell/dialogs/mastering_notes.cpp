#include "app/shell/dialogs/mastering_notes.h"

#include "app/document/doc_data.h"
#include "app/document/time_format.h"
#include "app/prefs/prefs_sv2.h"
#include "platform/foundation/atomic_file.h"
#include "platform/foundation/string_tables.h"

using platform::foundation::PropertyList;

namespace {

constexpr std::string_view kStrTextInfo = "StrTextInfo";

std::string word(const char* english) { return platform::foundation::localizedString(english, kStrTextInfo); }

bool flagIn(const PropertyList* group, const char* key) {
  const PropertyList* value = group ? group->find(key) : nullptr;
  if (value == nullptr) return false;
  if (const bool* flag = value->asBoolean()) return *flag;
  if (const auto number = value->numberValue()) return *number != 0;
  return false;
}

std::optional<std::string> textIn(const PropertyList* group, const char* key) {
  const PropertyList* value = group ? group->find(key) : nullptr;
  const std::string* text = value ? value->asString() : nullptr;
  return text ? std::optional<std::string>(*text) : std::nullopt;
}

struct MasterItem {
  const char* key;
  const char* label;
};
constexpr MasterItem kMasterItems[] = {
    {"SessionID", "Session ID:"}, {"Date", "Date:"},         {"Time", "Time:"},
    {"Company", "Company:"},      {"Studio", "Studio:"},     {"Engineer", "Engineer:"},
    {"Comment1", "Comment:"},     {"DiscTitle", "Disc Title:"}, {"Client", "Client:"},
    {"Artist", "Artist:"},        {"Copyright", "Copyright:"}, {"Producer", "Producer:"},
};

void appendMasterInfo(const PropertyList& info, std::string& out) {
  const PropertyList* master = info.find("MasterInfo");
  for (const MasterItem& item : kMasterItems)
    if (flagIn(master, (std::string(item.key) + "_p").c_str()))
      SvMasteringNotes_AppendLine(word(item.label), textIn(master, item.key), out);
  out += '\n';
}

void appendSource(const PropertyList& info, std::string& out) {
  const PropertyList* source = info.find("SourceInfo");
  const bool media = flagIn(source, "Media_p");
  const bool bitSr = flagIn(source, "BitSR_p");
  if (!media && !bitSr) return;
  SvMasteringNotes_AppendLine(word("Source"), std::nullopt, out);
  if (media) SvMasteringNotes_AppendLine(word("Media:"), textIn(source, "Media"), out);
  if (bitSr) SvMasteringNotes_AppendLine(word("Bit/SR:"), textIn(source, "BitSR"), out);
  out += '\n';
}

void appendTocHeader(const SvDocData& docData, std::string& out) {
  SvMasteringNotes_AppendLine(word("TOC Info"), std::nullopt, out);
  SvMasteringNotes_AppendLine(word("Number of Tracks:"), std::to_string(docData.numTracks()), out);
  SvMasteringNotes_AppendLine(word("Disc Duration:"), SvStringFromAudioFrames(docData.audioLength()), out);
  const auto& code = docData.upcEanCode();
  const bool shown = code && (code->size() == 12 || code->size() == 13);
  SvMasteringNotes_AppendLine(word("UPC/EAN Code:"), shown ? *code : word("none"), out);
}

void appendColumnTitles(const SvNotesColumns& columns, std::string& out) {
  out += '\n';
  out += word("Track");
  const std::pair<bool, const char*> titles[] = {
      {columns.start, "Start"}, {columns.name, "Name"},   {columns.length, "Length"},
      {columns.stop, "Stop"},   {columns.pause, "Pause"}, {columns.copy, "CP"},
      {columns.emphasis, "PE"}, {columns.isrc, "ISRC"},   {columns.comment, "Comment"}};
  for (const auto& [on, title] : titles)
    if (on) out += '\t' + word(title);
  out += '\n';
}

std::string scmsWord(int value) {
  switch (value) {
    case 0: return word("free");
    case 1: return word("original");
    case 2: return word("copy");
    default: return {};
  }
}

void appendTrackRows(const SvDocData& docData, const SvNotesColumns& columns, std::string& out) {
  int64_t position = 0;
  int number = 0;
  for (const auto& track : docData.tracksArray()) {
    const SvRegionMarker* marker = track->trackStart();
    const int64_t pause = track->pauseLength();
    const int64_t length = track->trackLength();
    auto cell = [&out](bool on, const std::string& text) {
      if (on) out += '\t' + text;
    };
    out += std::to_string(++number);
    cell(columns.start, SvStringFromAudioFrames(position + pause));
    const SvTrackData* data = marker->trackData();
    cell(columns.name, data ? data->cdTextInfo().title : std::string());
    cell(columns.length, SvStringFromAudioFrames(length));
    position += pause + length;
    cell(columns.stop, SvStringFromAudioFrames(position));
    cell(columns.pause, SvStringFromAudioFrames(pause));
    cell(columns.copy, scmsWord(marker->scmsValue()));
    cell(columns.emphasis, word(marker->preEmphasis() ? "yes" : "no"));
    const auto isrc = marker->isrcCode();
    cell(columns.isrc, isrc && isrc->size() == 12 ? *isrc : word("none"));
    cell(columns.comment, marker->comm());
    out += '\n';
    if (!columns.indexes) continue;
    for (const SvRegionMarker* index : track->fileMarkers()) {
      cell(columns.start, SvStringFromAudioFrames(index->absTime()));
      cell(columns.name, index->name());
      out += '\n';
    }
  }
}

}  // namespace

SvNotesColumns SvNotesColumns::fromPrefs(const SvPrefsSv2& prefs) {
  SvNotesColumns columns;
  columns.start = prefs.showInfo_TextColStart();
  columns.name = prefs.showInfo_TextColName();
  columns.length = prefs.showInfo_TextColLength();
  columns.stop = prefs.showInfo_TextColStop();
  columns.pause = prefs.showInfo_TextColPause();
  columns.copy = prefs.showInfo_TextColCopy();
  columns.emphasis = prefs.showInfo_TextColEmph();
  columns.isrc = prefs.showInfo_TextColIsrc();
  columns.comment = prefs.showInfo_TextColComm();
  columns.indexes = prefs.showInfo_TextColIndexes();
  return columns;
}

void SvMasteringNotes_AppendLine(const std::string& label, const std::optional<std::string>& value,
                                 std::string& target) {
  target += label;
  if (value) target += '\t' + *value;
  target += '\n';
}

std::string SvMasteringNotes_BuildText(const PropertyList& masteringInfo, const SvDocData& docData,
                                       const SvNotesColumns& columns) {
  std::string out;
  appendMasterInfo(masteringInfo, out);
  appendSource(masteringInfo, out);
  appendTocHeader(docData, out);
  appendColumnTitles(columns, out);
  appendTrackRows(docData, columns, out);
  out += '\n';
  return out;
}

bool SvMasteringNotes_WriteFile(const std::filesystem::path& path, const std::string& text, std::string* error) {
  return platform::foundation::writeFileAtomically(path, text, error);
}
