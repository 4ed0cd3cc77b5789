#include "app/playback/engine_glue.h"

#include <cstdio>

#include "app/document/older_preset_data.h"
#include "app/playback/plugin_parameter.h"
#include "app/prefs/prefs_sv2.h"
#include "platform/foundation/string_tables.h"

using platform::foundation::PlistDictionary;

namespace {

struct GlueState {
  SKestinEngine* engine = nullptr;
  bool initializing = false;
  bool running = false;
  int64_t rangeStart = 0;
  int64_t rangeLength = 0;
  std::optional<std::string> driverName;
  int32_t inputPair = -1;
  int32_t outputPair = -1;
  SvEngineHost host;
  std::vector<SvBuiltInFamily> builtInFamilies;
};

GlueState& state() {
  static GlueState glue;
  return glue;
}

SvPrefsSv2& prefs() {
  return state().host.prefs ? *state().host.prefs : SvPrefsSv2::sharedPrefs_sv2();
}

// The system's file-type string for a four-character code: the code in
// single quotes; a code with an unprintable byte has none.
std::optional<std::string> fileTypeForCode(uint32_t code) {
  std::string text = "'";
  for (int shift = 24; shift >= 0; shift -= 8) {
    const char c = static_cast<char>((code >> shift) & 0xff);
    if (c < 0x20 || c > 0x7e) return std::nullopt;
    text += c;
  }
  return text + "'";
}

}  // namespace

void SvEngine_SetHost(SvEngineHost host) { state().host = std::move(host); }

void SvEngine_SetBuiltInFamilies(std::vector<SvBuiltInFamily> families) {
  state().builtInFamilies = std::move(families);
}
const SvEngineHost& SvEngine_Host() { return state().host; }

SKestinEngine* SvEngine_Get() { return state().engine; }

bool SvEngine_Init() {
  GlueState& glue = state();
  glue.initializing = true;
  // Both must be in place before the engine exists: making it starts the
  // plug-in loaders, which report their progress through the splash.
  KestinSetSplashCallback(SvEngine_SplashTextCallback);
  KestinSetPluginManagerCallback([] {
    if (const auto& manager = state().host.runAudioUnitManager) manager();
  });
  // The built-in families hand their shells to the plug-in table before the
  // engine scans it for its catalogue.
  for (const SvBuiltInFamily& family : glue.builtInFamilies)
    if (family) family();
  KestinSetFileDialogCallback(
      [](const char* prompt, const uint32_t* types, const char* const* extensions, std::filesystem::path* out,
         int32_t a, int32_t b, const std::filesystem::path* spec) {
        return SvEngine_FileDialogCallback(prompt, types, extensions, out, a, b, spec);
      });
  bool ok = SvEngine_NewEngine() && SvEngine_ApplyDriverPrefs();
  if (ok) {
    SvEngine_SetParameterCallback(glue.host.parameterChanged ? glue.host.parameterChanged
                                                             : SvPi_ParameterChangedCallback);
    // Older documents turn their stored settings into setting data through
    // plug-ins of this engine's catalogue.
    SvSetOlderPiDescriptorFinder(SvEngine_FindDescriptor);
  }
  glue.initializing = false;
  return ok;
}

bool SvEngine_IsInitializing() { return state().initializing; }

bool SvEngine_NewEngine() {
  state().engine = KestinNewEngine();
  return state().engine != nullptr;
}

bool SvEngine_Exists() { return state().engine != nullptr; }

void SvEngine_Dispose() {
  GlueState& glue = state();
  if (!glue.engine) return;
  if (glue.running) KestinStop(glue.engine);
  glue.running = false;
  KestinDeleteEngine(glue.engine);
  glue.engine = nullptr;
}

void SvEngine_SplashTextCallback(const char* text) {
  if (text && state().host.showStringInSplash) state().host.showStringInSplash(text);
}

