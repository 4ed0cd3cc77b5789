// The factory's images, buttons, context menus and view switches: sizes
// from images, registration, binding and the failures that leave nothing
// half made.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>

#include "tests/toolkit/editors/factory/factory_test_shell.h"
#include "tests/toolkit/golden_png.h"
#include "toolkit/editors/factory/colour_image_control.h"
#include "toolkit/editors/factory/image_value_control.h"
#include "toolkit/editors/factory/linked_value_control.h"
#include "toolkit/editors/factory/remote_button.h"
#include "toolkit/editors/factory/widget_factory.h"
#include "toolkit/foundation/exceptions.h"
#include "toolkit/shape-graph/controls/click_area.h"
#include "toolkit/shape-graph/controls/drag_alias.h"
#include "toolkit/editors/sliders/fx_slider_double_linear.h"
#include "toolkit/editors/sliders/fx_slider_linear3.h"
#include "toolkit/editors/sliders/fx_slider_linear_text.h"
#include "toolkit/views/controls/bitmap_group.h"
#include "toolkit/views/controls/blink_button.h"
#include "toolkit/views/controls/button.h"
#include "toolkit/views/controls/preset_button.h"
#include "toolkit/views/controls/text_button.h"
#include "toolkit/views/core/drag_source.h"
#include "toolkit/views/core/drop_target.h"
#include "toolkit/views/core/root_view.h"
#include "toolkit/views/core/sender_view.h"
#include "toolkit/views/special/edit_matrix.h"
#include "toolkit/views/special/flash_light.h"
#include "toolkit/views/controls/text_display.h"
#include "toolkit/views/controls/context_menu.h"
#include "toolkit/views/controls/image_button.h"
#include "toolkit/views/controls/image_range_slider.h"
#include "toolkit/views/controls/image_view.h"
#include "toolkit/views/controls/light_button.h"
#include "toolkit/views/controls/pop_up_menu.h"
#include "toolkit/views/controls/step_button.h"
#include "toolkit/views/controls/sync_control_value.h"
#include "toolkit/views/controls/value_changer.h"
#include "toolkit/views/controls/text_control.h"
#include "toolkit/views/controls/view_switch.h"

namespace {

namespace fs = std::filesystem;
using namespace factory_test;

bool Listens(GControl& control, GListener* listener) {
    const std::vector<GSender*>& senders = listener->GetSenders();
    return std::find(senders.begin(), senders.end(), &control.GetValueSender()) != senders.end();
}

class FactoryOperationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartToolkit(home_);
        CacheImage("fx_test_picture", 40, 30);
        // Seven state columns, two rows of 18 x 12 frames.
        CacheImage("fx_test_button", 18, 12, 7, 2);
        ASSERT_EQ(shell_.Init(), 0);
    }
    void TearDown() override {
        shell_.CloseEditor();
        StopToolkit(home_);
    }
    void Build(const std::function<void(GCreate&, GView*)>& lay) {
        ASSERT_EQ(shell_.BuildWith([&](CFactoryTestShell& shell, GView* root) {
                      GCreate factory(&shell);
                      factory.SetParent(root);
                      lay(factory, root);
                  }),
                  1);
    }

    fs::path home_ = fs::temp_directory_path() / ("fx-operations-" + std::to_string(::getpid()));
    CFactoryTestShell shell_;
};

TEST_F(FactoryOperationsTest, ImagesTakeTheSizeOfOneFrame) {
    Build([&](GCreate& factory, GView* root) {
        GImageView* plain = factory.CreateImage(20, 5, 6, "fx_test_picture", 0, 0, 0);
        EXPECT_EQ(plain->GetFrame(), (GView::Rect{5, 6, 45, 36}));
        EXPECT_EQ(plain->GetMode(), GImageView::kCopyMode);
        EXPECT_EQ(plain->GetParent(), root);

        GImageView* strip = factory.CreateImage(21, 0, 0, "fx_test_button", 0, 0, 1);
        EXPECT_EQ(strip->GetFrame(), (GView::Rect{0, 0, 18, 12}));
        EXPECT_EQ(strip->GetMode(), GImageView::kMultiFrameMode);
        // Pictures are not controls of the table.
        EXPECT_EQ(factory.GetControl(20), nullptr);
    });
}

TEST_F(FactoryOperationsTest, ButtonsAreSizedRegisteredAndBound) {
    Build([&](GCreate& factory, GView*) {
        GImageButton* button = factory.CreateButton(7, kGain, 10, 20, "fx_test_button", 1, GButton::kToggle);
        EXPECT_EQ(button->GetFrame(), (GView::Rect{10, 20, 28, 32}));
        EXPECT_EQ(button->GetFrameIndex(), 1);
        EXPECT_TRUE(button->HasImage(0));
        EXPECT_EQ(factory.GetControl(7), button);
        EXPECT_EQ(button->GetValueParamId(0), kGain);
        EXPECT_TRUE(button->IsToggle());

        GLightButton* light = factory.CreateLightButton(8, kShape, 0, 0, "fx_test_button", 0, 0);
        EXPECT_EQ(light->GetFrame().Width(), 18);
        EXPECT_EQ(light->GetValueParamId(0), kShape);
        EXPECT_EQ(factory.GetControl(8), light);

        GImageButton2* radio = factory.CreateImageButton2(9, 0, 0, 0, 25, 15, GButton::kToggle);
        EXPECT_EQ(radio->GetFrame(), (GView::Rect{0, 0, 25, 15}));
        EXPECT_EQ(factory.GetControl(9), radio);
        EXPECT_TRUE(Listens(*radio, &shell_));
    });
}

