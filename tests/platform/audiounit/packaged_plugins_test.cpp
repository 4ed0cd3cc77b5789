// The plug-ins as Debian ships them (mda-lv2, x42-plugins, lsp-plugins-lv2),
// listed, opened and checked through this layer and the validation tool, and
// compared with what lilv itself reads of them.

#include <gtest/gtest.h>
#include <lilv/lilv.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/audiounit/component.h"
#include "platform/audiounit/instance.h"

namespace au = platform::audiounit;

namespace {

constexpr const char* kSystemPlugins = "/usr/lib/lv2";

struct Listed {
  au::Component component;
  au::ComponentDescription description;
  std::string name, bundle, uri;
  std::uint32_t version = 0;
};

std::map<std::string, Listed> listedByUri() {
  std::map<std::string, Listed> listed;
  for (au::Component c = au::findNextComponent(nullptr, {}); c; c = au::findNextComponent(c, {})) {
    Listed l{c, {}, {}, {}, {}, 0};
    au::getComponentInfo(c, &l.description, &l.name);
    au::getComponentBundle(c, &l.bundle, &l.uri);
    au::getComponentVersion(c, &l.version);
    listed[l.uri] = l;
  }
  return listed;
}

// What lilv reads directly: every plug-in with an audio port, and its
// stated minor and micro versions.
struct Stated {
  int minor = 0, micro = 0;
};
std::map<std::string, Stated> pluginsWithAudioPorts() {
  std::map<std::string, Stated> found;
  LilvWorld* world = lilv_world_new();
  lilv_world_load_all(world);
  LilvNode* audio = lilv_new_uri(world, LILV_URI_AUDIO_PORT);
  LilvNode* minor = lilv_new_uri(world, "http://lv2plug.in/ns/lv2core#minorVersion");
  LilvNode* micro = lilv_new_uri(world, "http://lv2plug.in/ns/lv2core#microVersion");
  const LilvPlugins* plugins = lilv_world_get_all_plugins(world);
  LILV_FOREACH(plugins, it, plugins) {
    const LilvPlugin* plugin = lilv_plugins_get(plugins, it);
    if (lilv_plugin_get_num_ports_of_class(plugin, audio, nullptr) == 0) continue;
    Stated stated;
    for (auto [node, value] : {std::pair{minor, &stated.minor}, std::pair{micro, &stated.micro}}) {
      LilvNodes* values = lilv_plugin_get_value(plugin, node);
      if (values && lilv_nodes_size(values) > 0) *value = lilv_node_as_int(lilv_nodes_get_first(values));
      lilv_nodes_free(values);
    }
    found[lilv_node_as_uri(lilv_plugin_get_uri(plugin))] = stated;
  }
  lilv_node_free(micro);
  lilv_node_free(minor);
  lilv_node_free(audio);
  lilv_world_free(world);
  return found;
}

std::string codeText(au::FourCharCode code) {
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) text += static_cast<char>(code >> shift);
  return text;
}

// Runs the validation tool on one unit the way the cache starts it, and
// answers its exit status.
int validate(const Listed& unit) {
  const std::string command = "MALLOC_PERTURB_=128 SENVOLA_UNIT_BUNDLE='" + unit.bundle + "' SENVOLA_UNIT_URI='" + unit.uri + "' '" +
                              REAL_VALIDATOR + "' -q -v " + codeText(unit.description.type) + " " +
                              codeText(unit.description.subtype) + " " + codeText(unit.description.manufacturer) +
                              " >/dev/null 2>&1";
  const int raw = std::system(command.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

const Listed* named(const std::map<std::string, Listed>& listed, const std::string& name) {
  for (const auto& [uri, l] : listed)
    if (l.name == name) return &l;
  return nullptr;
}

class PackagedPlugins : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("LV2_PATH", kSystemPlugins, 1);
    au::reloadComponents();
  }
  void TearDown() override { au::reloadComponents(); }
};

