#include "engine/plugins/unit_loader.h"

#include <cstring>
#include <memory>
#include <mutex>

#include "au-cache/plugin_info.h"
#include "au-cache/properties_info.h"
#include "engine/engine_globals.h"
#include "engine/plugins/unit_processor.h"

namespace au = platform::audiounit;

namespace {

// Loaders are made and deleted on the main thread at engine start.
struct UnitLoaderState {
  std::mutex mutex;
  PLVCacheOptions options;
  int32_t liveLoaders = 0;
  std::unique_ptr<SvAUCacheController> controller;
};

// Never destroyed: the catalogue's loaders, statics themselves, may go
// after it at exit and still count themselves off here.
UnitLoaderState& State() {
  static UnitLoaderState* state = new UnitLoaderState();
  return *state;
}

// A status read as a 16-bit value, as the cache stores it.
int16_t Status16(int value) { return static_cast<int16_t>(value); }

// Whether a unit's properties still have to be read.
bool PropertiesPending(const PLVPlugInInfo& unit) {
  const int16_t p = Status16(unit.propertiesStatus());
  if (p < -5) return true;
  if (p <= -2) return false;
  if (p == 1) return unit.propertiesInfo() == nullptr;
  return true;
}

}  // namespace

void SetUnitCacheOptions(const PLVCacheOptions& options) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().options = options;
}

const au::ComponentDescription* SvAUCacheController::SearchMasks(size_t* count) {
  static const au::ComponentDescription masks[] = {{au::fourCharCode("aufx"), 0, 0, 0, 0},
                                                   {au::fourCharCode("aumf"), 0, 0, 0, 0}};
  *count = 2;
  return masks;
}

SvAUCacheController::SvAUCacheController(CAudioUnitsLoader* loader) : loader_(loader) {
  printSplashText(PLVCache::defaultSplashScreenTextSearching());
  size_t maskCount = 0;
  const au::ComponentDescription* masks = SearchMasks(&maskCount);
  PLVCacheOptions options;
  {
    std::lock_guard<std::mutex> lock(State().mutex);
    options = State().options;
  }
  auCache_ = PLVCache::newSharedAUCache(std::nullopt, kHostName, true, masks, maskCount, this, options);
  printSplashText(PLVCache::defaultSplashScreenTextUpdating());

  std::vector<PLVPlugInInfo*> pending;
  uint32_t incompatible = 0;
  bool disabledAny = false;
  if (auCache_) {
    for (PLVPlugInInfo* unit : auCache_->audioUnits()) {
      if (unit->isDisabled()) continue;
      const int16_t status = Status16(unit->auvalStatus());
      if (status == kPLVNotYetValidated || status == kPLVInternalError) {
        pending.push_back(unit);
        continue;
      }
      if (status != kPLVValidated && unit->isUserModified() &&
          Status16(unit->propertiesStatus()) == kPLVPropertiesRead && unit->propertiesInfo())
        ++incompatible;
      if (PropertiesPending(*unit)) pending.push_back(unit);
    }
    if (!pending.empty()) {
      const uint32_t disabled = auCache_->performPendingValidationAndPropertyUpdatesForAudioUnits(pending, this);
      // The alerts' texts send the user to the manager: they offer it, and
      // what the user changes there holds for the units kept below.
      if (disabled > 0 && auCache_->alertAboutDisabledAUs(disabled, true)) runPluginManager();
    }
    if (incompatible != 0 && auCache_->alertAboutIncompatibleAUs(incompatible, true)) runPluginManager();
    for (PLVPlugInInfo* unit : auCache_->audioUnits()) {
      if (unit->isDisabled() || !unit->propertiesInfo()) continue;
      if (propertiesAllowForStereoUsage(unit->propertiesInfo())) {
        usableAUs_.push_back(unit);
      } else {
        unit->setDisabled(true);
        disabledAny = true;
      }
    }
    // The disabled marks belong to this host's row; keep them for the next run.
    if (disabledAny) auCache_->save();
  }
  printSplashText("");
}

void SvAUCacheController::runPluginManager() const {
  if (auto* manager = EngineGlobals().pluginManagerCallback) manager();
}

void SvAUCacheController::printSplashText(const std::string& text) const {
  if (!loader_) return;
  if (auto* splash = EngineGlobals().splashCallback) splash(text.c_str());
}

std::optional<bool> SvAUCacheController::plvcacheShouldManageFoundAudioUnit(PLVPlugInInfo& unit) {
  printSplashText(PLVCache::defaultSplashScreenTextSearching() + "\n" + unit.manufacturer() + ": " + unit.name());
  return true;
}

bool SvAUCacheController::propertiesAllowForStereoUsage(const PLVPropertiesInfo* info) {
  if (!info) return false;
  const auto& data = info->supportedNumChannels();
  if (!data) return true;
  const size_t pairs = data->size() / 4;
  for (size_t i = 0; i < pairs; ++i) {
    int16_t ins = 0, outs = 0;
    std::memcpy(&ins, data->data() + i * 4, 2);
    std::memcpy(&outs, data->data() + i * 4 + 2, 2);
    if ((ins == 2 || ins < 0) && (outs == 2 || outs < 0)) return true;
  }
  return false;
}

// --- Descriptors and the loader ----------------------------------------------------

CAudioUnitsDescriptor::CAudioUnitsDescriptor(const std::string& unitName, const std::string& manufacturerName,
                                             int32_t numIns, int32_t numOuts,
                                             const au::ComponentDescription& description, au::Component component,
                                             bool hasEditor)
    : description_(description), component_(component), hasEditor_(hasEditor) {
  SetCFName("Audio Units:" + manufacturerName + ":" + unitName);
  SetNumIns(numIns);
  SetNumOuts(numOuts);
  SetReservedValue(0);
  SetUniqueID(static_cast<int32_t>(description.subtype));
  SetFlags(0);
  SetSubID(static_cast<int32_t>(description.manufacturer));
  // At most eight characters of the name; a longer one ends in a full stop.
  std::string shortName = "...........";
  shortName.replace(0, std::min<size_t>(unitName.size(), 8), unitName.substr(0, 8));
  if (unitName.size() <= 8) shortName.resize(unitName.size());
  SetShortName(shortName.c_str());
  const uint32_t block[3] = {description.type, description.subtype, description.manufacturer};
  SetData(block, sizeof block);
}

CZEPTPlugInProcessor* CAudioUnitsDescriptor::CreateInstance(int32_t) { return new CZEPTAudioUnitProcessor(this); }

CAudioUnitsLoader::CAudioUnitsLoader(CKestinLoaderList* registry)
    : CKestinLoader(registry, kType, "AudioUnit plugin loader") {
  UnitLoaderState& s = State();
  if (s.liveLoaders++ != 0) return;
  s.controller = std::make_unique<SvAUCacheController>(this);
  for (PLVPlugInInfo* unit : s.controller->audioUnits()) {
    const au::ComponentDescription description{unit->typeID(), unit->subTypeID(), unit->manufacturerID(), 0, 0};
    AddDescriptor(
        new CAudioUnitsDescriptor(unit->name(), unit->manufacturer(), 2, 2, description, unit->component(), true));
  }
}

CAudioUnitsLoader::~CAudioUnitsLoader() {
  UnitLoaderState& s = State();
  if (s.liveLoaders > 0 && --s.liveLoaders == 0) s.controller.reset();
}
