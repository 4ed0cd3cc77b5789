// The factory base: its defaults, registration in the shell's control
// table, the binding of controls and pop-up menus to parameters, the image
// helpers, growing a control and the saver of its state.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "plugin-framework/controller.h"
#include "tests/toolkit/editors/factory/factory_test_shell.h"
#include "toolkit/drawing/tooltip.h"
#include "toolkit/editors/factory/widget_factory.h"
#include "toolkit/foundation/exceptions.h"
#include "toolkit/images/image_levels.h"
#include "toolkit/views/controls/context_menu.h"
#include "toolkit/views/controls/control.h"
#include "toolkit/views/controls/pop_up_menu.h"
#include "toolkit/views/controls/value.h"

namespace {

namespace fs = std::filesystem;
using namespace factory_test;

constexpr GRGB kBlueText{255, 133, 210, 245};

// A control that only carries values.
GControl* MakeControl(GView* parent, long id, const GView::Rect& frame = {10, 20, 50, 40}) {
    return new GControl(parent, id, frame, id, 0, 0, 100, 1);
}

GPopUpMenu* MakePopUp(GView* parent, long id) {
    GView::TInfo info;
    info.Set(id, 20, 110, 100, 24, true, true, false, false, false, false);
    return new GPopUpMenu(parent, info, id, {0, 0, 100, 24}, {0, 0}, true, false, false);
}

bool Listens(GControl& control, GListener* listener) {
    const std::vector<GSender*>& senders = listener->GetSenders();
    return std::find(senders.begin(), senders.end(), &control.GetValueSender()) != senders.end();
}

class WidgetFactoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartToolkit(home_);
        ASSERT_EQ(shell_.Init(), 0);
    }
    void TearDown() override {
        shell_.CloseEditor();
        StopToolkit(home_);
    }

    // Builds the editor with a factory on the root view.
    void Build(const std::function<void(GCreate&, GView*)>& lay) {
        ASSERT_EQ(shell_.BuildWith([&](CFactoryTestShell& shell, GView* root) {
                      GCreate factory(&shell, root, kBlueText, 11.0f, 4, false, true);
                      lay(factory, root);
                  }),
                  1);
    }
    CCTRLController& Controller(long index) { return *shell_.GetController(index); }

    fs::path home_ = fs::temp_directory_path() / ("fx-factory-" + std::to_string(::getpid()));
    CFactoryTestShell shell_;
};

TEST_F(WidgetFactoryTest, ConstructorsSetTextAttributesAndOptions) {
    GCreate plain(&shell_);
    EXPECT_EQ(plain.GetShell(), &shell_);
    EXPECT_EQ(plain.GetParent(), nullptr);
    EXPECT_EQ(plain.GetTextSize(), 11.0f);
    EXPECT_EQ(plain.GetTextAlignment(), 5);
    EXPECT_EQ(plain.GetTextFont(), gDefaultText.GetTextFont());
    EXPECT_EQ(plain.GetTextColor(), GIText().GetTextColor());
    EXPECT_TRUE(plain.GetToolTipOption());
    EXPECT_TRUE(plain.GetToolTipFollowsMouseOption());
    EXPECT_TRUE(plain.GetBindToShell());

    GView parent(nullptr, 1, {0, 0, 10, 10});
    GCreate full(&shell_, &parent, kBlueText, 9.0f, 4, false, true);
    EXPECT_EQ(full.GetParent(), &parent);
    EXPECT_EQ(full.GetTextColor(), kBlueText);
    EXPECT_EQ(full.GetTextSecondColor(), GIText().GetTextSecondColor());
    EXPECT_EQ(full.GetTextSize(), 9.0f);
    EXPECT_EQ(full.GetTextAlignment(), 4);
    EXPECT_FALSE(full.GetToolTipOption());
    EXPECT_TRUE(full.GetBindToShell());
}

TEST_F(WidgetFactoryTest, RegistrationChecksTheIdAgainstTheTable) {
    struct Case {
        long id;
        bool accepted;
    };
    const Case cases[] = {{kControlCount, false}, {kControlCount - 1, true}, {-1, false}, {LONG_MIN, false}, {7, true}};
    Build([&](GCreate& factory, GView* root) {
        for (const Case& c : cases) {
            GControl* control = MakeControl(root, 30);
            SCOPED_TRACE(c.id);
            if (c.accepted) {
                factory.RegisterControl(control, c.id);
                EXPECT_EQ(factory.GetControl(c.id), control);
                continue;
            }
            try {
                factory.RegisterControl(control, c.id);
                ADD_FAILURE() << "an id outside the table is refused";
            } catch (const GSystemException& e) {
                EXPECT_STREQ(e.what(), "conditional error");
            }
            // The widget stays in its parent, unregistered.
            EXPECT_EQ(control->GetParent(), root);
        }
        // A second control under the same id replaces the first.
        GControl* second = MakeControl(root, 31);
        factory.RegisterControl(second, kControlCount - 1);
        EXPECT_EQ(factory.GetControl(kControlCount - 1), second);
    });
}

