#pragma once
// The built-in plug-in library: the start-up scan that creates every table
// row once to learn its names and channel configurations, the loader that
// turns each usable plug-in into a descriptor, and the GUI toolkit the
// plug-in shells need, started once for all libraries with a 50 ms pulse.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/plugins/loader.h"

// What the library needs of the GUI toolkit. Until a toolkit is installed
// the start succeeds and does nothing.
struct SToolkitSeam {
  bool (*start)(const char* applicationName) = nullptr;
  void (*stop)() = nullptr;
  void (*pulse)() = nullptr;
};
void SetToolkitSeam(const SToolkitSeam& seam);
bool ToolkitStarted();

struct TPlugInfo {
  std::string longName;
  std::string category;
  std::string shortName;
  bool hasShortName = false;
  int32_t id = 0;
  int32_t flags = 10;
  bool hasEditor = false;
  int32_t monoConfig = -1;
  int32_t stereoConfig = -1;
  std::unique_ptr<TPlugInfo> next;
};

class CDSPLibPlugList {
 public:
  static constexpr uint32_t kInfoBit8 = 0x100;

  CDSPLibPlugList();
  ~CDSPLibPlugList();
  CDSPLibPlugList(const CDSPLibPlugList&) = delete;
  CDSPLibPlugList& operator=(const CDSPLibPlugList&) = delete;

  int32_t GetCount() const { return count_; }
  // Null when the list is shorter.
  TPlugInfo* GetRecord(int32_t index) const;
  void Append(std::unique_ptr<TPlugInfo> record);

 private:
  void Scan();

  std::unique_ptr<TPlugInfo> first_;
  int32_t count_ = 0;
};

class CDSPLibLoader;

class CDSPLibDescriptor : public CKestinPlugInDescriptor {
 public:
  static constexpr int32_t kMakerCode = FourCC("brst");

  // One descriptor per layout the plug-in has: `channels` 1 for its
  // mono-to-mono configuration, 2 for its stereo-to-stereo one.
  CDSPLibDescriptor(const TPlugInfo& record, CDSPLibLoader* loader, int32_t channels = 2);
  CZEPTPlugInProcessor* CreateInstance(int32_t argument) override;
  int32_t GetConfigurationIndex() const override {
    return NumIns() == 1 ? record_->monoConfig : record_->stereoConfig;
  }
  bool HasEditor() const override { return record_->hasEditor; }
  bool IsBuiltIn() const override { return true; }

 private:
  const TPlugInfo* record_;
  CDSPLibLoader* loader_;
};

class CDSPLibLoader : public CKestinLoader {
 public:
  static constexpr int32_t kType = 21;

  explicit CDSPLibLoader(CKestinLoaderList* registry);
  // The plug list goes first, then (as a loader) the descriptors.
  ~CDSPLibLoader() override;

 private:
  std::unique_ptr<CDSPLibPlugList> plugList_;
};