TEST_F(FactoryOperationsTest, OtherButtonsAndPictures) {
    Build([&](GCreate& factory, GView* root) {
        factory.SetSize(9.0f);
        GImageButton2* radio = factory.CreateButton2(7, kChoice, 0, 0, "fx_test_button", 1, GButton::kToggle);
        EXPECT_EQ(radio->GetFrame(), (GView::Rect{0, 0, 18, 12}));
        EXPECT_EQ(radio->GetFrameIndex(), 1);
        EXPECT_EQ(radio->GetValueParamId(0), kChoice);

        GBlinkButton* blink = factory.CreateBlinkButton(8, kChoice, 20, 0, "fx_test_button", 0);
        EXPECT_EQ(blink->GetFrameIndex(), 0);
        EXPECT_EQ(factory.GetControl(8), blink);

        GPresetButton* preset = factory.CreatePresetButton(9, kChoice, 40, 0, "fx_test_button", 0, 0);
        EXPECT_EQ(factory.GetControl(9), preset);
        EXPECT_EQ(preset->GetValueParamId(0), 0);

        GTextButton2* labelled = factory.CreateImageTextButton(10, kChoice, 60, 0, "fx_test_button", 0, 0);
        EXPECT_EQ(labelled->TextStyle().GetTextSize(), 9.0f);
        EXPECT_EQ(labelled->GetFrame().Width(), 18);

        GTextButton* whole = factory.CreateTextButton(11, kChoice, 0, 20, 40, 14, 0);
        EXPECT_EQ(whole->GetValueParamId(0), kChoice);
        GTextButton* inset = factory.CreateTextButton(12, kChoice, 0, 40, 40, 14, 2, 1, 30, 12, 0);
        EXPECT_EQ(inset->TextStyle().GetTextSize(), 9.0f);
        GTextButton* framed = factory.CreateTextButton(13, kChoice, 0, 60, 2, 1, 10, 10, "fx_test_button", 1, 0);
        EXPECT_EQ(framed->GetFrame(), (GView::Rect{0, 60, 18, 72}));
        EXPECT_EQ(framed->GetFrameIndex(), 1);
        EXPECT_EQ(factory.CreateTextButton2(14, kChoice, 0, 80, 40, 14, 0)->GetValueParamId(0), kChoice);

        GImageView* inView = factory.CreateImageInView(radio, 20, 1, 1, "fx_test_picture", 0, 0);
        EXPECT_EQ(inView->GetParent(), radio);
        GFlashLight* light = factory.CreateFlashLight(21, 0, 100, 250, 0, "fx_test_picture");
        EXPECT_EQ(light->GetParent(), root);
        EXPECT_EQ(light->GView::GetFrame(), (GView::Rect{0, 100, 40, 130}));
        EXPECT_EQ(factory.GetControl(20), nullptr);
        EXPECT_EQ(factory.GetControl(21), nullptr);
    });
}

TEST_F(FactoryOperationsTest, StepButtonsKeepStepAndWrap) {
    Build([&](GCreate& factory, GView*) {
        GStepButton* wrapping = factory.CreateStepButton(7, kChoice, 0, 0, "fx_test_button", -1, 5);
        EXPECT_EQ(wrapping->GetStep(), -1);
        EXPECT_TRUE(wrapping->GetWrap());
        EXPECT_EQ(wrapping->GetFrameIndex(), 0);
        EXPECT_EQ(wrapping->GetMaxValue(0), 2);
        GStepButton* plain = factory.CreateStepButton(8, kChoice, 0, 0, "fx_test_button", 1, 0);
        EXPECT_FALSE(plain->GetWrap());
    });
}

// The bytes of a PNG of that size, written by libpng.
std::vector<uint8_t> PngBytes(const fs::path& path, long width, long height) {
    golden_png::WritePng(path.string(), std::vector<uint8_t>(size_t(width * height * 4), 200), width, height);
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
}

TEST_F(FactoryOperationsTest, ImageRecordsSizeTheirControls) {
    const std::vector<uint8_t> png = PngBytes(home_ / "record.png", 30, 12);
    const std::vector<uint8_t> junk(40, 0x42);
    const GResFormatImagePNG picture{"fx-test-record", 0, uint32_t(png.size()), png.data()};
    const GResFormatImagePNG broken{"fx-test-broken", 0, uint32_t(junk.size()), junk.data()};
    Build([&](GCreate& factory, GView* root) {
        GImageValueControl* control = factory.CreateImageControl(7, kChoice, 5, 5, &picture, false);
        EXPECT_EQ(control->GetFrame(), (GView::Rect{5, 5, 35, 17}));
        EXPECT_TRUE(control->HasImage(0));
        EXPECT_FALSE(control->IsValueEnabled(0));
        EXPECT_EQ(control->GetValueParamId(0), kChoice);
        GImageButton* button = factory.CreateButton(8, kGain, 0, 20, &picture, 0, GButton::kToggle, {});
        EXPECT_EQ(button->GetFrame(), (GView::Rect{0, 20, 30, 32}));

        const size_t children = root->GetChildren().size();
        try {
            factory.CreateImageControl(9, kChoice, 0, 0, &broken, true);
            ADD_FAILURE() << "a record that does not decode is refused";
        } catch (const GResException& e) {
            EXPECT_STREQ(e.what(), "fx-test-broken");
        }
        EXPECT_THROW(factory.CreateButton(10, kGain, 0, 0, nullptr, 0, 0, {}), GResException);
        EXPECT_EQ(root->GetChildren().size(), children);
        EXPECT_EQ(factory.GetControl(9), nullptr);
    });
}

