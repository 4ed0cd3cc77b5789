// The easy view's factory in a test plug-in's editor: the frame fitted to the
// editor height, the slider, menu and radio rows laid out and bound, and
// the failures of a missing picture or a row too long to group.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "plugin-framework/controller.h"
#include "tests/toolkit/editors/factory/factory_test_shell.h"
#include "toolkit/editors/factory/control_group.h"
#include "toolkit/editors/factory/macro_view_create.h"
#include "toolkit/editors/sliders/fx_slider_linear.h"
#include "toolkit/foundation/exceptions.h"
#include "toolkit/views/controls/image_button.h"
#include "toolkit/views/controls/image_view.h"
#include "toolkit/views/controls/pop_up_menu.h"
#include "toolkit/views/controls/text_control.h"

namespace {

namespace fs = std::filesystem;
using namespace factory_test;
using Rect = GView::Rect;

// Room for a radio row of every step of a 100-step parameter.
constexpr long kWideControlCount = 240;

class CWideShell : public CFactoryTestShell {
public:
    long InitPlugIn() override {
        const long result = CFactoryTestShell::InitPlugIn();
        SetEditorSize(400, 300, kWideControlCount);
        return result;
    }
};

// Only lends its editor height to a frame; never started.
class CSizedShell : public CFactoryTestShell {
public:
    explicit CSizedShell(long height) : height_(height) {}
    TEditorSize GetEditorSize() override { return {400, height_}; }

private:
    long height_;
};

// Picture sizes are the test's; only the edit plate's size reaches a frame.
constexpr long kEditWidth = 66, kEditHeight = 16;

void CachePictures(bool withEditPlate) {
    for (const char* name : {"fx_frame_easy_top", "fx_frame_easy_mid", "fx_frame_easy_bottom"})
        CacheImage(name, 250, 49);
    CacheImage("fx_back_easyview_horiz", 120, 8);
    CacheImage("fx_back_easyview_menu", 148, 25);
    CacheImage("fx_thumb_01_00", 23, 23);
    CacheImage("fx_button_01", 20, 20);
    if (withEditPlate) CacheImage("fx_back_easyview_edit", kEditWidth, kEditHeight);
}

std::string ImageName(GView* view) {
    auto* images = dynamic_cast<GImageArrayMixin*>(view);
    return images && images->HasImage(0) ? images->GetImage(0)->GetName() : "";
}

std::string TextOf(GControl* control) { return control ? control->GetValueText(0) : "<none>"; }

// What a click does: the control sends a new value.
void Press(GControl& control) { control.SetValue(control.GetMaxValue(0), true, true, false, 0, 0); }

class MacroViewCreateTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartToolkit(home_);
        ASSERT_EQ(shell_.Init(), 0);
    }
    void TearDown() override {
        shell_.CloseEditor();
        StopToolkit(home_);
    }
    template <typename Build>
    void BuildPage(Build build, bool withEditPlate = true) {
        CachePictures(withEditPlate);
        ASSERT_EQ(shell_.BuildWith([&](CFactoryTestShell& shell, GView* root) {
                      GMacroViewCreate factory(&shell);
                      factory.SetParent(root);
                      build(factory, root);
                  }),
                  1);
    }

    fs::path home_ = fs::temp_directory_path() / ("fx-easy-" + std::to_string(::getpid()));
    CWideShell shell_;
};

// ---- Frame ----

struct Piece {
    long idOffset;
    long y;
    const char* image;
};

struct FrameCase {
    const char* name;
    long height;
    std::vector<Piece> pieces;
};

// The middle pieces sit 49 pixels apart, stacked up from the bottom piece
// (15 pixels above the editor's foot); what does not divide opens at the
// top and is closed by the extra piece at y 15.
std::vector<Piece> ExpectedFrame(long height) {
    std::vector<Piece> pieces = {{2, 10, "fx_frame_easy_top"}};
    const long count = (height - 30) / 49;
    for (long i = 0; i < count; ++i)
        pieces.push_back({3 + count - i, height - 64 - 49 * (count - 1 - i), "fx_frame_easy_mid"});
    pieces.push_back({12, 15, "fx_frame_easy_mid"});
    pieces.push_back({3, height - 15, "fx_frame_easy_bottom"});
    return pieces;
}

