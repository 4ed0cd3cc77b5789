#include "engine/engine_interface.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/bounce/full_scale_runs.h"
#include "engine/catalogue.h"
#include "engine/descriptor.h"
#include "engine/engine_globals.h"
#include "engine/files/audio_file.h"
#include "engine/files/sector_cache.h"
#include "engine/kestin_engine.h"
#include "engine/plugin_processor.h"
#include "engine/plugins/unit_processor.h"
#include "engine/region_entry.h"
#include "engine/resampler.h"

struct SKestinPlaylist {
  std::vector<SRegion*> regions;
};

struct SKestinPluginChain {
  std::vector<CZEPTPlugInProcessor*> plugins;
};

namespace {

const std::string kNoName = "<no name>";
std::atomic<KestinFileDialogCallback> g_fileDialog{nullptr};
std::atomic<KestinRevealFileCallback> g_revealFile{nullptr};

CKestinEngine* Engine(SKestinEngine* e) { return reinterpret_cast<CKestinEngine*>(e); }
CKestinDescriptor* Descriptor(SKestinDescriptor* d) { return reinterpret_cast<CKestinDescriptor*>(d); }
CZEPTPlugInProcessor* Plugin(SKestinPlugin* p) { return reinterpret_cast<CZEPTPlugInProcessor*>(p); }
CZEPTFader* Fader(SKestinParameter* p) { return reinterpret_cast<CZEPTFader*>(p); }

}  // namespace

// --- Engine lifetime and fixed values ----------------------------------------

SKestinEngine* KestinNewEngine() { return reinterpret_cast<SKestinEngine*>(new CKestinEngine); }
void KestinDeleteEngine(SKestinEngine* engine) { delete Engine(engine); }
int32_t KestinGetLevelMeterID() { return 255; }
int32_t KestinGetHiddenPluginID() { return 254; }

void KestinSetSplashCallback(KestinSplashCallback callback) { EngineGlobals().splashCallback = callback; }
void KestinSetPluginManagerCallback(KestinPluginManagerCallback callback) {
  EngineGlobals().pluginManagerCallback = callback;
}
void KestinSetFileDialogCallback(KestinFileDialogCallback callback) { g_fileDialog.store(callback); }
void KestinSetParameterCallback(KestinParameterCallback callback) { SetParameterCallback(callback); }

int KestinRunFileDialog(const char* prompt, const uint32_t* fileTypes, const char* const* extensions,
                        std::filesystem::path* out, int32_t a, int32_t b,
                        const std::filesystem::path* spec) {
  KestinFileDialogCallback callback = g_fileDialog.load();
  return callback ? callback(prompt, fileTypes, extensions, out, a, b, spec) : -1;
}

void KestinSetRevealFileCallback(KestinRevealFileCallback callback) { g_revealFile.store(callback); }

bool KestinRevealFile(const std::filesystem::path& file) {
  KestinRevealFileCallback callback = g_revealFile.load();
  return callback && callback(file);
}

// --- Catalogue and descriptors -----------------------------------------------

void KestinRescanPlugins() { RescanCatalogue(); }
bool KestinLoadThirdPartyPlugins() { return StartThirdPartyUnits(); }
int32_t KestinGetCatalogueCount(SKestinEngine*) { return CatalogueEntryCount(); }

SKestinDescriptor* KestinGetCatalogueEntry(SKestinEngine*, int32_t index) {
  return reinterpret_cast<SKestinDescriptor*>(CatalogueDescriptor(index));
}

SKestinDescriptor* KestinGetCatalogueEntryLayout(SKestinEngine*, int32_t index, int32_t inputs, int32_t outputs) {
  return reinterpret_cast<SKestinDescriptor*>(CatalogueLayoutDescriptor(index, inputs, outputs));
}

