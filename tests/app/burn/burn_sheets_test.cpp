// The burn's sheets on real widgets: the setup sheet on the document window
// lists the disc-image recorder with its speeds and medium, refuses a copies
// text that is not a number, and Burn starts the burn whose progress sheet
// shows what is written and goes when the image is done; Cancel burns
// nothing.

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <thread>

#include "app/burn/burn_progress_sheet.h"
#include "app/burn/burn_setup_sheet.h"
#include "app/burn/burn_window_host.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/file_manager.h"
#include "platform/appkit/view_impl.h"
#include "tests/app/burn/burn_fixture.h"
#include "tests/platform/appkit/gui_fixture.h"

namespace burn_test {
namespace {

constexpr const char* kProgram = "app_burn_gui_tests";

class TestWindowHost : public SvBurnWindowHost {
public:
    explicit TestWindowHost(const fs::path& dir)
        : SvBurnWindowHost([](void* window) { return static_cast<platform::appkit::Window*>(window); }),
          folder(dir),
          defaults(dir / "prefs.plist") {
        setListsDrives(false);
    }
    platform::foundation::UserDefaults& userDefaults() override { return defaults; }
    std::optional<fs::path> cacheFolder() override { return folder / "cache"; }

    fs::path folder;
    platform::foundation::UserDefaults defaults;
};

// A layout burned from the document window, its audio handed out slowly
// enough for the progress sheet to show the tracks being written.
class WindowController : public LayoutController {
public:
    class SlowProducer : public QuietProducer {
    public:
        using QuietProducer::QuietProducer;
        void getCddaData(int64_t offset, int64_t frames, uint8_t* buffer) override {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            QuietProducer::getCddaData(offset, frames, buffer);
        }
    };
    explicit WindowController(platform::appkit::Window& window) : m_window(window) {}

protected:
    void* mainDocWindow() override { return &m_window; }
    std::unique_ptr<SvBurnProducer> createBurnProducer() override {
        return std::make_unique<SlowProducer>(tracks.back().absTime + tracks.back().length);
    }

private:
    platform::appkit::Window& m_window;
};

class BurnSheetsTest : public testing::Test {
protected:
    void SetUp() override {
        guitest::application();
        dir = freshDir(std::string("sheets-") + testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir / "cache");
        host = std::make_unique<TestWindowHost>(dir);
        recorder = std::make_shared<platform::discrecording::ImageRecorder>(dir, "disc");
        host->setExtraRecorders({recorder});
        SvBurn_SetHost(host.get());
        SvBurnSetupPanel::resetRememberedStates();
        docWindow = std::make_unique<platform::appkit::Window>(platform::appkit::Size{640, 420},
                                                               platform::appkit::WindowStyle::titled);
        docWindow->setTitle("Album");
        docWindow->orderFront();
        controller = std::make_unique<WindowController>(*docWindow);
        controller->tracks = tracksOf(2, 5);
    }
    void TearDown() override {
        controller.reset();
        SvBurn_SetHost(nullptr);
        host.reset();
    }
    static QPushButton* button(platform::appkit::Window& window, const QString& title) {
        for (QPushButton* found : platform::appkit::widgetOf(window)->findChildren<QPushButton*>())
            if (found->text() == title) return found;
        return nullptr;
    }