int SvEngine_FileDialogCallback(const char* prompt, const uint32_t* fileTypes, const char* const* extensions,
                                std::filesystem::path* out, int32_t, int32_t, const std::filesystem::path*) {
  if (out) out->clear();
  struct TitleChoice {
    const char* contained;
    const char* key;
    const char* english;
  };
  static const TitleChoice kTitles[] = {
      {"Load audio file", "SvString_LoadAudioFile", "Load audio file"},
      {"Load spectrum from setting file", "SvString_LoadSpectrumFromFile", "Load spectrum from setting file"},
      {"Load Impulse Response", "SvString_LoadImpulseResponse", "Load Impulse Response"},
      {"Please locate", "SvString_PleaseLocate", "Please locate: "},
  };
  const std::string text = prompt ? prompt : "";
  const TitleChoice* chosen = nullptr;
  for (const TitleChoice& choice : kTitles) {
    if (text.find(choice.contained) != std::string::npos) {
      chosen = &choice;
      break;
    }
  }
  if (!chosen) return -50;
  const std::string title =
      platform::foundation::localizedString(chosen->key, platform::foundation::kStrLocalized, chosen->english);

  std::vector<std::string> types;
  for (const uint32_t* type = fileTypes; type && *type; ++type)
    if (auto name = fileTypeForCode(*type)) types.push_back(*name);
  for (const char* const* extension = extensions; extension && *extension; ++extension) types.push_back(*extension);

  if (!state().host.runOpenPanel) return 0;
  auto chosenFiles = state().host.runOpenPanel(title, types);
  if (!chosenFiles || chosenFiles->empty() || !out) return 0;
  const std::filesystem::path& first = chosenFiles->front();
  if (first.empty()) return 0;
  *out = first;
  return 1;
}

void SvEngine_RunAudioUnitManager() {
  SvEngineHost& host = state().host;
  if (!host.runAudioUnitManager || !host.runAudioUnitManager()) return;
  if (host.saveAudioUnitCache) host.saveAudioUnitCache();
  SvEngine_RescanPlugins();
  if (host.updateAddPluginMenus) host.updateAddPluginMenus();
}

void SvEngine_RescanPlugins() {
  if (SvEngine_Exists()) KestinRescanPlugins();
}

// ---- Drivers and channel pairs ----

bool SvEngine_ApplyDriverPrefs() {
  auto dictionary = prefs().audioDriverPrefs();
  if (dictionary) {
    const SvAudioDriverPrefs saved = SvAudioDriverPrefs::fromDictionary(*dictionary);
    if (saved.driverName && !saved.driverName->empty() && SvEngine_SelectDriverByName(saved.driverName)) {
      // Opening chose pair 0 for both; the saved pairs go back on top, input
      // first. A pair the driver lacks is refused and pair 0 stays.
      if (saved.audioInput && *saved.audioInput >= 0 && *saved.audioInput <= INT32_MAX)
        SvEngine_SelectInput(static_cast<int32_t>(*saved.audioInput));
      if (saved.audioOutput && *saved.audioOutput >= 0 && *saved.audioOutput <= INT32_MAX)
        SvEngine_SelectOutput(static_cast<int32_t>(*saved.audioOutput));
      return true;
    }
  }
  return SvEngine_SelectDriverByName(std::nullopt);
}

void SvEngine_SaveDriverPrefs() {
  const GlueState& glue = state();
  PlistDictionary dictionary;
  if (glue.driverName && !glue.driverName->empty()) {
    dictionary[kSvPrefAudioDriverName] = *glue.driverName;
    dictionary[kSvPrefAudioDriverInput] = static_cast<int64_t>(glue.inputPair);
    dictionary[kSvPrefAudioDriverOutput] = static_cast<int64_t>(glue.outputPair);
  }
  prefs().setAudioDriverPrefs(dictionary);
}

std::vector<std::string> SvEngine_GetDriverNames() {
  std::vector<std::string> names;
  const int32_t count = KestinGetDriverCount(state().engine);
  for (int32_t i = 0; i < count; ++i) {
    const std::string& name = KestinGetDriverName(state().engine, i);
    if (!name.empty()) names.push_back(name);
  }
  return names;
}

int32_t SvEngine_FindDriver() {
  const GlueState& glue = state();
  if (!glue.driverName || glue.driverName->empty()) return -1;
  const int32_t count = KestinGetDriverCount(glue.engine);
  for (int32_t i = 0; i < count; ++i)
    if (KestinGetDriverName(glue.engine, i) == *glue.driverName) return i;
  return -1;
}

std::string SvEngine_GetDriverName() { return state().driverName.value_or(""); }

