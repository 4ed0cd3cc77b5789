#pragma once
// A shell laid out like the multi-tap delay, with just the controller kinds
// its dependencies read: tap blocks of 25 from index 25 (use, time in whole
// ms, grid position), the global switches and menus, and the edit block's
// pitch split into coarse and fine. Every other index holds a plain
// 0 .. 100 controller.

#include <memory>

#include "plugin-framework/grid_position_controller.h"
#include "plugin-framework/menu_controllers.h"
#include "plugin-framework/multi_tap_layout.h"
#include "plugin-framework/numeric_controllers.h"
#include "tests/plugin-framework/test_shell.h"

namespace multitap_test {

constexpr long kLastIndex = multitap::kFinePitch;

inline CCTRLMenu* TapMenu(CPlugInShell* shell, long entries) {
    return new CCTRLMenu("Menu", nullptr, "", entries, shell, 0, false);
}

inline CCTRLController* MakeController(CTestShell& shell, long index) {
    using namespace multitap;
    const long relative = index - kFirstBlockIndex;
    if (relative >= 0 && relative < kBlockStride * kBlockCount) {
        switch (relative % kBlockStride) {
        case kActivityOffset: return new CCTRLMenuOnOff("Tap Use", nullptr, &shell, 0);
        case kTimeOffset: return new CCTRLLinear("Tap Time", nullptr, "ms", 0.0f, 10000.0f, 10000, &shell, 0, "%f", 0);
        case kGridPositionOffset:
            return new CCTRLGridPos("Tap Grid Position", nullptr, "", 0.0f, 5329.0f, 5329, &shell, {});
        default: break;
        }
    }
    switch (index) {
    case kQuantizeSwitch: return new CCTRLMenuOnOff("Sync To Tempo", nullptr, &shell, 0);
    case kGridValue: return new CCTRLLinear("Grid", nullptr, "", 0.0f, 1.0f, 100, &shell, 0, "%f", 2);
    case kSwing: return new CCTRLLinear("Swing", nullptr, "%", 0.0f, 100.0f, 100, &shell, 0, "%f", 0);
    case kFeedbackSwitch: return new CCTRLMenuOnOff("Feedback Enable", nullptr, &shell, 0);
    case kFeedbackTapMenu:
    case kTapByNameMenu:
    case kTapByTimeMenu: return TapMenu(&shell, kTapCount);
    case kDisplayedTap: {
        CCTRLMenu* menu = TapMenu(&shell, kTapCount + 1);
        for (long tap = 0; tap < kTapCount; ++tap) menu->SetEntry(tap, "Tap", static_cast<float>(tap));
        menu->SetEntry(kTapCount, "None", -1.0f);
        return menu;
    }
    case kEditPitch:
        return new CCTRLLinear("Pitch Transpose", nullptr, "st", -24.0f, 24.0f, 4800, &shell, 0, "%f", 0);
    case kCoarsePitch: return new CCTRLLinear("Coarse Pitch", nullptr, "st", -12.0f, 12.0f, 24, &shell, 0, "%f", 0);
    case kFinePitch: return new CCTRLLinear("Fine Pitch", nullptr, "ct", -100.0f, 100.0f, 200, &shell, 0, "%f", 0);
    default: return new CCTRLLinear("P", nullptr, "", 0.0f, 100.0f, 100, &shell, 0, "%f", 0);
    }
}

inline void BuildLayout(CTestShell& shell) {
    for (long index = 1; index <= kLastIndex; ++index) shell.AddController(MakeController(shell, index));
}

}  // namespace multitap_test

// The layout, started at 120 beats per minute and 44.1 kHz.
class MultiTapShell {
public:
    MultiTapShell() : shell(multitap_test::BuildLayout) {
        shell.SetTempo(120.0f);
        shell.Start(host);
    }
    CCTRLController* At(long index) { return shell.GetController(index); }
    CCTRLMenu* Menu(long index) { return static_cast<CCTRLMenu*>(shell.GetController(index)); }
    CCTRLController* Block(long block, long offset) { return At(multitap::BlockController(block, offset)); }
    template <typename T>
    T* Add(T* dependency) {
        shell.AddDependency(dependency);
        return dependency;
    }

    CTestHost host;
    CTestShell shell;
};