TEST_F(MacroViewCreateTest, FrameFitsTheEditorHeight) {
    constexpr long kFirst = 100;
    const std::vector<FrameCase> cases = {
        {"three pieces exactly",
         177,
         {{2, 10, "fx_frame_easy_top"},
          {6, 15, "fx_frame_easy_mid"},
          {5, 64, "fx_frame_easy_mid"},
          {4, 113, "fx_frame_easy_mid"},
          {12, 15, "fx_frame_easy_mid"},
          {3, 162, "fx_frame_easy_bottom"}}},
        {"no size", 0, {{2, 10, "fx_frame_easy_top"}, {12, 15, "fx_frame_easy_mid"}, {3, -15, "fx_frame_easy_bottom"}}},
        {"a gap of 23 at the top", 200, ExpectedFrame(200)},
        // Nine pieces: the loop's ids reach the extra piece's id.
        {"nine pieces", 30 + 9 * 49 + 10, ExpectedFrame(30 + 9 * 49 + 10)},
    };
    ASSERT_EQ(cases[2].pieces[1].y, 38);
    BuildPage([&](GMacroViewCreate& page, GView*) {
        for (const FrameCase& frameCase : cases) {
            SCOPED_TRACE(frameCase.name);
            CSizedShell sized(frameCase.height);
            GView* column = page.CreateView(0, 0, 0, 300, 600);
            GMacroViewCreate factory(&sized);
            factory.SetParent(column);
            factory.CreateFrame(kFirst);
            const std::vector<GView*>& made = column->GetChildren();
            ASSERT_EQ(made.size(), frameCase.pieces.size());
            for (size_t i = 0; i < made.size(); ++i) {
                const Piece& piece = frameCase.pieces[i];
                SCOPED_TRACE(testing::Message() << "piece " << i);
                EXPECT_NE(dynamic_cast<GImageView*>(made[i]), nullptr);
                EXPECT_EQ(made[i]->GetId(), kFirst + piece.idOffset);
                EXPECT_EQ(made[i]->GetFrame().left, 10);
                EXPECT_EQ(made[i]->GetFrame().top, piece.y);
                EXPECT_EQ(ImageName(made[i]), piece.image);
            }
        }
    });
    // Pictures only: nothing entered the control table.
    for (long id = kFirst; id < kFirst + 16 && id < kWideControlCount; ++id) EXPECT_EQ(shell_.GetControl(id), nullptr);
}

// ---- Slider rows ----

TEST_F(MacroViewCreateTest, SliderRowLaysOutItsPiecesAndBindsTheParameter) {
    constexpr long kId = 10, kX = 10, kY = 15;
    GFXSliderLinear* slider = nullptr;
    BuildPage([&](GMacroViewCreate& factory, GView* root) {
        slider = factory.CreateSliderRow(kId, kGain, kX, kY, "-12", "+12", false);
        const std::vector<GView*>& made = root->GetChildren();
        ASSERT_EQ(made.size(), 6u);
        EXPECT_EQ(made[0]->GetFrame(), (Rect{116, 29, 236, 37}));
        EXPECT_EQ(ImageName(made[0]), "fx_back_easyview_horiz");
        EXPECT_EQ(made[1], slider);
        EXPECT_EQ(slider->GetFrame(), (Rect{112, 25, 260, 50}));
        EXPECT_EQ(slider->GetTrackStart(0), (GGeoPoint<float>{9, 12}));
        EXPECT_EQ(slider->GetTrackEnd(0), (GGeoPoint<float>{130, 12}));
        EXPECT_EQ(slider->GetTrackRect(), (GGeoRect<float>{16, 0, 123, 25}));
    });
    EXPECT_EQ(shell_.GetControl(kId), slider);
    EXPECT_EQ(slider->GetValueParamId(0), kGain);
    GControl* field = shell_.GetControl(kId + 2);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetFrame(), (Rect{40, 31, 40 + kEditWidth, 31 + kEditHeight}));
    EXPECT_EQ(field->GetValueParamId(0), kGain);
    EXPECT_EQ(shell_.GetControl(kId + 3), nullptr);
    EXPECT_EQ(TextOf(shell_.GetControl(kId + 7)), "Gain");
    EXPECT_EQ(shell_.GetControl(kId + 7)->GetFrame(), (Rect{10, 45, 102, 60}));
    EXPECT_EQ(TextOf(shell_.GetControl(kId + 4)), "-12");
    EXPECT_EQ(shell_.GetControl(kId + 4)->GetFrame(), (Rect{116, 47, 166, 59}));
    EXPECT_EQ(TextOf(shell_.GetControl(kId + 5)), "+12");
    EXPECT_EQ(shell_.GetControl(kId + 5)->GetFrame(), (Rect{200, 47, 250, 59}));
    // The end texts are no targets; captions take no input either.
    for (long id : {kId + 4, kId + 5, kId + 7}) EXPECT_FALSE(shell_.GetControl(id)->IsAnyValueEnabled()) << id;
}