TEST_F(PackagedPlugins, EveryOneWithAudioPortsIsListedWithAStableVersion) {
  const auto expected = pluginsWithAudioPorts();
  ASSERT_GT(expected.size(), 200u) << "are mda-lv2, x42-plugins and lsp-plugins-lv2 installed?";
  const auto first = listedByUri();
  std::set<std::string> expectedUris, listedUris;
  for (const auto& [uri, stated] : expected) expectedUris.insert(uri);
  for (const auto& [uri, l] : first) listedUris.insert(uri);
  EXPECT_EQ(listedUris, expectedUris);

  au::reloadComponents();
  const auto second = listedByUri();
  for (const auto& [uri, l] : first) {
    SCOPED_TRACE(uri);
    const Stated& stated = expected.at(uri);
    const std::uint32_t packed = (static_cast<std::uint32_t>(stated.minor / 256) << 16) |
                                 (static_cast<std::uint32_t>(stated.minor % 256) << 8) |
                                 static_cast<std::uint32_t>(std::min(stated.micro, 255));
    EXPECT_EQ(l.version, packed);
    EXPECT_LT(l.version, 0x00300001u);  // below what the cache takes for garbage
    ASSERT_EQ(second.count(uri), 1u);
    EXPECT_EQ(second.at(uri).version, l.version);
    EXPECT_EQ(second.at(uri).description.subtype, l.description.subtype);
  }
}

// The x42 convolvers require a worker, options and bounded block lengths.
TEST_F(PackagedPlugins, TheConvolversOpenRenderAndPassValidation) {
  const auto listed = listedByUri();
  int convolvers = 0;
  for (const auto& [uri, l] : listed) {
    if (l.name.find("Convolver") == std::string::npos && l.name.find("Convolution") == std::string::npos) continue;
    SCOPED_TRACE(l.name);
    ++convolvers;
    std::string error;
    auto unit = au::Instance::open(l.component, &error);  // the worker on a thread of its own
    ASSERT_TRUE(unit) << error;
    ASSERT_EQ(unit->initialize(48000.0, 256), au::kNoError);
    std::vector<std::vector<float>> in(unit->inputChannels(), std::vector<float>(256, 0.25f));
    std::vector<std::vector<float>> out(unit->outputChannels(), std::vector<float>(256));
    std::vector<const float*> inPointers;
    std::vector<float*> outPointers;
    for (auto& b : in) inPointers.push_back(b.data());
    for (auto& b : out) outPointers.push_back(b.data());
    for (int block = 0; block < 8; ++block) ASSERT_EQ(unit->render(inPointers.data(), outPointers.data(), 256), au::kNoError);
    EXPECT_EQ(validate(l), 0);
  }
  EXPECT_EQ(convolvers, 9);
}

// Plug-ins that an independent host runs soundly pass, each for a rule it
// once fell foul of; those that are faulty there fail.
TEST_F(PackagedPlugins, SoundPlugInsPassAndFaultyOnesFail) {
  const auto listed = listedByUri();
  const std::string swh = "http://plugin.org.uk/swh-plugins/", fomp = "http://drobilla.net/plugins/fomp/";
  const std::string rubberband = "http://breakfastquay.com/rdf/lv2-rubberband#";
  const std::string mda = "http://drobilla.net/plugins/mda/", calf = "http://calf.sourceforge.net/plugins/";
  const struct {
    std::string uri;
    int exitStatus;
  } cases[] = {
      {fomp + "mvclpf1", 0},       // a default in Hz beside bounds in sample rates
      {swh + "sinCos", 0},
      {swh + "bandpass_iir", 0},   // reads its ports in activate
      {swh + "delay_n", 0},        // leaves samples alone while its line fills
      {rubberband + "mono", 0},    // leaves samples alone while it catches up
      {fomp + "reverb", 0},        // a value the state's text rounds
      {swh + "const", 0},
      {"http://guitarix.sourceforge.net/plugins/gx_livelooper_#_livelooper_", 0},  // an own state that changes
      {rubberband + "r3mono", 2},  // cannot be started
      {rubberband + "r3stereo", 2},
      {swh + "mbeq", 2},           // its library lacks a symbol it needs (fftwf_execute)
      {swh + "pitchScaleHQ", 2},
      {calf + "ReverseDelay", 255},  // leaves its output unwritten
      {mda + "RezFilter", 255},      // writes non-finite samples
      {swh + "satanMaximiser", 255},
      {swh + "shaper", 255},         // at the lowest waveshape of its range
      {swh + "flanger", 255},        // NaN once its LFO speeds up at full feedback
      {swh + "lsFilter", 255},       // at its highest cutoff, the Nyquist frequency
      {mda + "Vocoder", 255},        // reads memory it never wrote
      {calf + "Wavetable", 128 + 11},  // and crashes on it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.uri);
    const auto it = listed.find(c.uri);
    ASSERT_NE(it, listed.end());
    EXPECT_EQ(validate(it->second), c.exitStatus);
  }
}