const std::string& KestinGetDescriptorName(SKestinDescriptor* d) {
  return d ? Descriptor(d)->GetCFName() : kNoName;
}
int32_t KestinGetDescriptorUniqueID(SKestinDescriptor* d) { return d ? Descriptor(d)->UniqueID() : 0; }
int32_t KestinGetDescriptorSubID(SKestinDescriptor* d) { return d ? Descriptor(d)->SubID() : 0; }
int32_t KestinGetDescriptorNumIns(SKestinDescriptor* d) { return d ? Descriptor(d)->NumIns() : 0; }
int32_t KestinGetDescriptorNumOuts(SKestinDescriptor* d) { return d ? Descriptor(d)->NumOuts() : 0; }
bool KestinDescriptorHasEditor(SKestinDescriptor* d) { return d && Descriptor(d)->HasEditor(); }

// --- Plug-in instances ---------------------------------------------------------

SKestinPlugin* KestinCreatePlugin(SKestinDescriptor* d) {
  if (!d) return nullptr;
  CZEPTPlugInProcessor* plugin = Descriptor(d)->CreateInstance(0);
  if (!plugin) return nullptr;
  plugin->Initialise();
  plugin->SetCallback(&SetChainChanged);
  return reinterpret_cast<SKestinPlugin*>(plugin);
}

bool KestinPreparePlugin(SKestinPlugin* p, int32_t) { return p && Plugin(p)->Prepare() != 0; }
void KestinReleasePlugin(SKestinPlugin* p) {
  if (p) Plugin(p)->Release();
}
void KestinSetPluginOwner(SKestinPlugin* p, void* owner) {
  if (p) Plugin(p)->SetOwner(owner);
}
int32_t KestinGetParameterCount(SKestinPlugin* p) { return p ? Plugin(p)->ParameterCount() : 0; }

SKestinParameter* KestinGetPluginParameter(SKestinPlugin* p, int32_t index) {
  return p ? reinterpret_cast<SKestinParameter*>(Plugin(p)->Parameter(index)) : nullptr;
}

int32_t KestinGetPluginSettingData(SKestinPlugin* p, void* buffer) {
  return p ? Plugin(p)->GetSettingData(buffer) : 0;
}
bool KestinSetPluginSettingData(SKestinPlugin* p, const void* data, int32_t size) {
  return p && Plugin(p)->SetSettingData(data, size) != 0;
}
bool KestinImportPluginSetting(SKestinPlugin* p, const void* data, int32_t size) {
  return p && Plugin(p)->ImportSetting(data, size);
}
bool KestinPluginAcceptsSetting(SKestinPlugin* p, const void* data, int32_t size) {
  return p && data && size > 0 && Plugin(p)->AcceptsSetting(data, size);
}
bool KestinPluginSettingsChanged(SKestinPlugin* p) { return p && Plugin(p)->SettingsChanged(); }
int64_t KestinTakePluginNonFiniteSamples(SKestinPlugin* p) { return p ? Plugin(p)->TakeNonFiniteSamples() : 0; }
int32_t KestinGetFactoryPresetCount(SKestinPlugin* p) { return p ? Plugin(p)->FactoryPresetCount() : 0; }
const std::string& KestinGetFactoryPresetName(SKestinPlugin* p, int32_t index) {
  return p ? Plugin(p)->FactoryPresetName(index) : kNoName;
}
void KestinSelectFactoryPreset(SKestinPlugin* p, int32_t index) {
  if (p) Plugin(p)->SelectFactoryPreset(index);
}
bool KestinOpenPluginEditor(SKestinPlugin* p, void* view) { return p && Plugin(p)->OpenEditor(view); }
platform::audiounit::Instance* KestinGetPluginNativeUnit(SKestinPlugin* p) {
  auto* unit = p ? dynamic_cast<CZEPTAudioUnitProcessor*>(Plugin(p)) : nullptr;
  return unit ? unit->NativeUnit() : nullptr;
}
bool KestinClosePluginEditor(SKestinPlugin* p) { return p && Plugin(p)->CloseEditor(); }

