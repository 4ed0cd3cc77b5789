#pragma once
// A plug-in chain and its owner: each region owns the chain that processes
// its audio, the document data owns the mix chain. The owner keeps the
// instances in order; everything that works on a chain (its stored
// dictionary, adding and deleting plug-ins, the editors that follow the
// owner shown in a chain list) is done here once for both kinds. Main
// thread only.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/playback/plugin_instance.h"
#include "platform/foundation/property_list.h"

class SvRegion;

// A chain dictionary holds the plug-ins' stored dictionaries under this key.
inline constexpr const char* kSvPiPathArray = "sv_PiPathArray";

using SvPluginChain = std::vector<std::unique_ptr<SvPluginInstance>>;

// The instances of a chain dictionary for `owner`, in order. Plug-ins that
// cannot be made are left out and reported through `someProblemOccured`;
// a dictionary without the array gives an empty chain. Nothing without a
// place to report to.
std::optional<SvPluginChain> SvPiPath_InstancesFromDocDict(const platform::foundation::PropertyList& dict,
                                                           SvPluginOwner* owner, bool* someProblemOccured);

class SvPluginChainOwner : public SvPluginOwner {
 public:
  SvPluginChainOwner() = default;
  ~SvPluginChainOwner() override;
  SvPluginChainOwner(const SvPluginChainOwner&) = delete;
  SvPluginChainOwner& operator=(const SvPluginChainOwner&) = delete;

  const SvPluginChain& piSpecs() const { return m_piSpecs; }
  // The instances as plain pointers, in chain order.
  std::vector<SvPluginInstance*> instances() const;
  // Rebuilds the owner's document's playlist when it is playing.
  virtual void doPlayUpdate() {}
  // The channels the chain processes: a plug-in added to it takes the
  // layout of that many channels.
  virtual int chainChannels() const { return 2; }

  // The chain dictionary: every instance's stored dictionary, in order.
  platform::foundation::PlistDictionary piPathDocDict() const;
  platform::foundation::PlistArray piPathArray() const;
  // Replaces the chain by the plug-ins of a chain dictionary; false, the
  // chain unchanged, when none could be looked at.
  bool setupWithDocDict(const platform::foundation::PropertyList& dict, bool* someProblemOccured);

  // `index` runs from 0 to the chain's count; false, the instance dropped,
  // for none or an index beyond the end.
  bool addOnePlugin(std::unique_ptr<SvPluginInstance> instance, size_t index);
  bool addPluginAtEnd(std::unique_ptr<SvPluginInstance> instance);
  // New instances from stored dictionaries, inserted one after another from
  // `index` (the end at most); those that cannot be made are skipped. Each
  // is marked as dropped, and its editor opens when it was stored open.
  void addPluginsAtIndex(size_t index, const platform::foundation::PlistArray* docDicts);
  // False for none or an instance not in the chain.
  bool deleteOnePlugin(const SvPluginInstance* instance);
  void deletePlugins(const std::vector<SvPluginInstance*>& instances);
  void deleteAllPlugins();

  // Editors and names.
  void openAllEditors();
  void closeEditors();
  void openEditorsIfPending();
  void appDidBecomeActive4();
  void pluginOwnerNameWasChanged();
  void updateOutlineView();
  // A chain list switches away from this owner (its open editors close and
  // are remembered) or to it (the remembered ones open again).
  void resignSelectedPluginOwner();
  void becomeSelectedPluginOwner();

 protected:
  // The instances whose editors were open when the owner was last left,
  // made on first use; none for an owner that keeps no such memory.
  virtual std::vector<const SvPluginInstance*>* myNoRetainingArray();
  // Called after the chain's make-up changed.
  virtual void chainDidChange() {}

 private:
  void forgetEditorMemoryOf(const SvPluginInstance* instance);

  SvPluginChain m_piSpecs;
  std::optional<std::vector<const SvPluginInstance*>> m_remembered;
};

// A region's chain. Its stored form is kept in the region too, so that the
// document sees the chain's make-up.
class SvRegionChainOwner : public SvPluginChainOwner {
 public:
  explicit SvRegionChainOwner(SvRegion& region) : m_region(region) {}
  std::string piPathOwnerName() const override;
  SvDocData* piPathDocData() const override;
  void doPlayUpdate() override;
  // The region's file's channels.
  int chainChannels() const override;
  SvRegion& region() const { return m_region; }

 protected:
  void chainDidChange() override;

 private:
  SvRegion& m_region;
};

// The document's mix chain.
class SvMixChainOwner : public SvPluginChainOwner {
 public:
  explicit SvMixChainOwner(SvDocData& docData) : m_docData(docData) {}
  std::string piPathOwnerName() const override;
  SvDocData* piPathDocData() const override { return &m_docData; }
  void doPlayUpdate() override;

 protected:
  void chainDidChange() override;

 private:
  SvDocData& m_docData;
};
