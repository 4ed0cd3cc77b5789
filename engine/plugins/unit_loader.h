#pragma once
// Third-party plug-ins ("units") reach the engine through the unit cache:
// the cache controller creates the cache for this host, lets it validate
// and read the properties of units that need it, keeps the units that can
// run on a stereo bus and disables the others for this host. The loader
// makes one descriptor per usable unit.

#include <cstdint>
#include <string>
#include <vector>

#include "au-cache/cache.h"
#include "au-cache/delegate.h"
#include "engine/plugins/loader.h"
#include "platform/audiounit/component.h"

class PLVPlugInInfo;
class PLVPropertiesInfo;
class CAudioUnitsLoader;

// Where the cache keeps its store, how many validations run at once, ...;
// the defaults serve the application, tests point it elsewhere.
void SetUnitCacheOptions(const PLVCacheOptions& options);

class SvAUCacheController : public PLVCacheDelegate {
 public:
  static constexpr const char* kHostName = "Senvola";

  explicit SvAUCacheController(CAudioUnitsLoader* loader);
  const std::vector<PLVPlugInInfo*>& audioUnits() const { return usableAUs_; }
  void printSplashText(const std::string& text) const;
  // The manager, when the program registered one (nothing in a process
  // without windows).
  void runPluginManager() const;
  std::optional<bool> plvcacheShouldManageFoundAudioUnit(PLVPlugInInfo& unit) override;
  // A unit that can take and give two channels (or states no channels).
  static bool propertiesAllowForStereoUsage(const PLVPropertiesInfo* info);
  // The search masks: effects and music effects.
  static const platform::audiounit::ComponentDescription* SearchMasks(size_t* count);

 private:
  PLVCache* auCache_ = nullptr;
  std::vector<PLVPlugInInfo*> usableAUs_;
  CAudioUnitsLoader* loader_;
};

class CAudioUnitsDescriptor : public CKestinPlugInDescriptor {
 public:
  CAudioUnitsDescriptor(const std::string& unitName, const std::string& manufacturerName, int32_t numIns,
                        int32_t numOuts, const platform::audiounit::ComponentDescription& description,
                        platform::audiounit::Component component, bool hasEditor);
  CZEPTPlugInProcessor* CreateInstance(int32_t argument) override;
  bool HasEditor() const override { return hasEditor_; }

  const platform::audiounit::ComponentDescription& Description() const { return description_; }
  platform::audiounit::Component GetComponent() const { return component_; }

 private:
  platform::audiounit::ComponentDescription description_;
  platform::audiounit::Component component_;
  bool hasEditor_;
};

class CAudioUnitsLoader : public CKestinLoader {
 public:
  static constexpr int32_t kType = 22;

  explicit CAudioUnitsLoader(CKestinLoaderList* registry);
  ~CAudioUnitsLoader() override;
};
