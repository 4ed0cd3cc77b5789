#include "au-cache/transformers.h"

#include <gtest/gtest.h>

#include <cmath>

#include "au-cache/archive.h"
#include "au-cache/plugin_info.h"
#include "au-cache/properties_info.h"

namespace au = platform::audiounit;

namespace {

TEST(TransformersTest, FourCharacterCodes) {
  const struct {
    std::uint32_t code;
    const char* text;
  } cases[] = {
      {au::fourCharCode("aufx"), "aufx"},
      {0x61750A78, "61750A78"},   // a line feed inside
      {0x61750078, "61750078"},   // a zero byte inside
      {0x7F000000, "7F000000"},   // DEL is not printable
      {0x20202020, "    "},
  };
  for (const auto& c : cases) EXPECT_EQ(PLVOSTypeTransformer::stringFromOSType(c.code), c.text);
  EXPECT_EQ(PLVOSTypeTransformer().transformedValue(std::string("aufx")), "unknown");
}

TEST(TransformersTest, VersionsTypesAndStatuses) {
  const PLVVersionTransformer versions;
  EXPECT_EQ(versions.transformedValue(std::int64_t{(1 << 16) | (2 << 8) | 3}), "1.2.3");
  EXPECT_EQ(versions.transformedValue(std::int64_t{0}), "invalid");
  EXPECT_EQ(versions.transformedValue(std::int64_t{-5}), "invalid");
  EXPECT_EQ(versions.transformedValue(std::string("1.2.3")), "unknown");

  const PLVTypeIDTransformer types;
  EXPECT_EQ(types.transformedValue(std::int64_t{au::fourCharCode("aumf")}), "MIDI-controlled effect");
  EXPECT_EQ(types.transformedValue(std::int64_t{au::fourCharCode("auou")}), "output unit");
  EXPECT_EQ(types.transformedValue(std::int64_t{au::fourCharCode("xxxx")}), "unknown");

  const PLVOperationStatusTransformer statuses;
  const struct {
    PLVArchiveValue input;
    const char* text;
  } cases[] = {
      {std::int64_t{1}, "successfully validated"},   {std::int64_t{0}, "not yet validated"},
      {std::int64_t{-3}, "failed validation"},       {std::int64_t{-4}, "couldn't be opened"},
      {std::int64_t{-5}, "crashed validation"},      {std::int64_t{-6}, "not validated due to internal error"},
      {std::int64_t{-7}, "not validated due to internal error"},
      {PLVArchiveValue(), "not validated due to internal error"},  // a missing status
  };
  for (const auto& c : cases) EXPECT_EQ(statuses.transformedValue(c.input), c.text);
}

TEST(TransformersTest, RealsThatAreNoIntegerCountAsNotANumber) {
  const PLVOSTypeTransformer codes;
  const PLVVersionTransformer versions;
  const PLVTypeIDTransformer types;
  const PLVOperationStatusTransformer statuses;
  // A real that is an integer in range is read as that integer, truncated.
  EXPECT_EQ(codes.transformedValue(static_cast<double>(au::fourCharCode("aufx"))), "aufx");
  EXPECT_EQ(versions.transformedValue(65536.0 + 512.0 + 3.9), "1.2.3");
  EXPECT_EQ(types.transformedValue(static_cast<double>(au::fourCharCode("aupn"))), "panner");
  EXPECT_EQ(statuses.transformedValue(-5.0), "crashed validation");
  constexpr double kInf = HUGE_VAL;
  for (double real : {std::nan(""), kInf, -kInf, 1e300, -1e300, 9223372036854775808.0}) {
    EXPECT_EQ(codes.transformedValue(real), "unknown") << real;
    EXPECT_EQ(versions.transformedValue(real), "unknown") << real;
    EXPECT_EQ(types.transformedValue(real), "unknown") << real;
    EXPECT_EQ(statuses.transformedValue(real), "not validated due to internal error") << real;
  }
}

TEST(TransformersTest, RegisteredUnderTheirNamesOnce) {
  PLVRegisterValueTransformers();
  const PLVValueTransformer* first = PLVValueTransformerForName("PLVVersionTransformer");
  ASSERT_NE(first, nullptr);
  PLVRegisterValueTransformers();
  EXPECT_EQ(PLVValueTransformerForName("PLVVersionTransformer"), first);
  EXPECT_FALSE(PLVRegisterValueTransformer("PLVVersionTransformer", std::make_unique<PLVTypeIDTransformer>()));
  for (const char* name : {"PLVOSTypeTransformer", "PLVTypeIDTransformer", "PLVOperationStatusTransformer"})
    EXPECT_NE(PLVValueTransformerForName(name), nullptr) << name;
}

TEST(TransformersTest, KernelReleaseDecidesTheModernSystem) {
  EXPECT_TRUE(PLVKernelReleaseIsLeopardOrNewer("9.2.0"));
  EXPECT_FALSE(PLVKernelReleaseIsLeopardOrNewer("8.11.1"));
  EXPECT_FALSE(PLVKernelReleaseIsLeopardOrNewer(""));
  EXPECT_FALSE(PLVKernelReleaseIsLeopardOrNewer(nullptr));
}

TEST(TransformersTest, PropertyHelpersRefuseMissingUnits) {
  EXPECT_EQ(PLVGetPropertySize(nullptr, au::kPropertySupportedNumChannels, au::kScopeGlobal), 0u);
  EXPECT_FALSE(PLVCopyDataForProperty(nullptr, au::kPropertySupportedNumChannels, au::kScopeGlobal));
  std::uint32_t version = 0;
  EXPECT_EQ(PLVGetComponentVersionFromResource(nullptr, &version), -50);
}

TEST(ComponentNameTest, SplitsMakerAndUnit) {
  const struct {
    const char* full;
    std::optional<std::string> maker, unit;
  } cases[] = {
      {"Maker: Unit", "Maker", "Unit"},
      {"Maker:Unit", "Maker", "Unit"},
      {"Maker:", "Maker", "Maker:"},
      {"Maker: U", "Maker", "U"},
      {"Maker: ", "Maker", " "},  // one character after the colon keeps its space
      {"Unit", std::nullopt, "Unit"},
      {"", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    std::optional<std::string> maker, unit;
    PLVPlugInInfo::splitComponentName(c.full, &maker, &unit);
    EXPECT_EQ(maker, c.maker) << c.full;
    EXPECT_EQ(unit, c.unit) << c.full;
  }
}

TEST(PropertiesInfoTest, EditorCountsFollowTheAnnouncedSizes) {
  EXPECT_EQ(PLVPropertiesInfo::cocoaViewCountForSize(0), 0u);
  EXPECT_EQ(PLVPropertiesInfo::cocoaViewCountForSize(4), 0u);
  EXPECT_EQ(PLVPropertiesInfo::cocoaViewCountForSize(8), 1u);
  EXPECT_EQ(PLVPropertiesInfo::cocoaViewCountForSize(4 + 32 * 4), 32u);
  EXPECT_EQ(PLVPropertiesInfo::cocoaViewCountForSize(4 + 33 * 4), 0u);
  EXPECT_EQ(PLVPropertiesInfo::carbonViewCountForSize(40), 2u);
  EXPECT_EQ(PLVPropertiesInfo::carbonViewCountForSize(19), 0u);
}

TEST(PropertiesInfoTest, MigrationListsOfTwoHundredAreIgnored) {
  EXPECT_FALSE(PLVPropertiesInfo::migrationListFrom({}));
  EXPECT_EQ(PLVPropertiesInfo::migrationListFrom(std::vector<PLVData>(199, PLVData(16)))->size(), 199u);
  EXPECT_FALSE(PLVPropertiesInfo::migrationListFrom(std::vector<PLVData>(200, PLVData(16))));
}

TEST(ArchiveTest, RoundTripsNestedValues) {
  PLVArchiveDictionary root{
      {"flag", true},
      {"count", std::int64_t{-42}},
      {"ratio", 0.25},
      {"name", std::string("Grüße")},
      {"bytes", PLVData{0, 1, 2, 255}},
      {"list", PLVArchiveArray{std::int64_t{1}, std::string("two"), PLVArchiveDictionary{{"three", 3}}}},
  };
  const auto bytes = PLVArchiveEncode("Thing", root);
  ASSERT_TRUE(bytes);
  auto decoded = PLVArchiveDecode("Thing", *bytes);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(*decoded, root);
  EXPECT_FALSE(PLVArchiveDecode("OtherThing", *bytes));
}

TEST(ArchiveTest, DamagedOrForeignBytesAreRefused) {
  const auto bytes = PLVArchiveEncode("Thing", {{"list", PLVArchiveArray{std::string("abc"), PLVData(10, 7)}}});
  ASSERT_TRUE(bytes);
  for (std::size_t cut : {std::size_t{0}, std::size_t{1}, bytes->size() / 3, bytes->size() / 2})
    EXPECT_FALSE(PLVArchiveDecode("Thing", PLVData(bytes->begin(), bytes->begin() + static_cast<long>(cut)))) << cut;
  const std::string plainList = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                                "<key>n</key><integer>1</integer></dict></plist>\n";
  EXPECT_FALSE(PLVArchiveDecode("Thing", PLVData(plainList.begin(), plainList.end())));  // not an archive
  EXPECT_FALSE(PLVArchiveEncode("Thing", {{"bad", std::string("\xff\xfe")}}));  // not UTF-8
}

}  // namespace