TEST_F(PackagedPlugins, ASideChainFormsASecondInputBus) {
  const auto listed = listedByUri();
  const Listed* compressor = named(listed, "LSP LV2: LSP Sidechain Compressor Stereo");
  ASSERT_TRUE(compressor);
  std::string error;
  auto unit = au::Instance::open(compressor->component, &error);
  ASSERT_TRUE(unit) << error;
  EXPECT_EQ(unit->inputChannels(), 2u);
  EXPECT_EQ(unit->sideChainChannels(), 2u);
  EXPECT_EQ(unit->outputChannels(), 2u);
  std::uint32_t buses = 0, size = sizeof buses;
  ASSERT_EQ(unit->getProperty(au::kPropertyElementCount, au::kScopeInput, 0, &buses, &size), au::kNoError);
  EXPECT_EQ(buses, 2u);
  for (std::uint32_t bus = 0; bus < 2; ++bus) {
    au::StreamFormat format{};
    size = sizeof format;
    ASSERT_EQ(unit->getProperty(au::kPropertyStreamFormat, au::kScopeInput, bus, &format, &size), au::kNoError);
    EXPECT_EQ(format.channelsPerFrame, 2u);
  }
  au::ChannelConfiguration config{};
  size = sizeof config;
  ASSERT_EQ(unit->getProperty(au::kPropertySupportedNumChannels, au::kScopeGlobal, 0, &config, &size), au::kNoError);
  EXPECT_EQ(config.inputChannels, 2);
  EXPECT_EQ(config.outputChannels, 2);
}

// The plug-in's own state, beyond its parameters, moves from one instance
// to another through its own save and restore.
TEST_F(PackagedPlugins, APlugInsOwnStateIsSavedAndRestored) {
  const auto listed = listedByUri();
  const Listed* delay = named(listed, "LSP LV2: LSP Artistic Delay Stereo");
  ASSERT_TRUE(delay);
  std::string error;
  auto first = au::Instance::open(delay->component, &error);
  auto second = au::Instance::open(delay->component, &error);
  ASSERT_TRUE(first && second) << error;
  ASSERT_TRUE(first->hasStateInterface());
  const auto params = first->parameters();
  ASSERT_GT(params.size(), 10u);
  for (std::size_t i = 0; i < params.size(); i += 7)
    first->setParameter(params[i].id, params[i].minValue + (params[i].maxValue - params[i].minValue) / 3);
  std::string saved;
  ASSERT_EQ(first->saveStateText(&saved), au::kNoError);
  EXPECT_NE(saved.find("urn:senvola:plug-in-state"), std::string::npos);
  ASSERT_EQ(second->restoreStateText(saved), au::kNoError);
  EXPECT_EQ(second->saveState(), first->saveState());
  EXPECT_EQ(second->restoreStateText("this is no state"), au::kInvalidArgument);
}

}  // namespace
