#include "dsp/dsp_module.h"

#include <gtest/gtest.h>

#include <memory>

#include "dsp/filter_module.h"
#include "plugin-framework/proc_data.h"
#include "toolkit/foundation/exceptions.h"

namespace {

TEST(DspModule, AcceptsBlocksUpToTheLargestAndRejectsLarger) {
    CProcData largest(8192), tooLarge(8193);
    const int32_t before = CDSPModule::InstanceCount();
    EXPECT_NO_THROW(CDSPModule module(&largest));
    EXPECT_THROW(CDSPModule module(&tooLarge), GSysMemoryException);
    EXPECT_EQ(CDSPModule::InstanceCount(), before);
}

TEST(DspModule, SharedBufferslLiveWhileAnyModuleLives) {
    CProcData context(512);
    ASSERT_EQ(CDSPModule::InstanceCount(), 0);
    auto first = std::make_unique<CDSPModule>(&context);
    auto second = std::make_unique<CDSPModule>(&context);
    EXPECT_EQ(CDSPModule::InstanceCount(), 2);
    float* zeros = CDSPModule::ZeroBuffer();
    ASSERT_NE(zeros, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(zeros) % 16, 0u);
    first.reset();
    EXPECT_EQ(CDSPModule::ZeroBuffer(), zeros);  // still valid for the second
    second.reset();
    EXPECT_EQ(CDSPModule::ZeroBuffer(), nullptr);

    CDSPModule again(&context);
    for (long i = 0; i < CDSPModule::kSharedBufferLength; i += 1021) {
        EXPECT_EQ(CDSPModule::ZeroBuffer()[i], 0.0f);
        EXPECT_EQ(CDSPModule::OnesBuffer()[i], 1.0f);
    }
    EXPECT_EQ(again.SetInput(0, nullptr), CDSPModule::ZeroBuffer());
    EXPECT_EQ(again.SetOutput(0, nullptr), CDSPModule::ScratchBuffer());
}

TEST(DspModule, DisabledModuleLeavesItsOutputAlone) {
    CProcData context(64);
    context.BeginBlock(64, 0);
    CFilterModule filter(&context);
    filter.SetType(CFilterModule::kFirstOrderLowPass);
    std::vector<float> in(64, 1.0f), out(64, 7.0f);
    filter.SetInput(0, in.data());
    filter.SetOutput(0, out.data());
    filter.SetEnabled(false);
    filter.Process();
    for (float v : out) EXPECT_EQ(v, 7.0f);
    filter.SetEnabled(true);
    filter.Process();
    EXPECT_NE(out[63], 7.0f);
}

}  // namespace