// --- Parameters ----------------------------------------------------------------

const std::string& KestinGetParameterCFName(SKestinParameter* p) {
  return p ? Fader(p)->GetCFName() : kNoName;
}
bool KestinIsParameterHidden(SKestinParameter* p) { return p && Fader(p)->IsHidden(); }
bool KestinIsParameterReadOnly(SKestinParameter* p) { return p && Fader(p)->IsReadOnly(); }

const char* KestinGetParameterUnit(SKestinParameter* p) {
  static char unit[64];
  unit[0] = '\0';
  if (p) Fader(p)->GetUnit(unit, 32);
  return unit;
}

const char* KestinGetParameterText(SKestinParameter* p, uint32_t value) {
  static char text[64];
  text[0] = '\0';
  if (p && Fader(p)->ValueText(text, 32, static_cast<int>(std::min<uint32_t>(value, INT32_MAX))) == 0)
    text[0] = '\0';
  return text;
}

uint32_t KestinGetParameterMax(SKestinParameter* p) {
  return p ? static_cast<uint32_t>(std::max(0, Fader(p)->GetMaximum())) : 0;
}
uint32_t KestinGetParameterValue(SKestinParameter* p) {
  return p ? static_cast<uint32_t>(std::max(0, Fader(p)->GetValue())) : 0;
}
bool KestinSetParameterValue(SKestinParameter* p, uint32_t value) {
  if (p) Fader(p)->SetValue(static_cast<int>(std::min<uint32_t>(value, INT32_MAX)), true);
  return true;
}

// --- Playlist building -----------------------------------------------------------

SKestinPlaylist* KestinNewPlaylist() { return new SKestinPlaylist; }
void KestinPlaylistAppend(SKestinPlaylist* playlist, SRegion* region) {
  if (playlist) playlist->regions.push_back(region);
}
void KestinDeletePlaylist(SKestinPlaylist* playlist) { delete playlist; }
SKestinPluginChain* KestinNewPluginChain() { return new SKestinPluginChain; }
void KestinPluginChainAppend(SKestinPluginChain* chain, SKestinPlugin* plugin) {
  if (chain) chain->plugins.push_back(Plugin(plugin));
}
void KestinDeletePluginChain(SKestinPluginChain* chain) { delete chain; }
SRegion* KestinNewRegion() { return new SRegion; }

void KestinRegionSetPosition(SRegion* r, int64_t start, int32_t trim, int32_t length, float unused) {
  if (!r) return;
  r->start = start;
  r->trim = trim;
  r->length = length;
  r->unused = unused;
}
void KestinRegionSetFile(SRegion* r, SDiskFile* file) {
  if (r) r->file = file;
}
void KestinRegionSetGains(SRegion* r, float left, float right) {
  if (!r) return;
  r->leftGain = left;
  r->rightGain = right;
}
void KestinRegionSetFadeIn(SRegion* r, int32_t length, float x1, float y1, float x2, float y2) {
  if (r) r->fadeIn = SFadeCurve{length, x1, y1, x2, y2};
}
void KestinRegionSetFadeOut(SRegion* r, int32_t length, float x1, float y1, float x2, float y2) {
  if (r) r->fadeOut = SFadeCurve{length, x1, y1, x2, y2};
}
void KestinRegionSetChain(SRegion* r, SKestinPluginChain* chain) {
  if (r) r->chain = chain ? &chain->plugins : nullptr;
}
void KestinDeleteRegion(SRegion* r) { delete r; }

// --- Playlist, transport and dither ----------------------------------------------

