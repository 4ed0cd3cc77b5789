#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "plugin-framework/grid_position_controller.h"
#include "plugin-framework/tempo_sync_helper.h"
#include "tests/plugin-framework/test_shell.h"

namespace {

constexpr long kGridIndex = 1;
constexpr long kPositionIndex = 2;

const TGridEntry kGridTable[] = {{1, 16, "1/16"}, {2, 6, "1/12"}, {3, 0, "broken"}};

// bar:beat:division of a step, from the position's definition: with c
// positions per note and an n/d signature a bar holds c x n steps x d.
std::string Expected(long step, long c, long n, long d) {
    const long m = step * d;
    char text[64];
    std::snprintf(text, sizeof text, "%ld:%ld:%ld", m / (c * n) + 1, (m % (c * n)) / c + 1, (m % (c * n) % c) / d + 1);
    return text;
}

std::string Text(CCTRLController* controller, long step, long size = 64) {
    char text[64] = "unchanged";
    controller->StepToText(text, size, step);
    return text;
}

class GridPosTest : public ::testing::Test {
protected:
    void Build(TGridPosSource source) {
        shell = std::make_unique<CTestShell>([source](CTestShell& s) {
            s.AddController(new CCTRLLinear("Grid", nullptr, "", 0.0f, 2.0f, 2, &s, 0, "%f", 0));
            s.AddController(new CCTRLGridPos("Tap Grid Position", nullptr, "", 0.0f, 5329.0f, 5329, &s, source));
        });
        ASSERT_EQ(shell->Start(host), 0);
    }
    CCTRLController* Position() { return shell->GetController(kPositionIndex); }

    CTestHost host;
    std::unique_ptr<CTestShell> shell;
};

TEST_F(GridPosTest, WithoutGridOrSignatureSixteenPositionsPerNoteInFourFour) {
    Build({});
    const std::pair<long, const char*> cases[] = {{0, "1:1:1"}, {1, "1:1:2"}, {4, "1:2:1"}, {16, "2:1:1"}, {5329, nullptr}};
    for (const auto& [step, text] : cases) {
        EXPECT_EQ(Text(Position(), step), text ? text : Expected(step, 16, 4, 4)) << step;
    }
    char text[8] = "x";
    EXPECT_FALSE(Position()->StepToText(text, sizeof text, 5330));
    EXPECT_STREQ(text, "");
    EXPECT_FALSE(Position()->StepToText(text, sizeof text, -1));
    EXPECT_EQ(Text(Position(), 16, 4), "2:") << "at most size - 2 characters";
}

TEST_F(GridPosTest, GridRowAndHostSignatureSetTheDivisions) {
    host.numerator = 3;
    host.denominator = 8;
    CTestShell signatureShell;  // no host yet: no signature
    CTempoSyncHelper tempoSync(&signatureShell);
    Build({kGridIndex, kGridTable, 3, &tempoSync});
    // Before the host told a signature: 4/4; the grid without a step yet
    // reads row 0.
    EXPECT_EQ(Text(Position(), 20), Expected(20, 16, 4, 4));

    signatureShell.SetHost(&host);
    tempoSync.Update(0, 512, nullptr, nullptr);
    for (long step : {0L, 3L, 20L, 47L, 48L}) EXPECT_EQ(Text(Position(), step), Expected(step, 16, 3, 8)) << step;
    EXPECT_EQ(Text(Position(), 20), "4:2:1");

    shell->GetController(kGridIndex)->SetStep(1, kReasonUser, nullptr);
    EXPECT_EQ(static_cast<CCTRLGridPos*>(Position())->GetGridFactor(), 12);
    for (long step : {3L, 20L, 100L}) EXPECT_EQ(Text(Position(), step), Expected(step, 12, 3, 8)) << step;

    shell->GetController(kGridIndex)->SetStep(2, kReasonUser, nullptr);
    EXPECT_EQ(Text(Position(), 20), Expected(20, 16, 3, 8)) << "a row without positions counts as no grid";
}

}  // namespace
