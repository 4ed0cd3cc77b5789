#include "engine/kestin_engine.h"

#include <cstdio>
#include <cstring>

#include "engine/catalogue.h"
#include "engine/engine_globals.h"
#include "engine/playlist/playlist_net.h"
#include "engine/process.h"

namespace {

struct DefaultFactories {
  std::mutex mutex;
  CKestinDriverListFactory drivers;
  CKestinNetFactory nets;
};

// An engine plays through the system's audio devices and the playlist net
// unless a caller (a test) chooses otherwise.
DefaultFactories& Defaults() {
  static DefaultFactories defaults{{}, MakePlaybackDriverList, MakePlaybackNet};
  return defaults;
}

const std::string kUnknown = "<unknown>";
const std::string kEmpty;
std::atomic<const CKestinEngine*> g_catalogueHolder{nullptr};

int32_t Low32(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

}  // namespace

void CKestinEngine::SetDefaultFactories(CKestinDriverListFactory drivers, CKestinNetFactory nets) {
  std::lock_guard<std::mutex> lock(Defaults().mutex);
  Defaults().drivers = std::move(drivers);
  Defaults().nets = std::move(nets);
}

CKestinEngine::CKestinEngine(std::unique_ptr<CKestinDriverList> drivers, CKestinNetFactory netFactory)
    : drivers_(std::move(drivers)), netFactory_(std::move(netFactory)) {
  {
    std::lock_guard<std::mutex> lock(Defaults().mutex);
    if (!drivers_ && Defaults().drivers) drivers_ = Defaults().drivers();
    if (!netFactory_) netFactory_ = Defaults().nets;
  }
  const CKestinEngine* none = nullptr;
  if (!CatalogueExists() && g_catalogueHolder.compare_exchange_strong(none, this)) {
    StartCatalogue();
    holdsCatalogue_ = true;
  }
}

CKestinEngine::~CKestinEngine() {
  CloseDevice();
  net_.reset();
  drivers_.reset();
  if (holdsCatalogue_) {
    EndCatalogue();
    g_catalogueHolder.store(nullptr);
  }
}

int CKestinEngine::NetMode() const { return net_ ? net_->Mode() : kPlay; }

uint32_t CKestinEngine::OutputMask() const {
  return (1u << (outputLeft_ & 31)) | (1u << (outputRight_ & 31));
}

void CKestinEngine::WriteRangeToGlobals() const {
  EngineGlobals().loopStart.store(Low32(rangeStart_));
  EngineGlobals().loopLength.store(Low32(rangeLength_));
}

void CKestinEngine::WaitForTurn(uint64_t ticket) {
  std::unique_lock<std::mutex> lock(handOverMutex_);
  handOverTurn_.wait(lock, [&] { return handOverQueue_.front() == ticket; });
}

void CKestinEngine::LeaveTurn() {
  {
    std::lock_guard<std::mutex> lock(handOverMutex_);
    handOverQueue_.pop_front();
  }
  handOverTurn_.notify_all();
}

bool CKestinEngine::SetPlaylist(const std::vector<SRegion*>* playlist,
                                const std::vector<CZEPTPlugInProcessor*>* chain,
                                float tailSeconds, bool, int mode) {
  {
    std::lock_guard<std::mutex> lock(transportMutex_);
    if (!device_ || !playlist || !chain) return false;
  }
  uint64_t ticket = 0;
  {
    std::lock_guard<std::mutex> lock(handOverMutex_);
    ticket = nextHandOver_++;
    handOverQueue_.push_back(ticket);
  }
  WaitForTurn(ticket);
  const bool handedOver = HandOver(*playlist, *chain, tailSeconds, mode);
  LeaveTurn();
  return handedOver;
}

// Building a net can take long (plug-ins, many regions), so it happens
// outside the transport lock: position polling goes on meanwhile. The device
// lock keeps the device and its channel choice as they were asked for.
bool CKestinEngine::HandOver(const std::vector<SRegion*>& playlist, const std::vector<CZEPTPlugInProcessor*>& chain,
                             float tailSeconds, int mode) {
  std::lock_guard<std::mutex> deviceLock(deviceMutex_);
  SNetRequest request;
  {
    std::lock_guard<std::mutex> lock(transportMutex_);
    if (!device_ || !netFactory_) return false;
    request.device = device_.get();
    request.outputChannels = channelCounts_[0];
    request.outputLeft = outputLeft_;
    request.outputRight = outputRight_;
  }
  request.playlist = &playlist;
  request.mixChain = &chain;
  request.mode = mode;
  request.tailSeconds = tailSeconds;
  std::unique_ptr<CKestinPlaylistNet> net = netFactory_(request);
  if (!net) return false;

  std::unique_ptr<CKestinPlaylistNet> previous;  // freed after the transport lock is left
  std::lock_guard<std::mutex> lock(transportMutex_);
  TakeRawRegions(playlist, mode, net.get());
  net->SetOutputGain(0, outputGains_[0]);
  net->SetOutputGain(1, outputGains_[1]);
  net->SetDitherMode(ditherMode_);
  device_->InstallProcessList(net->TakeProcessList());
  previous = std::move(net_);
  net_ = std::move(net);
  if (state_ == kPlaying) {
    net_->Reset();
    const int64_t at = rangeLength_ > 0 ? 0 : device_->Clock();
    nextEvent_ = net_->Prepare(at, rangeStart_, rangeLength_);
  }
  return true;
}

bool CKestinEngine::ClearPlaylist() {
  std::lock_guard<std::mutex> lock(transportMutex_);
  if (device_) device_->InstallProcessList(nullptr);
  net_.reset();
  TakeRawRegions({}, kPlay, nullptr);
  return true;
}

int64_t CKestinEngine::GetPlaylistLength() {
  std::lock_guard<std::mutex> lock(transportMutex_);
  return net_ ? net_->Length() : 0;
}

bool CKestinEngine::Start(int64_t position, int64_t rangeStart, int64_t rangeLength) {
  std::lock_guard<std::mutex> lock(transportMutex_);
  if (!device_ || state_ == kBouncing) return false;
  if (state_ == kPlaying) return true;
  rangeStart_ = rangeStart;
  rangeLength_ = rangeLength;
  const int mode = NetMode();
  if (rangeLength_ > 0 && mode != kFastForward && mode != kRewind)
    position = (position - rangeStart_) % rangeLength_;  // keeps the dividend's sign
  WriteRangeToGlobals();
  if (net_) {
    // The device is stopped: no chain is processing, and playback starts
    // from the document's settings, not from what played before.
    net_->ResetProcessors();
    net_->Reset();
    nextEvent_ = net_->Prepare(rangeLength_ > 0 ? 0 : position, rangeStart_, rangeLength_);
  }
  int64_t devicePosition = position;
  if (mode == kFastForward) {
    const int64_t q = position / kFastStretch;
    devicePosition = q * kFastStep;
    if (rangeLength_ > 0 && q * kFastStretch < rangeStart_) devicePosition += kFastStep;
  } else if (mode == kRewind) {
    const int64_t length = net_ ? net_->Length() : 0;
    devicePosition = (length - position) / kFastStretch * kFastStep + kFastStep;
  }
  device_->SetClock(Low32(devicePosition));
  lastDevicePosition_ = devicePosition;
  loopOffset_ = devicePosition;
  device_->Start(OutputMask(), 0);
  state_ = kPlaying;
  return true;
}

bool CKestinEngine::Stop() {
  std::lock_guard<std::mutex> lock(transportMutex_);
  if (!device_) return false;
  if (state_ != kPlaying) return true;
  device_->Stop();
  if (net_) net_->Reset();
  device_->ResetRegionTracks();
  state_ = kIdle;
  return true;
}

int64_t CKestinEngine::GetPlayPosition() {
  std::lock_guard<std::mutex> lock(transportMutex_);
  if (!device_) return 0;
  const int64_t d = device_->Clock();
  const bool changed = CatalogueExists() && TakeChainChanged();
  if (changed && net_) net_->RefreshProcessing();
  if (net_ && (d > nextEvent_ || changed)) nextEvent_ = net_->Prepare(d, rangeStart_, rangeLength_);
  const int64_t length = net_ ? net_->Length() : 0;
  const int mode = NetMode();
  int64_t position = d;
  if (mode == kFastForward) {
    position = d / kFastStep * kFastStretch;
  } else if (mode == kRewind) {
    position = length - d / kFastStep * kFastStretch;
  } else if (rangeLength_ > 0) {
    loopOffset_ = (loopOffset_ + d - lastDevicePosition_) % rangeLength_;
    lastDevicePosition_ = d;
    position = rangeStart_ + loopOffset_;
  }
  // The silence after the last region plays too: a position held at the
  // last region's end would never reach the end of the disc.
  const int64_t played = net_ ? net_->PlayedLength() : 0;
  if (position < 0) position = 0;
  if (position > played) position = played;
  return position;
}

void CKestinEngine::SetPlayRange(int64_t rangeStart, int64_t rangeLength) {
  std::lock_guard<std::mutex> lock(transportMutex_);
  if (!device_ || state_ != kPlaying || NetMode() != kPlay) return;
  const int64_t d = device_->Clock();
  loopOffset_ += d - lastDevicePosition_;
  lastDevicePosition_ = d;
  if (rangeLength_ != 0) loopOffset_ %= rangeLength_;
  int64_t offset = loopOffset_ + rangeStart_ - rangeStart;
  if (offset < 0 || offset > rangeLength) offset = 0;
  device_->Stop();
  device_->ResetRegionTracks();
  if (net_) net_->Reset();
  rangeStart_ = rangeStart;
  rangeLength_ = rangeLength;
  device_->SetClock(Low32(offset));
  lastDevicePosition_ = offset;
  loopOffset_ = offset;
  if (net_) nextEvent_ = net_->Prepare(0, rangeStart_, rangeLength_);
  WriteRangeToGlobals();
  device_->Start(OutputMask(), 0);
}

void CKestinEngine::SetDitherMode(int mode) {
  std::lock_guard<std::mutex> lock(transportMutex_);
  ditherMode_ = (mode < 0 || mode > 3) ? 0 : mode;
  if (net_) net_->SetDitherMode(ditherMode_);
}

void CKestinEngine::CloseDevice() {
  std::lock_guard<std::mutex> deviceLock(deviceMutex_);
  CloseDeviceHoldingDeviceLock();
}

void CKestinEngine::CloseDeviceHoldingDeviceLock() {
  std::lock_guard<std::mutex> lock(transportMutex_);
  if (!device_) return;
  device_->Close();
  // The net refers to the device's tracks: it goes before the device does.
  net_.reset();
  device_.reset();
  for (int direction = 0; direction < 2; ++direction) {
    channelNames_[direction].clear();
    channelCounts_[direction] = 0;
  }
  state_ = kIdle;
}

bool CKestinEngine::SelectDriver(int32_t index) {
  {
    std::lock_guard<std::mutex> deviceLock(deviceMutex_);
    CloseDeviceHoldingDeviceLock();
    if (index == -1) return true;
    std::lock_guard<std::mutex> lock(transportMutex_);
    if (!drivers_ || !drivers_->Name(index)) return false;
    device_ = drivers_->Open(index);
    if (!device_) return false;
    device_->SetEndMode(2);  // no overrun guard
    device_->SelectSampleRate(44100);
    for (int direction = 0; direction < 2; ++direction) {
      channelCounts_[direction] = device_->ChannelCount(direction);
      for (int32_t pair = 0; pair < channelCounts_[direction] / 2; ++pair) {
        char name[32];
        std::snprintf(name, sizeof name, "%i-%i", 2 * pair + 1, 2 * pair + 2);
        channelNames_[direction].emplace_back(name);
      }
    }
  }
  SelectChannel(1, 0);
  SelectChannel(0, 0);
  return true;
}

bool CKestinEngine::SelectChannel(int direction, int32_t pair) {
  std::lock_guard<std::mutex> deviceLock(deviceMutex_);
  std::lock_guard<std::mutex> lock(transportMutex_);
  if (!device_ || direction < 0 || direction > 1 || pair < 0 || pair >= channelCounts_[direction] / 2)
    return false;
  if (direction == 0) {
    outputLeft_ = 2 * pair;
    outputRight_ = 2 * pair + 1;
  } else {
    inputLeft_ = 2 * pair;
    inputRight_ = 2 * pair + 1;
  }
  for (int32_t i = 0; i < channelCounts_[1]; ++i)
    device_->RouteInput(i, i % 2 == 0 ? outputLeft_ : outputRight_, 0.0f);
  return true;
}

int32_t CKestinEngine::DriverCount() const { return drivers_ ? drivers_->Count() : 0; }

const std::string& CKestinEngine::GetDriverName(int32_t index) const {
  const std::string* name = drivers_ ? drivers_->Name(index) : nullptr;
  return name ? *name : kUnknown;
}

int32_t CKestinEngine::ChannelCount(int direction) const {
  std::lock_guard<std::mutex> lock(transportMutex_);
  return (direction == 0 || direction == 1) ? channelCounts_[direction] / 2 : 0;
}

const std::string& CKestinEngine::ChannelName(int direction, int32_t pair) const {
  std::lock_guard<std::mutex> lock(transportMutex_);
  if (direction < 0 || direction > 1 || pair < 0 ||
      pair >= static_cast<int32_t>(channelNames_[direction].size()))
    return kEmpty;
  return channelNames_[direction][static_cast<size_t>(pair)];
}

// Bounce, disc image and CD audio: engine/bounce/engine_bounce.cpp.
