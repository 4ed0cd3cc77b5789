#pragma once
// The live plug-in chains of every open document: one chain owner per
// region and one for each document's mix chain, made from the document's
// stored chain when first asked for and dropped when the region or the
// document data goes away. The document model reaches them through its
// plug-in chain hooks, which this registry answers from the moment it is
// first used. Main thread only.

#include <map>
#include <memory>
#include <optional>

#include "app/document/document_services.h"
#include "app/playback/plugin_chain_owner.h"

class SvDocData;
class SvRegion;

class SvPluginChainRegistry : public SvPluginChains {
 public:
  // The process's registry, installed as the document model's chain hooks.
  static SvPluginChainRegistry& shared();

  SvPluginChainOwner& regionChain(SvRegion& region);
  SvPluginChainOwner& mixChain(SvDocData& docData);
  // The live chain of a region or document data; none before it was asked for.
  SvPluginChainOwner* existingChain(const void* owner) const;

  void pluginOwnerNameWasChanged(const void* owner) override;
  void closeEditors(const void* owner) override;
  void openEditorsIfPending(const void* owner) override;
  std::optional<platform::foundation::PlistArray> storedChain(const void* owner) const override;

  ~SvPluginChainRegistry() override;

 private:
  SvPluginChainRegistry() = default;
  SvPluginChainOwner& adopt(const void* owner, std::unique_ptr<SvPluginChainOwner> chain,
                            const platform::foundation::PlistArray& stored);
  void forget(const void* owner);

  std::map<const void*, std::unique_ptr<SvPluginChainOwner>> m_chains;
};
