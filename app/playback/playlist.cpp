#include "app/playback/playlist.h"

#include <memory>

#include "app/document/doc_data.h"
#include "app/document/files/audio_file.h"
#include "app/document/region.h"
#include "app/prefs/prefs_sv2.h"
#include "app/playback/engine_glue.h"
#include "app/playback/plugin_chains.h"
#include "app/playback/plugin_instance.h"

namespace {

constexpr int64_t kFirstPause = 88200;

struct HandOverState {
  std::unique_ptr<SvKestinPlaylist> current;
  const SvDocData* playingDoc = nullptr;
  bool busy = false;
  bool burning = false;
  int32_t savedOutputPair = -1;
  SvPluginInstance* mainLevelMeter = nullptr;
};

HandOverState& handOver() {
  static HandOverState state;
  return state;
}

// The live chains; the document's regions and document data are never
// const objects, only handed on as such.
std::vector<SvPluginInstance*> regionChainOf(const SvRegion& region) {
  return SvPluginChainRegistry::shared().regionChain(const_cast<SvRegion&>(region)).instances();
}
std::vector<SvPluginInstance*> mixChainOf(const SvDocData& docData) {
  return SvPluginChainRegistry::shared().mixChain(const_cast<SvDocData&>(docData)).instances();
}

SDiskFile* engineFileOf(const SvRegion& region) {
  const SvAudioFile* file = region.audioFile();
  const SvDiskFile* disk = file ? file->diskFile(0) : nullptr;
  return disk ? reinterpret_cast<SDiskFile*>(disk->padFile()) : nullptr;
}

void saveOutputPairAndSelectPairZero() {
  handOver().savedOutputPair = SvEngine_GetOutputIndex();
  SvEngine_SelectOutput(0);
}

}  // namespace

void SvPi_SetMainLevelMeter(SvPluginInstance* meter) { handOver().mainLevelMeter = meter; }
SvPluginInstance* SvPi_MainLevelMeter() { return handOver().mainLevelMeter; }

// ---- The playlist object ----

SvKestinPlaylist::SvKestinPlaylist() : m_playlist(KestinNewPlaylist()), m_mixPiPath(KestinNewPluginChain()) {}

SvKestinPlaylist::~SvKestinPlaylist() {
  for (SRegion* entry : m_entries) KestinDeleteRegion(entry);
  for (SKestinPluginChain* chain : m_chains) KestinDeletePluginChain(chain);
  KestinDeletePlaylist(m_playlist);
  KestinDeletePluginChain(m_mixPiPath);
}

void SvKestinPlaylist::addRegion(const SvRegion& region, int64_t absTime) {
  SRegion* entry = KestinNewRegion();
  if (!entry) return;
  // The entry holds 32-bit trim, length and fade lengths: the low 32 bits.
  KestinRegionSetPosition(entry, absTime, static_cast<int32_t>(region.trimAtBegin()),
                          static_cast<int32_t>(region.audioLength()), 1.0f);
  KestinRegionSetFile(entry, engineFileOf(region));
  KestinRegionSetGains(entry, static_cast<float>(region.gainForChannel(0)),
                       static_cast<float>(region.gainForChannel(1)));
  // The curves' control points follow their kind; work on copies so that
  // building a playlist leaves the document untouched.
  SvFadeCurve fadeIn = region.fadeInCurve();
  fadeIn.updateControlPoints(true);
  KestinRegionSetFadeIn(entry, static_cast<int32_t>(region.fadeInLength()), static_cast<float>(fadeIn.x1()),
                        static_cast<float>(fadeIn.y1()), static_cast<float>(fadeIn.x2()),
                        static_cast<float>(fadeIn.y2()));
  SvFadeCurve fadeOut = region.fadeOutCurve();
  fadeOut.updateControlPoints(false);
  KestinRegionSetFadeOut(entry, static_cast<int32_t>(region.fadeOutLength()), static_cast<float>(fadeOut.x1()),
                         static_cast<float>(fadeOut.y1()), static_cast<float>(fadeOut.x2()),
                         static_cast<float>(fadeOut.y2()));
  SKestinPluginChain* chain = KestinNewPluginChain();
  for (SvPluginInstance* instance : regionChainOf(region))
    KestinPluginChainAppend(chain, instance ? instance->kestinPlugin() : nullptr);
  KestinRegionSetChain(entry, chain);
  m_chains.push_back(chain);
  KestinPlaylistAppend(m_playlist, entry);
  m_entries.push_back(entry);
}

int64_t SvKestinPlaylist::setupPlaylist(const SvDocData& docData, bool includingFirstPause) {
  const auto& regions = docData.rgnArray();
  if (regions.empty()) return 0;
  int64_t position = 0;
  bool first = true;
  for (const auto& region : regions) {
    int64_t offset = region->offsetToPrevRgn();
    if (first) {
      if (includingFirstPause)
        offset = offset < kFirstPause ? kFirstPause : offset;
      else
        offset = offset > kFirstPause ? offset - kFirstPause : 0;
      first = false;
    }
    position += offset;
    if (position < 0) position = 0;
    addRegion(*region, position);
    const int64_t length = region->audioLength();
    position += length < 0 ? 0 : length;
  }
  return position + docData.silenceAtEnd();
}

