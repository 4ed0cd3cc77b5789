#pragma once
// Named engine objects (loaders, descriptors, processors, buffers) and the
// integer parameters of processors (faders).

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/regions/region_list.h"

class CNamedObject {
 public:
  CNamedObject() = default;
  CNamedObject(const CNamedObject&) = delete;
  CNamedObject& operator=(const CNamedObject&) = delete;
  virtual ~CNamedObject() = default;

  virtual void SetCFName(const std::string& name);
  // The name, or "<no name>" while none is set.
  virtual const std::string& GetCFName() const;

 private:
  std::string name_;
  bool hasName_ = false;
};

// The name layout of the plug-in framework's named entries.
struct SNamedEntry {
  const char* longName = "";
  const char* shortName = nullptr;
  const char* prefix = nullptr;
};

// Writes the entry's display name into `buffer` (at most size - 1 characters),
// falling back to the short name when the long one does not fit.
void GetNamedEntryName(const SNamedEntry& entry, char* buffer, size_t size);

class CZEPTFader;

// Whoever owns a fader hears about its changes through this.
class CFaderOwner {
 public:
  virtual ~CFaderOwner() = default;
  virtual int FaderChanged(CZEPTFader* fader, int requestedValue, bool notify) = 0;
};

// A fader's automation envelopes are regions in the playback lane of its
// region list.
class CZEPTFader : public CNamedObject, public CZEPTRegionList {
 public:
  CZEPTFader(const std::string& name, const std::string& shortName, const std::string& unit,
             int maximum, CFaderOwner* owner, bool signedDisplay);

  virtual float GetValueAsFloat() const;
  virtual int GetValueRounded() const;
  virtual int SetValueFromFloat(float value, bool notify);
  virtual int SetValueFromInt(int value, bool notify);
  virtual int GetValue() const;
  virtual int SetValue(int value, bool notify);
  virtual int GetMaximum() const;
  virtual bool IsHidden() const;
  virtual bool IsReadOnly() const;
  virtual void GetShortName(char* buffer, size_t size) const;
  virtual int SetValueFromText(const char* text, bool notify);
  virtual int ValueText(char* buffer, size_t size, int value);
  // Trims a "%f" text of a value to the decimals this fader's values need.
  virtual void FormatNumberText(const char* source, char* buffer, size_t size);
  virtual void GetUnit(char* buffer, size_t size) const;

  CFaderOwner* Owner() const { return owner_; }

  // The automation value at a timeline position: the envelope of the
  // automation region covering it, or 0 where no region does. Stepping on by
  // one frame reuses the region's running envelope state.
  float ValueAtPosition(int32_t position);

 private:
  void ComputeDecimals();

  int maximum_;
  std::atomic<int> value_{0};
  CFaderOwner* owner_;
  bool signedDisplay_;
  std::string shortName_;
  std::string unit_;
  int decimals_ = 0;
  bool decimalsComputed_ = false;
};