TEST_F(WidgetFactoryTest, RegistrationNeedsAShellWithATable) {
    GView parent(nullptr, 1, {0, 0, 10, 10});
    GControl* control = MakeControl(&parent, 7);
    GCreate orphan(nullptr);
    EXPECT_THROW(orphan.RegisterControl(control, 7), GSysMemoryException);
    // The table exists only while an editor is built.
    GCreate early(&shell_);
    EXPECT_THROW(early.RegisterControl(control, 7), GSysMemoryException);
    EXPECT_EQ(orphan.GetControl(7), nullptr);
}

TEST_F(WidgetFactoryTest, RegistrationAppliesTheToolTipOptions) {
    Build([&](GCreate& factory, GView* root) {
        // Every control gets a tip for the pointer; the options decide
        // whether it shows, and follows the mouse, during a press.
        GControl* quiet = MakeControl(root, 7);
        factory.RegisterControl(quiet, 7);
        ASSERT_TRUE(quiet->HasToolTip());
        EXPECT_FALSE(quiet->GetToolTipWhileTracking());
        EXPECT_FALSE(quiet->GetToolTip()->GetFollowMouse());
        factory.SetControlOptions(true, true);
        GControl* tipped = MakeControl(root, 8);
        factory.RegisterControl(tipped, 8);
        ASSERT_TRUE(tipped->HasToolTip());
        EXPECT_TRUE(tipped->GetToolTipWhileTracking());
        EXPECT_TRUE(tipped->GetToolTip()->GetFollowMouse());
        // Registering again with tool tips off keeps only the pointer's tip.
        factory.SetControlOptions(false, false);
        factory.RegisterControl(tipped, 8);
        EXPECT_FALSE(tipped->GetToolTipWhileTracking());
    });
}

TEST_F(WidgetFactoryTest, ValueBinderCarriesTheControllersState) {
    Controller(kGain).SetStep(180, kReasonUser, nullptr);
    Controller(kGain).SetChanged(true);
    Build([&](GCreate& factory, GView* root) {
        GControl* gain = MakeControl(root, 7);
        factory.RegisterControl(gain, 7);
        factory.BindControl(gain, kGain, 0);
        const GRP<GValue> value = gain->GetValueObject(0);
        ASSERT_TRUE(value);
        EXPECT_EQ(value->GetName(), "Gain");
        EXPECT_EQ(value->GetUnit(), "dB");
        EXPECT_EQ(value->GetMinValue(), 0);
        EXPECT_EQ(value->GetMaxValue(), 240);
        EXPECT_EQ(value->GetValue(), 180);
        EXPECT_EQ(value->GetParameterId(), kGain);
        EXPECT_EQ(value->GetResetValue(), shell_.GetParameterDefaultStep(kGain));
        // -12 dB + 180 steps of 0.1 dB.
        EXPECT_FLOAT_EQ(value->GetParameterValue(), 6.0f);
        char text[64] = {};
        Controller(kGain).GetValueAsString(text, sizeof text);
        EXPECT_EQ(value->GetText(), text);
        EXPECT_TRUE(value->IsEnabled());
        EXPECT_FALSE(Controller(kGain).IsChanged());
        EXPECT_TRUE(Listens(*gain, &shell_));
    });
}

TEST_F(WidgetFactoryTest, ValueBinderCases) {
    struct Case {
        const char* what;
        long parameter;
        bool bound;
        bool enabled;
        const char* name;
        const char* unit;
    };
    const Case cases[] = {
        {"a fixed parameter is shown, not edited", kLocked, true, false, "Locked", "ms"},
        {"a hidden unit leaves the unit empty", kQuietMenu, true, true, "Quiet", ""},
        {"a long name gives way to the short one", kLongName, true, true, "Long", "%"},
        {"parameter 0 binds nothing", 0, false, true, "", ""},
        {"a negative parameter binds nothing", -1, false, true, "", ""},
        {"a parameter past the last binds nothing", kParameterEnd + 5, false, true, "", ""},
    };
    Build([&](GCreate& factory, GView* root) {
        long id = 7;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            GControl* control = MakeControl(root, id);
            const GValue* original = control->GetValueObject(0).Get();
            factory.BindControl(control, c.parameter, 0);
            const GRP<GValue> value = control->GetValueObject(0);
            EXPECT_EQ(value.Get() != original, c.bound);
            EXPECT_EQ(value->IsEnabled(), c.enabled);
            EXPECT_EQ(value->GetName(), c.name);
            EXPECT_EQ(value->GetUnit(), c.unit);
            // The shell hears the control either way.
            EXPECT_TRUE(Listens(*control, &shell_));
            ++id;
        }
    });
}

