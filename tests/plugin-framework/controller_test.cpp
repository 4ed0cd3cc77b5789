#include <gtest/gtest.h>

#include <filesystem>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "plugin-framework/controller.h"
#include "plugin-framework/dependency.h"
#include "plugin-framework/numeric_controllers.h"
#include "tests/plugin-framework/test_shell.h"
#include "toolkit/foundation/exceptions.h"

namespace {

using Notification = CTestHost::Notification;

// A 0..10 controller whose disabled steps the test chooses.
class CGappedController : public CCTRLLinear {
public:
    CGappedController(CPlugInShell* shell, std::set<long> disabled)
        : CCTRLLinear("Gapped", nullptr, "", 0.0f, 10.0f, 10, shell, 0, "%f", 0), disabled_(std::move(disabled)) {}
    bool IsStepEnabled(long step) override { return CCTRLLinear::IsStepEnabled(step) && !disabled_.count(step); }

private:
    std::set<long> disabled_;
};

// Counts the calls a dependency receives and answers BeforeChange with a
// chosen step (the proposed one by default).
class CProbeDependency : public CDEPDependency {
public:
    CProbeDependency(CPlugInShell* shell, CCTRLController* watched, unsigned long kinds) : CDEPDependency(shell) {
        Watch(watched, kinds);
    }
    long BeforeChange(long, long step, long) override { return answer == kPassThrough ? step : answer; }
    void AfterChange(long, long step, long) override { afterSteps.push_back(step); }
    bool Touch(long, bool) override {
        ++touches;
        return agreeToTouch;
    }
    static constexpr long kPassThrough = -100;
    long answer = kPassThrough;
    bool agreeToTouch = true;
    int touches = 0;
    std::vector<long> afterSteps;
};

// A shell with a host and controllers, initialised the way the host node does.
class ControllerTest : public ::testing::Test {
protected:
    template <typename T>
    T* Add(T* controller) {
        shell.AddController(controller);
        shell.IndexControllers();
        return controller;
    }
    void SetUp() override { ASSERT_EQ(shell.Start(host), 0); }
    // The notifications about parameters (index 0 and up), in order.
    std::vector<Notification> ParameterNotifications() const {
        std::vector<Notification> result;
        for (const Notification& n : host.notifications) {
            if (n.index >= 0) result.push_back(n);
        }
        return result;
    }
    void Forget() {
        host.notifications.clear();
        shell.parameterChanges.clear();
        shell.allChanges = 0;
    }

