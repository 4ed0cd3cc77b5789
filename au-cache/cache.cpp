#include "au-cache/cache.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "au-cache/alerts.h"
#include "au-cache/listing_store.h"
#include "au-cache/localized.h"
#include "au-cache/model.h"
#include "au-cache/transformers.h"
#include "au-cache/user_dict.h"
#include "au-cache/window_side.h"
#include "platform/carbon/folders.h"

namespace au = platform::audiounit;
namespace cd = platform::coredata;

namespace {

std::unique_ptr<PLVCache>& sharedInstance() {
  static std::unique_ptr<PLVCache> instance;
  return instance;
}

// The running program's name, the identity of a host that gives none.
std::string mainProgramIdentifier() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string("unknown") : exe.filename().string();
}

// Only the user's own cache folder: in a shared temporary folder another
// user could put a store of theirs in our place, or read ours.
std::optional<std::filesystem::path> defaultStoreFolder() { return platform::carbon::userCacheFolder(); }

// A free name beside the damaged store, so that nothing of it is lost.
std::filesystem::path asideName(const std::filesystem::path& store) {
  const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
  for (int n = 0;; ++n) {
    std::filesystem::path candidate = store;
    candidate += ".damaged-" + std::to_string(stamp) + (n ? "-" + std::to_string(n) : "");
    std::error_code ec;
    if (!std::filesystem::exists(candidate, ec)) return candidate;
  }
}

constexpr au::ComponentDescription kDefaultMasks[] = {
    {au::fourCharCode("aufx"), 0, 0, 0, 0}, {au::fourCharCode("aumf"), 0, 0, 0, 0},
    {au::fourCharCode("aumu"), 0, 0, 0, 0}, {au::fourCharCode("augn"), 0, 0, 0, 0},
    {au::fourCharCode("aufc"), 0, 0, 0, 0}, {au::fourCharCode("auol"), 0, 0, 0, 0},
    {au::fourCharCode("aumx"), 0, 0, 0, 0}, {au::fourCharCode("aupn"), 0, 0, 0, 0},
    {au::fourCharCode("auou"), 0, 0, 0, 0},
};

}  // namespace

unsigned PLVCache::slotCountForProcessors(long reported) {
  if (reported < 1) return 1;
  return reported > static_cast<long>(kMaxSlots) ? kMaxSlots : static_cast<unsigned>(reported);
}

std::string PLVCache::defaultSplashScreenTextSearching() { return PLVLocalized("Searching for Audio Unit plug-ins..."); }
std::string PLVCache::defaultSplashScreenTextUpdating() {
  return PLVLocalized("Updating information about Audio Unit plug-ins...");
}

PLVCache* PLVCache::sharedAUCache() { return sharedInstance().get(); }

void PLVCache::releaseSharedAUCache() { sharedInstance().reset(); }

PLVCache* PLVCache::newSharedAUCache(std::optional<std::string> hostID, const std::string& hostName, bool usesValidation,
                                     const au::ComponentDescription* masks, std::size_t masksCount,
                                     PLVCacheDelegate* delegate, const PLVCacheOptions& options) {
  sharedInstance().reset();
  PLVRegisterValueTransformers();
  std::unique_ptr<PLVCache> cache(
      new PLVCache(hostID ? *hostID : mainProgramIdentifier(), hostName, usesValidation, options));
  if (!cache->openStore()) return nullptr;
  cache->findOrCreateHostRow();
  if (!cache->hostInfo_) return nullptr;
  sharedInstance() = std::move(cache);
  PLVCache* shared = sharedInstance().get();

  if (!masks) {
    masks = kDefaultMasks;
    masksCount = std::size(kDefaultMasks);
  }
  for (std::size_t i = 0; i < masksCount; ++i) shared->addComponentsForDesc(masks[i], delegate);
  shared->askAboutCrashedPropertyReads(delegate);
  return shared;
}

PLVCache::PLVCache(std::string hostID, std::string hostName, bool usesValidation, const PLVCacheOptions& options)
    : hostID_(std::move(hostID)), hostName_(std::move(hostName)), useValidation_(usesValidation), options_(options) {
  const long reported = options.processorCount ? static_cast<long>(options.processorCount) : ::sysconf(_SC_NPROCESSORS_CONF);
  const unsigned count = slotCountForProcessors(reported);
  for (unsigned i = 0; i < count; ++i) slots_.push_back(std::make_unique<PLVValidatorSlot>());
}

PLVCache::~PLVCache() {
  if (listingStore_ && au::componentListingStore() == listingStore_.get()) au::setComponentListingStore(nullptr);
}

bool PLVCache::runAUManager() {
  PLVWindowSide* side = PLVInstalledWindowSide();
  if (!auManager_ && side) auManager_ = side->makeManager(*this);
  return auManager_ && auManager_->run();
}