TEST_F(WidgetFactoryTest, ValueBinderWithoutShellListenerOnlyBinds) {
    Build([&](GCreate& factory, GView* root) {
        factory.SetBindToShell(false);
        GControl* control = MakeControl(root, 7);
        factory.BindControl2(control, 99, kGain, 1);
        EXPECT_FALSE(Listens(*control, &shell_));
        EXPECT_EQ(control->GetValueParamId(1), kGain);
        EXPECT_EQ(control->GetValueParamId(0), 0);
    });
}

TEST_F(WidgetFactoryTest, ANeverSetStepBindsAsZero) {
    auto* fresh = new CCTRLLinear("Fresh", nullptr, "s", 1.0f, 2.0f, 10, &shell_, 0, "%.1f", 1);
    ASSERT_EQ(fresh->GetCurrentStep(), -1);
    shell_.AddController(fresh);
    shell_.IndexControllers();
    const long index = fresh->GetIndex();
    Build([&](GCreate& factory, GView* root) {
        GControl* control = MakeControl(root, 7);
        control->SetValue(5, false, false, false, 0, 0);
        factory.BindControl(control, index, 0);
        EXPECT_EQ(control->GetValue(0), 0);
    });
}

std::vector<std::string> MenuTexts(GMenu& menu) {
    std::vector<std::string> texts;
    for (unsigned long i = 0; i < menu.CountItems(); ++i) {
        const char* text = menu.GetItemText(i);
        texts.push_back(text ? text : "<none>");
        EXPECT_EQ(GMenu::SubMenuOf(menu.GetItem(i)), nullptr);
    }
    return texts;
}

TEST_F(WidgetFactoryTest, PopUpBinderFillsTheMenuUnderValueZeroOnly) {
    Controller(kShape).SetStep(2, kReasonUser, nullptr);
    Build([&](GCreate& factory, GView* root) {
        GPopUpMenu* shape = MakePopUp(root, 7);
        factory.BindPopUpMenu(shape, kShape, 0);
        EXPECT_EQ(MenuTexts(*shape), (std::vector<std::string>{"Soft knee", "Hard knee", "Clip knee"}));
        // A disabled step is a disabled line; the step is the line's command.
        EXPECT_TRUE(shape->GetItem(0)->IsEnabled());
        EXPECT_FALSE(shape->GetItem(1)->IsEnabled());
        EXPECT_EQ(shape->GetItem(2)->GetTag(), 2);
        EXPECT_EQ(shape->GetValue(0), 2);
        EXPECT_EQ(shape->GetValueParamId(0), kShape);

        GPopUpMenu* second = MakePopUp(root, 8);
        factory.BindPopUpMenu2(second, 8, kShape, 1);
        EXPECT_EQ(second->CountItems(), 0u);
        EXPECT_EQ(second->GetValue(1), 2);

        // A hidden unit is not appended; the lines end at the first step
        // without a text.
        GPopUpMenu* quiet = MakePopUp(root, 9);
        factory.BindPopUpMenu(quiet, kQuietMenu, 0);
        EXPECT_EQ(MenuTexts(*quiet), (std::vector<std::string>{"Low", "High"}));

        // A colon in the unit is text, not a sub-menu path.
        GPopUpMenu* ratio = MakePopUp(root, 10);
        factory.BindPopUpMenu(ratio, kRatio, 0);
        EXPECT_EQ(MenuTexts(*ratio), (std::vector<std::string>{"2 :1", "4 :1"}));
    });
}

TEST_F(WidgetFactoryTest, ContextMenuBinderNeedsAParameterAndAShell) {
    Build([&](GCreate& factory, GView* root) {
        auto* none = new GContextMenu(root, 1, true, false, false);
        factory.BindContextMenu(none, 0, 0);
        EXPECT_FALSE(Listens(*none, &shell_));
        EXPECT_EQ(none->CountItems(), 0u);

        GCreate shellless(nullptr);
        auto* orphan = new GContextMenu(root, 2, true, false, false);
        shellless.BindContextMenuToParameter(orphan, &shell_, kShape, 0);
        EXPECT_FALSE(Listens(*orphan, &shell_));

        auto* shape = new GContextMenu(root, 3, true, false, false);
        factory.BindContextMenu2(shape, 3, kShape, 0);
        EXPECT_TRUE(Listens(*shape, &shell_));
        EXPECT_EQ(shape->CountItems(), 3u);
    });
}