// Without a parameter the control starts one below the top of its range:
// past the tiles, so the last frame shows until the editor sets a value.
TEST_F(FactoryOperationsTest, ImageFrameControlsStartOnTheirLastFrame) {
    Build([&](GCreate& factory, GView* root) {
        GImageValueControl* picture = factory.CreateImageFrameControl(7, 0, 4, 6, "fx_test_picture", 0);
        EXPECT_EQ(picture->GetFrame(), (GView::Rect{4, 6, 44, 36}));
        EXPECT_EQ(factory.GetControl(7), picture);
        EXPECT_EQ(picture->GetMinValue(0), 0);
        EXPECT_EQ(picture->GetMaxValue(0), 2147483647L);
        EXPECT_EQ(picture->GetValue(0), 2147483646L);

        GImageValueControl* frames = factory.CreateImageFrameControl(8, 0, 0, 0, "fx_test_button", 0);
        EXPECT_EQ(frames->GetShownColumn(), 6);
        frames->SetValue(2, false, false, true, 0, 0);
        EXPECT_EQ(frames->GetShownColumn(), 2);

        GImageValueControl* bound = factory.CreateImageFrameControl(9, kChoice, 0, 0, "fx_test_picture", 0);
        EXPECT_EQ(bound->GetValueParamId(0), kChoice);

        const size_t children = root->GetChildren().size();
        EXPECT_THROW(factory.CreateImageFrameControl(10, 0, 0, 0, "fx_test_missing", 0), GResException);
        EXPECT_EQ(root->GetChildren().size(), children);
        EXPECT_EQ(factory.GetControl(10), nullptr);
    });
}

TEST_F(FactoryOperationsTest, AMissingImageMakesNothing) {
    Build([&](GCreate& factory, GView* root) {
        const size_t children = root->GetChildren().size();
        EXPECT_THROW(factory.CreateButton(7, kGain, 0, 0, "fx_test_missing", 0, 0), GResException);
        EXPECT_THROW(factory.CreateLinkedButton(8, 7, 1, 0, 0, "fx_test_missing", 0, 0), GResException);
        EXPECT_THROW(factory.CreateImage(9, 0, 0, "fx_test_missing", 0, 0, 0), GResException);
        EXPECT_EQ(root->GetChildren().size(), children);
        EXPECT_EQ(factory.GetControl(7), nullptr);
    });
}

TEST_F(FactoryOperationsTest, AnIdOutsideTheTableLeavesTheWidgetUnregistered) {
    Build([&](GCreate& factory, GView* root) {
        const size_t children = root->GetChildren().size();
        EXPECT_THROW(factory.CreateButton(kControlCount, kGain, 0, 0, "fx_test_button", 0, 0), GSystemException);
        EXPECT_EQ(root->GetChildren().size(), children + 1);
    });
}

TEST_F(FactoryOperationsTest, LinkedButtonsDriveTheirTarget) {
    Build([&](GCreate& factory, GView*) {
        GImageButton* target = factory.CreateButton(7, kChoice, 0, 0, "fx_test_button", 0, 0);
        GRemoteButton* linked = factory.CreateLinkedButton(8, 7, 2, 30, 0, "fx_test_button", 1, GButton::kToggle);
        EXPECT_EQ(linked->GetFrame(), (GView::Rect{30, 0, 48, 12}));
        EXPECT_EQ(linked->GetFrameIndex(), 1);
        EXPECT_EQ(factory.GetControl(8), linked);
        // Never bound: its own value is no parameter.
        EXPECT_EQ(linked->GetValueParamId(0), 0);
        ASSERT_EQ(linked->GetParams().size(), 1u);
        EXPECT_EQ(linked->GetParams()[0].target, target);

        GRemoteButton* second = factory.CreateLinkedControl2(9, 7, 1, 0, 0, 0, 10, 10, GButton::kToggle);
        EXPECT_EQ(second->GetParams()[0].value, 1);
        // A target id without a control gives a button without a target.
        GRemoteButton* lonely = factory.CreateLinkedControl(10, 33, 1, 0, 0, 10, 10, 0);
        EXPECT_TRUE(lonely->GetParams().empty());
    });
}