TEST_F(MacroViewCreateTest, MarkAndCentreTextsSetTheirSlider) {
    constexpr long kMarkRow = 10, kCentreRow = 20;
    // The 0 dB step of the gain's 240 steps from -12 dB.
    constexpr long kZeroDb = 120;
    const GGeoPoint<float> mark{60.7f, 22.0f};
    const GGeoPoint<float> origin{70, 12};
    GFXSliderLinear* marked = nullptr;
    GFXSliderLinear* centred = nullptr;
    BuildPage([&](GMacroViewCreate& factory, GView*) {
        marked = factory.CreateSliderRowMark(kMarkRow, kGain, 10, 15, "-12", "0", "+12", &mark, kZeroDb, 0, false);
        centred = factory.CreateSliderRowCentre(kCentreRow, kPan, 10, 64, "L", "C", "R", &origin, 0, false);
    });
    GControl* markText = shell_.GetControl(kMarkRow + 6);
    ASSERT_NE(markText, nullptr);
    // Placed from the slider's corner (112, 25), the point truncated.
    EXPECT_EQ(markText->GetFrame(), (Rect{172, 47, 222, 59}));
    EXPECT_EQ(TextOf(markText), "0");
    marked->SetValue(0, true, true, false, 0, 0);
    Press(*markText);
    EXPECT_EQ(marked->GetValue(0), kZeroDb);
    EXPECT_EQ(shell_.GetController(kGain)->GetStep(), kZeroDb);

    GControl* centreText = shell_.GetControl(kCentreRow + 6);
    ASSERT_NE(centreText, nullptr);
    EXPECT_EQ(centreText->GetFrame(), (Rect{161, 96, 211, 108}));
    EXPECT_EQ(centred->GetOriginPos(0), origin);
    Press(*centreText);
    EXPECT_EQ(centred->GetValue(0), centred->GetMaxValue(0) / 2);
    EXPECT_EQ(shell_.GetController(kPan)->GetStep(), 100);
}

TEST_F(MacroViewCreateTest, AMissingEditPlateIsAResourceError) {
    bool thrown = false;
    BuildPage(
        [&](GMacroViewCreate& factory, GView*) {
            try {
                factory.CreateSliderRow(10, kGain, 10, 15, "", "", false);
            } catch (const GResException& error) {
                thrown = true;
                EXPECT_NE(std::string(error.what()).find("fx_back_easyview_edit"), std::string::npos);
            }
        },
        false);
    EXPECT_TRUE(thrown);
}

// ---- Menu rows ----

TEST_F(MacroViewCreateTest, MenuRowPlacesItsMenuAndCaption) {
    GPopUpMenu* menu = nullptr;
    BuildPage([&](GMacroViewCreate& factory, GView*) {
        EXPECT_FALSE(factory.GetToolTipOption());
        menu = factory.CreateMenuRow(30, kShape, 10, 64);
    });
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(shell_.GetControl(30), menu);
    EXPECT_EQ(menu->GetFrame(), (Rect{115, 74, 263, 99}));
    EXPECT_EQ(menu->GetValueParamId(0), kShape);
    EXPECT_EQ(ImageName(menu), "fx_back_easyview_menu");
    EXPECT_EQ(TextOf(shell_.GetControl(31)), "Shape");
    EXPECT_EQ(shell_.GetControl(31)->GetFrame(), (Rect{10, 74, 102, 89}));
}

// ---- Radio rows ----

struct ButtonCase {
    const char* name;
    long parameter;
    std::vector<std::string> labels;
    bool sideBySide;
};

