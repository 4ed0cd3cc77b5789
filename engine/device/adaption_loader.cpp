#include "engine/device/adaption_loader.h"

#include <algorithm>
#include <cctype>

#include "engine/device/device_node.h"
#include "platform/coreaudio/device_list.h"

using platform::coreaudio::DevicePtr;
using platform::coreaudio::Direction;
using platform::coreaudio::StreamFormat;

namespace {

// Lower is better: float, 16, 32, 24, 8 bits.
int PreferenceRank(int32_t code) {
  switch (code) {
    case 5: return 0;
    case 2: return 1;
    case 4: return 2;
    case 3: return 3;
    case 1: return 4;
    default: return 99;
  }
}

bool Usable(const StreamFormat& f, int32_t channels, double rateHz) {
  const int bytes = f.bytesPerSample();
  if (!f.linearPcm || f.bigEndian || f.channelsPerFrame <= 0) return false;
  if (f.bytesPerFrame != f.channelsPerFrame * bytes) return false;
  if (bytes < 1 || bytes > 4) return false;
  if (f.isFloat && bytes != 4) return false;
  if (!f.isFloat && (!f.signedInteger || (!f.packed && !f.alignedHigh) || f.bitsPerChannel > bytes * 8)) return false;
  if (f.channelsPerFrame == 1 && channels == 1) return false;
  return f.rateHz == rateHz;
}

bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::optional<SStreamProbe> ProbeStreams(const DevicePtr& device, Direction side, double rateHz) {
  std::optional<SStreamProbe> best;
  for (const StreamFormat& format : device->streamFormats(side)) {
    const int32_t channels =
        format.channelsPerFrame == 1 ? device->configuredChannels(side) : format.channelsPerFrame;
    if (!Usable(format, channels, rateHz)) continue;
    const int32_t code = SampleFormatCode(format);
    if (code == 0) continue;
    const bool better = !best || PreferenceRank(code) < PreferenceRank(best->code) ||
                        (PreferenceRank(code) == PreferenceRank(best->code) && channels > best->channels);
    if (better) best = SStreamProbe{device, format, code, channels};
  }
  return best;
}

CAdaptionLoader::CAdaptionLoader(const std::vector<int32_t>& rates) {
  SetCFName("CoreAudio adaption loader");
  const double rate = rates.empty() || rates.front() <= 0 ? 44100.0 : rates.front();
  const std::vector<DevicePtr> all = platform::coreaudio::devices();
  for (const DevicePtr& device : all) {
    const auto output = ProbeStreams(device, Direction::output, rate);
    if (!output) continue;
    std::optional<SStreamProbe> input;
    for (const DevicePtr& candidate : all) {
      if (!SameName(candidate->name(), device->name())) continue;
      input = ProbeStreams(candidate, Direction::input, rate);
      if (input) break;
    }
    descriptors_.push_back(std::make_shared<CAdaptionDescriptor>(
        device, input ? input->device : nullptr, output->channels, input ? input->channels : 0, output->code,
        input ? input->code : 0, output->format, input ? input->format : StreamFormat{}));
    names_.push_back(device->name());
  }
}

const std::string* CAdaptionLoader::Name(int32_t index) const {
  return index >= 0 && index < Count() ? &names_[static_cast<size_t>(index)] : nullptr;
}

const CAdaptionDescriptor* CAdaptionLoader::Descriptor(int32_t index) const {
  return index >= 0 && index < Count() ? descriptors_[static_cast<size_t>(index)].get() : nullptr;
}

std::unique_ptr<CKestinDevice> CAdaptionLoader::Open(int32_t index) {
  if (!Descriptor(index)) return nullptr;
  auto node = std::make_unique<CZEPTDeviceNode>(descriptors_[static_cast<size_t>(index)]);
  if (node->OpenNode() != CZEPTDeviceNode::kOk) return nullptr;
  return node;
}