TEST_F(FactoryOperationsTest, ContextMenus) {
    Build([&](GCreate& factory, GView* root) {
        EXPECT_EQ(factory.CreateContextMenu(7, kShape, nullptr, 1, 0, 0), nullptr);

        GImageView* owner = factory.CreateImage(20, 0, 0, "fx_test_picture", 0, 0, 0);
        GContextMenu* bound = factory.CreateContextMenu(7, kShape, owner, 1, 0, 0);
        ASSERT_NE(bound, nullptr);
        EXPECT_EQ(factory.GetControl(7), bound);
        EXPECT_EQ(bound->CountItems(), 3u);

        // A menu over a rectangle of its view, bound the same way.
        GContextMenu* area = factory.CreateContextMenu(9, kShape, owner, 2, 3, 10, 8, 0, 0);
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(factory.GetControl(9), area);
        EXPECT_EQ(area->CountItems(), 3u);
        ASSERT_FALSE(area->GetHotAreas().empty());
        EXPECT_EQ(area->GetHotAreas().back(), (GView::Rect{2, 3, 12, 11}));

        // Without a parameter the shell still hears what is chosen, even
        // when the factory binds without it.
        factory.SetBindToShell(false);
        GContextMenu* free = factory.CreateContextMenu(8, 0, root, 1, 0, 0);
        EXPECT_EQ(factory.GetControl(8), nullptr);
        EXPECT_TRUE(Listens(*free, &shell_));
    });
}

TEST_F(FactoryOperationsTest, ValueChangersTakeTheSourcesListenersPlace) {
    Build([&](GCreate& factory, GView*) {
        GImageButton* source = factory.CreateButton(7, 0, 0, 0, "fx_test_button", 0, GButton::kToggle);
        GImageButton* target = factory.CreateButton(8, kChoice, 30, 0, "fx_test_button", 0, GButton::kToggle);
        EXPECT_EQ(factory.CreateValueChanger(33, 8, 2, 0), nullptr);
        GValueChanger* changer = factory.CreateValueChanger(7, 8, 2, 0);
        ASSERT_NE(changer, nullptr);
        EXPECT_EQ(changer->GetParent(), source);
        EXPECT_FALSE(Listens(*source, &shell_));
        source->SetValue(source->GetMaxValue(0), false, true, false, 0, 0);
        EXPECT_EQ(target->GetValue(0), 2);
        EXPECT_EQ(shell_.GetController(kChoice)->GetStep(), 2);
        // Without a target the source keeps its listeners.
        GImageButton* lone = factory.CreateButton(9, 0, 60, 0, "fx_test_button", 0, GButton::kToggle);
        factory.CreateValueChanger(9, 33, 1, 0);
        EXPECT_TRUE(Listens(*lone, &shell_));
    });
}

TEST_F(FactoryOperationsTest, SynchronisedControlsFollowTheirLeader) {
    Build([&](GCreate& factory, GView*) {
        GImageButton* leader = factory.CreateButton(7, 0, 0, 0, "fx_test_button", 0, GButton::kToggle);
        GImageButton* follower = factory.CreateButton(8, 0, 30, 0, "fx_test_button", 0, GButton::kToggle);
        std::unique_ptr<GSyncControlValue> sync = GCreate::CreateSyncControlValue(
            {{leader, 0, GSyncControlValue::kLeads}, {nullptr, 0, GSyncControlValue::kFollows},
             {follower, 0, GSyncControlValue::kFollows}});
        EXPECT_EQ(sync->GetEntries().size(), 2u);
        leader->SetValue(leader->GetMaxValue(0), false, true, false, 0, 0);
        EXPECT_EQ(follower->GetValue(0), follower->GetMaxValue(0));
    });
}

TEST_F(FactoryOperationsTest, BitmapGroupsAndButtonsInACallersTable) {
    Build([&](GCreate& factory, GView* root) {
        GImageButton* low = factory.CreateButton(7, 0, 0, 0, "fx_test_button", 0, GButton::kToggle);
        factory.CreateButton(8, 0, 20, 0, "fx_test_button", 0, GButton::kToggle);
        GBitmapGroup* group = factory.CreateBitmapGroup(9, kChoice, {{7, 0, 2}, {8, 0, 1}, {33, 0, 0}});
        ASSERT_EQ(group->GetSlaves().size(), 2u);
        EXPECT_EQ(group->GetSlaves()[0].control, low);
        EXPECT_EQ(group->GetSlaves()[1].clearMask, 1);
        EXPECT_EQ(factory.GetControl(9), group);
        EXPECT_EQ(group->GetValueParamId(0), kChoice);

        std::vector<GControl*> table(3, nullptr);
        GImageButton* kept =
            factory.CreateImageButtonInTable(&shell_, kGain, root, table, 40, 0, 1, 2, "fx_test_button", 0);
        EXPECT_EQ(table[2], kept);
        EXPECT_EQ(factory.GetControl(2), nullptr);
        EXPECT_EQ(kept->GetValueParamId(0), kGain);
        EXPECT_EQ(kept->GetFrameIndex(), 1);
        EXPECT_TRUE(Listens(*kept, &shell_));
        GPopUpMenu* menu = factory.CreatePopUpMenuInTable(&shell_, kShape, root, table, 0, 30, 60, 14, 2, 1, 50, 12,
                                                          {GRGB{255, 10, 20, 30}, 10.0f, 60, 0, 1, nullptr, 0});
        EXPECT_EQ(table[1], menu);
        EXPECT_EQ(menu->CountItems(), 3u);
        EXPECT_EQ(menu->GetTextInfo(0, 0).GetTextColor(), (GRGB{255, 10, 20, 30}));
        EXPECT_EQ(menu->GetTextInfo(0, 0).GetTextSize(), 10.0f);
        EXPECT_EQ(menu->GetTextInfo(0, 0).GetTextFont(), factory.GetTextFont());

        const size_t children = root->GetChildren().size();
        EXPECT_THROW(factory.CreateImageButtonInTable(&shell_, kGain, root, table, 0, 0, 0, 3, "fx_test_button", 0),
                     GSystemException);
        EXPECT_EQ(root->GetChildren().size(), children);
    });
}

