#include "engine/named_object.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/regions/automation_region.h"

namespace {

const std::string kNoName = "<no name>";

void CopyCut(const std::string& text, char* buffer, size_t size) {
  if (!buffer || size == 0) return;
  const size_t n = std::min(text.size(), size - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
}

// Decimals up to the last non-zero digit among the first three after the point.
int DecimalsOf(const char* text) {
  const char* point = std::strchr(text, '.');
  if (!point) return 0;
  int decimals = 0;
  for (int i = 1; i <= 3 && point[i] >= '0' && point[i] <= '9'; ++i) {
    if (point[i] != '0') decimals = i;
  }
  return decimals;
}

}  // namespace

void CNamedObject::SetCFName(const std::string& name) {
  name_ = name;
  hasName_ = true;
}

const std::string& CNamedObject::GetCFName() const { return hasName_ ? name_ : kNoName; }

void GetNamedEntryName(const SNamedEntry& entry, char* buffer, size_t size) {
  if (!buffer || size == 0) return;
  const std::string longName = entry.longName ? entry.longName : "";
  const bool hasShort = entry.shortName != nullptr;
  if (entry.prefix) {
    const std::string prefix = entry.prefix;
    const bool tooLong = prefix.size() + longName.size() > size;
    std::snprintf(buffer, size, "%s%s", prefix.c_str(),
                  (hasShort && tooLong) ? entry.shortName : longName.c_str());
    return;
  }
  const bool useShort = hasShort && longName.size() > size - 1;
  CopyCut(useShort ? std::string(entry.shortName) : longName, buffer, size);
}

CZEPTFader::CZEPTFader(const std::string& name, const std::string& shortName,
                       const std::string& unit, int maximum, CFaderOwner* owner,
                       bool signedDisplay)
    : maximum_(maximum), owner_(owner), signedDisplay_(signedDisplay),
      shortName_(shortName), unit_(unit) {
  SetCFName(name);
}

float CZEPTFader::GetValueAsFloat() const { return static_cast<float>(GetValue()); }

int CZEPTFader::GetValueRounded() const { return static_cast<int>(GetValueAsFloat() + 0.5f); }

int CZEPTFader::SetValueFromFloat(float value, bool notify) {
  if (!(value >= 0.0f) || value > static_cast<float>(GetMaximum())) return 0;
  SetValue(static_cast<int>(value), notify);
  return 1;
}

int CZEPTFader::SetValueFromInt(int value, bool notify) {
  return SetValueFromFloat(static_cast<float>(value), notify);
}

int CZEPTFader::GetValue() const { return value_.load(std::memory_order_relaxed); }

int CZEPTFader::SetValue(int value, bool notify) {
  value_.store(value <= 0 ? 0 : std::min(value, maximum_), std::memory_order_relaxed);
  if (notify && owner_) return owner_->FaderChanged(this, value, notify);
  return 1;
}

int CZEPTFader::GetMaximum() const { return maximum_; }
bool CZEPTFader::IsHidden() const { return false; }
bool CZEPTFader::IsReadOnly() const { return false; }

void CZEPTFader::GetShortName(char* buffer, size_t size) const { CopyCut(shortName_, buffer, size); }

int CZEPTFader::SetValueFromText(const char* text, bool notify) {
  if (!text) return 0;
  return SetValueFromFloat(static_cast<float>(std::strtod(text, nullptr)), notify);
}

int CZEPTFader::ValueText(char*, size_t, int) { return 0; }

void CZEPTFader::ComputeDecimals() {
  const int saved = GetValue();
  bool anyNegative = false;
  int decimals = 0;
  char text[64];
  for (int v = 0; v <= GetMaximum(); ++v) {
    SetValue(v, false);
    std::snprintf(text, sizeof text, "%f", GetValueAsFloat());
    decimals = std::max(decimals, DecimalsOf(text));
    anyNegative = anyNegative || std::strchr(text, '-') != nullptr;
  }
  if (!anyNegative) signedDisplay_ = false;
  decimals_ = std::min(decimals, 3);
  decimalsComputed_ = true;
  SetValue(saved, false);
}

void CZEPTFader::FormatNumberText(const char* source, char* buffer, size_t size) {
  if (!decimalsComputed_) ComputeDecimals();
  if (!buffer || size == 0) return;
  buffer[0] = '\0';
  if (size < 2 || !source) return;
  size_t out = 0;
  if (signedDisplay_ && source[0] != '-' && source[0] != '0') buffer[out++] = '+';
  int digitsAfterPoint = -1;  // -1 while before the point
  for (const char* c = source; *c && out < size - 1; ++c) {
    if (*c == '.') {
      if (decimals_ == 0) break;
      digitsAfterPoint = 0;
    } else if (digitsAfterPoint >= 0) {
      if (digitsAfterPoint == decimals_) break;
      ++digitsAfterPoint;
    }
    buffer[out++] = *c;
  }
  buffer[out] = '\0';
}

void CZEPTFader::GetUnit(char* buffer, size_t size) const { CopyCut(unit_, buffer, size); }

float CZEPTFader::ValueAtPosition(int32_t position) {
  auto* region = dynamic_cast<CZEPTAutomationRegion*>(Find(CZEPTRegion::kPlaybackLane, position));
  return region ? region->ValueAt(position) : 0.0f;
}