bool SvEngine_SelectDriver(int32_t index) {
  GlueState& glue = state();
  if (index < 0 || index >= KestinGetDriverCount(glue.engine)) return false;
  if (!KestinSelectDriver(glue.engine, index)) return false;
  glue.driverName = KestinGetDriverName(glue.engine, index);
  glue.inputPair = -1;
  glue.outputPair = -1;
  SvEngine_SelectInput(0);
  SvEngine_SelectOutput(0);
  return true;
}

bool SvEngine_SelectDriverByName(const std::optional<std::string>& name) {
  SKestinEngine* engine = state().engine;
  const int32_t count = KestinGetDriverCount(engine);
  if (name && !name->empty()) {
    for (int32_t i = 0; i < count; ++i) {
      if (KestinGetDriverName(engine, i) != *name) continue;
      if (SvEngine_SelectDriver(i)) return true;
      break;  // only the first driver of that name is tried
    }
  }
  for (int32_t i = 0; i < count; ++i)
    if (SvEngine_SelectDriver(i)) return true;
  return false;
}

namespace {

bool selectPair(int32_t direction, int32_t pair, int32_t& current) {
  SKestinEngine* engine = state().engine;
  if (pair < 0 || pair >= KestinGetChannelCount(engine, direction)) return false;
  if (!KestinSelectChannel(engine, direction, pair)) return false;
  current = pair;
  return true;
}

}  // namespace

bool SvEngine_SelectInput(int32_t pair) { return selectPair(1, pair, state().inputPair); }
bool SvEngine_SelectOutput(int32_t pair) { return selectPair(0, pair, state().outputPair); }
int32_t SvEngine_GetInputIndex() { return state().inputPair; }
int32_t SvEngine_GetOutputIndex() { return state().outputPair; }

std::vector<std::string> SvEngine_GetOutputNames() {
  std::vector<std::string> names;
  const int32_t count = KestinGetChannelCount(state().engine, 0);
  for (int32_t i = 0; i < count; ++i) names.push_back(KestinGetChannelName(state().engine, 0, i));
  return names;
}

// ---- Transport and play range ----

void SvEngine_StartAt(int64_t position) {
  GlueState& glue = state();
  // A range keeps only a start inside it; an empty range holds nothing.
  const bool inside = position >= glue.rangeStart && position - glue.rangeStart < glue.rangeLength;
  if (!inside) {
    glue.rangeStart = 0;
    glue.rangeLength = 0;
    KestinSetPlayRange(glue.engine, 0, 0);
  }
  KestinStart(glue.engine, position, glue.rangeStart, glue.rangeLength);
  glue.running = true;
}

void SvEngine_Stop() {
  state().running = false;
  KestinStop(state().engine);
}

bool SvEngine_IsRunning() { return state().running; }

void SvEngine_SetPlayRange(int64_t start, int64_t length) {
  state().rangeStart = start;
  state().rangeLength = length;
  KestinSetPlayRange(state().engine, start, length);
}

int64_t SvEngine_GetPlayPosition() { return KestinGetPlayPosition(state().engine); }

bool SvEngine_SetPlaylist(SKestinPlaylist* entries, SKestinPluginChain* mixChain, float tailSeconds, bool flag,
                          int32_t mode) {
  return KestinSetPlaylist(state().engine, entries, mixChain, tailSeconds, flag, mode);
}

bool SvEngine_ClearPlaylist() { return KestinClearPlaylist(state().engine); }
int64_t SvEngine_GetPlaylistLength() { return KestinGetPlaylistLength(state().engine); }

// ---- Bounce and burn ----