bool PLVCache::openStore() {
  const std::optional<std::filesystem::path> folder =
      options_.storeFolder.empty() ? defaultStoreFolder() : options_.storeFolder;
  if (!folder) {
    std::fprintf(stderr, "Pluvex: no cache folder of the user's (XDG_CACHE_HOME or HOME) for the plug-in list\n");
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(*folder, ec);
  const std::filesystem::path file = *folder / kStoreFileName;
  auto model = PLVBuildObjectModel();
  std::string error;
  context_ = cd::ObjectContext::open(model, file, &error);
  if (context_) return openListingStore(*folder);

  // A store that cannot be read must not leave the host without plug-ins
  // for good: it is kept aside for inspection and the cache starts afresh.
  const std::filesystem::path aside = asideName(file);
  std::filesystem::rename(file, aside, ec);
  if (ec) return false;
  runAlertWithTimeout(600, PLVLocalized("The Audio Unit cache could not be read."),
                      PLVFormat(PLVLocalized("^P could not read its list of Audio Unit plug-ins (%s). The damaged file "
                                             "was kept as \"%s\", and the plug-ins will be scanned again.")
                                    .c_str(),
                                error.c_str(), aside.c_str()),
                      PLVLocalized("OK"));
  context_ = cd::ObjectContext::open(model, file, &error);
  return context_ && openListingStore(*folder);
}

bool PLVCache::openListingStore(const std::filesystem::path& folder) {
  // Without it every start reads every installed plug-in's description,
  // which is slow but loses nothing.
  listingStore_ = PLVListingStore::open(folder);
  if (listingStore_) au::setComponentListingStore(listingStore_.get());
  return true;
}

void PLVCache::findOrCreateHostRow() {
  auto rows = context_->fetch(PLVHostInfo::kEntityName,
                              [&](const cd::ManagedObject& o) { return o.stringValue("identifier") == hostID_; });
  if (!rows.empty()) {
    hostInfo_ = static_cast<PLVHostInfo*>(rows.front());
    if (hostInfo_->name() != hostName_) hostInfo_->setValue("name", hostName_);
    return;
  }
  hostInfo_ = static_cast<PLVHostInfo*>(context_->insert(PLVHostInfo::kEntityName));
  if (!hostInfo_) return;
  hostInfo_->setValue("identifier", hostID_);
  hostInfo_->setValue("name", hostName_);
}

void PLVCache::askAboutCrashedPropertyReads(PLVCacheDelegate* delegate) {
  std::vector<PLVPlugInInfo*> crashed;
  for (PLVPlugInInfo* unit : audioUnits_)
    if (unit->propertiesStatus() == kPLVPropertiesReadUnderWay) crashed.push_back(unit);
  for (PLVPlugInInfo* unit : crashed) {
    // A unit listed by two masks is asked about once.
    if (unit->privPropCrashReported() || unit->propertiesStatus() != kPLVPropertiesReadUnderWay) continue;
    std::optional<bool> retry = delegate ? delegate->plvcacheRetryPropertyCrashedAudioUnit(*unit) : std::nullopt;
    if (retry && *retry) {
      unit->setPropertiesStatus(kPLVPropertiesNotRead);
      continue;
    }
    if (!retry) {
      runAlertWithTimeout(0, PLVLocalized("An error has occured with an installed Audio Unit plug-in."),
                          PLVFormat(PLVLocalized("^P unexpectedly quit while trying to use the Audio Unit "
                                                 "\\U201C%s\\U201D by \\U201C%s\\U201D.\nThis plug-in may require "
                                                 "an update.")
                                        .c_str(),
                                    unit->name().c_str(), unit->manufacturer().c_str()),
                          PLVLocalized("OK"));
    }
    unit->setPrivPropCrashReported(true);
  }
}

PLVPlugInInfo* PLVCache::audioUnitAtIndex(std::uint32_t index) const {
  return index < audioUnits_.size() ? audioUnits_[index] : nullptr;
}

PLVPlugInInfo* PLVCache::audioUnitWithType(std::uint32_t type, std::uint32_t subtype, std::uint32_t manufacturer) const {
  for (PLVPlugInInfo* unit : audioUnits_)
    if (unit->subTypeID() == subtype && unit->manufacturerID() == manufacturer && unit->typeID() == type) return unit;
  return nullptr;
}

bool PLVCache::save(std::string* error) { return context_->save(error); }

std::string PLVCache::description() const {
  std::string out = "PLVCache contains these objects:\n";
  for (const cd::ManagedObject* o : context_->registeredObjects()) {
    std::string text;
    if (o->entity().name == PLVPlugInInfo::kEntityName)
      text = static_cast<const PLVPlugInInfo*>(o)->description();
    else if (o->entity().name == PLVHostInfo::kEntityName)
      text = static_cast<const PLVHostInfo*>(o)->description();
    else
      text = static_cast<const PLVUserDict*>(o)->description();
    out += "-----------------\n" + text;
  }
  return out;
}
