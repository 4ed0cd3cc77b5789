#include "au-cache/transformers.h"

#include <sys/utsname.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <mutex>

#include "au-cache/localized.h"

namespace au = platform::audiounit;

namespace {

// A stored real counts as a number only when it truncates to a 64-bit
// integer; NaN, an infinity or a huge real is shown as "not a number".
std::optional<std::int64_t> integerOfReal(double real) {
  constexpr double kTwoTo63 = 9223372036854775808.0;
  if (!std::isfinite(real) || real < -kTwoTo63 || real >= kTwoTo63) return std::nullopt;
  return static_cast<std::int64_t>(real);
}

std::optional<std::int64_t> numberOf(const PLVArchiveValue& value) {
  if (auto i = value.asInteger()) return *i;
  if (auto d = value.asReal()) return integerOfReal(*d);
  if (auto b = value.asBoolean()) return *b ? 1 : 0;
  return std::nullopt;
}

std::map<std::string, std::unique_ptr<PLVValueTransformer>>& registry() {
  static std::map<std::string, std::unique_ptr<PLVValueTransformer>> transformers;
  return transformers;
}

std::mutex registryMutex;

}  // namespace

std::string PLVOSTypeTransformer::stringFromOSType(std::uint32_t code) {
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const auto c = static_cast<unsigned char>(code >> shift);
    if (c < 0x20 || c > 0x7E) return PLVFormat("%08X", code);
    text.push_back(static_cast<char>(c));
  }
  return text;
}

std::string PLVOSTypeTransformer::transformedValue(const PLVArchiveValue& value) const {
  auto n = numberOf(value);
  return n ? stringFromOSType(static_cast<std::uint32_t>(*n)) : PLVLocalized("unknown");
}

std::string PLVVersionTransformer::versionText(std::int64_t packed) {
  const auto v = static_cast<std::int32_t>(packed);
  return PLVFormat("%i.%i.%i", v >> 16, (v >> 8) & 0xFF, v & 0xFF);
}

std::string PLVVersionTransformer::transformedValue(const PLVArchiveValue& value) const {
  auto n = numberOf(value);
  if (!n) return PLVLocalized("unknown");
  if (static_cast<std::int32_t>(*n) <= 0) return PLVLocalized("invalid");
  return versionText(*n);
}

std::string PLVTypeIDTransformer::transformedValue(const PLVArchiveValue& value) const {
  static const std::map<std::uint32_t, const char*> names = {
      {au::fourCharCode("aufx"), "effect"},         {au::fourCharCode("aumf"), "MIDI-controlled effect"},
      {au::fourCharCode("aumu"), "instrument"},     {au::fourCharCode("augn"), "generator"},
      {au::fourCharCode("aufc"), "format converter"}, {au::fourCharCode("auol"), "offline effect"},
      {au::fourCharCode("aumx"), "mixer"},          {au::fourCharCode("aupn"), "panner"},
      {au::fourCharCode("auou"), "output unit"}};
  auto n = numberOf(value);
  if (n) {
    auto it = names.find(static_cast<std::uint32_t>(*n));
    if (it != names.end()) return PLVLocalized(it->second);
  }
  return PLVLocalized("unknown");
}

std::string PLVOperationStatusTransformer::statusText(std::int64_t status) {
  switch (static_cast<std::int16_t>(status) == status ? status : -6) {
    case 1: return PLVLocalized("successfully validated");
    case 0: return PLVLocalized("not yet validated");
    case -3: return PLVLocalized("failed validation");
    case -4: return PLVLocalized("couldn't be opened");
    case -5: return PLVLocalized("crashed validation");
    default: return PLVLocalized("not validated due to internal error");
  }
}

std::string PLVOperationStatusTransformer::transformedValue(const PLVArchiveValue& value) const {
  auto n = numberOf(value);
  return n ? statusText(*n) : PLVLocalized("not validated due to internal error");
}

bool PLVRegisterValueTransformer(const std::string& name, std::unique_ptr<PLVValueTransformer> transformer) {
  std::lock_guard lock(registryMutex);
  return registry().try_emplace(name, std::move(transformer)).second;
}

void PLVRegisterValueTransformers() {
  PLVRegisterValueTransformer("PLVOSTypeTransformer", std::make_unique<PLVOSTypeTransformer>());
  PLVRegisterValueTransformer("PLVTypeIDTransformer", std::make_unique<PLVTypeIDTransformer>());
  PLVRegisterValueTransformer("PLVOperationStatusTransformer", std::make_unique<PLVOperationStatusTransformer>());
  PLVRegisterValueTransformer("PLVVersionTransformer", std::make_unique<PLVVersionTransformer>());
}

const PLVValueTransformer* PLVValueTransformerForName(const std::string& name) {
  std::lock_guard lock(registryMutex);
  auto it = registry().find(name);
  return it == registry().end() ? nullptr : it->second.get();
}

bool PLVKernelReleaseIsLeopardOrNewer(const char* release) {
  return release && std::atoi(release) > 8;
}

extern "C" bool PLVRunningInLeopardOrNewer() {
  static int major = -1;
  if (major < 0) {
    struct utsname name {};
    major = uname(&name) == 0 ? std::atoi(name.release) : 0;
  }
  return major > 8;
}

std::uint32_t PLVGetPropertySize(const au::Instance* unit, au::PropertyID id, au::Scope scope) {
  std::uint32_t size = 0;
  if (!unit || unit->getPropertyInfo(id, scope, 0, &size, nullptr) != au::kNoError) return 0;
  return size;
}

std::optional<PLVData> PLVCopyDataForProperty(const au::Instance* unit, au::PropertyID id, au::Scope scope) {
  std::uint32_t size = PLVGetPropertySize(unit, id, scope);
  if (size == 0) return std::nullopt;
  PLVData bytes(size, 0);
  if (unit->getProperty(id, scope, 0, bytes.data(), &size) != au::kNoError) return std::nullopt;
  bytes.resize(size);
  return bytes;
}

au::Status PLVGetComponentVersionFromResource(au::Component component, std::uint32_t* version) {
  if (!component || !version) return au::kInvalidArgument;
  au::ComponentDescription description;
  if (au::Status status = au::getComponentInfo(component, &description, nullptr); status != au::kNoError) return status;
  return au::getComponentVersion(component, version);
}