TEST_F(FactoryOperationsTest, DropTargetsAreAttachedRegisteredAndHeard) {
    Build([&](GCreate& factory, GView* root) {
        GImageView* well = factory.CreateImage(20, 0, 0, "fx_test_picture", 0, 0, 0);
        GDropTarget* target = factory.CreateDragDropAttachment(5, well, "Impulse");
        ASSERT_NE(target, nullptr);
        EXPECT_TRUE(well->Contains(target));
        EXPECT_EQ(target->GetName(), "Impulse");
        const std::vector<GDropTarget*>& targets = static_cast<GBaseView*>(root)->GetDropTargets();
        EXPECT_NE(std::find(targets.begin(), targets.end(), target), targets.end());
        const std::vector<GSender*>& heard = shell_.GetSenders();
        EXPECT_NE(std::find(heard.begin(), heard.end(), &target->GetSender()), heard.end());
        EXPECT_EQ(factory.CreateDragDropAttachment(6, nullptr, "none"), nullptr);
        GCreate shellless(nullptr);
        EXPECT_THROW(shellless.CreateDragDropAttachment(7, well, "x"), GSysMemoryException);
    });
}

// The trigger kinds a drag source knows stay; any other means the long click.
TEST_F(FactoryOperationsTest, DragSourcesAreAttachedRegisteredAndHeard) {
    struct Kind {
        long given;
        int32_t stored;
    };
    const Kind kinds[] = {{-1, -1022}, {-1021, -1021}, {-1022, -1022}, {-1023, -1023}, {-1024, -1022}, {0, -1022},
                          {5, -1022}};
    Build([&](GCreate& factory, GView* root) {
        auto* base = static_cast<GBaseView*>(root);
        for (const Kind& kind : kinds) {
            SCOPED_TRACE(kind.given);
            GImageView* picture = factory.CreateImage(20, 0, 0, "fx_test_picture", 0, 0, 0);
            GDragSource* source = factory.CreateDragAttachment(5, picture, "Preset", kind.given);
            ASSERT_NE(source, nullptr);
            EXPECT_EQ(source->GetMessage(), kind.stored);
            EXPECT_EQ(source->GetValue(), 5);
            EXPECT_EQ(source->GetName(), "Preset");
            EXPECT_TRUE(picture->Contains(source));
            EXPECT_EQ(source->GetOwnerView(), picture);
            const std::vector<GSender*>& heard = shell_.GetSenders();
            EXPECT_NE(std::find(heard.begin(), heard.end(), &source->GetSender()), heard.end());
            // Entered in the root's registry: taking it out succeeds once.
            EXPECT_TRUE(base->RemoveDragSource(source));
            EXPECT_FALSE(base->RemoveDragSource(source));
        }
        EXPECT_EQ(factory.CreateDragAttachment(6, nullptr, "none", -1), nullptr);
        GImageView* picture = factory.CreateImage(21, 0, 0, "fx_test_picture", 0, 0, 0);
        GCreate shellless(nullptr);
        EXPECT_THROW(shellless.CreateDragAttachment(7, picture, "x", -1), GSysMemoryException);
    });
}

TEST_F(FactoryOperationsTest, ViewSwitchesMapValuesToViews) {
    Build([&](GCreate& factory, GView*) {
        GViewSwitch* empty = factory.CreateViewSwitch(7, kChoice, {});
        EXPECT_TRUE(empty->GetViews().empty());
        EXPECT_EQ(factory.GetControl(7), empty);

        GImageView* first = factory.CreateImage(20, 0, 0, "fx_test_picture", 0, 0, 0);
        GImageView* second = factory.CreateImage(21, 0, 0, "fx_test_picture", 0, 0, 0);
        GImageView* third = factory.CreateImage(22, 0, 0, "fx_test_picture", 0, 0, 0);
        GViewSwitch* pages = factory.CreateViewSwitch(8, kChoice, {{0, first}, {1, second}, {1, third}});
        ASSERT_EQ(pages->GetViews().size(), 2u);
        EXPECT_EQ(pages->GetViews().at(1), third);
        EXPECT_EQ(pages->GetValueParamId(0), kChoice);
    });
}

}  // namespace

