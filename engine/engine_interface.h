#pragma once
// The only door into the audio engine: plain functions over opaque handles.
// Names are engine-owned strings; texts of parameters live in static
// buffers that the next call of the same function overwrites.

#include <cstdint>
#include <filesystem>
#include <string>

struct SKestinEngine;
struct SKestinDescriptor;
struct SKestinPlugin;
namespace platform::audiounit {
class Instance;
}
struct SKestinParameter;
struct SKestinPlaylist;
struct SKestinPluginChain;
struct SRegion;
struct SDiskFile;
struct SKestinResampler;

// Filled by KestinGetFileFormat, in this order.
struct SKestinFileFormat {
  int32_t dataOffset;
  int32_t framesStored;
  int32_t framesAtEngineRate;
  int32_t storedRate;
  int32_t rate;
  int16_t bytesPerSample;
  int16_t channels;
  int32_t fileType;  // 0 AIFF (and AIFC), 1 WAVE, 2 Sound Designer II, 4 CAF, -1 unknown
  uint8_t littleEndian;
  uint8_t shorterThanHeader;  // the file ends before its sound chunk does
};

using KestinSplashCallback = void (*)(const char* message);
// Runs the plug-in manager for the user (who asked for it in a start-up
// alert about failed plug-ins) and returns when it closes.
using KestinPluginManagerCallback = void (*)();
using KestinFileDialogCallback = int (*)(const char* prompt, const uint32_t* fileTypes,
                                         const char* const* extensions, std::filesystem::path* out,
                                         int32_t a, int32_t b, const std::filesystem::path* spec);
using KestinParameterCallback = void (*)(int32_t parameterIndex, void* owner);
using KestinRevealFileCallback = bool (*)(const std::filesystem::path& file);

// Engine lifetime and fixed values.
SKestinEngine* KestinNewEngine();
void KestinDeleteEngine(SKestinEngine* engine);
int32_t KestinGetLevelMeterID();
int32_t KestinGetHiddenPluginID();

// Callbacks.
void KestinSetSplashCallback(KestinSplashCallback callback);
void KestinSetPluginManagerCallback(KestinPluginManagerCallback callback);
void KestinSetFileDialogCallback(KestinFileDialogCallback callback);
void KestinSetParameterCallback(KestinParameterCallback callback);
// What a plug-in host calls to ask for a file; -1 without a registered callback.
int KestinRunFileDialog(const char* prompt, const uint32_t* fileTypes, const char* const* extensions,
                        std::filesystem::path* out, int32_t a, int32_t b,
                        const std::filesystem::path* spec);

// What a plug-in host calls to show a file in the file manager; false
// without a registered callback.
void KestinSetRevealFileCallback(KestinRevealFileCallback callback);
bool KestinRevealFile(const std::filesystem::path& file);

// Plug-in catalogue and descriptors.
void KestinRescanPlugins();
// Lists the third-party plug-ins after the built-in ones (whose entry
// indices stay); true when this call added them.
bool KestinLoadThirdPartyPlugins();
int32_t KestinGetCatalogueCount(SKestinEngine* engine);
SKestinDescriptor* KestinGetCatalogueEntry(SKestinEngine* engine, int32_t index);
// The entry's plug-in with that many inputs and outputs (1 or 2), or null.
SKestinDescriptor* KestinGetCatalogueEntryLayout(SKestinEngine* engine, int32_t index, int32_t inputs,
                                                 int32_t outputs);
const std::string& KestinGetDescriptorName(SKestinDescriptor* descriptor);
int32_t KestinGetDescriptorUniqueID(SKestinDescriptor* descriptor);
int32_t KestinGetDescriptorSubID(SKestinDescriptor* descriptor);
int32_t KestinGetDescriptorNumIns(SKestinDescriptor* descriptor);
int32_t KestinGetDescriptorNumOuts(SKestinDescriptor* descriptor);
bool KestinDescriptorHasEditor(SKestinDescriptor* descriptor);

// Plug-in instances.
SKestinPlugin* KestinCreatePlugin(SKestinDescriptor* descriptor);
bool KestinPreparePlugin(SKestinPlugin* plugin, int32_t argument);
void KestinReleasePlugin(SKestinPlugin* plugin);
void KestinSetPluginOwner(SKestinPlugin* plugin, void* owner);
int32_t KestinGetParameterCount(SKestinPlugin* plugin);
SKestinParameter* KestinGetPluginParameter(SKestinPlugin* plugin, int32_t index);
int32_t KestinGetPluginSettingData(SKestinPlugin* plugin, void* buffer);
bool KestinSetPluginSettingData(SKestinPlugin* plugin, const void* data, int32_t size);
bool KestinImportPluginSetting(SKestinPlugin* plugin, const void* data, int32_t size);
// Whether the plug-in would take the setting; changes nothing.
bool KestinPluginAcceptsSetting(SKestinPlugin* plugin, const void* data, int32_t size);
bool KestinPluginSettingsChanged(SKestinPlugin* plugin);
// The non-finite samples the plug-in has produced since the last call (the
// engine silenced them); the count starts again from 0.
int64_t KestinTakePluginNonFiniteSamples(SKestinPlugin* plugin);
int32_t KestinGetFactoryPresetCount(SKestinPlugin* plugin);
const std::string& KestinGetFactoryPresetName(SKestinPlugin* plugin, int32_t index);
void KestinSelectFactoryPreset(SKestinPlugin* plugin, int32_t index);
bool KestinOpenPluginEditor(SKestinPlugin* plugin, void* hostView);
// The system plug-in (LV2 unit) an engine plug-in runs; null for a built-in
// plug-in or a unit that is not open.
platform::audiounit::Instance* KestinGetPluginNativeUnit(SKestinPlugin* plugin);
bool KestinClosePluginEditor(SKestinPlugin* plugin);

