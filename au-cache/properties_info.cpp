#include "au-cache/properties_info.h"

#include <cstring>

#include "au-cache/localized.h"
#include "au-cache/transformers.h"

namespace au = platform::audiounit;

namespace {

constexpr std::uint32_t kUIComponentDescriptionBytes = 20;
constexpr std::uint32_t kMaxCocoaViews = 32;
constexpr std::size_t kMaxMigrationEntries = 199;
constexpr std::size_t kMigrationEntryBytes = 16;

std::uint32_t wordAt(const PLVData& data, std::size_t offset) {
  std::uint32_t v = 0;
  std::memcpy(&v, data.data() + offset, 4);
  return v;
}

std::string migrationFormatName(std::uint32_t format) {
  switch (format) {
    case 1: return "MAS";
    case 2: return "VST";
    case 3: return "AU";
    default: return "UNKNOWN FORMAT";
  }
}

}  // namespace

PLVIOScopeInfo::PLVIOScopeInfo(const au::Instance& unit, au::Scope scope) {
  std::uint32_t size = 0;
  bool writable = false;
  unit.getPropertyInfo(au::kPropertyElementCount, scope, 0, &size, &writable);
  busCountWritable_ = writable;
  std::uint32_t busCount = 0;
  std::uint32_t countSize = sizeof busCount;
  if (unit.getProperty(au::kPropertyElementCount, scope, 0, &busCount, &countSize) == au::kNoError &&
      countSize == sizeof busCount && busCount != 0) {
    for (std::uint32_t bus = 0; bus < busCount; ++bus) {
      au::StreamFormat format{};
      std::uint32_t formatSize = sizeof format;
      if (unit.getProperty(au::kPropertyStreamFormat, scope, bus, &format, &formatSize) != au::kNoError ||
          formatSize != sizeof format || format.channelsPerFrame == 0)
        break;
      defaultConfig_.push_back(format.channelsPerFrame);
    }
  }
  if (busCountWritable_ || !defaultConfig_.empty())
    supportedChannelLayoutTags_ = PLVCopyDataForProperty(&unit, au::kPropertySupportedChannelLayoutTags, scope);
}

std::optional<PLVIOScopeInfo> PLVIOScopeInfo::fromArchive(const PLVArchiveDictionary& archive) {
  PLVIOScopeInfo info;
  if (auto it = archive.find("defConf"); it != archive.end()) {
    const auto* list = it->second.asArray();
    if (!list) return std::nullopt;
    for (const auto& item : *list) {
      const auto* n = item.asInteger();
      if (!n) return std::nullopt;
      info.defaultConfig_.push_back(*n);
    }
  }
  if (auto it = archive.find("writable"); it != archive.end())
    if (const auto* b = it->second.asBoolean()) info.busCountWritable_ = *b;
  if (auto it = archive.find("tags"); it != archive.end())
    if (const auto* d = it->second.asData()) info.supportedChannelLayoutTags_ = *d;
  return info;
}

PLVArchiveDictionary PLVIOScopeInfo::archive() const {
  PLVArchiveDictionary out;
  PLVArchiveArray config;
  config.reserve(defaultConfig_.size());
  for (auto channels : defaultConfig_) config.emplace_back(channels);
  out.emplace("defConf", PLVArchiveValue(std::move(config)));
  if (busCountWritable_) out.emplace("writable", PLVArchiveValue(true));
  if (supportedChannelLayoutTags_) out.emplace("tags", PLVArchiveValue(*supportedChannelLayoutTags_));
  return out;
}

std::string PLVIOScopeInfo::description() const {
  std::string config;
  for (std::size_t i = 0; i < defaultConfig_.size(); ++i)
    config += (i ? ", " : "") + std::to_string(defaultConfig_[i]);
  std::string tags;
  if (supportedChannelLayoutTags_) {
    const PLVData& data = *supportedChannelLayoutTags_;
    for (std::size_t at = 0; at + 4 <= data.size(); at += 4) {
      const std::uint32_t tag = wordAt(data, at);
      tags += (at ? ", " : "") + PLVFormat("tag ID is %i, has %i channels", static_cast<int>(tag >> 16),
                                           static_cast<int>(tag & 0xFFFF));
    }
  } else {
    tags = "not supported";
  }
  return PLVFormat("element count %s writable', default config is '%s', ACL tags: %s\n",
                   busCountWritable_ ? "'is" : "'is not", config.c_str(), tags.c_str());
}

PLVPropertiesInfo::PLVPropertiesInfo(const au::Instance& unit)
    : input_(unit, au::kScopeInput), output_(unit, au::kScopeOutput) {
  supportedNumChannels_ = PLVCopyDataForProperty(&unit, au::kPropertySupportedNumChannels, au::kScopeGlobal);
  numCarbonViews_ = carbonViewCountForSize(PLVGetPropertySize(&unit, au::kPropertyUIComponentList, au::kScopeGlobal));
  numCocoaViews_ = cocoaViewCountForSize(PLVGetPropertySize(&unit, au::kPropertyEditorClasses, au::kScopeGlobal));
  if (auto bytes = PLVCopyDataForProperty(&unit, au::kPropertyMigrationList, au::kScopeGlobal)) {
    std::vector<PLVData> entries;
    for (std::size_t at = 0; at + kMigrationEntryBytes <= bytes->size(); at += kMigrationEntryBytes)
      entries.emplace_back(bytes->begin() + static_cast<long>(at), bytes->begin() + static_cast<long>(at + kMigrationEntryBytes));
    migration_ = migrationListFrom(entries);
  }
}