namespace {

class ValueControlOperationsTest : public FactoryOperationsTest {};

TEST_F(ValueControlOperationsTest, SecondParametersBindValueOneOnlyWhenGiven) {
    Build([&](GCreate& factory, GView*) {
        GFXSliderDoubleLinear* single = factory.CreateDoubleSlider(7, kGain, 0, 0, 0, 144, 25, nullptr, nullptr,
                                                                   nullptr, {12, 12}, {131, 12}, {12, 12}, {12, 12});
        EXPECT_EQ(single->GetValueParamId(0), kGain);
        EXPECT_EQ(single->GetValueParamId(1), 0);
        EXPECT_FALSE(single->HasImage(0));

        GFXSliderDoubleLinear* pair = factory.CreateDoubleSlider(8, kGain, kPan, 0, 0, 144, 25, nullptr, nullptr,
                                                                 nullptr, {12, 12}, {131, 12}, {12, 12}, {12, 12});
        EXPECT_EQ(pair->GetValueParamId(1), kPan);
        EXPECT_EQ(pair->GetMaxValue(1), 200);
    });
}

TEST_F(ValueControlOperationsTest, TextFieldsAndPopUps) {
    Build([&](GCreate& factory, GView*) {
        factory.SetSize(9.0f);
        GTextControl* text = factory.CreateText(7, 0, 0, 40, 12, "Ratio");
        EXPECT_EQ(factory.GetControl(7), nullptr);
        EXPECT_EQ(text->GetValueText(0), "Ratio");
        EXPECT_EQ(text->GetTextInfo(0, 0).GetTextSize(), 9.0f);

        GPopUpMenu* plain = factory.CreateEditField(8, kShape, 0, 0, 60, 14, 2, 1, 50, 12, 60, 0, nullptr, 3);
        // Without an image the option does not reach the row.
        EXPECT_EQ(plain->GetImageRow(), 0);
        EXPECT_FALSE(plain->HasImage(0));
        EXPECT_EQ(plain->CountItems(), 3u);
        EXPECT_EQ(plain->GetMenuOffset(), (GView::Point{60, 0}));

        // A fixed parameter's image pop-up still takes the mouse.
        GImagePopUpMenu* image =
            factory.CreateImagePopUpMenu(12, kLocked, 0, 0, 60, 14, 0, 0, 60, 14, 60, 0, "fx_test_button");
        EXPECT_TRUE(image->IsValueEnabled(0));
        EXPECT_TRUE(image->HasImage(0));
        GPopUpMenu* framed =
            factory.CreateEditField(9, kShape, 0, 0, 60, 14, 2, 1, 50, 12, 60, 0, "fx_test_button", 1);
        EXPECT_EQ(framed->GetImageRow(), 1);

        // A display without a parameter stays disabled; a bound one follows
        // its controller.
        GTextControl* idle = factory.CreateValueDisplay(10, 0, 0, 0, 40, 12);
        EXPECT_FALSE(idle->IsValueEnabled(0));
        GTextControl* shown = factory.CreateValueDisplay(11, kGain, 0, 0, 40, 12);
        EXPECT_TRUE(shown->IsValueEnabled(0));
    });
}

TEST_F(ValueControlOperationsTest, StackedSlidersBindOneParameterPerPart) {
    Build([&](GCreate& factory, GView*) {
        GFXSliderLinear3* stack = factory.CreateSlider3(
            7, {kGain, kPan, kHigh}, 0, 0, 144, 60,
            {"fx_test_button", nullptr, nullptr, nullptr, "fx_test_picture", nullptr},
            {{{12, 12}, {12, 30}, {12, 48}}}, {{{131, 12}, {131, 30}, {131, 48}}}, {{{1, 1}, {2, 2}, {3, 3}}});
        const long expected[] = {kGain, kPan, kHigh};
        for (long part = 0; part < 3; ++part) {
            EXPECT_EQ(stack->GetValueParamId(part), expected[part]);
            EXPECT_EQ(stack->GetTrackStart(part), (GGeoPoint<float>{12, 12 + 18.0f * part}));
            EXPECT_EQ(stack->GetThumbOffset(part), (GGeoPoint<float>{1.0f + part, 1.0f + part}));
        }
        EXPECT_TRUE(stack->HasImage(0));
        EXPECT_FALSE(stack->HasImage(1));
        EXPECT_TRUE(stack->HasImage(4));

        GFXSliderLinearText* fader = factory.CreateTextSlider(8, kGain, 0, 0, 56, 125, "fx_test_button", nullptr,
                                                              {28, 110}, {28, 14}, {0, 2}, {11.5f, 11.5f});
        EXPECT_EQ(fader->GetTrackEnd(0), (GGeoPoint<float>{28, 14}));
        EXPECT_EQ(fader->GetThumbOffset(0), (GGeoPoint<float>{11.5f, 11.5f}));
        EXPECT_EQ(factory.GetControl(8), fader);
    });
}

TEST_F(ValueControlOperationsTest, DisplaysPlainButtonsAndViews) {
    Build([&](GCreate& factory, GView* root) {
        GTextDisplay* display = factory.CreateImageTextDisplay(7, kGain, 5, 5, 60, 14, 2, 1, 50, 12, "fx_test_picture", 0);
        EXPECT_EQ(display->GetTextRect(), (GView::Rect{2, 1, 52, 13}));
        EXPECT_EQ(display->GetTextStyle().GetTextFont(), factory.GetTextFont());
        EXPECT_EQ(display->GetValueParamId(0), kGain);
        GTextDisplay* plain = factory.CreateImageTextDisplay(8, 0, 5, 25, 60, 14);
        EXPECT_EQ(plain->GetTextRect(), (GView::Rect{0, 0, 60, 14}));
        EXPECT_FALSE(plain->HasImage(0));

        GButton* button = factory.CreatePlainButton(9, kChoice, 0, 0, 20, 20);
        EXPECT_TRUE(button->IsToggle());
        EXPECT_EQ(factory.GetControl(9), button);
        EXPECT_EQ(button->GetValueParamId(0), kChoice);

        // Four columns of 20 pixels and two rows of 10.
        GEditMatrix* matrix = factory.CreateEditMatrix(10, 0, 100, 20, 10, 4, 2);
        EXPECT_EQ(matrix->GetFrame(), (GView::Rect{0, 100, 80, 120}));
        EXPECT_EQ(factory.GetControl(10), matrix);

        GView* view = factory.CreateView(20, 10, 10, 30, 30);
        EXPECT_EQ(view->GetParent(), root);
        EXPECT_EQ(view->GetFrame(), (GView::Rect{10, 10, 40, 40}));
    });
}

TEST_F(FactoryOperationsTest, ClickAreasReportToTheShellAndDragAliasesTakeTheirImage) {
    Build([&](GCreate& factory, GView* root) {
        GViewClickArea* area = factory.CreateClickArea(24, 12, 16, 30, 20);
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->GetParent(), root);
        EXPECT_EQ(area->GetFrame(), (GView::Rect{12, 16, 42, 36}));
        const std::vector<GSender*>& senders = shell_.GetSenders();
        EXPECT_NE(std::find(senders.begin(), senders.end(), static_cast<GSender*>(area)), senders.end());

        GViewDragAlias* alias = factory.CreateDragAliasView(30, 9, 5, 6, 100, 110, 64, 48, "fx_test_picture", 0, 0.5f);
        ASSERT_NE(alias, nullptr);
        EXPECT_EQ(alias->GetFrame(), (GView::Rect{5, 6, 45, 36})) << "as large as its image";
        EXPECT_EQ(alias->GetSensitiveRect(), (GView::Rect{0, 0, 40, 30}));
        EXPECT_EQ(alias->GetDragImageRect(), (GView::Rect{100, 110, 164, 158}));
        EXPECT_TRUE(alias->HasImage(0));
        EXPECT_EQ(alias->GetDragFactor(), 0.5f);
        EXPECT_EQ(alias->GetName(), "DragAlias");

        factory.SetParent(nullptr);
        EXPECT_EQ(factory.CreateClickArea(25, 0, 0, 5, 5), nullptr);
        EXPECT_EQ(factory.CreateDragAliasView(32, 9, 0, 0, 0, 0, 5, 5, "fx_test_picture", 0, 1), nullptr);
    });
    // A drag alias whose image no bundle holds fails the build as a missing
    // resource.
    EXPECT_EQ(shell_.BuildWith([&](CFactoryTestShell& shell, GView* root) {
                  GCreate factory(&shell);
                  factory.SetParent(root);
                  factory.CreateDragAliasView(31, 9, 0, 0, 0, 0, 20, 10, "fx_no_such_picture", 0, 1);
              }),
              CEditorShellBasis::kEditorMissingResource);
}

