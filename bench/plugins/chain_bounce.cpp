#include "bench/plugins/chain_bounce.h"

#include <cstdio>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>

#include "bench/temp_folder.h"
#include "engine/catalogue.h"
#include "engine/engine_interface.h"
#include "engine/playlist/playlist_net.h"
#include "platform/coreaudio/device_list.h"

namespace chain_bench {

namespace au = platform::audiounit;

namespace {

const std::filesystem::path& Folder() {
  static const bench_support::TempFolder folder("senvola-chain-bench");
  return folder.Path();
}

}  // namespace

std::filesystem::path Material(const std::string& synth) {
  static std::map<std::string, std::filesystem::path> made;
  auto found = made.find(synth);
  if (found != made.end()) return found->second;
  const std::filesystem::path file = Folder() / ("material-" + std::to_string(made.size()) + ".wav");
  if (std::system(("sox -n -r " + std::to_string(kRate) + " -b 16 -c 2 '" + file.string() + "' synth " +
                   std::to_string(kSeconds + 1) + " " + synth + " >/dev/null 2>&1")
                      .c_str()) != 0)
    std::abort();
  made.emplace(synth, file);
  return file;
}

namespace {

// The engine set up to bounce the material through the chain; the
// plug-ins are released with it.
class ChainBounce {
 public:
  ChainBounce(const std::vector<CZEPTPlugInProcessor*>& chain, const std::filesystem::path& material)
      : chain_(chain) {
    platform::coreaudio::setSystemDevicesHidden(true);
    UsePlaybackNetsAndDevices();
    engine_ = KestinNewEngine();
    for (int32_t i = 0; i < KestinGetDriverCount(engine_); ++i)
      if (KestinGetDriverName(engine_, i) == "null") KestinSelectDriver(engine_, i);
    file_ = KestinNewDiskFile(material);
    KestinOpenDiskFile(file_, true);
    playlist_ = KestinNewPlaylist();
    mix_ = KestinNewPluginChain();
    for (CZEPTPlugInProcessor* plugIn : chain_)
      if (plugIn) KestinPluginChainAppend(mix_, reinterpret_cast<SKestinPlugin*>(plugIn));
    region_ = KestinNewRegion();
    KestinRegionSetPosition(region_, 0, 1000, static_cast<int32_t>(kFrames), 1.0f);
    KestinRegionSetFile(region_, file_);
    KestinPlaylistAppend(playlist_, region_);
    KestinSetPlaylist(engine_, playlist_, mix_, 0.0f, false, 1);
  }
  ChainBounce(const ChainBounce&) = delete;
  ChainBounce& operator=(const ChainBounce&) = delete;
  ~ChainBounce() {
    KestinDeleteEngine(engine_);
    for (CZEPTPlugInProcessor* plugIn : chain_)
      if (plugIn) plugIn->Release();
    KestinDeletePlaylist(playlist_);
    KestinDeletePluginChain(mix_);
    KestinDeleteRegion(region_);
    KestinCloseDiskFile(file_);
    KestinDeleteDiskFile(file_);
  }

  // One bounce of kFrames; the CPU seconds it took.
  double BounceOnce() {
    const std::clock_t start = std::clock();
    KestinOpenBounce(engine_, 4, 1, 2, nullptr, 0);
    for (int64_t at = 0; at < kFrames; at += 16384) KestinBounceBlock(engine_, at, std::min<int64_t>(16384, kFrames - at));
    benchmark::DoNotOptimize(KestinGetBouncePeak(engine_));
    KestinFinishBounce(engine_);
    return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
  }

  // What the last bounce left.
  BounceOutcome Outcome() const { return {KestinGetBouncePeak(engine_)}; }

