#include "app/playback/bad_sample_watch.h"

#include "app/document/doc_data.h"
#include "app/document/document_services.h"
#include "app/document/region.h"
#include "app/playback/plugin_chains.h"
#include "app/playback/plugin_instance.h"
#include "engine/engine_interface.h"

namespace {

void takeFrom(const SvPluginChainOwner* chain, std::vector<std::string>& producers) {
  if (!chain) return;
  for (const SvPluginInstance* instance : chain->instances()) {
    if (KestinTakePluginNonFiniteSamples(instance->kestinPlugin()) <= 0) continue;
    const std::string owner = instance->pluginOwnerName();
    producers.push_back("\"" + instance->name() + "\"" + (owner.empty() ? "" : " (" + owner + ")"));
  }
}

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
    text += names[i];
  }
  return text;
}

}  // namespace

std::vector<std::string> SvBadSamples_TakeProducers(const SvDocData& docData) {
  std::vector<std::string> producers;
  const SvPluginChainRegistry& chains = SvPluginChainRegistry::shared();
  for (const auto& region : docData.rgnArray()) takeFrom(chains.existingChain(region.get()), producers);
  takeFrom(chains.existingChain(&docData), producers);
  return producers;
}

void SvBadSampleWatch::beginRun(const SvDocData& docData) {
  SvBadSamples_TakeProducers(docData);
  m_told = false;
}

bool SvBadSampleWatch::check(const SvDocData& docData) {
  const std::vector<std::string> producers = SvBadSamples_TakeProducers(docData);
  if (producers.empty() || m_told) return false;
  // Set first: the alert runs its own event loop, in which the run's timer
  // comes here again.
  m_told = true;
  if (SvDocumentHost* document = docData.getDocument()) document->bringWindowToFront();
  const bool one = producers.size() == 1;
  SvCurrentAlerts().showMessage(
      one ? "A plug-in produced samples that are not numbers." : "Plug-ins produced samples that are not numbers.",
      joined(producers) +
          " produced invalid samples (NaN or infinity). They were replaced with silence. Check the plug-in's settings, or "
          "remove it from the chain.");
  return true;
}