// The operations no built-in editor calls: each makes its widget where the
// factory builds, registers and binds as its kind says, and leaves nothing
// behind when an image is missing.
TEST_F(FactoryOperationsTest, SenderViewsSpeakToTheShellWithoutRegistering) {
    Build([&](GCreate& factory, GView* root) {
        factory.SetBindToShell(false);
        GSenderView* view = factory.CreateSenderView(12, 3, 4, 50, 20);
        EXPECT_EQ(view->GetParent(), root);
        EXPECT_EQ(view->GetFrame(), (GView::Rect{3, 4, 53, 24}));
        EXPECT_EQ(factory.GetControl(12), nullptr);
        const std::vector<GSender*>& senders = shell_.GetSenders();
        EXPECT_NE(std::find(senders.begin(), senders.end(), &view->GetSender()), senders.end());
    });
}

TEST_F(FactoryOperationsTest, RootViewsTakeTheFrameWithIdZero) {
    std::unique_ptr<GBaseView> root = GCreate::CreateRootView(10, 20, 300, 200, nullptr);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetId(), 0);
    EXPECT_EQ(root->GetFrame(), (GView::Rect{10, 20, 310, 220}));
}

TEST_F(FactoryOperationsTest, LinkedValueControlsCarryTheirViewsParameters) {
    Build([&](GCreate& factory, GView* root) {
        GImageButton* gain = factory.CreateButton(7, kGain, 0, 0, "fx_test_button", 0, 0);
        GImageButton* choice = factory.CreateButton(8, kChoice, 20, 0, "fx_test_button", 0, 0);
        GView* plain = factory.CreateView(9, 40, 0, 10, 10);
        factory.SetBindToShell(false);
        GLinkedValueControl* linked = factory.CreateLinkedValueControl(10, 7, 8, 0, 20, 60, 10);
        EXPECT_EQ(factory.GetControl(10), linked);
        EXPECT_EQ(linked->GetLinkedView(0), gain);
        EXPECT_EQ(linked->GetLinkedView(1), choice);
        EXPECT_EQ(linked->GetValueParamId(0), kGain);
        EXPECT_EQ(linked->GetValueParamId(1), kChoice);
        EXPECT_EQ(linked->GetMinValue(1), -1);
        EXPECT_EQ(linked->GetMaxValue(1), 127);
        EXPECT_TRUE(Listens(*linked, &shell_)) << "the shell hears it whatever bindToShell says";
        EXPECT_EQ(linked->GetValueSender().GetListenerCount(), 1);

        // A view that is no control, or no view at all, links without a tag.
        GLinkedValueControl* loose = factory.CreateLinkedValueControl(11, 9, 99, 0, 40, 60, 10);
        EXPECT_EQ(loose->GetLinkedView(0), plain);
        EXPECT_EQ(loose->GetLinkedView(1), nullptr);
        EXPECT_EQ(loose->GetValueParamId(0), 0);
        (void)root;
    });
}