bool KestinSetPlaylist(SKestinEngine* e, SKestinPlaylist* playlist, SKestinPluginChain* mixChain,
                       float tailSeconds, bool flag, int32_t mode) {
  return e && Engine(e)->SetPlaylist(playlist ? &playlist->regions : nullptr,
                                     mixChain ? &mixChain->plugins : nullptr, tailSeconds, flag, mode);
}
bool KestinClearPlaylist(SKestinEngine* e) { return !e || Engine(e)->ClearPlaylist(); }
int64_t KestinGetPlaylistLength(SKestinEngine* e) { return e ? Engine(e)->GetPlaylistLength() : 0; }
bool KestinStart(SKestinEngine* e, int64_t position, int64_t rangeStart, int64_t rangeLength) {
  return e && Engine(e)->Start(position, rangeStart, rangeLength);
}
bool KestinStop(SKestinEngine* e) { return e && Engine(e)->Stop(); }
int64_t KestinGetPlayPosition(SKestinEngine* e) { return e ? Engine(e)->GetPlayPosition() : 0; }
void KestinSetPlayRange(SKestinEngine* e, int64_t rangeStart, int64_t rangeLength) {
  if (e) Engine(e)->SetPlayRange(rangeStart, rangeLength);
}
void KestinSetDitherMode(SKestinEngine* e, int32_t mode) {
  if (e) Engine(e)->SetDitherMode(mode);
}

// --- Bounce and burn ----------------------------------------------------------------

bool KestinOpenBounce(SKestinEngine* e, int32_t fileMode, int32_t fileType, int32_t sampleSize,
                      const char* const* fileSpecs, int64_t start) {
  return e && Engine(e)->OpenBounce(fileMode, fileType, sampleSize, fileSpecs, start);
}
bool KestinBounceBlock(SKestinEngine* e, int64_t position, int64_t frames) {
  return e && Engine(e)->BounceBlock(position, frames);
}
float KestinGetBouncePeak(SKestinEngine* e) { return e ? Engine(e)->GetBouncePeak() : 0.0f; }
int64_t KestinGetBouncePeakPosition(SKestinEngine* e) { return e ? Engine(e)->GetBouncePeakPosition() : 0; }
int64_t KestinGetBounceFullScaleRun(SKestinEngine* e) { return e ? Engine(e)->GetBounceFullScaleRun() : -1; }
int32_t KestinFullScaleRunLength() { return CZEPTFullScaleRuns::kRunLength; }
bool KestinFinishBounce(SKestinEngine* e) { return !e || Engine(e)->FinishBounce(); }
const char* KestinGetReadFailurePath(SKestinEngine* e) { return e ? Engine(e)->ReadFailurePath().c_str() : ""; }
bool KestinOpenDiscImage(SKestinEngine* e, const char* imagePath) {
  return e && Engine(e)->OpenDiscImage(imagePath);
}
bool KestinReadDiscImage(SKestinEngine* e, int16_t* frames, int64_t start, int64_t count) {
  return e && Engine(e)->ReadDiscImage(frames, start, count);
}
bool KestinRenderCdda(SKestinEngine* e, int16_t* frames, int64_t start, int64_t count) {
  return !e || Engine(e)->RenderCdda(frames, start, count);
}

// --- Drivers and channels -------------------------------------------------------------

int32_t KestinGetDriverCount(SKestinEngine* e) { return e ? Engine(e)->DriverCount() : 0; }
const std::string& KestinGetDriverName(SKestinEngine* e, int32_t index) {
  static const std::string kUnknown = "<unknown>";
  return e ? Engine(e)->GetDriverName(index) : kUnknown;
}
bool KestinSelectDriver(SKestinEngine* e, int32_t index) { return e && Engine(e)->SelectDriver(index); }
int32_t KestinGetChannelCount(SKestinEngine* e, int32_t direction) {
  return e ? Engine(e)->ChannelCount(direction) : 0;
}
const std::string& KestinGetChannelName(SKestinEngine* e, int32_t direction, int32_t pair) {
  static const std::string kEmpty;
  return e ? Engine(e)->ChannelName(direction, pair) : kEmpty;
}
bool KestinSelectChannel(SKestinEngine* e, int32_t direction, int32_t pair) {
  return e && Engine(e)->SelectChannel(direction, pair);
}