int64_t SvKestinPlaylist::setupPlaylistForRgn(const SvRegion& region) {
  addRegion(region, 0);
  return region.audioLength();
}

void SvKestinPlaylist::setupMixPiPath(const SvDocData& docData, bool includeLevelMeter) {
  auto append = [this](SvPluginInstance* instance) {
    SKestinPlugin* plugin = instance ? instance->kestinPlugin() : nullptr;
    KestinPluginChainAppend(m_mixPiPath, plugin);
    m_mixPlugins.push_back(plugin);
  };
  for (SvPluginInstance* instance : mixChainOf(docData)) append(instance);
  if (includeLevelMeter && handOver().mainLevelMeter) append(handOver().mainLevelMeter);
}

// ---- Build and hand-over ----

int64_t SvEngine_BuildPlaylist(const SvDocData* docData, const SvRegion* region, int32_t mode,
                               bool includeFirstPause, bool includeLevelMeter, bool includeMixChain,
                               bool useDither, bool includeTail) {
  if (!docData) return 0;
  auto playlist = std::make_unique<SvKestinPlaylist>();
  if (!playlist->playlist() || !playlist->mixPiPath()) return 0;
  const int64_t length =
      region ? playlist->setupPlaylistForRgn(*region) : playlist->setupPlaylist(*docData, includeFirstPause);
  if (includeMixChain) playlist->setupMixPiPath(*docData, includeLevelMeter);
  const float tail = includeTail ? static_cast<float>(docData->silenceAtEnd() / 44100.0) : 0.0f;
  handOver().current.reset();
  int64_t dither = 0;
  if (useDither) {
    dither = (SvEngine_Host().prefs ? *SvEngine_Host().prefs : SvPrefsSv2::sharedPrefs_sv2()).ditherMode();
  }
  SvEngine_SetDitherMode(dither < 0 || dither > 3 ? 0u : static_cast<uint32_t>(dither));
  if (!SvEngine_SetPlaylist(playlist->playlist(), playlist->mixPiPath(), tail, true, mode)) return 0;
  handOver().current = std::move(playlist);
  return length;
}

int64_t SvEngine_SetDocPlaylist(const SvDocData* docData, int32_t mode) {
  if (mode != 0 && mode != 4 && mode != 5) return 0;
  const int64_t length = SvEngine_BuildPlaylist(docData, nullptr, mode, true, true, true, true, true);
  handOver().playingDoc = docData;
  return length;
}

const SvDocData* SvEngine_GetPlayingDocData() { return handOver().playingDoc; }

bool SvEngine_SetBurnPlaylist(const SvDocData* docData) {
  saveOutputPairAndSelectPairZero();
  if (SvEngine_BuildPlaylist(docData, nullptr, 2, true, false, true, true, true) == 0) {
    // Nothing to burn: the engine goes back to the pair it played on.
    SvEngine_SelectOutput(handOver().savedOutputPair);
    handOver().savedOutputPair = -1;
    return false;
  }
  handOver().busy = true;
  handOver().burning = true;
  return true;
}

bool SvEngine_SetBouncePlaylist(const SvDocData* docData, const SvRegion* region, int32_t mode,
                                bool includeFirstPause, bool includeLevelMeter, bool includeMixChain, bool useDither) {
  if (mode != 1 && mode != 3) return false;
  saveOutputPairAndSelectPairZero();
  // A region is bounced without the document's silence at the end.
  const int64_t length = SvEngine_BuildPlaylist(docData, region, mode, includeFirstPause, includeLevelMeter,
                                                includeMixChain, useDither, region == nullptr);
  if (length != 0) handOver().busy = true;
  return true;
}

bool SvEngine_Release() {
  const bool cleared = SvEngine_ClearPlaylist();
  HandOverState& state = handOver();
  if (state.busy) {
    if (state.savedOutputPair >= 0) SvEngine_SelectOutput(state.savedOutputPair);
    state.savedOutputPair = -1;
    state.busy = false;
  }
  state.burning = false;
  return cleared;
}

bool SvEngine_IsBusy() { return handOver().busy; }
bool SvEngine_IsFree() { return !handOver().busy; }
bool SvEngine_IsBurning() { return handOver().burning; }
const SvKestinPlaylist* SvEngine_CurrentPlaylist() { return handOver().current.get(); }

void SvEngine_RefreshPlaylistIfPlaying(const SvDocData* docData) {
  if (SvEngine_IsRunning() && docData && docData == SvEngine_GetPlayingDocData()) SvEngine_SetDocPlaylist(docData, 0);
}
