// Loaders, the registry's global index and plug-in descriptors.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/plugins/loader.h"
#include "engine/plugins/unit_loader.h"

namespace {

struct Descriptor : CKestinPlugInDescriptor {
  std::vector<int>* deleted;
  int id;
  Descriptor(std::vector<int>* deleted, int id) : deleted(deleted), id(id) {}
  ~Descriptor() override { deleted->push_back(id); }
  CZEPTPlugInProcessor* CreateInstance(int32_t) override { return nullptr; }
};

struct Loader : CKestinLoader {
  Loader(CKestinLoaderList* registry, int32_t type, int count, std::vector<int>* deleted)
      : CKestinLoader(registry, type, "test loader") {
    for (int i = 0; i < count; ++i) AddDescriptor(new Descriptor(deleted, type * 10 + i));
  }
};

TEST(LoaderList, GlobalIndexRunsAcrossLoadersInRegistrationOrder) {
  std::vector<int> deleted;
  CKestinLoaderList registry;
  registry.AddLoader(nullptr);  // ignored
  {
    Loader a(&registry, 1, 3, &deleted), b(&registry, 2, 0, &deleted), c(&registry, 3, 2, &deleted);
    ASSERT_EQ(registry.GetLoaderCount(), 3);
    EXPECT_EQ(registry.GetDescriptorCount(), 5);
    const struct {
      int32_t index;
      CKestinDescriptor* expected;
      int32_t type;
    } cases[] = {
        {0, a.GetDescriptor(0), 1}, {2, a.GetDescriptor(2), 1}, {3, c.GetDescriptor(0), 3},
        {4, c.GetDescriptor(1), 3}, {5, nullptr, 0xFFFF},       {-1, nullptr, 0xFFFF},
    };
    for (const auto& t : cases) {
      EXPECT_EQ(registry.GetDescriptor(t.index), t.expected) << t.index;
      EXPECT_EQ(registry.GetLoaderType(t.index), t.type) << t.index;
    }
    EXPECT_EQ(registry.GetLoader(3), nullptr);
    EXPECT_EQ(a.GetDescriptor(-1), nullptr);
    EXPECT_EQ(a.GetDescriptor(3), nullptr);
    EXPECT_EQ(a.GetCFName(), "test loader");
  }
  // Each loader deletes its descriptors from the last to the first (the
  // loaders themselves go in reverse order of declaration).
  EXPECT_EQ(deleted, (std::vector<int>{31, 30, 12, 11, 10}));
}

TEST(PlugInDescriptor, ShortNameDataAndDefaults) {
  std::vector<int> deleted;
  Descriptor d(&deleted, 0);
  char buffer[16];
  EXPECT_STREQ(d.GetShortName(buffer, sizeof buffer), "");
  EXPECT_EQ(d.GetCFName(), "<no name>");
  EXPECT_EQ(d.GetConfigurationIndex(), -1);
  EXPECT_FALSE(d.HasEditor());
  EXPECT_FALSE(d.IsBuiltIn());
  d.SetShortName("Compressor");
  const struct {
    size_t size;
    const char* expected;
  } cases[] = {{16, "Compresso"}, {4, "Com"}, {1, ""}};
  for (const auto& c : cases) {
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_STREQ(d.GetShortName(buffer, c.size), c.expected) << c.size;
  }
  buffer[0] = 'x';
  d.GetShortName(buffer, 0);  // no room even for the end
  EXPECT_EQ(buffer[0], 'x');

  const uint8_t bytes[] = {1, 2, 3, 4, 5};
  EXPECT_EQ(d.SetData(bytes, 5), 1);
  uint8_t out[8] = {};
  EXPECT_EQ(d.GetData(out, 3), 3);
  EXPECT_EQ(d.GetData(out, 8), 5);
  EXPECT_EQ(out[4], 5);
  d.SetData(bytes, 0);
  EXPECT_EQ(d.GetData(out, 8), 0);
}

TEST(UnitDescriptor, NameShortNameIdentityAndDataBlock) {
  const platform::audiounit::ComponentDescription description{platform::audiounit::fourCharCode("aufx"),
                                                              platform::audiounit::fourCharCode("tnfl"),
                                                              platform::audiounit::fourCharCode("Acme"), 0, 0};
  const struct {
    const char* name;
    const char* shortName;
  } cases[] = {{"Tinfoil", "Tinfoil"}, {"Tinfoilhat", "Tinfoilh."}, {"Eightchr", "Eightchr"}, {"", ""}};
  for (const auto& c : cases) {
    CAudioUnitsDescriptor d(c.name, "Acme Audio", 2, 2, description, nullptr, true);
    char buffer[16];
    EXPECT_STREQ(d.GetShortName(buffer, sizeof buffer), c.shortName) << c.name;
    EXPECT_EQ(d.GetCFName(), std::string("Audio Units:Acme Audio:") + c.name);
  }
  CAudioUnitsDescriptor d("Tinfoil", "Acme Audio", 2, 2, description, nullptr, true);
  EXPECT_EQ(static_cast<uint32_t>(d.UniqueID()), description.subtype);
  EXPECT_EQ(static_cast<uint32_t>(d.SubID()), description.manufacturer);
  EXPECT_EQ(d.GetFlags(), 0);
  EXPECT_TRUE(d.HasEditor());
  uint32_t block[4] = {};
  ASSERT_EQ(d.GetData(block, sizeof block), 12);
  EXPECT_EQ(block[0], description.type);
  EXPECT_EQ(block[1], description.subtype);
  EXPECT_EQ(block[2], description.manufacturer);
}

}  // namespace