std::uint32_t PLVPropertiesInfo::carbonViewCountForSize(std::uint32_t size) { return size / kUIComponentDescriptionBytes; }

std::uint32_t PLVPropertiesInfo::cocoaViewCountForSize(std::uint32_t size) {
  if (size <= 4) return 0;
  const std::uint32_t n = (size - 4) / 4;
  return n <= kMaxCocoaViews ? n : 0;
}

std::optional<std::vector<PLVData>> PLVPropertiesInfo::migrationListFrom(const std::vector<PLVData>& entries) {
  if (entries.empty() || entries.size() > kMaxMigrationEntries) return std::nullopt;
  return entries;
}

PLVData PLVPropertiesInfo::archive() const {
  PLVArchiveDictionary root;
  if (supportedNumChannels_) root.emplace("numChans", PLVArchiveValue(*supportedNumChannels_));
  root.emplace("input", PLVArchiveValue(input_.archive()));
  root.emplace("output", PLVArchiveValue(output_.archive()));
  if (numCarbonViews_) root.emplace("carbon", PLVArchiveValue(numCarbonViews_));
  if (numCocoaViews_) root.emplace("cocoa", PLVArchiveValue(numCocoaViews_));
  if (migration_) {
    PLVArchiveArray list;
    list.reserve(migration_->size());
    for (const auto& entry : *migration_) list.emplace_back(entry);
    root.emplace("migrate", PLVArchiveValue(std::move(list)));
  }
  // Numbers and bytes only: always storable.
  return PLVArchiveEncode("PLVPropertiesInfo", root).value_or(PLVData{});
}

std::unique_ptr<PLVPropertiesInfo> PLVPropertiesInfo::unarchive(const PLVData& bytes) {
  auto root = PLVArchiveDecode("PLVPropertiesInfo", bytes);
  if (!root) return nullptr;
  auto scope = [&](const char* key) -> std::optional<PLVIOScopeInfo> {
    auto it = root->find(key);
    if (it == root->end()) return PLVIOScopeInfo::fromArchive({});
    const auto* dictionary = it->second.asDictionary();
    return dictionary ? PLVIOScopeInfo::fromArchive(*dictionary) : std::nullopt;
  };
  auto input = scope("input");
  auto output = scope("output");
  if (!input || !output) return nullptr;
  std::unique_ptr<PLVPropertiesInfo> info(new PLVPropertiesInfo(std::move(*input), std::move(*output)));
  if (auto it = root->find("numChans"); it != root->end())
    if (const auto* d = it->second.asData()) info->supportedNumChannels_ = *d;
  if (auto it = root->find("carbon"); it != root->end())
    if (const auto* n = it->second.asInteger()) info->numCarbonViews_ = static_cast<std::uint32_t>(*n);
  if (auto it = root->find("cocoa"); it != root->end())
    if (const auto* n = it->second.asInteger()) info->numCocoaViews_ = static_cast<std::uint32_t>(*n);
  if (auto it = root->find("migrate"); it != root->end()) {
    if (const auto* list = it->second.asArray()) {
      std::vector<PLVData> entries;
      for (const auto& item : *list)
        if (const auto* d = item.asData(); d && d->size() == kMigrationEntryBytes) entries.push_back(*d);
      info->migration_ = migrationListFrom(entries);
    }
  }
  return info;
}

std::string PLVPropertiesInfo::description() const {
  std::string channels;
  if (supportedNumChannels_ && supportedNumChannels_->size() >= 4) {
    const PLVData& data = *supportedNumChannels_;
    const std::size_t count = data.size() / 4;
    channels = PLVFormat("AU exports channel info with %i entries: ", static_cast<int>(count));
    for (std::size_t i = 0; i < count; ++i) {
      std::int16_t in, out;
      std::memcpy(&in, data.data() + 4 * i, 2);
      std::memcpy(&out, data.data() + 4 * i + 2, 2);
      channels += PLVFormat("(%i, %i), ", in, out);
    }
    channels.resize(channels.size() - 2);
  } else {
    channels = "AU does not provide channel list";
  }
  std::string migration;
  if (migration_) {
    migration = PLVFormat("AU supports migration from %i other plug-ins: \n", static_cast<int>(migration_->size()));
    for (std::size_t i = 0; i < migration_->size(); ++i) {
      const PLVData& e = (*migration_)[i];
      migration += PLVFormat(" %i - from format '%s': plug-in ('%s' - '%s' - '%s')\n", static_cast<int>(i),
                             migrationFormatName(wordAt(e, 0)).c_str(),
                             PLVOSTypeTransformer::stringFromOSType(wordAt(e, 4)).c_str(),
                             PLVOSTypeTransformer::stringFromOSType(wordAt(e, 8)).c_str(),
                             PLVOSTypeTransformer::stringFromOSType(wordAt(e, 12)).c_str());
    }
  } else {
    migration = "AU does not support plug-in migration";
  }
  return PLVFormat("- %s.\n- Input scope: %s- Output Scope: %s- %i custom Carbon view(s) are provided, %i custom Cocoa "
                   "view(s) are provided.\n- %s\n",
                   channels.c_str(), input_.description().c_str(), output_.description().c_str(),
                   static_cast<int>(numCarbonViews_), static_cast<int>(numCocoaViews_), migration.c_str());
}
