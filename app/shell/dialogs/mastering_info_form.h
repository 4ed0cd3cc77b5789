#pragma once
// The mastering-info dialog as values: sixteen texts with their include
// boxes on the master-info, source and processing tabs, and the ten TOC-info
// boxes; read from and written to the document's mastering-info dictionary.

#include <array>
#include <chrono>
#include <string>

#include "platform/foundation/property_list.h"

struct SvMasteringInfoForm {
  enum Field : int {
    kSessionID, kDate, kTime, kCompany, kStudio, kEngineer, kClientComment, kDiscTitle,
    kClient, kArtist, kCopyright, kProducer, kSourceMedia, kSourceBitSr, kDithering, kPlugIns,
    kFieldCount
  };
  static constexpr int kTocCount = 10;
  // The dictionary keys of the TOC-info boxes, in their order on the tab.
  static const std::array<const char*, kTocCount> kTocKeys;

  int tab = 0;
  std::array<std::string, kFieldCount> texts{};
  std::array<bool, kFieldCount> include{};
  std::array<bool, kTocCount> toc{};

  // Each tab from its own sub-dictionary; a missing sub-dictionary leaves
  // its tab as it is, a missing entry inside one empties the field or
  // clears the box.
  void readFromDict(const platform::foundation::PropertyList& info);
  // A new dictionary of every tab with "InfoVersion" 1. The dithering and
  // plug-ins texts are not kept, only their include flags.
  platform::foundation::PropertyList writeToDict() const;

  // Starting to type into a field ticks its include box.
  void textEditingBegan(Field field) { include[field] = true; }
  // The Time and Date buttons: the moment in the current locale's short
  // styles, and the include box ticked.
  void setNow(std::chrono::system_clock::time_point now);
  void setToday(std::chrono::system_clock::time_point now);
};
