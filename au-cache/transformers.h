#pragma once
// Display texts of the numbers kept with each unit (codes, versions, types,
// statuses), and the small exported helpers for properties and versions.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "au-cache/archive.h"
#include "platform/audiounit/component.h"
#include "platform/audiounit/instance.h"

// A named one-way conversion of a stored value to its display text.
class PLVValueTransformer {
 public:
  virtual ~PLVValueTransformer() = default;
  virtual std::string transformedValue(const PLVArchiveValue& value) const = 0;
  static bool allowsReverseTransformation() { return false; }
};

class PLVOSTypeTransformer : public PLVValueTransformer {
 public:
  // The code as four characters when all are printable ASCII, else as
  // eight upper-case hexadecimal digits.
  static std::string stringFromOSType(std::uint32_t code);
  std::string transformedValue(const PLVArchiveValue& value) const override;
};

class PLVVersionTransformer : public PLVValueTransformer {
 public:
  // "major.minor.revision" of a packed version, for any value.
  static std::string versionText(std::int64_t packed);
  std::string transformedValue(const PLVArchiveValue& value) const override;
};

class PLVTypeIDTransformer : public PLVValueTransformer {
 public:
  std::string transformedValue(const PLVArchiveValue& value) const override;
};

class PLVOperationStatusTransformer : public PLVValueTransformer {
 public:
  static std::string statusText(std::int64_t status);
  std::string transformedValue(const PLVArchiveValue& value) const override;
};

// Registers the four transformers under their class names, each only when
// the name is still free.
void PLVRegisterValueTransformers();
const PLVValueTransformer* PLVValueTransformerForName(const std::string& name);
// Registers a transformer under a name that is still free; false otherwise.
bool PLVRegisterValueTransformer(const std::string& name, std::unique_ptr<PLVValueTransformer> transformer);

extern "C" {
// Whether the running kernel is new enough for the modern form of the
// validation tool's command line.
bool PLVRunningInLeopardOrNewer();
}
// The decision of PLVRunningInLeopardOrNewer for a kernel release text.
bool PLVKernelReleaseIsLeopardOrNewer(const char* release);

// Size in bytes of a property of element 0; 0 when it cannot be read.
std::uint32_t PLVGetPropertySize(const platform::audiounit::Instance* unit, platform::audiounit::PropertyID id,
                                 platform::audiounit::Scope scope);
// The bytes of a property of element 0; nothing when it cannot be read or
// is empty.
std::optional<PLVData> PLVCopyDataForProperty(const platform::audiounit::Instance* unit,
                                              platform::audiounit::PropertyID id, platform::audiounit::Scope scope);
// The component's packed version: 0 on success, -50 for a null argument,
// -192 when the component states no version.
platform::audiounit::Status PLVGetComponentVersionFromResource(platform::audiounit::Component component,
                                                               std::uint32_t* version);
