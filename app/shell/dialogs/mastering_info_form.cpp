#include "app/shell/dialogs/mastering_info_form.h"

#include <ctime>

using platform::foundation::PlistDictionary;
using platform::foundation::PropertyList;

namespace {

struct FieldKey {
  const char* group;
  const char* key;  // null: the text is not stored
  const char* flag;
};

constexpr FieldKey kFieldKeys[SvMasteringInfoForm::kFieldCount] = {
    {"MasterInfo", "SessionID", "SessionID_p"}, {"MasterInfo", "Date", "Date_p"},
    {"MasterInfo", "Time", "Time_p"},           {"MasterInfo", "Company", "Company_p"},
    {"MasterInfo", "Studio", "Studio_p"},       {"MasterInfo", "Engineer", "Engineer_p"},
    {"MasterInfo", "Comment1", "Comment1_p"},   {"MasterInfo", "DiscTitle", "DiscTitle_p"},
    {"MasterInfo", "Client", "Client_p"},       {"MasterInfo", "Artist", "Artist_p"},
    {"MasterInfo", "Copyright", "Copyright_p"}, {"MasterInfo", "Producer", "Producer_p"},
    {"SourceInfo", "Media", "Media_p"},         {"SourceInfo", "BitSR", "BitSR_p"},
    {"Processing", nullptr, "Dither_p"},        {"Processing", nullptr, "Plugins_p"},
};
constexpr const char* kGroups[] = {"MasterInfo", "SourceInfo", "Processing"};

bool flagIn(const PropertyList& group, const char* key) {
  const PropertyList* value = group.find(key);
  if (value == nullptr) return false;
  if (const bool* flag = value->asBoolean()) return *flag;
  if (const auto number = value->numberValue()) return *number != 0;
  return false;
}

std::string textIn(const PropertyList& group, const char* key) {
  const PropertyList* value = group.find(key);
  const std::string* text = value ? value->asString() : nullptr;
  return text ? *text : std::string();
}

const PropertyList* dictionaryIn(const PropertyList& info, const char* key) {
  const PropertyList* group = info.find(key);
  return group && group->isDictionary() ? group : nullptr;
}

std::string formatted(std::chrono::system_clock::time_point when, const char* format) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  localtime_r(&seconds, &local);
  char buffer[64];
  const size_t length = std::strftime(buffer, sizeof buffer, format, &local);
  return std::string(buffer, length);
}

}  // namespace

const std::array<const char*, SvMasteringInfoForm::kTocCount> SvMasteringInfoForm::kTocKeys = {
    "TrStart_p", "TrName_p", "TrLen_p", "TrStop_p", "PauseLen_p",
    "CopyP_p",   "PEmph_p",  "ISRC_p",  "TrComm_p", "IndxPnts_p"};

void SvMasteringInfoForm::readFromDict(const PropertyList& info) {
  for (int field = 0; field < kFieldCount; ++field) {
    const FieldKey& names = kFieldKeys[field];
    const PropertyList* group = dictionaryIn(info, names.group);
    if (group == nullptr) continue;
    if (names.key != nullptr) texts[field] = textIn(*group, names.key);
    include[field] = flagIn(*group, names.flag);
  }
  if (const PropertyList* group = dictionaryIn(info, "TocInfo"))
    for (int box = 0; box < kTocCount; ++box) toc[box] = flagIn(*group, kTocKeys[box]);
}

PropertyList SvMasteringInfoForm::writeToDict() const {
  PlistDictionary groups[3];
  for (int field = 0; field < kFieldCount; ++field) {
    const FieldKey& names = kFieldKeys[field];
    for (int g = 0; g < 3; ++g) {
      if (std::string(names.group) != kGroups[g]) continue;
      if (names.key != nullptr) groups[g][names.key] = texts[field];
      groups[g][names.flag] = include[field];
    }
  }
  PlistDictionary tocInfo;
  for (int box = 0; box < kTocCount; ++box) tocInfo[kTocKeys[box]] = toc[box];
  PlistDictionary info;
  info["InfoVersion"] = 1;
  for (int g = 0; g < 3; ++g) info[kGroups[g]] = std::move(groups[g]);
  info["TocInfo"] = std::move(tocInfo);
  return info;
}

void SvMasteringInfoForm::setNow(std::chrono::system_clock::time_point now) {
  texts[kTime] = formatted(now, "%H:%M");
  include[kTime] = true;
}

void SvMasteringInfoForm::setToday(std::chrono::system_clock::time_point now) {
  texts[kDate] = formatted(now, "%x");
  include[kDate] = true;
}
