// The real validation tool over the project's test plug-ins.

#include <sys/wait.h>

#include <array>
#include <cstdio>

#include "cache_fixture.h"

namespace pluvex_test {
namespace {

// Runs the tool with an argument list and answers its exit status.
int runTool(const std::vector<std::string>& arguments) {
  std::string command = REAL_VALIDATOR;
  for (const auto& a : arguments) command += " '" + a + "'";
  command += " >/dev/null 2>&1";
  const int raw = std::system(command.c_str());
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
  ASSERT_TRUE(create("org.senvola.other", "Other")->save());
  PLVCache* cache = create("org.senvola.test", "Senvola");
  EXPECT_EQ(PLVValidator::scalarAuvalVersion(), 0x10200u);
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

}  // namespace
}  // namespace pluvex_test
