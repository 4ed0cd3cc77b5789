#include "engine/playlist/playlist_net.h"

#include <algorithm>

#include "engine/device/adaption_loader.h"
#include "engine/device/device_node.h"
#include "engine/engine_globals.h"
#include "engine/files/audio_file.h"
#include "engine/kestin_engine.h"
#include "engine/net.h"
#include "engine/output/output_stage.h"
#include "engine/plugin_processor.h"
#include "engine/process.h"
#include "engine/processors.h"
#include "engine/region_entry.h"
#include "engine/regions/file_region.h"
#include "engine/regions/region_track.h"
#include "engine/regions/track_gain.h"

namespace {

constexpr int32_t kProjectRate = 44100;
// A looping net keeps play regions this far ahead and is filled again
// halfway there.
constexpr int32_t kLoopFillAhead = 882000;
constexpr int32_t kLoopRefillAfter = 441000;
constexpr float kLinear[4] = {0.5f, 0.5f, 0.5f, 0.5f};

int32_t Low32(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

CZEPTAudioFile* FileOf(const SRegion* region) {
  return region && region->file ? region->file->file : nullptr;
}

const std::vector<CZEPTPlugInProcessor*> kNoChain;

}  // namespace

CZEPTPlaylistNet::CZEPTPlaylistNet(const SNetRequest& request)
    : outputChannels_(std::max(request.outputChannels, 2)),
      outputLeft_(request.outputLeft),
      outputRight_(request.outputRight),
      mode_(request.mode) {
  EngineGlobals().netCount.fetch_add(1);
  node_ = dynamic_cast<CZEPTDeviceNode*>(request.device);
  if (node_ && node_->Track(1)) {
    tracks_[0] = node_->Track(0);
    tracks_[1] = node_->Track(1);
  }
  static const std::vector<SRegion*> kEmpty;
  const std::vector<SRegion*>& playlist = request.playlist ? *request.playlist : kEmpty;
  chains_.resize(playlist.size() + 1);
  BuildSegments(playlist, request.tailSeconds);
  masterGain_ = new CZEPTGain(2);
  outputStage_ = new CZEPTOutputStage(2);
  const bool anyMixPlugIn = request.mixChain && std::any_of(request.mixChain->begin(), request.mixChain->end(),
                                                            [](auto* p) { return p != nullptr; });
  MarkRawCopies(playlist, anyMixPlugIn);
  if (request.mixChain) SetChain(-1, *request.mixChain);
  for (size_t i = 0; i < playlist.size(); ++i)
    if (playlist[i] && playlist[i]->chain) SetChain(static_cast<int32_t>(i), *playlist[i]->chain);
  RebuildGraph();
}

CZEPTPlaylistNet::~CZEPTPlaylistNet() {
  graph_.reset();
  if (masterGain_) masterGain_->Release();
  if (outputStage_) outputStage_->Release();
  for (auto& chain : chains_)
    for (CZEPTPlugInProcessor* p : chain) p->Release();
  Clear();
  EngineGlobals().netCount.fetch_sub(1);
}

// --- Segments ------------------------------------------------------------------

void CZEPTPlaylistNet::BuildSegments(const std::vector<SRegion*>& playlist, float tailSeconds) {
  const int32_t count = static_cast<int32_t>(playlist.size());
  regions_.resize(playlist.size());
  for (int32_t i = 0; i < count; ++i) {
    const SRegion* r = playlist[static_cast<size_t>(i)];
    SRegionInfo& info = regions_[static_cast<size_t>(i)];
    if (!r) continue;
    const int32_t start = Low32(r->start);
    const int32_t tail = static_cast<int32_t>(tailSeconds * kProjectRate);
    int32_t gap = tail;
    if (i + 1 < count && playlist[static_cast<size_t>(i + 1)])
      gap = Low32(playlist[static_cast<size_t>(i + 1)]->start) - (start + r->length);
    info.start = start;
    info.gap = std::max(gap, 0);
    info.firstSegment = static_cast<int32_t>(segments_.size());
    CZEPTAudioFile* file = FileOf(r);
    info.stereo = file && (file->IsStereo() || file->RightFile());
    info.rawCopy = true;
    length_ = std::max(length_, start + r->length);
    playedLength_ = std::max(playedLength_, start + r->length + info.gap);

    const int32_t fadeIn = std::max(r->fadeIn.length, 0);
    const int32_t fadeOut = std::max(r->fadeOut.length, 0);
    const float gains[2] = {r->leftGain, r->rightGain};
    auto add = [&](int32_t segStart, int32_t length, int32_t offset, const float from[2], const float to[2],
                   const float curve[4], bool reverse, bool withFile) {
      if (length <= 0) return;
      SSegment s;
      s.file = withFile ? file : nullptr;
      s.start = segStart;
      s.length = length;
      s.fileOffset = offset;
      s.side = i % 2;
      s.region = i;
      for (int c = 0; c < 2; ++c) {
        s.startGain[c] = from[c];
        s.endGain[c] = to[c];
      }
      std::copy(curve, curve + 4, s.curve);
      s.reverse = reverse;
      segments_.push_back(s);
      ++info.segmentCount;
    };
    const float silent[2] = {0.0f, 0.0f};
    const float fadeInCurve[4] = {r->fadeIn.x1, r->fadeIn.y1, r->fadeIn.x2, r->fadeIn.y2};
    const float fadeOutCurve[4] = {r->fadeOut.x1, r->fadeOut.y1, r->fadeOut.x2, r->fadeOut.y2};
    const float none[4] = {0, 0, 0, 0};
    add(start, fadeIn, r->trim, silent, gains, fadeInCurve, false, true);
    add(start + fadeIn, r->length - fadeIn - fadeOut, r->trim + fadeIn, gains, gains, kLinear, false, true);
    add(start + r->length - fadeOut, fadeOut, r->trim + r->length - fadeOut, gains, silent, fadeOutCurve, true,
        true);
    add(start + r->length, info.gap, 0, silent, silent, none, false, false);
  }
}

// A region can be copied raw to disc only when nothing would change its
// samples: a 16-bit stereo 44100 Hz file, no fades, unity gains, no plug-ins
// and no overlap with its neighbours.
void CZEPTPlaylistNet::MarkRawCopies(const std::vector<SRegion*>& playlist, bool anyMixPlugIn) {
  const size_t count = playlist.size();
  for (size_t i = 0; i < count; ++i) {
    const SRegion* r = playlist[i];
    SRegionInfo& info = regions_[i];
    const CZEPTAudioFile* file = FileOf(r);
    bool raw = r && file && !anyMixPlugIn;
    if (raw && r->chain) raw = std::none_of(r->chain->begin(), r->chain->end(), [](auto* p) { return p != nullptr; });
    if (raw) {
      const SFileFormat& f = file->Format();
      raw = f.rate == kProjectRate && f.bytesPerSample == 2 && f.channels == 2 && !file->RightFile() &&
            r->fadeIn.length <= 0 && r->fadeOut.length <= 0 && r->leftGain == 1.0f && r->rightGain == 1.0f;
    }
    if (raw && i > 0 && playlist[i - 1] && r->start < playlist[i - 1]->start + playlist[i - 1]->length) raw = false;
    if (raw && i + 1 < count && playlist[i + 1] && r->start + r->length > playlist[i + 1]->start) raw = false;
    info.rawCopy = raw;
  }
}

bool CZEPTPlaylistNet::IsRawCopyable(int32_t i) const {
  return i >= 0 && i < RegionCount() && regions_[static_cast<size_t>(i)].rawCopy;
}

// --- Chains and the graph ----------------------------------------------------------

const std::vector<CZEPTPlugInProcessor*>& CZEPTPlaylistNet::Chain(int32_t index) const {
  const size_t slot = static_cast<size_t>(index + 1);
  return slot < chains_.size() ? chains_[slot] : kNoChain;
}

int32_t CZEPTPlaylistNet::SetChain(int32_t index, const std::vector<CZEPTPlugInProcessor*>& processors) {
  const size_t slot = static_cast<size_t>(index + 1);
  if (index < -1 || slot >= chains_.size()) return 0;
  for (CZEPTPlugInProcessor* p : chains_[slot]) p->Release();
  chains_[slot].clear();
  for (CZEPTPlugInProcessor* p : processors) {
    if (!p) continue;
    p->AddRef();
    chains_[slot].push_back(p);
  }
  return static_cast<int32_t>(processors.size());
}

CZEPTPlaylistNet::Signal CZEPTPlaylistNet::InsertChain(const std::vector<CZEPTPlugInProcessor*>& chain, Signal s,
                                                       int64_t& latency,
                                                       std::vector<const CZEPTProcessor*>* members) {
  CZEPTNet& g = *graph_;
  for (CZEPTPlugInProcessor* p : chain) {
    latency += p->Latency();
    CZEPTNetNode* node = g.AddObject(p);
    if (members) members->push_back(p);
    p->Prepare();
    const int32_t inputs = p->InputCount() - p->SideChainInputs();
    if (s.stereo && inputs == 1) {
      // A mono plug-in in a stereo chain hears the mixdown of both sides.
      auto* mix = new CZEPTMonoMix;
      if (members) members->push_back(mix);
      CZEPTNetNode* mixNode = g.AddObject(mix);
      mix->Release();
      g.Connect(s.left, 0, mixNode, 0);
      g.Connect(s.right, 0, mixNode, 1);
      s.left = g.NewVirtualBuffer();
      g.Connect(mixNode, 0, s.left, 0);
      g.Connect(s.left, 0, node, 0);
    } else if (s.stereo) {
      g.Connect(s.left, 0, node, 0);
      g.Connect(s.right, 0, node, 1);
    } else {
      g.Connect(s.left, 0, node, 0);
      if (inputs >= 2) g.Connect(s.left, 0, node, 1);
    }
    if (p->OutputCount() >= 2) {
      s.left = g.NewVirtualBuffer();
      s.right = g.NewVirtualBuffer();
      g.Connect(node, 0, s.left, 0);
      g.Connect(node, 1, s.right, 0);
      s.stereo = true;
    } else {
      s.left = g.NewVirtualBuffer();
      g.Connect(node, 0, s.left, 0);
      s.right = s.left;
      s.stereo = false;
    }
  }
  return s;
}

void CZEPTPlaylistNet::ConnectOutputSide(Signal mixed) {
  CZEPTNet& g = *graph_;
  CZEPTNetNode* gain = g.AddObject(masterGain_);
  g.Connect(mixed.left, 0, gain, 0);
  g.Connect(mixed.stereo ? mixed.right : mixed.left, 0, gain, 1);
  CZEPTNetNode* left = g.NewVirtualBuffer();
  CZEPTNetNode* right = g.NewVirtualBuffer();
  g.Connect(gain, 0, left, 0);
  g.Connect(gain, 1, right, 0);
  CZEPTNetNode* stage = g.AddObject(outputStage_);
  g.Connect(left, 0, stage, 0);
  g.Connect(right, 0, stage, 1);
  g.Connect(stage, 0, g.OutputNode(outputLeft_), 0);
  g.Connect(stage, 1, g.OutputNode(outputRight_), 0);
}

void CZEPTPlaylistNet::BuildPlayGraph() {
  CZEPTNet& g = *graph_;
  Signal bus{g.NewVirtualBuffer(), g.NewVirtualBuffer(), true};
  mixLatency_ = 0;
  const Signal mixed = InsertChain(Chain(-1), bus, mixLatency_);
  ConnectOutputSide(mixed);
  const int32_t count = RegionCount();
  for (int32_t k = 0; k < 2; ++k) {
    const int32_t sideCount = count > k ? (count - k + 1) / 2 : 0;
    if (sideCount == 0) continue;
    auto* switchLeft = new CZEPTSwitch(sideCount);
    auto* switchRight = new CZEPTSwitch(sideCount);
    CZEPTNetNode* leftNode = g.AddObject(switchLeft);
    CZEPTNetNode* rightNode = g.AddObject(switchRight);
    g.Connect(g.InputNode(2 * k), 0, leftNode, 0);
    g.Connect(g.InputNode(2 * k + 1), 0, rightNode, 0);
    Signal sideBus{g.NewVirtualBuffer(), g.NewVirtualBuffer(), true};
    for (int32_t j = 0; j < sideCount; ++j) {
      const int32_t r = k + 2 * j;
      SRegionInfo& info = regions_[static_cast<size_t>(r)];
      Signal in{g.NewVirtualBuffer(), g.NewVirtualBuffer(), info.stereo};
      g.Connect(leftNode, j, in.left, 0);
      g.Connect(rightNode, j, in.right, 0);
      if (!info.stereo) in.right = in.left;
      int64_t latency = 0;
      std::vector<const CZEPTProcessor*>& members = regionGroups_[static_cast<size_t>(r)];
      const Signal out = InsertChain(Chain(r), in, latency, &members);
      info.chainLatency = static_cast<int32_t>(latency);
      const int32_t switchAt = info.start - info.chainLatency - static_cast<int32_t>(mixLatency_);
      switchLeft->AddSwitchPoint(switchAt, j);
      switchRight->AddSwitchPoint(switchAt, j);
      if (r == 0) leadLatency_ = latency + mixLatency_;
      auto* unity = new CZEPTGain(2);
      members.push_back(unity);
      CZEPTNetNode* unityNode = g.AddObject(unity);
      unity->Release();
      g.Connect(out.left, 0, unityNode, 0);
      g.Connect(out.stereo ? out.right : out.left, 0, unityNode, 1);
      g.Connect(unityNode, 0, sideBus.left, 0);
      g.Connect(unityNode, 1, sideBus.right, 0);
    }
    switchLeft->Release();
    switchRight->Release();
    CZEPTProcessor* trackGain = Track(k) ? static_cast<CZEPTProcessor*>(Track(k)->GainProcessor()) : nullptr;
    CZEPTNetNode* gainNode = nullptr;
    if (trackGain) {
      gainNode = g.AddObject(trackGain);
    } else {
      auto* unity = new CZEPTGain(2);
      gainNode = g.AddObject(unity);
      unity->Release();
    }
    g.Connect(sideBus.left, 0, gainNode, 0);
    g.Connect(sideBus.right, 0, gainNode, 1);
    g.Connect(gainNode, 0, bus.left, 0);
    g.Connect(gainNode, 1, bus.right, 0);
  }
}

void CZEPTPlaylistNet::BuildFastGraph() {
  CZEPTNet& g = *graph_;
  Signal bus{g.NewVirtualBuffer(), g.NewVirtualBuffer(), true};
  mixLatency_ = 0;
  ConnectOutputSide(bus);
  for (int32_t k = 0; k < 2; ++k) {
    auto* unity = new CZEPTGain(2);
    CZEPTNetNode* unityNode = g.AddObject(unity);
    unity->Release();
    g.Connect(g.InputNode(2 * k), 0, unityNode, 0);
    g.Connect(g.InputNode(2 * k + 1), 0, unityNode, 1);
    CZEPTNetNode* left = g.NewVirtualBuffer();
    CZEPTNetNode* right = g.NewVirtualBuffer();
    g.Connect(unityNode, 0, left, 0);
    g.Connect(unityNode, 1, right, 0);
    CZEPTProcessor* trackGain = Track(k) ? static_cast<CZEPTProcessor*>(Track(k)->GainProcessor()) : nullptr;
    CZEPTNetNode* gainNode = trackGain ? g.AddObject(trackGain) : nullptr;
    if (!gainNode) {
      auto* pass = new CZEPTGain(2);
      gainNode = g.AddObject(pass);
      pass->Release();
    }
    g.Connect(left, 0, gainNode, 0);
    g.Connect(right, 0, gainNode, 1);
    g.Connect(gainNode, 0, bus.left, 0);
    g.Connect(gainNode, 1, bus.right, 0);
  }
}

void CZEPTPlaylistNet::RebuildGraph() {
  graph_ = std::make_unique<CZEPTNet>(4, outputChannels_);
  leadLatency_ = 0;
  regionGroups_.assign(regions_.size(), {});
  if (mode_ == kFastForward || mode_ == kRewind)
    BuildFastGraph();
  else
    BuildPlayGraph();
}

CZEPTProcessList* CZEPTPlaylistNet::TakeProcessList() {
  if (!graph_) return nullptr;
  CZEPTRouter router;
  CZEPTProcessList* list = router.Optimise(graph_->BuildProcessList());
  if (list) list->GateGroups(regionGroups_);
  return list;
}

void CZEPTPlaylistNet::PrepareAll() {
  for (auto& chain : chains_)
    for (CZEPTPlugInProcessor* p : chain) p->Prepare();
}

void CZEPTPlaylistNet::FinishPendingWork() {
  for (auto& chain : chains_)
    for (CZEPTPlugInProcessor* p : chain) p->FinishPendingWork();
}

void CZEPTPlaylistNet::ResetProcessors() {
  for (auto& chain : chains_)
    for (CZEPTPlugInProcessor* p : chain) p->Reset();
}

void CZEPTPlaylistNet::SetOutputGain(int channel, float gain) { masterGain_->SetGain(channel, gain); }

void CZEPTPlaylistNet::SetDitherMode(int mode) { outputStage_->SetDitherMode(mode >= 4 ? 0 : mode); }

float CZEPTPlaylistNet::TakeOutputPeak() { return outputStage_->TakePeak(); }

// --- Filling the tracks --------------------------------------------------------------

void CZEPTPlaylistNet::Clear() {
  for (CZEPTRegionTrack* track : tracks_) {
    if (!track) continue;
    while (CZEPTRegion* head = track->Head(CZEPTRegion::kPlaybackLane)) {
      if (!track->RemoveRegion(head)) break;
    }
  }
  loopFilling_ = false;
  placedEnd_ = 0;
}

void CZEPTPlaylistNet::Reset() {
  Clear();
  PrepareAll();
  outputStage_->TakePeak();
}

int32_t CZEPTPlaylistNet::RegionLatency(int32_t region) const {
  return regions_[static_cast<size_t>(region)].chainLatency;
}

void CZEPTPlaylistNet::PlaceRegion(const SSegment& s, int32_t start, int32_t length, int32_t fileOffset, int32_t skip,
                                   int32_t cut, int32_t latencyShift) {
  CZEPTRegionTrack* track = Track(s.side);
  if (!track || !s.file || length <= 0) return;
  auto* region = new CZEPTPlayRegion(CZEPTRegion::kPlaybackLane, start, length, s.file, fileOffset);
  for (int32_t c = 0; c < 2; ++c)
    region->SetFade(c, s.startGain[c], s.endGain[c], s.curve[0], s.curve[1], s.curve[2], s.curve[3], skip, cut,
                    latencyShift, s.reverse);
  track->InsertRegion(region);
  region->Release();
  placedEnd_ = std::max(placedEnd_, start + latencyShift + length);
}

// In fast wind every stretch of 26460 frames plays its first 4410 frames
// (those inside the segment), at a sixth of the source position, forwards
// or from the end backwards, with the gain the region has there.
void CZEPTPlaylistNet::PlaceSnippets(const SSegment& s) {
  CZEPTRegionTrack* track = Track(s.side);
  if (!track || !s.file) return;
  auto* full = new CZEPTPlayRegion(CZEPTRegion::kPlaybackLane, s.start, s.length, s.file, s.fileOffset);
  for (int32_t c = 0; c < 2; ++c)
    full->SetFade(c, s.startGain[c], s.endGain[c], s.curve[0], s.curve[1], s.curve[2], s.curve[3], 0, 0, 0,
                  s.reverse);
  const int32_t segmentEnd = s.start + s.length;
  const int32_t firstWindow = std::max(0, (s.start - kSnippetFrames) / kSnippetStretch);
  for (int64_t w = static_cast<int64_t>(firstWindow) * kSnippetStretch; w < segmentEnd; w += kSnippetStretch) {
    const int32_t windowStart = static_cast<int32_t>(w);
    const int32_t windowEnd = windowStart + kSnippetFrames;
    if (windowEnd <= s.start) continue;
    const int32_t first = std::max(windowStart, s.start);
    const int32_t last = std::min(windowEnd, segmentEnd);
    if (last <= first) continue;
    const int32_t length = last - first;
    const int32_t placedAt = mode_ == kFastForward ? first / kFastSpeed : (length_ - first) / kFastSpeed;
    auto* snippet = new CZEPTPlayRegion(CZEPTRegion::kPlaybackLane, placedAt, length, s.file,
                                        s.fileOffset + (first - s.start));
    for (int32_t c = 0; c < 2; ++c) {
      const float g = full->GainAt(first + length / 2, c);
      snippet->SetFade(c, g, g, 0.5f, 0.5f, 0.5f, 0.5f, 0, 0, 0, false);
    }
    track->InsertRegion(snippet);
    snippet->Release();
    placedEnd_ = std::max(placedEnd_, placedAt + length);
  }
  full->Release();
}

int32_t CZEPTPlaylistNet::FillLoop(int32_t position, int32_t loopStart, int32_t loopLength) {
  const int32_t loopEnd = loopStart + loopLength;
  for (CZEPTRegionTrack* track : tracks_) {
    if (!track) continue;
    while (CZEPTRegion* head = track->Head(CZEPTRegion::kPlaybackLane)) {
      if (head->End() >= position || !track->RemoveRegion(head)) break;
    }
  }
  int32_t copyStart = loopFilling_ ? std::max(position, loopFilledTo_) : position;
  // Copies start on whole loop lengths from the position the loop began at.
  while (copyStart < position + kLoopFillAhead) {
    for (const SSegment& s : segments_) {
      if (!s.file || s.start >= loopEnd || s.start + s.length <= loopStart) continue;
      if (mode_ == kBurn && IsRawCopyable(s.region)) continue;
      const int32_t skip = s.start < loopStart ? loopStart - s.start : 0;
      const int32_t cut = s.start + s.length > loopEnd ? s.start + s.length - loopEnd : 0;
      const int32_t latency = RegionLatency(s.region);
      const int32_t start = s.start + skip + copyStart - loopStart - latency - static_cast<int32_t>(mixLatency_);
      PlaceRegion(s, start, s.length - skip - cut, s.fileOffset + skip, skip, cut, latency);
    }
    copyStart += loopLength;
  }
  loopFilledTo_ = copyStart;
  loopFilling_ = true;
  return position + kLoopRefillAfter;
}

int32_t CZEPTPlaylistNet::Fill(int32_t position, int32_t loopStart, int32_t loopLength) {
  if (mode_ == kFastForward || mode_ == kRewind) {
    for (const SSegment& s : segments_) PlaceSnippets(s);
    return kNoRefill;
  }
  if (loopLength > 0) return FillLoop(position, loopStart, loopLength);
  for (const SSegment& s : segments_) {
    if (!s.file) continue;
    if (mode_ == kBurn && IsRawCopyable(s.region)) continue;
    const int32_t latency = RegionLatency(s.region);
    PlaceRegion(s, s.start - latency - static_cast<int32_t>(mixLatency_), s.length, s.fileOffset, 0, 0, latency);
  }
  return kNoRefill;
}

int64_t CZEPTPlaylistNet::Prepare(int64_t position, int64_t rangeStart, int64_t rangeLength) {
  const bool loop = rangeLength > 0 && mode_ != kFastForward && mode_ != kRewind;
  if (!loop) Clear();
  const int32_t next = Fill(Low32(position), Low32(rangeStart), loop ? Low32(rangeLength) : 0);
  if (node_) {
    int32_t end = loop ? CZEPTDeviceNode::kNoEnd : 0;
    if (!loop) {
      // The playlist ends after the last segment, gaps and tail included.
      for (const SSegment& s : segments_) end = std::max(end, s.start + s.length);
      if (mode_ == kFastForward || mode_ == kRewind) end = std::max(placedEnd_, end / kFastSpeed);
    }
    node_->SetEndPosition(end);
  }
  return next;
}

// --- Default factories ------------------------------------------------------------------

std::unique_ptr<CKestinDriverList> MakePlaybackDriverList() { return std::make_unique<CAdaptionLoader>(); }

std::unique_ptr<CKestinPlaylistNet> MakePlaybackNet(const SNetRequest& request) {
  return std::make_unique<CZEPTPlaylistNet>(request);
}

void UsePlaybackNetsAndDevices() { CKestinEngine::SetDefaultFactories(MakePlaybackDriverList, MakePlaybackNet); }
