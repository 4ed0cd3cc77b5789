#pragma once
// A snapshot of a unit's I/O and editor properties, taken once by opening
// the unit and kept in the cache so that hosts can decide how to use a unit
// without opening it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "au-cache/archive.h"
#include "platform/audiounit/instance.h"

// The buses of one scope (input or output).
class PLVIOScopeInfo {
 public:
  PLVIOScopeInfo(const platform::audiounit::Instance& unit, platform::audiounit::Scope scope);
  static std::optional<PLVIOScopeInfo> fromArchive(const PLVArchiveDictionary& archive);
  PLVArchiveDictionary archive() const;

  const std::vector<std::int64_t>& defaultConfig() const { return defaultConfig_; }
  bool busCountWritable() const { return busCountWritable_; }
  const std::optional<PLVData>& supportedChannelLayoutTags() const { return supportedChannelLayoutTags_; }
  std::string description() const;

 private:
  PLVIOScopeInfo() = default;
  std::vector<std::int64_t> defaultConfig_;
  bool busCountWritable_ = false;
  std::optional<PLVData> supportedChannelLayoutTags_;
};

class PLVPropertiesInfo {
 public:
  explicit PLVPropertiesInfo(const platform::audiounit::Instance& unit);
  static std::unique_ptr<PLVPropertiesInfo> unarchive(const PLVData& bytes);
  PLVData archive() const;

  // Packed pairs of signed 16-bit input and output channel counts.
  const std::optional<PLVData>& supportedNumChannels() const { return supportedNumChannels_; }
  const std::vector<std::int64_t>& defaultInputConfig() const { return input_.defaultConfig(); }
  const std::vector<std::int64_t>& defaultOutputConfig() const { return output_.defaultConfig(); }
  bool isInputBuscountWritable() const { return input_.busCountWritable(); }
  bool isOutputBuscountWritable() const { return output_.busCountWritable(); }
  const std::optional<PLVData>& supportedInputChannelLayoutTags() const { return input_.supportedChannelLayoutTags(); }
  const std::optional<PLVData>& supportedOutputChannelLayoutTags() const { return output_.supportedChannelLayoutTags(); }
  std::uint32_t numCarbonViews() const { return numCarbonViews_; }
  std::uint32_t numCocoaViews() const { return numCocoaViews_; }
  // 16-byte entries: format, then the other plug-in's type, subtype and
  // manufacturer codes.
  const std::optional<std::vector<PLVData>>& plugInMigrationList() const { return migration_; }
  std::string description() const;

  // The editor counts as the unit's property sizes announce them.
  static std::uint32_t carbonViewCountForSize(std::uint32_t size);
  static std::uint32_t cocoaViewCountForSize(std::uint32_t size);
  // The migration list for a given number of entries of 16 bytes.
  static std::optional<std::vector<PLVData>> migrationListFrom(const std::vector<PLVData>& entries);

 private:
  PLVPropertiesInfo(PLVIOScopeInfo input, PLVIOScopeInfo output) : input_(std::move(input)), output_(std::move(output)) {}
  std::optional<PLVData> supportedNumChannels_;
  PLVIOScopeInfo input_;
  PLVIOScopeInfo output_;
  std::uint32_t numCarbonViews_ = 0;
  std::uint32_t numCocoaViews_ = 0;
  std::optional<std::vector<PLVData>> migration_;
};