// --- Disk files ---------------------------------------------------------------------------

SDiskFile* KestinNewDiskFile(const std::filesystem::path& file) {
  return new SDiskFile{CZEPTAudioFile::FromFile(file)};
}

void KestinDeleteDiskFile(SDiskFile* file) {
  if (!file) return;
  if (file->file) file->file->Release();
  delete file;
}

bool KestinDiskFileIsValid(SDiskFile* file) { return file && file->file && file->file->IsValid() && file->file->Exists(); }

const std::filesystem::path* KestinGetDiskFileRef(SDiskFile* file) {
  return (file && file->file) ? &file->file->Path() : nullptr;
}

bool KestinOpenDiskFile(SDiskFile* file, bool) {
  return file && file->file && file->file->Open(true);
}

bool KestinCloseDiskFile(SDiskFile* file) {
  if (!file || !file->file) return false;
  // A full close, so that the file can be opened again afterwards.
  if (!file->file->Close()) file->file->CloseCacheOnly();
  return true;
}

bool KestinSetRightSplitFile(SDiskFile* file, SDiskFile** right) {
  if (!file || !file->file || !right || !*right || !(*right)->file) return false;
  file->file->SetRightFile((*right)->file);
  return true;
}

bool KestinGetFileFormat(const std::filesystem::path& path, SKestinFileFormat* out) {
  if (!out) return false;
  CZEPTAudioFile* file = CZEPTAudioFile::FromFile(path);
  const bool ok = file->IsValid() && file->Exists() && file->Open(true);
  if (ok) {
    const SFileFormat& f = file->Format();
    out->dataOffset = f.dataOffset;
    out->framesStored = f.frames;
    out->framesAtEngineRate = file->FramesAtEngineRate();
    out->storedRate = f.storedRate;
    out->rate = f.rate;
    out->bytesPerSample = static_cast<int16_t>(f.bytesPerSample);
    out->channels = static_cast<int16_t>(f.channels == 2 ? 2 : 1);
    out->fileType = file->ApplicationFileType();
    out->littleEndian = f.bigEndianSamples ? 0 : 1;
    out->shorterThanHeader = f.shorterThanHeader ? 1 : 0;
    file->Close();
  } else if (const SFileFormat* unplayable = file->UnplayableFormat()) {
    // A container we recognise but cannot play still answers its format, so
    // that the caller can name the format as the reason; its sample size (0
    // for samples that are not integer PCM) and channel count say why.
    *out = SKestinFileFormat{};
    out->storedRate = unplayable->storedRate;
    out->rate = unplayable->rate;
    out->bytesPerSample = static_cast<int16_t>(unplayable->bytesPerSample);
    out->channels = static_cast<int16_t>(std::min(unplayable->channels, 0x7FFF));
    out->fileType = ApplicationFileTypeOf(unplayable->fileType);
    out->littleEndian = unplayable->bigEndianSamples ? 0 : 1;
    file->Release();
    return true;
  }
  file->Release();
  return ok;
}

// --- Resampler --------------------------------------------------------------------------------

struct SKestinResampler {
  int32_t format = 0;
  int32_t channels = 1;
  std::vector<std::unique_ptr<CZEPTResampleChain>> converters;  // left, right per slot
};

namespace {

int32_t SourceBytes(int32_t format) {
  if (format <= 3) return 1;
  if (format == 4 || format == 5 || format == 8 || format == 9) return 2;
  return 3;
}

// The source samples of a buffer as 16-bit values.
void ToInt16(const uint8_t* src, int32_t format, int64_t count, int16_t* out) {
  const int32_t bytes = SourceBytes(format);
  const bool bigEndian = format >= 4 && format <= 7;
  for (int64_t i = 0; i < count; ++i) {
    const uint8_t* p = src + i * bytes;
    if (bytes == 1) {
      const int offset = format <= 1 ? -128 : 0;
      const int value = format <= 1 ? static_cast<int>(p[0]) : static_cast<int>(static_cast<int8_t>(p[0]));
      out[i] = static_cast<int16_t>((offset + value) * 256);
    } else if (bytes == 2) {
      out[i] = static_cast<int16_t>(bigEndian ? (p[0] << 8) | p[1] : (p[1] << 8) | p[0]);
    } else {
      out[i] = static_cast<int16_t>(bigEndian ? (p[0] << 8) | p[1] : (p[2] << 8) | p[1]);
    }
  }
}

}  // namespace

