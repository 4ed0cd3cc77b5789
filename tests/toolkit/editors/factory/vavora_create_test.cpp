// The convolution reverb's factory makers that the editor itself does not
// place: the graph pop-up field and the free percent text.

#include "toolkit/editors/factory/vavora_create.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "tests/toolkit/editors/factory/factory_test_shell.h"
#include "toolkit/views/controls/pop_up_menu.h"
#include "toolkit/views/controls/text_control.h"

namespace {

namespace fs = std::filesystem;
using namespace factory_test;
using Rect = GView::Rect;

class VavoraCreateTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartToolkit(home_);
        CacheImage("vavora_graph_05_a", 64, 40);
        ASSERT_EQ(shell_.Init(), 0);
    }
    void TearDown() override {
        shell_.CloseEditor();
        StopToolkit(home_);
    }
    long Build(const std::function<void(GVavoraCreate&)>& lay) {
        return shell_.BuildWith([&](CFactoryTestShell& shell, GView* root) {
            GVavoraCreate factory(&shell);
            factory.SetParent(root);
            lay(factory);
        });
    }

    fs::path home_ = fs::temp_directory_path() / ("fx-vavora-" + std::to_string(::getpid()));
    CFactoryTestShell shell_;
};

TEST_F(VavoraCreateTest, GraphFieldIsAPopUpOfItsImageBoundToTheParameter) {
    GPopUpMenu* field = nullptr;
    ASSERT_EQ(Build([&](GVavoraCreate& f) { field = f.CreateGraphField(5, kShape, 12, 30); }), 1);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(shell_.GetControl(5), field);
    EXPECT_EQ(field->GetFrame(), (Rect{12, 30, 12 + 64, 30 + 40}));
    EXPECT_EQ(field->GetTextRect(), (Rect{0, 0, 64, 40}));
    EXPECT_EQ(field->GetMenuOffset(), (GView::Point{0, 0}));
    EXPECT_EQ(field->GetValueParamId(0), kShape);
    GRP<GImage> image = field->GetImage(0);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetName(), "vavora_graph_05_a");
}

TEST_F(VavoraCreateTest, PercentTextRunsFromNoneToAHundredOnNoParameter) {
    GTextControl* text = nullptr;
    ASSERT_EQ(Build([&](GVavoraCreate& f) { text = f.CreatePercentText(7, 3, 4, 40, 12); }), 1);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(shell_.GetControl(7), text);
    EXPECT_EQ(text->GetFrame(), (Rect{3, 4, 43, 16}));
    EXPECT_LE(text->GetValueParamId(0), 0) << "bound to no parameter";
    EXPECT_EQ(text->GetMinValue(0), 0);
    EXPECT_EQ(text->GetMaxValue(0), 100);
    EXPECT_EQ(text->GetValue(0), 0);
}

}  // namespace
