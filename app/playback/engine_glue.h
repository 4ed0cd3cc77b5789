#pragma once
// The application's one door to the audio engine: plain functions that keep
// the process's engine object and forward to the engine's interface, with
// the little state the application keeps on its side (whether it started
// the transport, the last play range, the driver name and channel pairs).
// Main thread only.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/document/plugin_identity.h"
#include "engine/engine_interface.h"

class SvPrefsSv2;

// What the glue needs of the application around it. Every member may be
// left empty; the glue then does nothing in its place.
struct SvEngineHost {
  // Shows a line of start-up progress in the splash window.
  std::function<void(const std::string&)> showStringInSplash;
  // Runs a modal open panel (single selection, packages not entered) with
  // the title and the allowed types; answers the chosen files, nothing
  // when cancelled.
  std::function<std::optional<std::vector<std::filesystem::path>>(const std::string& title,
                                                                   const std::vector<std::string>& types)>
      runOpenPanel;
  // Runs the Audio Unit manager modally; true when the enabled units changed.
  std::function<bool()> runAudioUnitManager;
  // Writes the Audio Unit cache store; true on success.
  std::function<bool()> saveAudioUnitCache;
  // Has every document window rebuild its add-plug-in menus.
  std::function<void()> updateAddPluginMenus;
  // The parameter-change handler registered once the engine runs; the
  // plug-in layer's own (SvPi_ParameterChangedCallback) when none.
  KestinParameterCallback parameterChanged = nullptr;
  // Where the driver settings are kept; the process-wide preferences when none.
  SvPrefsSv2* prefs = nullptr;
};

void SvEngine_SetHost(SvEngineHost host);
const SvEngineHost& SvEngine_Host();

// A built-in plug-in family's registration: hands the family's shell
// factories to the plug-in table; false when the table refused one.
using SvBuiltInFamily = std::function<bool()>;
// The families the engine registers when it starts, before it scans the
// plug-in table for its catalogue. The program names those it offers; a
// process that only bounces files names none, and so links none of their
// editors (nor the window system they draw through).
void SvEngine_SetBuiltInFamilies(std::vector<SvBuiltInFamily> families);

// Start-up, callbacks and the Audio Unit manager.
bool SvEngine_Init();
bool SvEngine_IsInitializing();
bool SvEngine_NewEngine();
bool SvEngine_Exists();
// Deletes the engine when the application quits; nothing without one.
void SvEngine_Dispose();
void SvEngine_SplashTextCallback(const char* text);
int SvEngine_FileDialogCallback(const char* prompt, const uint32_t* fileTypes, const char* const* extensions,
                                std::filesystem::path* out, int32_t a = 0, int32_t b = 0,
                                const std::filesystem::path* spec = nullptr);
void SvEngine_RunAudioUnitManager();
void SvEngine_RescanPlugins();

// Drivers and channel pairs.
bool SvEngine_ApplyDriverPrefs();
void SvEngine_SaveDriverPrefs();
std::vector<std::string> SvEngine_GetDriverNames();
int32_t SvEngine_FindDriver();
std::string SvEngine_GetDriverName();
bool SvEngine_SelectDriver(int32_t index);
bool SvEngine_SelectDriverByName(const std::optional<std::string>& name);
bool SvEngine_SelectInput(int32_t pair);
bool SvEngine_SelectOutput(int32_t pair);
int32_t SvEngine_GetInputIndex();
int32_t SvEngine_GetOutputIndex();
std::vector<std::string> SvEngine_GetOutputNames();

// Transport and play range.
void SvEngine_StartAt(int64_t position);
void SvEngine_Stop();
bool SvEngine_IsRunning();
void SvEngine_SetPlayRange(int64_t start, int64_t length);
int64_t SvEngine_GetPlayPosition();
bool SvEngine_SetPlaylist(SKestinPlaylist* entries, SKestinPluginChain* mixChain, float tailSeconds, bool flag,
                          int32_t mode);
bool SvEngine_ClearPlaylist();
int64_t SvEngine_GetPlaylistLength();

// Bounce and burn.
bool SvEngine_OpenBounce(int32_t fileMode, int32_t fileType, int32_t sampleSize, const char* const* fileSpecs,
                         int64_t start);
bool SvEngine_BounceBlock(int64_t start, int64_t frames);
float SvEngine_GetBouncePeak();
int64_t SvEngine_GetBouncePeakPosition();
// The first frame of the bounce's first run of full-scale samples; -1 for none.
int64_t SvEngine_GetBounceFullScaleRun();
// How many full-scale samples in a row the engine takes for clipping.
int SvEngine_FullScaleRunLength();
bool SvEngine_FinishBounce();
// The audio file whose failed read ended the last bounce block or CD audio
// request; empty when none did.
std::string SvEngine_ReadFailurePath();
int32_t SvEngine_SetChannelSlot(void* object, int32_t channel);
bool SvEngine_OpenDiscImage(const char* imagePath);
bool SvEngine_ReadDiscImage(int16_t* frames, int64_t start, int64_t count);
bool SvEngine_RenderCdda(int16_t* frames, int64_t start, int64_t count);

// Dither, parameters and plug-ins.
void SvEngine_SetDitherMode(uint32_t mode);
void SvEngine_SetParameterCallback(KestinParameterCallback callback);
int32_t SvEngine_GetCatalogueCount();
SKestinDescriptor* SvEngine_GetCatalogueEntry(int32_t index);
// The engine starts with the built-in plug-ins; this lists the third-party
// ones after them (true when this call added them).
bool SvEngine_LoadThirdPartyPlugins();
// Lists every plug-in, the third-party ones included.
using SvEngineCatalogueFunction = void (*)(int32_t number, SKestinDescriptor* descriptor, void* user);
int32_t SvEngine_EnumCatalogue(SvEngineCatalogueFunction function, void* user);

// A built-in plug-in, else a third-party one (listed by this call when no
// chain named one before).
SKestinDescriptor* SvEngine_FindDescriptor(const SvPiID& id);
// The plug-in's layout for a chain of that many channels: a mono chain
// takes the mono-to-mono layout where the catalogue lists one beside the
// others; any other chain, or a plug-in without it, keeps the given one.
SvPiID SvEngine_LayoutForChannels(const SvPiID& id, int channels);

// The engine object, for the playlist hand-over and the plug-in instances.
SKestinEngine* SvEngine_Get();