    fs::path dir;
    std::unique_ptr<TestWindowHost> host;
    std::shared_ptr<platform::discrecording::ImageRecorder> recorder;
    std::unique_ptr<platform::appkit::Window> docWindow;
    std::unique_ptr<WindowController> controller;
};

TEST_F(BurnSheetsTest, BurnFromTheSetupSheetWritesTheImageUnderItsProgressSheet) {
    controller->doStartBurnSeries();
    SvBurnSetupSheet* setup = host->setupSheet();
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(docWindow->attachedSheet(), &setup->window());
    // One recorder: its name in the field, the pop-up hidden.
    EXPECT_EQ(setup->deviceName().text(), "Disc Image");
    EXPECT_FALSE(setup->deviceName().isHidden());
    EXPECT_TRUE(setup->devicePopup().isHidden());
    EXPECT_EQ(setup->writeCdText().text(), "Supported");
    EXPECT_EQ(setup->writeIsrc().text(), "Supported");
    EXPECT_EQ(setup->writeIndexes().text(), "Supported");
    // Maximum, then the recorder's speeds (the separator is no item); the
    // recorder's current speed is chosen.
    ASSERT_EQ(setup->speedPopup().itemCount(), 3);
    EXPECT_EQ(setup->speedPopup().itemTitle(0), "Maximum Speed");
    EXPECT_EQ(setup->speedPopup().itemTitle(1), "4x");
    EXPECT_EQ(setup->speedPopup().itemTitle(2), "8x");
    EXPECT_EQ(setup->speedPopup().selectedTitle(), "8x");
    // 80 minutes of blank disc: 360000 blocks.
    EXPECT_EQ(setup->userMessage().text(), "Click Burn to start...\n\nMedia Capacity: 80:00:00 (360000 blocks)");
    EXPECT_TRUE(setup->okButton().isEnabled());
    EXPECT_FALSE(setup->testBurn().isChecked());
    EXPECT_TRUE(setup->underrunProt().isChecked());

    // A letter in the copies field is refused; digits are taken.
    auto* copies = static_cast<QLineEdit*>(platform::appkit::widgetOf(setup->numberOfCopies()));
    copies->selectAll();
    QTest::keyClicks(copies, "x");
    EXPECT_EQ(setup->numberOfCopies().text(), "1");
    // The user picks 4x.
    auto* speeds = static_cast<QComboBox*>(platform::appkit::widgetOf(setup->speedPopup()));
    const int row = speeds->findText("4x");
    speeds->setCurrentIndex(row);
    emit speeds->activated(row);
    EXPECT_TRUE(setup->window().saveSnapshot(guitest::outputFolder(kProgram) / "burn-setup-sheet.png"));

    QPushButton* burn = button(setup->window(), "Burn");
    ASSERT_NE(burn, nullptr);
    QTest::mouseClick(burn, Qt::LeftButton);
    // The controller is told once the click is over.
    ASSERT_TRUE(QTest::qWaitFor([&] { return host->progressSheet() != nullptr; }, 5000));
    SvBurnProgressSheet* progress = host->progressSheet();
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(docWindow->attachedSheet(), &progress->window());
    EXPECT_EQ(progress->button().title(), "Abort");
    EXPECT_FALSE(progress->button().isEnabled());

    // At the end a message names the image's folder; its second button asks
    // the file manager to show the image.
    std::vector<std::string> shownUris;
    platform::appkit::setFileManagerSeam([&](const std::vector<std::string>& uris) {
        shownUris = uris;
        return true;
    });
    std::string imageMessage;
    std::function<void(QWidget*)> answerImageMessage = [&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) return guitest::whenModalShown(answerImageMessage);  // a sheet, not the message yet
        imageMessage = box->text().toStdString();
        guitest::saveScreenshot(box, kProgram, "burn-disc-image-saved");
        QTest::mouseClick(box->findChild<QPushButton*>("alertButton2"), Qt::LeftButton);
    };
    guitest::whenModalShown(answerImageMessage);

    std::vector<std::string> statuses;
    bool shot = false;
    const bool ended = QTest::qWaitFor(
        [&] {
            if (controller->seriesEnded > 0) return true;
            if (SvBurnProgressSheet* sheet = host->progressSheet()) {
                const std::string status = sheet->statusState().text();
                if (statuses.empty() || statuses.back() != status) statuses.push_back(status);
                if (!shot && status.rfind("Writing Track 2", 0) == 0)
                    shot = sheet->window().saveSnapshot(guitest::outputFolder(kProgram) / "burn-progress-sheet.png");
            }
            return false;
        },
        30000);
    ASSERT_TRUE(ended);
    EXPECT_TRUE(shot);
    EXPECT_NE(std::find(statuses.begin(), statuses.end(), "Writing Track 1 of 2"), statuses.end());
    EXPECT_NE(std::find(statuses.begin(), statuses.end(), "Writing Track 2 of 2"), statuses.end());
    EXPECT_EQ(host->progressSheet(), nullptr);
    EXPECT_EQ(docWindow->attachedSheet(), nullptr);
    EXPECT_FALSE(SvBurnController::isBurningAnywhere());
    // Two tracks of 5 seconds, the first pause implied: 10 seconds of
    // 16-bit stereo.
    EXPECT_EQ(fs::file_size(recorder->imagePath()), 10u * 44100 * 4);
    EXPECT_TRUE(fs::exists(recorder->cuePath()));
    EXPECT_EQ(imageMessage, "The disc image \"" + recorder->imagePath().filename().string() +
                                "\" was saved in the folder \"" + recorder->imagePath().parent_path().string() + "\".");
    EXPECT_EQ(shownUris, std::vector<std::string>{platform::appkit::fileUriOf(recorder->imagePath())});
    platform::appkit::setFileManagerSeam(nullptr);
    // The speed chosen is remembered with the recorder.
    EXPECT_EQ(SvBurnPrefs::lastUsedRecorderName(), "Disc Image");
    EXPECT_EQ(SvBurnPrefs::lastUsedRecorderSpeed(), 4 * platform::discrecording::kSpeedCD1x);
}

TEST_F(BurnSheetsTest, CancelInTheSetupSheetBurnsNothing) {
    controller->doStartBurnSeries();
    SvBurnSetupSheet* setup = host->setupSheet();
    ASSERT_NE(setup, nullptr);
    QPushButton* cancel = button(setup->window(), "Cancel");
    ASSERT_NE(cancel, nullptr);
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return controller->seriesEnded == 1; }, 5000));
    EXPECT_EQ(host->setupSheet(), nullptr);
    EXPECT_EQ(host->progressSheet(), nullptr);
    EXPECT_EQ(docWindow->attachedSheet(), nullptr);
    EXPECT_FALSE(fs::exists(recorder->imagePath()));
}

