#include "app/window/controller/window_rules.h"

#include <cstdio>

#include "platform/foundation/string_tables.h"

std::string SvDocw_WindowTitle(const std::string& displayName) {
  const size_t dot = displayName.rfind('.');
  if (dot != std::string::npos && dot > 0 && displayName.substr(dot + 1) == "sv3") return displayName.substr(0, dot);
  return displayName;
}

std::string SvDocw_NumberOfTracksText(int tracks) {
  using platform::foundation::localizedString;
  if (tracks == 1) return localizedString("1 Track", "StrLocalized");
  const std::string format = localizedString("%d Tracks", "StrLocalized");
  // The table's text is a format of one number; anything else falls back.
  const size_t at = format.find("%d");
  if (at == std::string::npos || format.find('%', at + 2) != std::string::npos) return std::to_string(tracks) + " Tracks";
  return format.substr(0, at) + std::to_string(tracks) + format.substr(at + 2);
}

double SvDocw_NumberOfTracksLeft(double superviewWidth, double labelWidth) { return superviewWidth - 6 - labelWidth; }

bool SvDocw_NumberOfTracksFits(double labelLeft, double durationRight) { return !(labelLeft < durationRight); }

double SvDocwSplit_ConstrainMin(double overviewHeight) { return overviewHeight + 45 + 120; }
double SvDocwSplit_ConstrainMax(double splitHeight) { return splitHeight - 110; }
double SvDocwSplit_ConstrainPosition(double proposed) { return proposed < 215 ? 45 : proposed; }
