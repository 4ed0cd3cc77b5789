#pragma once
// The engine's driver list: one descriptor per audio device with a usable
// output stream at the engine's rate, paired with the input side of the
// device of the same name.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/device/adaption.h"
#include "engine/device_seam.h"
#include "engine/named_object.h"

// The best stream of one side of a device.
struct SStreamProbe {
  platform::coreaudio::DevicePtr device;
  platform::coreaudio::StreamFormat format;
  int32_t code = 0;
  int32_t channels = 0;
};

// The side's best format at the rate: preference float, 16, 32, 24, 8 bits,
// then more channels. Nothing when no format passes.
std::optional<SStreamProbe> ProbeStreams(const platform::coreaudio::DevicePtr& device,
                                         platform::coreaudio::Direction side, double rateHz);

class CAdaptionLoader : public CNamedObject, public CKestinDriverList {
 public:
  static constexpr int32_t kTypeCode = 8;

  // Only the first rate of the list counts: the rate a stream must have.
  // Without a list the loader takes 44100 Hz.
  explicit CAdaptionLoader(const std::vector<int32_t>& rates = {44100, 48000});

  int32_t Count() const override { return static_cast<int32_t>(descriptors_.size()); }
  const std::string* Name(int32_t index) const override;
  // An opened device node, or null.
  std::unique_ptr<CKestinDevice> Open(int32_t index) override;

  const CAdaptionDescriptor* Descriptor(int32_t index) const;

 private:
  std::vector<std::shared_ptr<const CAdaptionDescriptor>> descriptors_;  // shared with the nodes opened from them
  std::vector<std::string> names_;
};