TEST_F(FactoryOperationsTest, RangeControlsBindBothLimitsAndTakeImagesOnlyWithTheFirst) {
    Build([&](GCreate& factory, GView* root) {
        GCreate::TRangeGeometry geometry;
        geometry.top0 = {10, 5};
        geometry.bottom0 = {10, 95};
        geometry.top1 = {30, 5};
        geometry.bottom1 = {30, 95};
        geometry.reference = {20, 50};
        geometry.thumbOffset0 = {4, 3};
        geometry.thumbOffset1 = {2, 1};
        GSliderRange2* range = factory.CreateRangeControl(
            12, kGain, kChoice, 5, 6, 40, 100, {"fx_test_picture", "fx_test_picture", "fx_test_picture"}, geometry);
        EXPECT_EQ(range->GetFrame(), (GView::Rect{5, 6, 45, 106}));
        EXPECT_EQ(factory.GetControl(12), range);
        EXPECT_EQ(range->GetValueParamId(0), kGain);
        EXPECT_EQ(range->GetValueParamId(1), kChoice);

        const size_t children = root->GetChildren().size();
        EXPECT_THROW(factory.CreateRangeControl(13, kGain, 0, 0, 0, 40, 100,
                                                {"fx_test_picture", "fx_test_missing", nullptr}, geometry),
                     GResException);
        EXPECT_EQ(root->GetChildren().size(), children);
        // Without a first image the others are not even looked up.
        EXPECT_NE(factory.CreateRangeControl(13, kGain, 0, 0, 0, 40, 100, {nullptr, "fx_test_missing", nullptr},
                                             geometry),
                  nullptr);
    });
}

TEST_F(FactoryOperationsTest, ColourImageControlsHaveOneFixedValueAndTwoColours) {
    Build([&](GCreate& factory, GView* root) {
        const GRGB first{255, 200, 10, 20}, second{128, 1, 2, 3};
        GColorImageControl* control = factory.CreateColorImageControl(14, kChoice, 2, 3, "fx_test_picture", 0,
                                                                      first, second);
        EXPECT_EQ(control->GetFrame(), (GView::Rect{2, 3, 42, 33}));
        EXPECT_EQ(factory.GetControl(14), control);
        EXPECT_EQ(control->GetValueParamId(0), kChoice);
        EXPECT_EQ(control->GetColour(0), first);
        EXPECT_EQ(control->GetColour(1), second);
        GRGB imageColour;
        EXPECT_TRUE(control->GetImageColor(0, imageColour));
        EXPECT_EQ(imageColour, first);

        const size_t children = root->GetChildren().size();
        EXPECT_THROW(factory.CreateColorImageControl(15, 0, 0, 0, "fx_test_missing", 0, first, second),
                     GResException);
        EXPECT_EQ(root->GetChildren().size(), children);
        EXPECT_EQ(factory.GetControl(15), nullptr);
    });
}

TEST_F(FactoryOperationsTest, DragAliasMenusStartDragsOfTheirKind) {
    Build([&](GCreate& factory, GView* root) {
        GViewDragAlias* alias =
            factory.CreateContextMenu(16, 17, 5, 6, 100, 110, 64, 48, "fx_test_picture", -1023, 0.25f);
        ASSERT_NE(alias, nullptr);
        EXPECT_EQ(alias->GetFrame(), (GView::Rect{5, 6, 45, 36}));
        EXPECT_EQ(alias->GetDragImageRect(), (GView::Rect{100, 110, 164, 158}));
        EXPECT_EQ(alias->GetDragFactor(), 0.25f);
        auto* base = static_cast<GBaseView*>(root);
        ASSERT_NE(base, nullptr);
        bool found = false;
        for (GDragSource* source : base->GetDragSources())
            if (source->GetValue() == 17) {
                found = true;
                EXPECT_EQ(source->GetName(), "DragAlias");
                EXPECT_EQ(source->GetMessage(), -1023);
                EXPECT_TRUE(alias->Contains(source));
            }
        EXPECT_TRUE(found);
        factory.SetParent(nullptr);
        EXPECT_EQ(factory.CreateContextMenu(18, 19, 0, 0, 0, 0, 5, 5, "fx_test_picture", -1, 1.0f), nullptr);
    });
}

}  // namespace