    CTestHost host;
    CTestShell shell;
};

struct SearchCase {
    long current;
    long requested;
    std::set<long> disabled;
    long expected;
};

TEST_F(ControllerTest, DisabledStepsAreReplacedInTheDirectionOfTheChange) {
    const SearchCase cases[] = {
        {1, 2, {2, 3}, 4},   // upward first
        {5, 2, {2, 3}, 1},   // downward first
        {0, 10, {10}, 9},    // nothing above: back down
        {5, 12, {}, 10},     // clamped to the step count
        {5, -3, {}, 0},
        {5, 3, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 5},  // nothing enabled: stays
    };
    for (const SearchCase& c : cases) {
        auto* gapped = Add(new CGappedController(&shell, c.disabled));
        gapped->SetStep(c.current, kReasonRestore, nullptr);  // restoring skips the test
        gapped->SetChanged(false);
        gapped->SetStep(c.requested, kReasonUser, nullptr);
        EXPECT_EQ(gapped->GetCurrentStep(), c.expected) << "from " << c.current << " to " << c.requested;
        if (!c.disabled.empty()) {
            EXPECT_TRUE(gapped->IsChanged()) << "a refused step is redrawn";
        }
    }
}

struct ReasonCase {
    long reason;
    bool stepChanges;
    bool parameterChanged;
    long hostCode;  // -1: no notification
    bool afterChange;
    bool countsChange;
};

TEST_F(ControllerTest, ReasonsDecideWhoIsTold) {
    const ReasonCase cases[] = {
        {kReasonSilent, true, false, -1, false, false},
        {kReasonInternal, true, false, -1, true, false},
        {kReasonSpringBack, true, true, 3, true, true},
        {kReasonUser, true, true, 2, true, true},
        {kReasonCompleting, true, true, 2, true, true},
        {kReasonRestore, true, true, 3, true, true},
        {kReasonSilent, false, false, -1, false, false},
        {kReasonInternal, false, false, -1, false, false},
        {kReasonUser, false, false, -1, false, false},
        {kReasonCompleting, false, true, -1, true, true},
        {kReasonRestore, false, true, -1, true, true},
    };
    for (const ReasonCase& c : cases) {
        auto* controller = Add(new CCTRLLinear("P", nullptr, "", 0.0f, 10.0f, 10, &shell, 0, "%f", 0));
        controller->SetStep(5, kReasonSilent, nullptr);
        CProbeDependency probe(&shell, controller, kDependAfterChange);
        shell.FlushParameterChanges();
        shell.SetModified(false);
        Forget();

        controller->SetStep(c.stepChanges ? 6 : 5, c.reason, nullptr);
        const std::string label = "reason " + std::to_string(c.reason) + (c.stepChanges ? " changed" : " same");
        EXPECT_EQ(!shell.parameterChanges.empty(), c.parameterChanged) << label;
        if (c.hostCode < 0) {
            EXPECT_TRUE(ParameterNotifications().empty()) << label;
        }
        else EXPECT_EQ(ParameterNotifications(), (std::vector<Notification>{{controller->GetIndex(), c.hostCode}})) << label;
        EXPECT_EQ(!probe.afterSteps.empty(), c.afterChange) << label;
        EXPECT_EQ(shell.IsModified(), c.stepChanges) << label;
        shell.FlushParameterChanges();
        EXPECT_EQ(shell.allChanges, c.countsChange ? 1 : 0) << label;
    }
}

TEST_F(ControllerTest, QuietFlagReportsValueChangesWithCode3) {
    auto* controller = Add(new CCTRLLinear("P", nullptr, "", 0.0f, 10.0f, 10, &shell, 0, "%f", 0));
    controller->AddStateFlags(kCtrlQuietHostCode);
    Forget();
    controller->SetStep(4, kReasonUser, nullptr);
    EXPECT_EQ(ParameterNotifications(), (std::vector<Notification>{{controller->GetIndex(), 3}}));
}

TEST_F(ControllerTest, VetoLeavesEverythingButTheRedrawRequest) {
    auto* controller = Add(new CCTRLLinear("P", nullptr, "", 0.0f, 10.0f, 10, &shell, 0, "%f", 0));
    controller->SetStep(3, kReasonUser, nullptr);
    const float value = controller->GetValue();
    CProbeDependency veto(&shell, controller, kDependBeforeChange | kDependAfterChange);
    veto.answer = -1;
    controller->SetChanged(false);
    shell.ClearControlsNeedRefresh();
    Forget();

    controller->SetStep(8, kReasonUser, nullptr);
    EXPECT_EQ(controller->GetCurrentStep(), 3);
    EXPECT_EQ(controller->GetValue(), value);
    EXPECT_TRUE(controller->IsChanged());
    EXPECT_TRUE(shell.ControlsNeedRefresh());
    EXPECT_TRUE(ParameterNotifications().empty());
    EXPECT_TRUE(shell.parameterChanges.empty());
    EXPECT_TRUE(veto.afterSteps.empty());

    veto.answer = 7;  // a correction instead of a veto
    controller->SetStep(8, kReasonUser, nullptr);
    EXPECT_EQ(controller->GetCurrentStep(), 7);
    EXPECT_EQ(veto.afterSteps, (std::vector<long>{7}));
}

TEST_F(ControllerTest, SetValueRespectsSetMaskAndFallsBackToDefaultOnRestore) {
    auto* label = Add(new CCTRLController("Group", &shell));
    EXPECT_TRUE(label->SetValue(5.0f, kReasonUser, nullptr));
    EXPECT_EQ(label->GetCurrentStep(), 0);

    // A value without a step: menus refuse values that no entry carries.
    class CPickyController : public CCTRLLinear {
    public:
        using CCTRLLinear::CCTRLLinear;
        bool ValueToStep(float value, long* step) override {
            if (value > 100.0f) return false;
            return CCTRLLinear::ValueToStep(value, step);
        }
    };
    auto* picky = Add(new CPickyController("P", nullptr, "", 0.0f, 10.0f, 10, &shell, 0, "%f", 0));
    picky->SetDefault(4.0f, nullptr);
    picky->SetStep(9, kReasonUser, nullptr);
    EXPECT_FALSE(picky->SetValue(500.0f, kReasonUser, nullptr));
    EXPECT_EQ(picky->GetCurrentStep(), 9);
    EXPECT_FALSE(picky->SetValue(500.0f, kReasonRestore, nullptr));
    EXPECT_EQ(picky->GetCurrentStep(), 4);
}

TEST(ControllerDefaults, BeforeAnyStepAControllerReportsWhatAResetWouldSet) {
    CTestHost host;
    CCTRLLinear* gain = nullptr;
    CCTRLLinear* mix = nullptr;
    CTestShell shell([&](CTestShell& s) {
        gain = new CCTRLLinear("Gain", nullptr, "dB", -12.0f, 12.0f, 240, &s, 0, "%.1f", 1);
        mix = new CCTRLLinear("Mix", nullptr, "%", 0.0f, 100.0f, 100, &s, 0, "%.0f", 0);
        s.AddController(gain);
        s.AddController(mix);
        s.IndexControllers();
        s.SetDefaults({0.0, 0.0, 40.0});
    });
    ASSERT_EQ(shell.Start(host), 0);
    ASSERT_EQ(gain->GetCurrentStep(), -1);
    EXPECT_FLOAT_EQ(gain->GetValue(), 0.0f);
    EXPECT_FLOAT_EQ(mix->GetValue(), 40.0f);
    char text[32];
    ASSERT_TRUE(mix->GetValueAsString(text, sizeof text));
    EXPECT_STREQ(text, "40");
    // A default that changes before the first step is followed.
    mix->SetDefault(75.0f, nullptr);
    EXPECT_FLOAT_EQ(mix->GetValue(), 75.0f);
    shell.ResetParameters(0);
    EXPECT_FLOAT_EQ(gain->GetValue(), 0.0f);
    EXPECT_FLOAT_EQ(mix->GetValue(), 75.0f);
}

TEST_F(ControllerTest, TouchNotifiesOnceAndDependenciesCanTakeTheGesture) {
    auto* controller = Add(new CCTRLLinear("P", nullptr, "", 0.0f, 10.0f, 10, &shell, 0, "%f", 0));
    Forget();
    controller->SetTouched(true, nullptr);
    controller->SetTouched(true, nullptr);
    controller->SetTouched(false, nullptr);
    const long index = controller->GetIndex();
    EXPECT_EQ(host.notifications, (std::vector<Notification>{{index, 0}, {index, 1}}));

    CProbeDependency taker(&shell, controller, kDependTouch);
    taker.agreeToTouch = false;
    Forget();
    controller->SetTouched(true, nullptr);
    controller->SetTouched(false, nullptr);
    EXPECT_TRUE(host.notifications.empty());
    EXPECT_EQ(taker.touches, 2);
    EXPECT_FALSE(controller->IsTouched());
}

TEST_F(ControllerTest, RandomizeStaysInsideTheRangeAndSkipsFixedControllers) {
    auto* controller = Add(new CCTRLLinear("P", nullptr, "", 0.0f, 100.0f, 100, &shell, 0, "%f", 0));
    std::srand(1234);
    for (int i = 0; i < 50; ++i) {
        controller->SetStep(0, kReasonUser, nullptr);
        controller->Randomize(100.0f, kReasonUser);
        EXPECT_GE(controller->GetCurrentStep(), 0);
        controller->SetStep(100, kReasonUser, nullptr);
        controller->Randomize(100.0f, kReasonUser);
        EXPECT_LE(controller->GetCurrentStep(), 100);
        controller->SetStep(50, kReasonUser, nullptr);
        controller->Randomize(10.0f, kReasonUser);
        EXPECT_LE(std::abs(controller->GetCurrentStep() - 50), 5) << "at most half of 10 % of the range";
    }
    controller->AddStateFlags(kCtrlFixed);
    controller->SetStep(50, kReasonUser, nullptr);
    for (int i = 0; i < 10; ++i) controller->Randomize(100.0f, kReasonUser);
    EXPECT_EQ(controller->GetCurrentStep(), 50);
}

struct RoundCase {
    long precision;
    const char* format;
    float input;
    float expected;
};

TEST_F(ControllerTest, RoundValueKeepsSignificantDigits) {
    const RoundCase cases[] = {
        {2, "%f", 1234.0f, 1200.0f},   {2, "%f", 0.0123f, 0.012f},   {3, "%f", 99.96f, 100.0f},
        {-2, "%f", 12345.0f, 12300.0f}, {2, "%f", 12345.0f, 12000.0f}, {1, "r%f", 1.37f, 1.4f},
        {1, "r%f", 3.3f, 3.5f},         {1, "r%f", 7.4f, 7.0f},       {1, "r%f", -2.37f, -2.0f},
        {0, "%f", 1.2345f, 1.2345f},    {3, "%f", 0.0f, 0.0f},
    };
    for (const RoundCase& c : cases) {
        CCTRLController controller("R", nullptr, "", 10, &shell, 0, c.format, c.precision);
        EXPECT_NEAR(controller.RoundValue(c.input), c.expected, std::abs(c.expected) * 1e-6f)
            << c.input << " with precision " << c.precision << " " << c.format;
    }
}

TEST_F(ControllerTest, DigitsFormatLimitsTheWholeNumberOfDigits) {
    CCTRLController controller("F", nullptr, "", 10, &shell, 0, "#3.2f", 0);
    const std::pair<float, const char*> cases[] = {{1.234f, "1.23"}, {12.34f, "12.3"}, {123.4f, "123"}, {0.5f, "0.50"}};
    for (const auto& [value, expected] : cases) {
        char text[32];
        controller.FormatValue(text, sizeof text, value);
        EXPECT_STREQ(text, expected) << value;
    }
}

TEST_F(ControllerTest, AutomaticDecimalsFollowTheStepValues) {
    char text[32];
    CCTRLLinear quarters("Q", nullptr, "", 0.0f, 2.0f, 8, &shell, 1, "%f", 0);
    quarters.StepToText(text, sizeof text, 2);
    EXPECT_STREQ(text, "0.50") << "two decimals; no plus sign on a range without negative values";
    CCTRLLinear whole("W", nullptr, "", -10.0f, 10.0f, 20, &shell, 1, "%f", 0);
    whole.StepToText(text, sizeof text, 15);
    EXPECT_STREQ(text, "+5");
    whole.StepToText(text, sizeof text, 10);
    EXPECT_STREQ(text, "0") << "no sign before a text beginning with 0";
    whole.StepToText(text, sizeof text, 0);
    EXPECT_STREQ(text, "-10");
    whole.StepToText(text, 3, 0);
    EXPECT_STREQ(text, "-1") << "at most size - 1 characters";
}

// Switches the process to a locale that writes decimal commas: an installed
// one, or one compiled with localedef into `folder` (made here; the caller
// removes it).
bool SwitchToCommaDecimalLocale(std::string& folder) {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
        if (std::setlocale(LC_ALL, name)) return true;
    }
    std::string pattern = ::testing::TempDir() + "locale-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return false;
    folder = pattern;
    const std::string command = "localedef -i de_DE -f ISO-8859-1 '" + pattern + "/de_DE' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return false;
    setenv("LOCPATH", pattern.c_str(), 1);
    return std::setlocale(LC_ALL, "de_DE") != nullptr;
}