// Parameters.
const std::string& KestinGetParameterCFName(SKestinParameter* parameter);
bool KestinIsParameterHidden(SKestinParameter* parameter);
bool KestinIsParameterReadOnly(SKestinParameter* parameter);
const char* KestinGetParameterUnit(SKestinParameter* parameter);
const char* KestinGetParameterText(SKestinParameter* parameter, uint32_t value);
uint32_t KestinGetParameterMax(SKestinParameter* parameter);
uint32_t KestinGetParameterValue(SKestinParameter* parameter);
bool KestinSetParameterValue(SKestinParameter* parameter, uint32_t value);

// Playlist building.
SKestinPlaylist* KestinNewPlaylist();
void KestinPlaylistAppend(SKestinPlaylist* playlist, SRegion* region);
void KestinDeletePlaylist(SKestinPlaylist* playlist);
SKestinPluginChain* KestinNewPluginChain();
void KestinPluginChainAppend(SKestinPluginChain* chain, SKestinPlugin* plugin);
void KestinDeletePluginChain(SKestinPluginChain* chain);
SRegion* KestinNewRegion();
void KestinRegionSetPosition(SRegion* region, int64_t start, int32_t trim, int32_t length, float unused);
void KestinRegionSetFile(SRegion* region, SDiskFile* file);
void KestinRegionSetGains(SRegion* region, float left, float right);
void KestinRegionSetFadeIn(SRegion* region, int32_t length, float x1, float y1, float x2, float y2);
void KestinRegionSetFadeOut(SRegion* region, int32_t length, float x1, float y1, float x2, float y2);
void KestinRegionSetChain(SRegion* region, SKestinPluginChain* chain);
void KestinDeleteRegion(SRegion* region);

// Playlist, transport and dither.
bool KestinSetPlaylist(SKestinEngine* engine, SKestinPlaylist* playlist, SKestinPluginChain* mixChain,
                       float tailSeconds, bool flag, int32_t mode);
bool KestinClearPlaylist(SKestinEngine* engine);
int64_t KestinGetPlaylistLength(SKestinEngine* engine);
bool KestinStart(SKestinEngine* engine, int64_t position, int64_t rangeStart, int64_t rangeLength);
bool KestinStop(SKestinEngine* engine);
int64_t KestinGetPlayPosition(SKestinEngine* engine);
void KestinSetPlayRange(SKestinEngine* engine, int64_t rangeStart, int64_t rangeLength);
void KestinSetDitherMode(SKestinEngine* engine, int32_t mode);

// Bounce.
bool KestinOpenBounce(SKestinEngine* engine, int32_t fileMode, int32_t fileType, int32_t sampleSize,
                      const char* const* fileSpecs, int64_t start);
bool KestinBounceBlock(SKestinEngine* engine, int64_t position, int64_t frames);
float KestinGetBouncePeak(SKestinEngine* engine);
int64_t KestinGetBouncePeakPosition(SKestinEngine* engine);
// The first frame of the bounce's first run of full-scale samples; -1 for none.
int64_t KestinGetBounceFullScaleRun(SKestinEngine* engine);
// How many full-scale samples in a row of one channel count as clipping.
int32_t KestinFullScaleRunLength();
// False when a bounce file could not be closed or its header finished.
bool KestinFinishBounce(SKestinEngine* engine);
// The path of the audio file whose failed read made the last bounce block
// or CD audio request fail; empty when none did.
const char* KestinGetReadFailurePath(SKestinEngine* engine);

// Burn.
bool KestinOpenDiscImage(SKestinEngine* engine, const char* imagePath);
bool KestinReadDiscImage(SKestinEngine* engine, int16_t* frames, int64_t start, int64_t count);
bool KestinRenderCdda(SKestinEngine* engine, int16_t* frames, int64_t start, int64_t count);

// Audio drivers and channel pairs.
int32_t KestinGetDriverCount(SKestinEngine* engine);
const std::string& KestinGetDriverName(SKestinEngine* engine, int32_t index);
bool KestinSelectDriver(SKestinEngine* engine, int32_t index);
int32_t KestinGetChannelCount(SKestinEngine* engine, int32_t direction);
const std::string& KestinGetChannelName(SKestinEngine* engine, int32_t direction, int32_t pair);
bool KestinSelectChannel(SKestinEngine* engine, int32_t direction, int32_t pair);

// Disk files.
SDiskFile* KestinNewDiskFile(const std::filesystem::path& file);
void KestinDeleteDiskFile(SDiskFile* file);
bool KestinDiskFileIsValid(SDiskFile* file);
const std::filesystem::path* KestinGetDiskFileRef(SDiskFile* file);
bool KestinOpenDiskFile(SDiskFile* file, bool flag);
bool KestinCloseDiskFile(SDiskFile* file);
bool KestinSetRightSplitFile(SDiskFile* file, SDiskFile** right);
// False when the file is missing or no header was recognised. A recognised
// container whose samples the engine does not play answers true with no
// frames and its own sample size (0 when not integer PCM) and channel count.
bool KestinGetFileFormat(const std::filesystem::path& file, SKestinFileFormat* format);

// Resampler: source formats 0-11 (8-bit unsigned/signed, 16-bit big/little
// endian, 24-bit big/little endian; even formats mono, odd stereo).
SKestinResampler* KestinNewResampler(float sourceRate, int32_t sourceFormat, int32_t fileSlots);
void KestinDeleteResampler(SKestinResampler* resampler);
int64_t KestinResamplerInputFrames(SKestinResampler* resampler, int64_t wanted, int32_t multiple);
int64_t KestinResample(SKestinResampler* resampler, int16_t* buffer, int64_t frames, int32_t slot,
                       float* peak);