 private:
  std::vector<CZEPTPlugInProcessor*> chain_;
  SKestinEngine* engine_ = nullptr;
  SDiskFile* file_ = nullptr;
  SKestinPlaylist* playlist_ = nullptr;
  SKestinPluginChain* mix_ = nullptr;
  SRegion* region_ = nullptr;
};

}  // namespace

void BounceThrough(benchmark::State& state, const std::vector<CZEPTPlugInProcessor*>& chain,
                   const std::filesystem::path& material) {
  ChainBounce bounce(chain, material);
  double cpuSeconds = 0.0;
  for (auto _ : state) cpuSeconds += bounce.BounceOnce();
  state.counters["cpu_ms_per_stereo_second"] =
      1000.0 * cpuSeconds / (static_cast<double>(kSeconds) * static_cast<double>(state.iterations()));
}

void ReportAgainstFloor(benchmark::State& state) {
  const auto found = state.counters.find("cpu_ms_per_stereo_second");
  if (found == state.counters.end()) return;
  const double ms = found->second.value;
  state.counters["times_real_time"] = ms > 0.0 ? 1000.0 / ms : 0.0;
  state.counters["floor_met"] = ms < kFloorMsPerStereoSecond ? 1.0 : 0.0;
}

void BounceBesidePeer(benchmark::State& state, const std::vector<CZEPTPlugInProcessor*>& ours,
                      const std::vector<CZEPTPlugInProcessor*>& peer, const std::filesystem::path& material) {
  ChainBounce mine(ours, material), theirs(peer, material);
  const double perSecond = 1000.0 / static_cast<double>(kSeconds);
  MeasureByTurns(state, [&] { return mine.BounceOnce() * perSecond; },
                 [&] { return theirs.BounceOnce() * perSecond; });
}

void BounceBesidePeerChecked(benchmark::State& state, const std::vector<CZEPTPlugInProcessor*>& ours,
                             const std::vector<CZEPTPlugInProcessor*>& peer, const std::filesystem::path& material,
                             const std::function<const char*(BounceOutcome ours, BounceOutcome peer)>& check) {
  ChainBounce mine(ours, material), theirs(peer, material);
  mine.BounceOnce();
  theirs.BounceOnce();
  if (const char* failure = check(mine.Outcome(), theirs.Outcome())) return state.SkipWithError(failure);
  const double perSecond = 1000.0 / static_cast<double>(kSeconds);
  MeasureByTurns(state, [&] { return mine.BounceOnce() * perSecond; },
                 [&] { return theirs.BounceOnce() * perSecond; });
}

void BounceBesidePeerChanging(benchmark::State& state, const std::vector<CZEPTPlugInProcessor*>& ours,
                              const std::vector<CZEPTPlugInProcessor*>& peer, const std::filesystem::path& material,
                              const std::string& settings) {
  const float dryPeak = [&] {
    ChainBounce dry({}, material);
    dry.BounceOnce();
    return dry.Outcome().peak;
  }();
  state.SetLabel(settings);
  BounceBesidePeerChecked(state, ours, peer, material, [dryPeak](BounceOutcome mine, BounceOutcome theirs) {
    auto changes = [dryPeak](float peak) { return dryPeak > 0.0f && std::abs(peak / dryPeak - 1.0f) >= 0.01f; };
    static char failure[160];
    if (changes(mine.peak) && changes(theirs.peak)) return static_cast<const char*>(nullptr);
    std::snprintf(failure, sizeof failure, "%s leaves the signal's peak as it was (dry %.4f, ours %.4f, peer %.4f)",
                  changes(mine.peak) ? "the peer" : "ours", dryPeak, mine.peak, theirs.peak);
    return static_cast<const char*>(failure);
  });
}

void BounceBuiltInBesidePeer(benchmark::State& state, int32_t id, const std::string& peerName, const char* failure,
                             const std::filesystem::path& material) {
  std::unique_ptr<CAudioUnitsDescriptor> keep;
  CZEPTPlugInProcessor* ours = BuiltIn(id);
  CZEPTPlugInProcessor* peer = Peer(peerName, keep);
  if (!ours || !peer) {
    if (ours) ours->Release();
    if (peer) peer->Release();
    return state.SkipWithError(failure);
  }
  BounceBesidePeer(state, {ours}, {peer}, material);
}

void ReportBesidePeer(benchmark::State& state, const std::vector<double>& ours, const std::vector<double>& peer) {
  if (ours.empty() || ours.size() != peer.size()) return;
  auto median = [](std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  std::vector<double> ratios;
  for (size_t i = 0; i < ours.size(); ++i) ratios.push_back(peer[i] > 0.0 ? ours[i] / peer[i] : 1.0);
  const double fastestPeer = *std::min_element(peer.begin(), peer.end());
  state.counters["ours_ms_per_stereo_second"] = median(ours);
  state.counters["peer_ms_per_stereo_second"] = median(peer);
  state.counters["ratio_by_fastest"] =
      fastestPeer > 0.0 ? *std::min_element(ours.begin(), ours.end()) / fastestPeer : 1.0;
  state.counters["ratio_median"] = median(ratios);
}

void WarmUpBounce(const std::vector<CZEPTPlugInProcessor*>& chain, const std::filesystem::path& material) {
  ChainBounce(chain, material).BounceOnce();
}

CZEPTPlugInProcessor* BuiltIn(int32_t id) {
  if (KestinGetCatalogueCount(nullptr) == 0) RescanCatalogue();
  for (int32_t i = 0; i < KestinGetCatalogueCount(nullptr); ++i) {
    SKestinDescriptor* d = KestinGetCatalogueEntry(nullptr, i);
    if (KestinGetDescriptorUniqueID(d) != id) continue;
    auto* p = reinterpret_cast<CZEPTPlugInProcessor*>(KestinCreatePlugin(d));
    return p && p->Prepare() == 1 ? p : nullptr;
  }
  return nullptr;
}

au::Component FindComponent(const std::string& wanted) {
  // Names are "maker: name". A plug-in named exactly so wins over one
  // whose name merely ends so: "Gate" must not find "Calf Gate".
  auto endsWith = [](const std::string& name, const std::string& end) {
    return name.size() >= end.size() && name.compare(name.size() - end.size(), std::string::npos, end) == 0;
  };
  au::Component endsSo = nullptr;
  for (au::Component c = au::findNextComponent(nullptr, {}); c; c = au::findNextComponent(c, {})) {
    std::string name;
    au::ComponentDescription d;
    if (au::getComponentInfo(c, &d, &name) != au::kNoError) continue;
    if (name == wanted || endsWith(name, ": " + wanted)) return c;
    if (!endsSo && endsWith(name, wanted)) endsSo = c;
  }
  return endsSo;
}

CZEPTPlugInProcessor* Peer(const std::string& name, std::unique_ptr<CAudioUnitsDescriptor>& keep, int channels) {
  au::Component component = FindComponent(name);
  if (!component) return nullptr;
  au::ComponentDescription description;
  au::getComponentInfo(component, &description, nullptr);
  keep = std::make_unique<CAudioUnitsDescriptor>(name, "peer", channels, channels, description, component, false);
  CZEPTPlugInProcessor* p = keep->CreateInstance(0);
  return p && p->Prepare() == 1 ? p : nullptr;
}

std::vector<CZEPTPlugInProcessor*> StereoOrTwiceMonoPeer(const std::string& name,
                                                         std::unique_ptr<CAudioUnitsDescriptor> (&keep)[2], bool& mono) {
  mono = false;
  if (CZEPTPlugInProcessor* p = Peer(name, keep[0])) return {p};
  CZEPTPlugInProcessor* left = Peer(name, keep[0], 1);
  CZEPTPlugInProcessor* right = left ? Peer(name, keep[1], 1) : nullptr;
  if (!right) {
    if (left) left->Release();
    return {};
  }
  mono = true;
  return {left, right};
}

CZEPTPlugInProcessor* PortListingPeer(const std::string& name, std::unique_ptr<CAudioUnitsDescriptor>& keep) {
  CZEPTPlugInProcessor* p = Peer(name, keep);
  if (p && std::getenv("SENVOLA_LIST_PEER_PORTS"))
    for (int32_t i = 0; i < p->ParameterCount(); ++i)
      if (CZEPTFader* f = p->Parameter(i)) {
        char first[64] = {}, last[64] = {};
        f->ValueText(first, sizeof first, 0);
        f->ValueText(last, sizeof last, f->GetMaximum());
        std::fprintf(stderr, "%d %s: \"%s\" .. \"%s\" in %d steps\n", i, f->GetCFName().c_str(), first, last,
                     f->GetMaximum());
      }
  return p;
}

CZEPTFader* FindFader(CZEPTPlugInProcessor* p, const std::string& wanted) {
  const auto lower = [](std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
  };
  for (int32_t i = 0; i < p->ParameterCount(); ++i)
    if (p->Parameter(i) && lower(p->Parameter(i)->GetCFName()) == lower(wanted)) return p->Parameter(i);
  return nullptr;
}

std::string SetPeerAtLeast(CZEPTPlugInProcessor* p, const std::string& name, double target) {
  CZEPTFader* fader = FindFader(p, name);
  if (!fader) return "";
  char text[64] = {};
  auto reads = [&](int step) {
    fader->ValueText(text, sizeof text, step);
    return std::strtod(text, nullptr);
  };
  int low = 0, high = fader->GetMaximum();
  while (low < high) {
    const int middle = low + (high - low) / 2;
    if (reads(middle) >= target) high = middle;
    else low = middle + 1;
  }
  fader->SetValue(low, true);
  reads(fader->GetValue());
  return text;
}

std::string SetValueOf(CZEPTPlugInProcessor* p, const std::string& name, float value) {
  CZEPTFader* fader = FindFader(p, name);
  if (!fader) return "";
  fader->SetValueFromFloat(value, true);
  char text[64] = {};
  fader->ValueText(text, sizeof text, fader->GetValue());
  return text;
}

namespace {

// The step texts read in order, each drop by more than a hundredfold taken
// as the unit's move to kilo: set at the first step that reads `target` or
// more; answers its text with the "k" put back.
std::string SetAtLeastThroughKilo(CZEPTFader* fader, double target) {
  char text[64] = {};
  double scale = 1.0, previous = 0.0;
  int step = 0;
  for (; step <= fader->GetMaximum(); ++step) {
    fader->ValueText(text, sizeof text, step);
    const double read = std::strtod(text, nullptr);
    if (previous > 0.0 && read * scale * 100.0 < previous) scale *= 1000.0;
    previous = read * scale;
    if (previous >= target) break;
  }
  fader->SetValue(std::min(step, fader->GetMaximum()), true);
  fader->ValueText(text, sizeof text, fader->GetValue());
  return std::string(text) + (scale > 1.0 ? "k" : "");
}

}  // namespace

std::string ApplySettings(CZEPTPlugInProcessor* p, const std::vector<Setting>& settings, std::string& missing) {
  std::string applied;
  for (const Setting& s : settings) {
    CZEPTFader* fader = FindFader(p, s.name);
    if (!fader) {
      missing = s.name;
      return "";
    }
    std::string text;
    if (s.step >= 0 || s.fraction >= 0.0) {
      fader->SetValue(s.step >= 0 ? s.step : static_cast<int>(std::lround(s.fraction * fader->GetMaximum())), true);
      char buffer[64] = {};
      fader->ValueText(buffer, sizeof buffer, fader->GetValue());
      text = buffer;
    } else if (s.kiloTexts) {
      text = SetAtLeastThroughKilo(fader, s.target);
    } else {
      text = SetPeerAtLeast(p, s.name, s.target);
    }
    // Menu texts carry padding of their own.
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    applied += (applied.empty() ? "" : ", ") + fader->GetCFName() + " " + text;
  }
  return applied;
}

void BuiltInBesidePeerAlike(benchmark::State& state, int32_t id, const std::vector<Setting>& ours,
                            const std::string& peerName, const std::vector<Setting>& peer, const std::string& rest,
                            const std::filesystem::path& material, bool changing) {
  CZEPTPlugInProcessor* mine = BuiltIn(id);
  std::unique_ptr<CAudioUnitsDescriptor> keep[2];
  bool mono = false;
  std::vector<CZEPTPlugInProcessor*> theirs = StereoOrTwiceMonoPeer(peerName, keep, mono);
  if (std::getenv("SENVOLA_LIST_PEER_PORTS"))
    for (CZEPTPlugInProcessor* p : {mine, theirs.empty() ? nullptr : theirs[0]})
      for (int32_t i = 0; p && i < p->ParameterCount(); ++i)
        if (CZEPTFader* f = p->Parameter(i)) {
          char first[64] = {}, last[64] = {};
          f->ValueText(first, sizeof first, 0);
          f->ValueText(last, sizeof last, f->GetMaximum());
          std::fprintf(stderr, "%s %d %s: \"%s\" .. \"%s\" in %d steps\n", p == mine ? "ours" : "peer", i,
                       f->GetCFName().c_str(), first, last, f->GetMaximum());
        }
  auto releaseAll = [&] {
    if (mine) mine->Release();
    for (CZEPTPlugInProcessor* p : theirs) p->Release();
  };
  if (!mine || theirs.empty()) {
    releaseAll();
    return state.SkipWithError(("our plug-in " + std::to_string(id) + " or the peer is missing: " + peerName).c_str());
  }
  std::string missing;
  const std::string oursSet = ApplySettings(mine, ours, missing);
  std::string peerSet;
  for (CZEPTPlugInProcessor* p : theirs)
    if (missing.empty()) peerSet = ApplySettings(p, peer, missing);
  if (!missing.empty()) {
    releaseAll();
    return state.SkipWithError(("no parameter \"" + missing + "\" to set").c_str());
  }
  std::string label = "ours: " + (oursSet.empty() ? std::string("defaults") : oursSet) + "; peer" +
                      (mono ? " (two mono instances)" : "") + ": " +
                      (peerSet.empty() ? std::string("defaults") : peerSet);
  if (!rest.empty()) label += "; " + rest;
  if (changing) return BounceBesidePeerChanging(state, {mine}, theirs, material, label);
  state.SetLabel(label);
  BounceBesidePeer(state, {mine}, theirs, material);
}

}  // namespace chain_bench