TEST_F(MacroViewCreateTest, ButtonRowsLieSideBySideForTwoStepsElseStacked) {
    constexpr long kId = 10, kX = 10, kY = 15;
    const std::vector<ButtonCase> cases = {
        {"two steps", kRatio, {"2", "4"}, true},
        {"three steps", kChoice, {"One", "Two", "Three"}, false},
        {"eight steps", kSeven, {"0", "1", "2", "3", "4", "5", "6", "7"}, false},
        // No controller: one button, no texts.
        {"missing", 99, {""}, false},
    };
    for (const ButtonCase& row : cases) {
        SCOPED_TRACE(row.name);
        GControlGroup* group = nullptr;
        BuildPage([&](GMacroViewCreate& factory, GView*) {
            group = factory.CreateButtonRow(kId, row.parameter, kX, kY);
        });
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(shell_.GetControl(kId), group);
        EXPECT_EQ(group->GetMemberCount(), static_cast<long>(row.labels.size()));
        EXPECT_EQ(shell_.GetControl(kId + 1)->GetFrame(), (Rect{10, 25, 102, 40}));
        for (long i = 0; i < static_cast<long>(row.labels.size()); ++i) {
            GControl* button = shell_.GetControl(kId + 2 + 2 * i);
            GControl* label = shell_.GetControl(kId + 3 + 2 * i);
            ASSERT_NE(button, nullptr);
            ASSERT_NE(label, nullptr);
            const float buttonX = row.sideBySide ? kX + 100 + 60 * i : kX + 100;
            const float buttonY = row.sideBySide ? kY + 7 : kY + 7 + 22 * i;
            EXPECT_EQ(button->GetFrame(), (Rect{buttonX, buttonY, buttonX + 20, buttonY + 20})) << i;
            const float labelX = row.sideBySide ? kX + 126 + 60 * i : kX + 128;
            const float labelWidth = row.sideBySide ? 50 : 80;
            EXPECT_EQ(label->GetFrame(), (Rect{labelX, buttonY + 1, labelX + labelWidth, buttonY + 21})) << i;
            EXPECT_EQ(TextOf(label), row.labels[size_t(i)]);
        }
        shell_.CloseEditor();
    }
}

TEST_F(MacroViewCreateTest, ButtonRowGroupsOnlyItsOwnButtons) {
    GControlGroup* group = nullptr;
    BuildPage([&](GMacroViewCreate& factory, GView*) {
        group = factory.CreateButtonRow(10, kChoice, 10, 15);
        // The next row's buttons take the ids a ten-step row would have used.
        factory.CreateButtonRow(18, kRatio, 10, 100);
    });
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetMemberCount(), 3);
    Press(*shell_.GetControl(14));
    EXPECT_EQ(shell_.GetController(kChoice)->GetStep(), 1);
    EXPECT_EQ(shell_.GetController(kRatio)->GetStep(), 0);
    EXPECT_EQ(shell_.GetControl(12)->GetValue(0), -1);
}

// A row built while its parameter stands past the first step opens with
// that step's button on, and a press on the first button goes back to it.
TEST_F(MacroViewCreateTest, ButtonRowOpensOnTheParametersStep) {
    shell_.GetController(kChoice)->SetStep(2, kReasonUser, nullptr);
    GControlGroup* group = nullptr;
    BuildPage([&](GMacroViewCreate& factory, GView*) { group = factory.CreateButtonRow(10, kChoice, 10, 15); });
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetValue(0), 2);
    std::vector<long> members;
    for (long i = 0; i < 3; ++i) members.push_back(shell_.GetControl(12 + 2 * i)->GetValue(0));
    EXPECT_EQ(members, (std::vector<long>{-1, -1, 2}));
    Press(*shell_.GetControl(12));
    EXPECT_EQ(shell_.GetController(kChoice)->GetStep(), 0);
}

TEST_F(MacroViewCreateTest, ButtonRowOfElevenStepsOrMoreMakesNoGroup) {
    GControlGroup* group = reinterpret_cast<GControlGroup*>(1);
    BuildPage([&](GMacroViewCreate& factory, GView*) { group = factory.CreateButtonRow(10, kHigh, 10, 15); });
    EXPECT_EQ(group, nullptr);
    EXPECT_EQ(shell_.GetControl(10), nullptr);
    // All 101 buttons and labels are there, unbound.
    GControl* last = shell_.GetControl(10 + 2 + 2 * 100);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->GetValueParamId(0), 0);
    EXPECT_EQ(TextOf(shell_.GetControl(10 + 3 + 2 * 100)), "100");
}

}  // namespace