TEST_F(WidgetFactoryTest, ImageSizeIsOneFrameOfATiledImage) {
    CacheImage("fx_test_plain", 30, 12);
    CacheImage("fx_test_strip", 20, 10, 3, 2);
    long width = 0, height = 0;
    EXPECT_TRUE(GCreate::GetImageSize("fx_test_plain", &width, &height));
    EXPECT_EQ(width, 30);
    EXPECT_EQ(height, 12);
    EXPECT_TRUE(GCreate::GetImageSize("fx_test_strip", &width, &height));
    EXPECT_EQ(width, 20);
    EXPECT_EQ(height, 10);
    EXPECT_FALSE(GCreate::GetImageSize(GRP<GImage>(), &width, &height));
    EXPECT_THROW(GCreate::GetImageSize("fx_test_missing", &width, &height), GResException);
}

TEST_F(WidgetFactoryTest, ImageCurveFillsTheLoadTable) {
    struct Case {
        long type;
        float x;
        double (*curve)(double t, double x);
    };
    const Case cases[] = {
        {3, 1.0f, [](double t, double) { return t; }},
        {3, 2.0f, [](double t, double x) { return std::pow(t, 1.0 / x); }},
        // A bias of one half leaves every level where it was.
        {1, 0.5f, [](double t, double) { return t; }},
        {1, 0.8f, [](double t, double b) { return std::pow(t, std::log(b) / std::log(0.5)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.x);
        GCreate::SetImageCurve(c.type, c.x);
        const GLevelTable& table = GetImageLoadTable();
        for (int i = 0; i < 256; ++i) {
            const double expected = std::floor(c.curve(i / 255.0, c.x) * 255.0 + 0.5);
            EXPECT_NEAR(table[size_t(i)], expected, 1.0) << i;
        }
    }
    // Another type or a power of 1/0 leaves the table alone.
    GCreate::SetImageCurve(3, 2.0f);
    const GLevelTable before = GetImageLoadTable();
    GCreate::SetImageCurve(4, 2.0f);
    GCreate::SetImageCurve(3, 0.0f);
    EXPECT_EQ(GetImageLoadTable(), before);
    const GLevelTable identity = GIdentityLevels();
    SetImageLoadTable(identity.data());
}

TEST_F(WidgetFactoryTest, GrowControlMovesTheEdgeOfItsSign) {
    struct Case {
        long dx, dy;
        GView::Rect expected;
    };
    const Case cases[] = {
        {15, 0, {10, 20, 65, 40}},
        {0, 15, {10, 20, 50, 55}},
        {-5, -3, {5, 17, 50, 40}},
        {0, 0, {10, 20, 50, 40}},
    };
    Build([&](GCreate& factory, GView* root) {
        long id = 7;
        for (const Case& c : cases) {
            GControl* control = MakeControl(root, id);
            factory.RegisterControl(control, id);
            factory.GrowControl(c.dx, c.dy, id);
            EXPECT_EQ(control->GetFrame(), c.expected) << c.dx << " " << c.dy;
            ++id;
        }
        // An id without a control changes nothing.
        factory.GrowControl(5, 5, 30);
        factory.GrowControl(5, 5, -1);
    });
}

TEST_F(WidgetFactoryTest, SaverRestoresParentAndAttributes) {
    GView background(nullptr, 1, {0, 0, 100, 100});
    GView group(nullptr, 2, {0, 0, 50, 50});
    GCreate factory(&shell_, &background, kBlueText, 11.0f, 4, false, true);
    factory.GILine::SetWidth(2.0f);
    factory.GIFill::SetColor(GRGB{255, 1, 2, 3});
    {
        GCreate::TSaver saver(&factory);
        factory.SetParent(&group);
        factory.SetSize(9.0f);
        factory.GIText::SetColor(GRGB{255, 0, 0, 0});
        factory.GILine::SetWidth(5.0f);
        factory.GIFill::SetNoFill();
    }
    EXPECT_EQ(factory.GetParent(), &background);
    EXPECT_EQ(factory.GetTextSize(), 11.0f);
    EXPECT_EQ(factory.GetTextColor(), kBlueText);
    EXPECT_EQ(factory.GetLineWidth(), 2.0f);
    EXPECT_TRUE(factory.IsFillOn());
    EXPECT_EQ(factory.GetFillColor(), (GRGB{255, 1, 2, 3}));

    // Also when an exception leaves the scope.
    try {
        GCreate::TSaver saver(&factory);
        factory.SetParent(&group);
        factory.SetSize(9.0f);
        throw GResException("missing picture");
    } catch (const GResException&) {
    }
    EXPECT_EQ(factory.GetParent(), &background);
    EXPECT_EQ(factory.GetTextSize(), 11.0f);

    // A saver without a creator does nothing.
    { GCreate::TSaver nothing(nullptr); }
}

}  // namespace
