// The real validation tool over the project's test plug-ins.

#include <fcntl.h>
#include <link.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <fstream>
#include <thread>

#include "cache_fixture.h"

namespace pluvex_test {
namespace {

// Runs the tool with an argument list, silenced, and answers its exit
// status; a tool that takes longer than a few seconds is ended (-1).
int runTool(const std::vector<std::string>& arguments) {
  std::vector<std::string> argv{REAL_VALIDATOR};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<char*> pointers;
  for (auto& a : argv) pointers.push_back(a.data());
  pointers.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, pointers.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -2;
  int raw = 0;
  for (int waited = 0; waitpid(pid, &raw, WNOHANG) == 0; ++waited) {
    if (waited > 500) {
      kill(pid, SIGKILL);
      waitpid(pid, &raw, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST_F(CacheTest, ValidationToolExitStatuses) {
  PLVCache* cache = create();
  const auto codes = [](PLVPlugInInfo* unit) {
    return std::vector<std::string>{"-v", codeText(unit->typeID()), codeText(unit->subTypeID()),
                                    codeText(unit->manufacturerID()), "-q", "-de", "-work_ui"};
  };
  EXPECT_EQ(runTool(codes(unitNamed(cache, "Stereo Gain"))), 0);
  EXPECT_EQ(runTool(codes(unitNamed(cache, "Note Gain"))), 0);
  EXPECT_EQ(runTool(codes(unitNamed(cache, "NaN Gain"))), 255);
  EXPECT_EQ(runTool({"-v", "aufx", "none", "none", "-q"}), 2);
  EXPECT_EQ(runTool({"-v", "aufx"}), 1);
  EXPECT_EQ(runTool({"-bogus"}), 1);
  EXPECT_EQ(runTool({"-vers"}), 0);
}

TEST_F(CacheTest, RealToolPassesTheGainAndFailsTheNaNForThisHostOnly) {
  PLVValidator::setToolPath(REAL_VALIDATOR);
  EXPECT_EQ(learnToolVersion(), 0x10200u);
  ASSERT_TRUE(create("org.senvola.other", "Other")->save());
  PLVCache* cache = create("org.senvola.test", "Senvola");
  PLVPlugInInfo* gain = unitNamed(cache, "Stereo Gain");
  PLVPlugInInfo* nan = unitNamed(cache, "NaN Gain");
  EXPECT_EQ(cache->performPendingValidationAndPropertyUpdatesForAudioUnits({gain, nan}, nullptr), 1u);

  EXPECT_EQ(gain->auvalStatus(), kPLVValidated);
  EXPECT_FALSE(gain->isDisabled());
  EXPECT_EQ(gain->lastAuvalVersionUsed(), 0x10200u);
  ASSERT_NE(gain->propertiesInfo(), nullptr);
  EXPECT_EQ(gain->propertiesInfo()->supportedNumChannels()->size(), 4u);

  EXPECT_EQ(nan->auvalStatus(), kPLVFailedValidation);
  ASSERT_EQ(nan->related("disabledForHosts").size(), 1u);
  EXPECT_EQ(static_cast<const PLVHostInfo*>(nan->related("disabledForHosts").front())->identifier(), "org.senvola.test");
  EXPECT_EQ(nan->propertiesStatus(), kPLVPropertiesNotRead);

  // The verdict was saved with the failure; another host sees it at its
  // next start and then keeps the unit off too.
  PLVCache* other = create("org.senvola.other", "Other");
  PLVPlugInInfo* nanThere = unitNamed(other, "NaN Gain");
  EXPECT_EQ(nanThere->auvalStatus(), kPLVFailedValidation);
  EXPECT_TRUE(nanThere->isDisabled());
}

// The plug-in libraries of the test folder that this process has mapped.
std::vector<std::string> testPlugInLibrariesMapped() {
  std::vector<std::string> mapped;
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);)
    if (line.find(kTestPlugins + "/") != std::string::npos && line.find(".so") != std::string::npos) mapped.push_back(line);
  return mapped;
}

// How many times this process has loaded a library, those unloaded since
// included: a plug-in whose library is closed again leaves no mapping, but
// counts here.
unsigned long long librariesLoadedEver() {
  unsigned long long adds = 0;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t size, void* out) {
        if (size >= offsetof(dl_phdr_info, dlpi_adds) + sizeof info->dlpi_adds)
          *static_cast<unsigned long long*>(out) = info->dlpi_adds;
        return 1;
      },
      &adds);
  return adds;
}

// A first start validates every unit with the tool, which hands back each
// snapshot: the host never loads a plug-in's library to fill its cache, and
// the snapshot is stored as one read here would be.
TEST_F(CacheTest, AFirstScanTakesTheSnapshotsFromTheToolAndLoadsNoPlugInLibrary) {
  PLVValidator::setToolPath(REAL_VALIDATOR);
  learnToolVersion();
  PLVCache* cache = create();
  // The store's and the property lists' libraries are loaded on first use;
  // this process uses both below, whoever read the snapshots.
  ASSERT_TRUE(cache->save());
  ASSERT_TRUE(PLVArchiveDecode("PLVTest", PLVArchiveEncode("PLVTest", {}).value_or(PLVData{})));
  const unsigned long long loadedBefore = librariesLoadedEver();
  ASSERT_GT(loadedBefore, 0u);
  cache->performPendingValidationAndPropertyUpdatesForAudioUnits(cache->audioUnits(), nullptr);
  EXPECT_EQ(librariesLoadedEver(), loadedBefore);
  EXPECT_EQ(testPlugInLibrariesMapped(), std::vector<std::string>{});

  int validated = 0;
  for (PLVPlugInInfo* unit : cache->audioUnits()) {
    if (unit->auvalStatus() != kPLVValidated) continue;
    ++validated;
    EXPECT_EQ(unit->propertiesStatus(), kPLVPropertiesRead) << unit->name();
    EXPECT_NE(unit->propertiesInfo(), nullptr) << unit->name();
  }
  EXPECT_GE(validated, 2);
  ASSERT_TRUE(cache->save());
  PLVPlugInInfo* gain = unitNamed(create(), "Stereo Gain");
  ASSERT_NE(gain->propertiesInfo(), nullptr);
  const PLVData expected{2, 0, 2, 0};  // one pair {2 in, 2 out}, 16-bit each, this machine's byte order
  EXPECT_EQ(gain->propertiesInfo()->supportedNumChannels(), expected);
  EXPECT_EQ(gain->propertiesInfo()->defaultInputConfig(), std::vector<std::int64_t>{2});
  EXPECT_EQ(gain->propertiesInfo()->defaultOutputConfig(), std::vector<std::int64_t>{2});
}

// The tool runs with the heap filled: a plug-in that adds heap memory it
// never wrote to its output fails every time, not only when the memory it
// got happened to hold something that is no sound.
TEST_F(CacheTest, TheToolFindsAPlugInThatReadsMemoryItNeverWrote) {
  setenv("LV2_PATH", SENVOLA_BINARY_DIR "/test-lv2-rules", 1);
  au::reloadComponents();
  au::ComponentDescription heapReader{};
  for (au::Component c = au::findNextComponent(nullptr, {}); c; c = au::findNextComponent(c, {})) {
    std::string name;
    au::ComponentDescription description;
    au::getComponentInfo(c, &description, &name);
    if (name == "Heap Reader") heapReader = description;
  }
  ASSERT_NE(heapReader.subtype, 0u);
  PLVValidator::setToolPath(REAL_VALIDATOR);
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE(run);
    PLVValidator validator;
    ASSERT_TRUE(validator.startValidationForAU(heapReader, false));
    std::int16_t status = 0;
    for (int waited = 0; (status = validator.status()) == 0 && waited < 1000; ++waited)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(status, -3);
  }
}

}  // namespace
}  // namespace pluvex_test