TEST_F(BurnSheetsTest, SeveralRecordersAreOfferedInAPopUpAndTheChoiceIsReserved) {
    auto second = std::make_shared<FakeRecorder>("Disc Image", dir);
    second->state.media->blank = false;
    host->setExtraRecorders({recorder, second});
    controller->doStartBurnSeries();
    SvBurnSetupSheet* setup = host->setupSheet();
    ASSERT_NE(setup, nullptr);
    EXPECT_TRUE(setup->deviceName().isHidden());
    EXPECT_FALSE(setup->devicePopup().isHidden());
    ASSERT_EQ(setup->devicePopup().itemCount(), 2);
    EXPECT_EQ(setup->devicePopup().itemTitle(1), "Disc Image [1]");
    EXPECT_EQ(setup->devicePopup().selectedIndex(), 0);

    auto* popup = static_cast<QComboBox*>(platform::appkit::widgetOf(setup->devicePopup()));
    popup->setCurrentIndex(1);
    emit popup->activated(1);
    EXPECT_TRUE(second->reserved);
    EXPECT_EQ(setup->userMessage().text(), "Please insert a blank disc");
    EXPECT_FALSE(setup->okButton().isEnabled());
    EXPECT_TRUE(setup->window().saveSnapshot(guitest::outputFolder(kProgram) / "burn-setup-two-recorders.png"));
    // A medium that becomes blank is seen at the next look at the recorder.
    second->state.media->blank = true;
    setup->poll(false);
    EXPECT_EQ(setup->userMessage().text(), "Click Burn to start...\n\nMedia Capacity: 80:00:00 (360000 blocks)");
    EXPECT_TRUE(setup->okButton().isEnabled());
    setup->cancelButton().performClick();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !second->reserved; }, 5000));
}

TEST_F(BurnSheetsTest, ASeriesOfTwoCopiesAsksForTheSecondDiscAfterTheFirstIsWritten) {
    controller->doStartBurnSeries();
    SvBurnSetupSheet* first = host->setupSheet();
    ASSERT_NE(first, nullptr);
    auto* copies = static_cast<QLineEdit*>(platform::appkit::widgetOf(first->numberOfCopies()));
    copies->selectAll();
    QTest::keyClicks(copies, "2");
    EXPECT_EQ(first->numberOfCopies().text(), "2");
    first->okButton().performClick();

    std::string statusWhileWriting;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (SvBurnProgressSheet* sheet = host->progressSheet())
                if (sheet->statusState().text().rfind("Writing Track", 0) == 0)
                    statusWhileWriting = sheet->statusState().text();
            return host->progressSheet() == nullptr && host->setupSheet() != nullptr;
        },
        30000));
    EXPECT_EQ(statusWhileWriting.substr(statusWhileWriting.find('\n')), "\n\nDisc 1 of 2");
    SvBurnSetupSheet* second = host->setupSheet();
    EXPECT_EQ(docWindow->attachedSheet(), &second->window());
    EXPECT_EQ(second->userMessage().text(),
              "Click Burn to start...\n\nMedia Capacity: 80:00:00 (360000 blocks)\n\nDisc 2 of 2");
    EXPECT_FALSE(second->numberOfCopies().isEnabled());
    EXPECT_TRUE(fs::exists(recorder->imagePath()));
    // The series ends here, with the message of the image the first copy
    // wrote; OK closes it.
    std::string imageMessage;
    std::function<void(QWidget*)> closeImageMessage = [&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) return guitest::whenModalShown(closeImageMessage);
        imageMessage = box->text().toStdString();
        QTest::mouseClick(box->findChild<QPushButton*>("alertButton1"), Qt::LeftButton);
    };
    guitest::whenModalShown(closeImageMessage);
    second->cancelButton().performClick();
    EXPECT_TRUE(QTest::qWaitFor([&] { return controller->seriesEnded == 1; }, 5000));
    EXPECT_EQ(imageMessage.rfind("The disc image \"" + recorder->imagePath().filename().string() + "\" was saved", 0), 0u);
    EXPECT_EQ(docWindow->attachedSheet(), nullptr);
}

}  // namespace
}  // namespace burn_test