bool SvEngine_OpenBounce(int32_t fileMode, int32_t fileType, int32_t sampleSize, const char* const* fileSpecs,
                         int64_t start) {
  return KestinOpenBounce(state().engine, fileMode, fileType, sampleSize, fileSpecs, start);
}
bool SvEngine_BounceBlock(int64_t start, int64_t frames) { return KestinBounceBlock(state().engine, start, frames); }
float SvEngine_GetBouncePeak() { return KestinGetBouncePeak(state().engine); }
int64_t SvEngine_GetBouncePeakPosition() { return KestinGetBouncePeakPosition(state().engine); }
int64_t SvEngine_GetBounceFullScaleRun() { return KestinGetBounceFullScaleRun(state().engine); }
int SvEngine_FullScaleRunLength() { return KestinFullScaleRunLength(); }
bool SvEngine_FinishBounce() { return KestinFinishBounce(state().engine); }
std::string SvEngine_ReadFailurePath() { return KestinGetReadFailurePath(state().engine); }
int32_t SvEngine_SetChannelSlot(void*, int32_t) { return 0; }
bool SvEngine_OpenDiscImage(const char* imagePath) { return KestinOpenDiscImage(state().engine, imagePath); }
bool SvEngine_ReadDiscImage(int16_t* frames, int64_t start, int64_t count) {
  return KestinReadDiscImage(state().engine, frames, start, count);
}
bool SvEngine_RenderCdda(int16_t* frames, int64_t start, int64_t count) {
  return KestinRenderCdda(state().engine, frames, start, count);
}

// ---- Dither, parameters and plug-ins ----

void SvEngine_SetDitherMode(uint32_t mode) {
  KestinSetDitherMode(state().engine, mode <= 3 ? static_cast<int32_t>(mode) : 0);
}

void SvEngine_SetParameterCallback(KestinParameterCallback callback) { KestinSetParameterCallback(callback); }

int32_t SvEngine_GetCatalogueCount() { return KestinGetCatalogueCount(state().engine); }

SKestinDescriptor* SvEngine_GetCatalogueEntry(int32_t index) {
  return KestinGetCatalogueEntry(state().engine, index);
}

bool SvEngine_LoadThirdPartyPlugins() { return SvEngine_Exists() && KestinLoadThirdPartyPlugins(); }

int32_t SvEngine_EnumCatalogue(SvEngineCatalogueFunction function, void* user) {
  if (!function) return 0;
  // Whoever lists the plug-ins offers every installed one.
  SvEngine_LoadThirdPartyPlugins();
  const int32_t count = SvEngine_GetCatalogueCount();
  int32_t number = 0;
  for (int32_t i = 0; i < count; ++i)
    if (SKestinDescriptor* descriptor = SvEngine_GetCatalogueEntry(i)) function(++number, descriptor, user);
  return count;
}

namespace {

// Any layout the catalogue lists: a mono plug-in that a document names is
// found beside its stereo one.
SKestinDescriptor* listedDescriptor(const SvPiID& id) {
  const int32_t count = SvEngine_GetCatalogueCount();
  for (int32_t i = 0; i < count; ++i) {
    SKestinDescriptor* descriptor = KestinGetCatalogueEntryLayout(state().engine, i, id.m_numIns, id.m_numOuts);
    if (descriptor && static_cast<uint32_t>(KestinGetDescriptorUniqueID(descriptor)) == id.m_uniqueID &&
        KestinGetDescriptorNumIns(descriptor) == id.m_numIns && KestinGetDescriptorNumOuts(descriptor) == id.m_numOuts)
      return descriptor;
  }
  return nullptr;
}

}  // namespace

SvPiID SvEngine_LayoutForChannels(const SvPiID& id, int channels) {
  if (channels != 1) return id;
  const int32_t count = SvEngine_GetCatalogueCount();
  for (int32_t i = 0; i < count; ++i) {
    SKestinDescriptor* listed = SvEngine_GetCatalogueEntry(i);
    if (!listed || static_cast<uint32_t>(KestinGetDescriptorUniqueID(listed)) != id.m_uniqueID) continue;
    SKestinDescriptor* mono = KestinGetCatalogueEntryLayout(state().engine, i, 1, 1);
    if (!mono) return id;
    SvPiID monoID = id;
    monoID.m_manufacturerID = KestinGetDescriptorSubID(mono);
    monoID.m_numIns = 1;
    monoID.m_numOuts = 1;
    return monoID;
  }
  return id;
}

SKestinDescriptor* SvEngine_FindDescriptor(const SvPiID& id) {
  if (SKestinDescriptor* descriptor = listedDescriptor(id)) return descriptor;
  // Not a built-in plug-in: the third-party ones are listed the first time
  // a chain names one.
  return SvEngine_LoadThirdPartyPlugins() ? listedDescriptor(id) : nullptr;
}