SKestinResampler* KestinNewResampler(float sourceRate, int32_t sourceFormat, int32_t fileSlots) {
  // A rate that is no number of frames per second, or more slots than any
  // document has files, gives no resampler rather than a huge one.
  constexpr int32_t kMostSlots = 4096;
  if (!(sourceRate >= 1.0f && sourceRate <= 1.0e7f) || fileSlots > kMostSlots) return nullptr;
  auto* r = new SKestinResampler;
  r->format = std::clamp(sourceFormat, 0, 11);
  r->channels = (r->format % 2 == 1) ? 2 : 1;
  int32_t engineRate = EngineGlobals().engineSampleRate.load();
  if (engineRate <= 0) engineRate = 44100;
  const auto inputRate = static_cast<int32_t>(sourceRate);
  for (int32_t slot = 0; slot < fileSlots; ++slot) {
    r->converters.push_back(std::make_unique<CZEPTResampleChain>(inputRate, engineRate));
    r->converters.push_back(std::make_unique<CZEPTResampleChain>(inputRate, engineRate));
  }
  return r;
}

void KestinDeleteResampler(SKestinResampler* resampler) { delete resampler; }

int64_t KestinResamplerInputFrames(SKestinResampler* r, int64_t wanted, int32_t multiple) {
  if (!r || r->converters.empty() || wanted <= 0) return wanted;
  const CZEPTResampleChain& first = *r->converters[0];
  int64_t u = wanted;
  const int64_t step = std::max<int64_t>(wanted / 8, 1);
  while (u > 0 && first.OutputSize(u) > wanted) u -= step;
  if (u < 0) u = 0;
  if (SourceBytes(r->format) == 1) u /= 4;
  if (multiple > 0) u -= u % multiple;
  return u;
}

int64_t KestinResample(SKestinResampler* r, int16_t* buffer, int64_t n, int32_t slot, float* peak) {
  if (!r || !buffer || r->converters.empty() || n <= 0 || slot < 0 ||
      slot >= static_cast<int32_t>(r->converters.size() / 2) || n > INT32_MAX / 4)
    return n;
  const int32_t channels = r->channels;
  std::vector<int16_t> source(static_cast<size_t>(n * channels));
  ToInt16(reinterpret_cast<const uint8_t*>(buffer), r->format, n * channels, source.data());
  const int64_t bound = r->converters[static_cast<size_t>(slot * 2)]->OutputSize(n);
  std::vector<int16_t> output(static_cast<size_t>(bound * channels));
  int64_t produced = bound;
  float largest = 0.0f;
  for (int32_t c = 0; c < channels; ++c) {
    SSampleView in{source.data() + c, source.data(), channels, static_cast<int32_t>(n), kSampleInt16, 32768.0f};
    SSampleView out{output.data() + c, output.data(), channels, static_cast<int32_t>(bound), kSampleInt16, 32768.0f};
    float channelPeak = 0.0f;
    r->converters[static_cast<size_t>(slot * 2 + c)]->Convert16(in, out, &channelPeak);
    produced = std::min<int64_t>(produced, out.frames);
    largest = std::max(largest, channelPeak);
  }
  if (peak) *peak = largest;
  // Only the frames really produced go back to the caller.
  std::memcpy(buffer, output.data(), static_cast<size_t>(produced * channels) * sizeof(int16_t));
  return produced;
}
