// Plug-in dictionaries as documents and chain files store them: the input is
// a property list (XML or binary) holding one plug-in's dictionary, a chain
// dictionary ("sv_PiPathArray") or the array of a chain. Each plug-in
// dictionary is made into an instance against an engine started with a
// small stand-in catalogue and no sound card; an instance that is made must
// store a dictionary that makes an instance storing the same dictionary.
// The chain owner's set-up from the chain dictionary must keep exactly the
// instances that can be made, in order.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "app/document/doc_data.h"
#include "app/document/package.h"
#include "app/playback/engine_glue.h"
#include "app/playback/playlist.h"
#include "app/playback/plugin_chain_owner.h"
#include "app/playback/plugin_chains.h"
#include "app/playback/plugin_instance.h"
#include "app/prefs/prefs_sv2.h"
#include "fuzz/fuzz_support.h"
#include "platform/foundation/user_defaults.h"
#include "tests/app/playback/stand_in_engine.h"

namespace pf = platform::foundation;

namespace {

// The engine, started once per process on the stand-in drivers and
// catalogue, with preferences in the scratch folder.
void StartEngine() {
  static const bool started = [] {
    playback_test::installStandInEngine();
    static pf::UserDefaults defaults(fuzz::ScratchDir() / "engine.plist");
    static SvPrefsSv2 prefs(&defaults);
    SvEngineHost host;
    host.prefs = &prefs;
    SvEngine_SetHost(host);
    fuzz::Require(SvEngine_Init(), "the engine starts on the stand-in drivers");
    std::atexit([] { SvEngine_Release(); });
    return true;
  }();
  (void)started;
}

// A chain owner of its own, so that instances have somewhere to belong.
class FuzzChain : public SvPluginChainOwner {
 public:
  std::string piPathOwnerName() const override { return "Fuzz"; }
  SvDocData* piPathDocData() const override { return nullptr; }
};

void CheckInstance(const pf::PropertyList& dict, FuzzChain& chain) {
  auto instance = SvPluginInstance::piWithDocDict(dict, &chain);
  if (!instance) return;
  const pf::PlistDictionary stored = instance->docDict();
  auto again = SvPluginInstance::piWithDocDict(pf::PropertyList(stored), &chain);
  fuzz::Require(again != nullptr, "a stored plug-in dictionary makes an instance");
  fuzz::Require(*again->piID() == *instance->piID(), "a stored plug-in keeps its identity");
  fuzz::Require(fuzz::SameDictionary(again->docDict(), stored), "a stored plug-in dictionary is stored the same");
}

// The chain owner's set-up, on its own and as the mix chain of a document.
void CheckChain(const pf::PropertyList& chainDict) {
  const pf::PlistArray* entries = sv::getArray(chainDict, kSvPiPathArray);
  FuzzChain chain;
  bool problem = false;
  if (!chain.setupWithDocDict(chainDict, &problem)) return;
  size_t made = 0;
  FuzzChain probe;
  if (entries)
    for (const pf::PropertyList& entry : *entries)
      if (SvPluginInstance::piWithDocDict(entry, &probe)) ++made;
  fuzz::Require(chain.instances().size() == made, "the chain keeps the plug-ins that can be made");
  fuzz::Require(problem == (entries != nullptr && made < entries->size()),
                "plug-ins left out of the chain are reported");
  const pf::PlistArray stored = chain.piPathArray();
  FuzzChain again;
  bool againProblem = false;
  fuzz::Require(again.setupWithDocDict(pf::PropertyList(chain.piPathDocDict()), &againProblem) && !againProblem,
                "a stored chain sets up again");
  fuzz::Require(again.instances().size() == stored.size(), "a stored chain keeps its plug-ins");

  SvDocData doc;
  doc.setPiSpecs(entries ? *entries : pf::PlistArray{});
  SvPluginChainOwner& mix = SvPluginChainRegistry::shared().mixChain(doc);
  fuzz::Require(mix.instances().size() == made, "the document's mix chain keeps the plug-ins that can be made");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StartEngine();
  const auto input = SvPlist_FromData(std::string(fuzz::AsText(data, size)));
  if (!input) return 0;
  if (const pf::PlistArray* array = input->asArray()) {
    pf::PlistDictionary chainDict;
    chainDict[kSvPiPathArray] = pf::PropertyList(*array);
    CheckChain(pf::PropertyList(std::move(chainDict)));
    return 0;
  }
  if (!input->asDictionary()) return 0;
  FuzzChain chain;
  CheckInstance(*input, chain);
  if (sv::getArray(*input, kSvPiPathArray)) {
    CheckChain(*input);
  } else {
    pf::PlistDictionary chainDict;
    chainDict[kSvPiPathArray] = pf::PropertyList(pf::PlistArray{*input});
    CheckChain(pf::PropertyList(std::move(chainDict)));
  }
  return 0;
}