struct ParseCase {
    const char* text;
    bool ok;
    float value;
};

TEST_F(ControllerTest, ParseNumberReadsPointCommaAndTrailingUnits) {
    CCTRLController controller("P", nullptr, "", 10, &shell, 0, "%f", 0);
    const ParseCase cases[] = {
        {"abc", false, 0.0f}, {"0", true, 0.0f},     {"1,5", true, 1.5f}, {"12dB", true, 12.0f},
        {"-3.25", true, -3.25f}, {"inf", false, 0.0f}, {"nan", false, 0.0f}, {"1e999", false, 0.0f},
    };
    auto check = [&] {
        for (const ParseCase& c : cases) {
            float value = -1.0f;
            EXPECT_EQ(controller.ParseNumber(c.text, &value), c.ok) << c.text;
            if (c.ok) {
                EXPECT_FLOAT_EQ(value, c.value) << c.text;
            }
        }
    };
    check();
    // Whatever the desktop's locale, "1.5" means one and a half.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    std::string localeFolder;
    struct RemoveFolder {
        std::string& path;
        ~RemoveFolder() {
            std::error_code ignored;
            if (!path.empty()) std::filesystem::remove_all(path, ignored);
        }
    } removeLocaleFolder{localeFolder};
    ASSERT_TRUE(SwitchToCommaDecimalLocale(localeFolder)) << "no comma-decimal locale could be made";
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    EXPECT_STREQ(probe, "1,5") << "the process locale writes a comma";
    check();
    char text[16];
    CCTRLLinear halves("H", nullptr, "", 0.0f, 1.0f, 2, &shell, 0, "%.1f", 0);
    halves.StepToText(text, sizeof text, 1);
    EXPECT_STREQ(text, "0.5");
    std::setlocale(LC_ALL, saved.c_str());
}

