#pragma once
// Turning a document into the engine's playlist: one entry per region on
// the disc timeline, the mix chain and the silence at the end, handed over
// by mode. Two flags keep the engine's users apart: while a bounce or burn
// holds the engine, the player may not start.

#include <cstdint>
#include <vector>

#include "engine/engine_interface.h"

class SvDocData;
class SvRegion;
class SvPluginInstance;

// The application's main level meter, last in the mix chain of the modes
// that play; none until it is made.
void SvPi_SetMainLevelMeter(SvPluginInstance* meter);
SvPluginInstance* SvPi_MainLevelMeter();

class SvKestinPlaylist {
 public:
  SvKestinPlaylist();
  ~SvKestinPlaylist();
  SvKestinPlaylist(const SvKestinPlaylist&) = delete;
  SvKestinPlaylist& operator=(const SvKestinPlaylist&) = delete;

  SKestinPlaylist* playlist() const { return m_playlist; }
  SKestinPluginChain* mixPiPath() const { return m_mixPiPath; }
  // The entries as appended, for whoever checks them.
  const std::vector<SRegion*>& entries() const { return m_entries; }
  const std::vector<SKestinPlugin*>& mixPlugins() const { return m_mixPlugins; }

  void addRegion(const SvRegion& region, int64_t absTime);
  int64_t setupPlaylist(const SvDocData& docData, bool includingFirstPause);
  int64_t setupPlaylistForRgn(const SvRegion& region);
  void setupMixPiPath(const SvDocData& docData, bool includeLevelMeter);

 private:
  SKestinPlaylist* m_playlist;
  SKestinPluginChain* m_mixPiPath;
  std::vector<SRegion*> m_entries;
  std::vector<SKestinPluginChain*> m_chains;
  std::vector<SKestinPlugin*> m_mixPlugins;
};

int64_t SvEngine_BuildPlaylist(const SvDocData* docData, const SvRegion* region, int32_t mode,
                               bool includeFirstPause, bool includeLevelMeter, bool includeMixChain,
                               bool useDither, bool includeTail);
int64_t SvEngine_SetDocPlaylist(const SvDocData* docData, int32_t mode);
const SvDocData* SvEngine_GetPlayingDocData();
bool SvEngine_SetBurnPlaylist(const SvDocData* docData);
bool SvEngine_SetBouncePlaylist(const SvDocData* docData, const SvRegion* region, int32_t mode,
                                bool includeFirstPause, bool includeLevelMeter, bool includeMixChain, bool useDither);
bool SvEngine_Release();
bool SvEngine_IsBusy();
bool SvEngine_IsFree();
bool SvEngine_IsBurning();
// The playlist the engine accepted last; kept until the next build.
const SvKestinPlaylist* SvEngine_CurrentPlaylist();
// Hands the playing document's playlist over again while the transport runs.
void SvEngine_RefreshPlaylistIfPlaying(const SvDocData* docData);
