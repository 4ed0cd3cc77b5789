#pragma once
// The plug-in cache: finds the installed units, keeps them with their
// validation results and per-host state in a store shared by every host of
// the user, validates them with the validation tool and reads their
// properties. One shared cache per process, used from the main thread.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "au-cache/delegate.h"
#include "au-cache/host_info.h"
#include "au-cache/plugin_info.h"
#include "au-cache/validator.h"
#include "platform/audiounit/component.h"
#include "platform/coredata/object_context.h"

// Where and how a cache works; the defaults suit a host application.
class PLVManagerSession;
class PLVListingStore;

struct PLVCacheOptions {
  // Folder of the store file; empty: $XDG_CACHE_HOME, else ~/.cache (with
  // neither the cache cannot be set up).
  std::filesystem::path storeFolder;
  // Processors to use; 0: as many as the system reports.
  unsigned processorCount = 0;
  // A validation that runs longer is ended and counts as crashed.
  double validationTimeLimitSeconds = 900;
  // The panel a pending run shows; null: the installed window side's panel
  // (see window_side.h), else none.
  PLVProgressPanel* progressPanel = nullptr;
};

struct PLVValidatorSlot {
  PLVValidator validator;
  PLVPlugInInfo* plugIn = nullptr;
  PLVTimeMarker marker;
  double nextFrontTime = 0;
  std::size_t outputLocation = 0;
  bool firstTry = false;
};

class PLVCache {
 public:
  static constexpr const char* kStoreFileName = "org.senvola.pluvex.audiounits.cache";
  static constexpr unsigned kMaxSlots = 8;

  // Creates the shared cache (replacing any earlier one) and scans. Null
  // masks scan the nine default types. Answers null when the cache cannot
  // be set up.
  static PLVCache* newSharedAUCache(std::optional<std::string> hostID, const std::string& hostName,
                                    bool usesValidation, const platform::audiounit::ComponentDescription* masks,
                                    std::size_t masksCount, PLVCacheDelegate* delegate,
                                    const PLVCacheOptions& options = {});
  static PLVCache* sharedAUCache();
  // Releases the shared cache.
  static void releaseSharedAUCache();

  static std::string defaultSplashScreenTextSearching();
  static std::string defaultSplashScreenTextUpdating();
  // The version kept for a unit whose component reports `readVersion`.
  static std::uint32_t storedVersionFor(std::uint32_t readVersion);
  // Slots for a reported processor count: 1 to 8.
  static unsigned slotCountForProcessors(long reported);

  ~PLVCache();

  const std::string& hostID() const { return hostID_; }
  const std::string& hostName() const { return hostName_; }
  PLVHostInfo* hostInfo() const { return hostInfo_; }
  const std::vector<PLVPlugInInfo*>& audioUnits() const { return audioUnits_; }
  std::uint32_t numAudioUnits() const { return static_cast<std::uint32_t>(audioUnits_.size()); }
  PLVPlugInInfo* audioUnitAtIndex(std::uint32_t index) const;
  PLVPlugInInfo* audioUnitWithType(std::uint32_t type, std::uint32_t subtype, std::uint32_t manufacturer) const;
  std::size_t numProcs() const { return slots_.size(); }
  bool usesValidation() const { return useValidation_; }
  platform::coredata::ObjectContext& context() { return *context_; }

  bool save(std::string* error = nullptr);

  // Validates and reads the properties of the given units that need it;
  // answers how many were disabled because they failed.
  std::uint32_t performPendingValidationAndPropertyUpdatesForAudioUnits(const std::vector<PLVPlugInInfo*>& units,
                                                                        PLVCacheDelegate* delegate);
  // The start-up alerts; YES when the user chose to start the manager.
  bool alertAboutDisabledAUs(std::uint32_t count, bool displayStartAUManagerOption);
  bool alertAboutIncompatibleAUs(std::uint32_t count, bool displayStartAUManagerOption);
  // Runs an alert with "^P" replaced by the host name; 1 default, 0
  // alternate, -1 other button.
  int runAlertWithTimeout(double timeoutSeconds, const std::string& title, const std::string& text,
                          const std::string& defaultButton, const std::string& alternateButton = {},
                          const std::string& otherButton = {});

  // Runs the plug-in manager window modally; true when the user changed
  // anything (the host then saves and rebuilds its plug-in list). False
  // when the installed window side shows none (or none is installed).
  bool runAUManager();

  std::string description() const;

  // Used by the scan and the runs.
  void addComponentsForDesc(const platform::audiounit::ComponentDescription& mask, PLVCacheDelegate* delegate);
  // Reads the unit's snapshot unless it has one; a snapshot the validation
  // tool handed back is taken instead of opening the unit in this process.
  void updatePropertiesOfAUIfNeededAndSave(PLVPlugInInfo& unit, PLVCacheDelegate* delegate,
                                           std::unique_ptr<PLVPropertiesInfo> handedBack = nullptr);
  int findProcessorForAudioUnit(const PLVPlugInInfo* unit) const;
  void startValidationForPlugIn(PLVPlugInInfo& unit, std::size_t slot, bool firstTry);
  void addOutputText(const std::string& text, std::size_t slot);
  const PLVValidatorSlot& slot(std::size_t index) const { return *slots_[index]; }

 private:
  PLVCache(std::string hostID, std::string hostName, bool usesValidation, const PLVCacheOptions& options);
  bool openStore();
  bool openListingStore(const std::filesystem::path& folder);
  void findOrCreateHostRow();
  void askAboutCrashedPropertyReads(PLVCacheDelegate* delegate);
  void listUnit(PLVPlugInInfo* unit) { audioUnits_.push_back(unit); }
  void refreshChangedUnit(PLVPlugInInfo& unit);
  // Opens the unit in this process to take its snapshot, marked in the store
  // while it is open.
  void readPropertiesHere(PLVPlugInInfo& unit);

  void openProgressPanelForCount(long count);
  void advanceProgress();
  void updateSecondaryProgressText();
  bool checkProgressAbort();
  void closeProgressPanel();

  std::string hostID_;
  std::string hostName_;
  bool useValidation_;
  std::int16_t currentArch_ = 1;
  PLVCacheOptions options_;
  std::unique_ptr<platform::coredata::ObjectContext> context_;
  std::vector<PLVPlugInInfo*> audioUnits_;
  PLVHostInfo* hostInfo_ = nullptr;
  std::vector<std::unique_ptr<PLVValidatorSlot>> slots_;
  PLVProgressPanel* progressPanel_ = nullptr;  // while open
  PLVResultsView* resultsView_ = nullptr;       // during a run
  std::unique_ptr<PLVManagerSession> auManager_;
  std::unique_ptr<PLVListingStore> listingStore_;
};
