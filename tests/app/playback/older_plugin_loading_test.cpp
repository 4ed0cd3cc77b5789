#include "app/playback/older_plugin_loading.h"

#include <gtest/gtest.h>

#include <fstream>
#include <tuple>

#include "app/playback/plugin_chains.h"
#include "tests/app/playback/pi_fixture.h"

namespace {

using namespace playback_test;
using Bytes = std::vector<uint8_t>;

void put16(Bytes& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}
void put32(Bytes& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}
void putCode(Bytes& out, const char* code) { out.insert(out.end(), code, code + 4); }

// A 'PiL0' record: (range, value) per stored parameter, bypass first.
struct Setting {
  uint32_t uniqueID = kParamID.m_uniqueID;
  uint8_t ins = 2, outs = 2, flag = 0;
  std::vector<std::pair<int32_t, int32_t>> parameters;
  std::string name = "Warm";
};
Bytes settingRecord(const Setting& s) {
  Bytes out;
  putCode(out, "PiL0");
  put32(out, static_cast<uint32_t>(18 + 12 * s.parameters.size() + s.name.size()));
  put32(out, s.uniqueID);
  out.push_back(s.ins);
  out.push_back(s.outs);
  put16(out, static_cast<uint16_t>(s.parameters.size()));
  out.push_back(s.flag);
  out.push_back(static_cast<uint8_t>(s.name.size()));
  for (auto [range, value] : s.parameters) {
    put32(out, static_cast<uint32_t>(range));
    put32(out, static_cast<uint32_t>(value));
    put32(out, 0);
  }
  out.insert(out.end(), s.name.begin(), s.name.end());
  return out;
}
// Every parameter of the test plug-in with its own range.
Setting fitting(std::vector<int32_t> values) {
  Setting s;
  for (size_t i = 0; i < values.size(); ++i) s.parameters.emplace_back(kParamMaxima[i], values[i]);
  return s;
}

// A 'PiP0' record; the entries name their setting chunks.
struct Entry {
  uint32_t uniqueID;
  uint32_t storedManufacturer;
  const char* type;
  uint16_t id;
  uint8_t ins = 2, outs = 2;
};
Bytes chainRecord(const std::vector<Entry>& entries, int32_t lengthError = 0) {
  Bytes out;
  putCode(out, "PiP0");
  put32(out, static_cast<uint32_t>(12 + 16 * entries.size() + lengthError));
  put16(out, static_cast<uint16_t>(entries.size() > 0 ? 1 : 0));
  put16(out, static_cast<uint16_t>(entries.size() > 0 ? entries.size() - 1 : 0));
  for (const Entry& e : entries) {
    put32(out, e.uniqueID);
    put32(out, e.storedManufacturer);
    if (e.type)
      putCode(out, e.type);
    else
      put32(out, 0);
    put16(out, e.id);
    out.push_back(e.ins);
    out.push_back(e.outs);
  }
  return out;
}

using Chunks = std::vector<std::tuple<const char*, int32_t, Bytes>>;

class OlderLoadingTest : public PiTest {
 protected:
  std::string container(const char* kind, const Chunks& chunks) {
    Bytes body;
    for (const auto& [type, id, data] : chunks) {
      putCode(body, type);
      put32(body, static_cast<uint32_t>(id));
      put32(body, static_cast<uint32_t>(12 + data.size()));
      body.insert(body.end(), data.begin(), data.end());
    }
    Bytes file;
    putCode(file, "SVM2");
    putCode(file, kind);
    put32(file, 1);
    put32(file, static_cast<uint32_t>(16 + body.size()));
    file.insert(file.end(), body.begin(), body.end());
    const std::string path = (dir_ / ("older" + std::to_string(++counter_))).string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
    return path;
  }
  std::string settingFile(const Setting& s) { return container("piPr", {{"sV!4", 1000, settingRecord(s)}}); }
  static std::vector<uint32_t> values(const SvPluginInstance& pi) {
    std::vector<uint32_t> list;
    for (int32_t i = 0; i < 6; ++i) list.push_back(value(pi, i));
    return list;
  }
  int counter_ = 0;
};

TEST_F(OlderLoadingTest, SettingFilesLoadIntoTheirPluginExceptTheFirstParameter) {
  auto pi = SvPluginInstance::piWithID(&kParamID, nullptr);
  ASSERT_NE(pi, nullptr);
  const std::vector<uint32_t> untouched{0, 0, 0, 0, 0, 0};

  // Stored bypass 1 is not applied; a negative value sets 0.
  Setting full = fitting({1, 4, 55, 2, 6, -3});
  ASSERT_TRUE(SvOlderPiSetting_LoadIntoInstance(pi.get(), settingFile(full)));
  EXPECT_EQ(values(*pi), (std::vector<uint32_t>{0, 4, 55, 2, 6, 0}));
  EXPECT_EQ(pi->settingName(), "Warm");

  // Fewer stored parameters set only those, with the flag byte 1 read too.
  Setting fewer = fitting({0, 9, 11});
  fewer.flag = 1;
  fewer.name = "Short";
  ASSERT_TRUE(SvOlderPiSetting_LoadIntoInstance(pi.get(), settingFile(fewer)));
  EXPECT_EQ(values(*pi), (std::vector<uint32_t>{0, 9, 11, 2, 6, 0}));
  EXPECT_EQ(pi->settingName(), "Short");

  // Every failure leaves the plug-in and its setting name as they were.
  const std::vector<uint32_t> before = values(*pi);
  Setting tooMany = fitting({0, 1, 1, 1, 1, 1});
  tooMany.parameters.emplace_back(3, 1);
  Setting otherRange = fitting({0, 1, 1, 1, 1, 1});
  otherRange.parameters[5].first = 4;
  Setting flagTwo = fitting({0, 1, 1});
  flagTwo.flag = 2;
  Setting oneInput = fitting({0, 1, 1});
  oneInput.ins = 1;
  Setting otherPlugin = fitting({0, 1});
  otherPlugin.uniqueID = 401;
  const std::pair<const char*, std::string> failures[] = {
      {"more parameters than the plug-in has", settingFile(tooMany)},
      {"a range that differs", settingFile(otherRange)},
      {"flag byte 2", settingFile(flagTwo)},
      {"stored for one input", settingFile(oneInput)},
      {"another plug-in", settingFile(otherPlugin)},
      {"a chain file", container("piPh", {{"sV!4", 1000, settingRecord(full)}})},
      {"no setting chunk", container("piPr", {{"sV!4", 1001, settingRecord(full)}})},
      {"no file", (dir_ / "missing").string()},
  };
  for (const auto& [what, path] : failures) {
    EXPECT_FALSE(SvOlderPiSetting_LoadIntoInstance(pi.get(), path)) << what;
    EXPECT_EQ(values(*pi), before) << what;
    EXPECT_EQ(pi->settingName(), "Short") << what;
  }
  EXPECT_FALSE(SvOlderPiSetting_LoadIntoInstance(nullptr, settingFile(full)));
  EXPECT_FALSE(SvPiSetting_ApplyOldParameters(pi.get(), nullptr));
}

TEST_F(OlderLoadingTest, ChainFilesReplaceTheChainWithWhatCanBeMade) {
  SvDocData doc;
  SvMixChainOwner owner(doc);
  owner.addPluginAtEnd(SvPluginInstance::piWithID(&kScopeID, &owner));

  Setting plain;  // the plug-in without parameters: the bypass only
  plain.uniqueID = kPlainID.m_uniqueID;
  plain.parameters = {{1, 1}};
  plain.name = "";
  Setting misfit = fitting({0, 3});
  misfit.parameters[1].first = 11;
  Setting missing = fitting({0, 1});
  missing.uniqueID = 999;
  const Chunks settings = {{"PiL0", 1, settingRecord(fitting({0, 7, 70}))},
                           {"PiL0", 2, settingRecord(plain)},
                           {"PiL0", 3, settingRecord(misfit)},
                           {"PiL0", 4, settingRecord(missing)}};
  auto chainFile = [&](const Bytes& record) {
    Chunks chunks = settings;
    chunks.emplace_back("sV!3", 1000, record);
    return container("piPh", chunks);
  };

  // The entry of an unknown plug-in adds nothing; one whose setting does
  // not fit adds the plug-in as made.
  ASSERT_TRUE(SvOlderPiChain_LoadFile(chainFile(chainRecord({{400, 0, "PiL0", 1},
                                                             {999, 0, "PiL0", 4},
                                                             {301, 5, "PiL0", 2},
                                                             {400, 0, "PiL0", 3}})),
                                      owner));
  ASSERT_EQ(owner.piSpecs().size(), 3u);
  const SvPluginInstance& first = *owner.piSpecs()[0];
  EXPECT_EQ(first.piID()->m_manufacturerID, 1);  // stored 0
  EXPECT_EQ(values(first), (std::vector<uint32_t>{0, 7, 70, 0, 0, 0}));
  EXPECT_EQ(owner.piSpecs()[1]->piID()->m_manufacturerID, 6);
  EXPECT_EQ(value(*owner.piSpecs()[1], 0), 0u);  // the stored bypass is not applied
  EXPECT_EQ(values(*owner.piSpecs()[2]), (std::vector<uint32_t>{0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(owner.piSpecs()[2]->pluginOwner(), &owner);

  // An entry without a setting, or naming one that is not there: the rest
  // still loads, and the answer says not all of it did.
  EXPECT_FALSE(SvOlderPiChain_LoadFile(chainFile(chainRecord({{301, 0, nullptr, 0}, {400, 0, "PiL0", 1}})), owner));
  ASSERT_EQ(owner.piSpecs().size(), 1u);
  EXPECT_EQ(owner.piSpecs()[0]->piID()->m_uniqueID, 400u);
  EXPECT_FALSE(SvOlderPiChain_LoadFile(chainFile(chainRecord({{400, 0, "PiL0", 9}})), owner));
  EXPECT_TRUE(owner.piSpecs().empty());

  // A record that does not add up, or none at all, leaves the chain alone.
  owner.addPluginAtEnd(SvPluginInstance::piWithID(&kScopeID, &owner));
  EXPECT_TRUE(SvOlderPiChain_LoadFile(chainFile(chainRecord({{400, 0, "PiL0", 1}}, 16)), owner));
  EXPECT_TRUE(SvOlderPiChain_LoadFile(container("piPh", settings), owner));
  ASSERT_EQ(owner.piSpecs().size(), 1u);
  EXPECT_EQ(owner.piSpecs()[0]->piID()->m_uniqueID, kScopeID.m_uniqueID);
  // A file that is no chain file.
  EXPECT_FALSE(SvOlderPiChain_LoadFile(container("piPr", {{"sV!3", 1000, chainRecord({})}}), owner));
  EXPECT_FALSE(SvOlderPiChain_LoadFile((dir_ / "missing").string(), owner));
  EXPECT_EQ(owner.piSpecs().size(), 1u);
  // A valid empty record empties the chain.
  EXPECT_TRUE(SvOlderPiChain_LoadFile(chainFile(chainRecord({})), owner));
  EXPECT_TRUE(owner.piSpecs().empty());
}

TEST_F(OlderLoadingTest, OlderDocumentsLoadTheMixChainAndEveryRegionChain) {
  SvDocData doc;
  fill(doc, {{4410, 0}, {4410, 0}});
  const Chunks chunks = {{"PiL0", 1, settingRecord(fitting({0, 2}))},
                         {"sV!3", 999, chainRecord({{400, 0, "PiL0", 1}})},
                         {"sV!3", 1000, chainRecord({{400, 0, "PiL0", 1}, {400, 0, "PiL0", 1}})}};
  auto reader = Sv2FileReader::open(container("svD2", chunks), kSvOlderDocumentKind, 0);
  ASSERT_NE(reader, nullptr);
  // The second region has no chain chunk: its chain stays as it is.
  EXPECT_TRUE(SvOlderPiChain_LoadDocument(*reader, doc));
  SvPluginChainRegistry& chains = SvPluginChainRegistry::shared();
  EXPECT_EQ(chains.mixChain(doc).piSpecs().size(), 1u);
  ASSERT_EQ(chains.regionChain(*doc.rgnArray()[0]).piSpecs().size(), 2u);
  EXPECT_EQ(value(*chains.regionChain(*doc.rgnArray()[0]).piSpecs()[1], 1), 2u);
  EXPECT_TRUE(chains.regionChain(*doc.rgnArray()[1]).piSpecs().empty());
  EXPECT_EQ(doc.rgnArray()[0]->piSpecs().size(), 2u);  // the document sees them

  const Chunks broken = {{"sV!3", 999, chainRecord({{400, 0, nullptr, 0}})}};
  auto brokenReader = Sv2FileReader::open(container("svD2", broken), kSvOlderDocumentKind, 0);
  ASSERT_NE(brokenReader, nullptr);
  EXPECT_FALSE(SvOlderPiChain_LoadDocument(*brokenReader, doc));
  EXPECT_TRUE(chains.mixChain(doc).piSpecs().empty());
  EXPECT_EQ(chains.regionChain(*doc.rgnArray()[0]).piSpecs().size(), 2u);
}

}  // namespace