TEST_F(ControllerTest, SpecialTextIsShownAndTypedAsAPrefix) {
    auto* controller = Add(new CCTRLLinear("P", nullptr, "dB", 0.0f, 10.0f, 10, &shell, 0, "%f", 0));
    controller->SetSpecial(0.0f, "Off");
    char text[16];
    controller->StepToText(text, sizeof text, 0);
    EXPECT_STREQ(text, "Off");
    controller->GetUnit(text, sizeof text);
    EXPECT_STREQ(text, "") << "the unit following the special text is empty once";
    controller->GetUnit(text, sizeof text);
    EXPECT_STREQ(text, "dB");

    controller->SetStep(5, kReasonUser, nullptr);
    EXPECT_TRUE(controller->SetText("of", kReasonUser));
    EXPECT_EQ(controller->GetCurrentStep(), 0);
    EXPECT_TRUE(controller->SetText("7", kReasonUser));
    EXPECT_EQ(controller->GetCurrentStep(), 7);
    EXPECT_FALSE(controller->SetText("loud", kReasonUser));
    EXPECT_EQ(controller->GetCurrentStep(), 7);
    EXPECT_FALSE(controller->SetText(nullptr, kReasonUser));
}

TEST_F(ControllerTest, ConstructorsRefuseMissingShellAndUnusableFormats) {
    EXPECT_THROW(CCTRLController("P", nullptr, "", 10, nullptr, 0, "%f", 0), GSysMemoryException);
    EXPECT_THROW(CCTRLController("P", nullptr, nullptr, 10, &shell, 0, "%f", 0), GSysMemoryException);
    EXPECT_THROW(CCTRLController("P", nullptr, "", 10, &shell, 0, "%s", 0), GSystemException);
    EXPECT_THROW(CCTRLController("P", nullptr, "", 10, &shell, 0, "%f %f", 0), GSystemException);
    EXPECT_NO_THROW(CCTRLController("P", nullptr, "", 10, &shell, 0, "%5.1f %%", 0));
}

TEST_F(ControllerTest, NameFitsWithPrefixAndShortName) {
    auto* controller = Add(new CCTRLLinear("Long Parameter Name", "Short", "", 0.0f, 1.0f, 1, &shell, 0, "%f", 0));
    char text[64];
    shell.GetParameterName(controller->GetIndex(), text, sizeof text);
    EXPECT_STREQ(text, "Long Parameter Name");
    shell.GetParameterName(controller->GetIndex(), text, 10);
    EXPECT_STREQ(text, "Short");
    controller->SetNamePrefix("Band 1 ");
    shell.GetParameterName(controller->GetIndex(), text, sizeof text);
    EXPECT_STREQ(text, "Band 1 Long Parameter Name");
    shell.GetParameterName(controller->GetIndex(), text, 16);
    EXPECT_STREQ(text, "Band 1 Short");
    shell.GetParameterName(controller->GetIndex(), text, 5);
    EXPECT_STREQ(text, "Band") << "never more than the buffer";
}

}  // namespace
