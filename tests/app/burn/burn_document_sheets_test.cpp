// A document burned through the sheets of real windows: a document whose
// regions were changed is first rendered under the batch's progress sheet,
// then written under the burn's progress sheet, both on the document's
// window, and the rendered file goes with the series.

#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/burn/burn_doc_controller.h"
#include "app/burn/burn_progress_sheet.h"
#include "app/burn/burn_setup_sheet.h"
#include "app/burn/burn_window_host.h"
#include "app/playback/batch/batch_progress.h"
#include "app/playback/batch/batch_progress_sheet.h"
#include "app/playback/batch/batch_window_host.h"
#include "app/document/region.h"
#include "platform/appkit/controls.h"
#include "platform/discrecording/image_recorder.h"
#include "tests/app/playback/batch/batch_doc_fixture.h"
#include "tests/platform/appkit/gui_fixture.h"

namespace {

namespace fs = std::filesystem;

platform::appkit::Window* asWindow(void* handle) { return static_cast<platform::appkit::Window*>(handle); }

class DocumentBurnHost : public SvBurnWindowHost {
public:
    explicit DocumentBurnHost(const fs::path& dir) : SvBurnWindowHost(asWindow), folder(dir), defaults(dir / "burn.plist") {
        setListsDrives(false);
    }
    platform::foundation::UserDefaults& userDefaults() override { return defaults; }
    std::optional<fs::path> cacheFolder() override { return folder / "cache"; }
    fs::path folder;
    platform::foundation::UserDefaults defaults;
};

class DocumentBatchHost : public SvBatchWindowHost {
public:
    explicit DocumentBatchHost(const fs::path& prefs) : SvBatchWindowHost(asWindow), defaults(prefs) {}
    platform::foundation::UserDefaults* userDefaults() override { return &defaults; }
    void stopPlaying() override {}
    platform::foundation::UserDefaults defaults;
};

class DocumentBurnSheetsTest : public batch_test::BatchDocTest {
protected:
    void SetUp() override {
        guitest::application();
        BatchDocTest::SetUp();
        fs::create_directories(outDir / "cache");
        batchHost = std::make_unique<DocumentBatchHost>(outDir / "batch.plist");
        SvBatch_SetHost(batchHost.get());
        burnHost = std::make_unique<DocumentBurnHost>(outDir);
        recorder = std::make_shared<platform::discrecording::ImageRecorder>(outDir, "disc");
        burnHost->setExtraRecorders({recorder});
        SvBurn_SetHost(burnHost.get());
        docWindow = std::make_unique<platform::appkit::Window>(platform::appkit::Size{640, 420},
                                                               platform::appkit::WindowStyle::titled);
        docWindow->orderFront();
    }
    void TearDown() override {
        SvBurn_SetHost(nullptr);
        burnHost.reset();
        SvBatch_SharedProgress(true).setView(nullptr);
        SvBatch_SharedProgress(false).setView(nullptr);
        BatchDocTest::TearDown();
        batchHost.reset();
    }

    SvDocData doc;
    std::unique_ptr<DocumentBatchHost> batchHost;
    std::unique_ptr<DocumentBurnHost> burnHost;
    std::shared_ptr<platform::discrecording::ImageRecorder> recorder;
    std::unique_ptr<platform::appkit::Window> docWindow;
};

TEST_F(DocumentBurnSheetsTest, AChangedDocumentIsRenderedThenWrittenUnderTheSheetsOfItsWindow) {
    fill(doc, {{44100 * 5, 88200}});
    doc.rgnArray()[0]->setGain(0.5, 0);
    doc.rgnArray()[0]->setGain(0.5, 1);
    ASSERT_TRUE(doc.hasToBeCachedBeforeBurning());
    int ended = 0;
    // The burn names the window by the handle the window layer's window is.
    SvBurnDocController controller(reinterpret_cast<SvDocWindow*>(docWindow.get()), &doc, [&] { ++ended; });
    controller.doStartBurnSeries();
    SvBurnSetupSheet* setup = burnHost->setupSheet();
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(docWindow->attachedSheet(), &setup->window());

    // Watches the sheets on the document window, also while the render runs.
    std::string renderHeader;
    bool sawBurnProgress = false;
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (SvProgressSheet* sheet = batchHost->progressSheet(true))
            if (sheet->window() && docWindow->attachedSheet() == sheet->window())
                renderHeader = sheet->headerField()->text();
        if (SvBurnProgressSheet* sheet = burnHost->progressSheet())
            if (docWindow->attachedSheet() == &sheet->window()) sawBurnProgress = true;
    });
    watch.start();
    // The burn ends with the message of the image it wrote; OK closes it.
    bool imageMessageShown = false;
    std::function<void(QWidget*)> closeImageMessage = [&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) return guitest::whenModalShown(closeImageMessage);
        imageMessageShown = true;
        QTest::mouseClick(box->findChild<QPushButton*>("alertButton1"), Qt::LeftButton);
    };
    guitest::whenModalShown(closeImageMessage);
    setup->okButton().performClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended == 1; }, 60000));
    EXPECT_TRUE(imageMessageShown);
    watch.stop();

    EXPECT_EQ(renderHeader, "Bouncing Senvola Document \"" + doc.docName() + "\"");
    EXPECT_TRUE(sawBurnProgress);
    EXPECT_EQ(docWindow->attachedSheet(), nullptr);
    EXPECT_EQ(fs::file_size(recorder->imagePath()), 5u * 44100 * 4 / 588 * 588);
    // The rendered disc went with the series; the engine is free again.
    EXPECT_TRUE(fs::is_empty(outDir / "cache"));
    EXPECT_FALSE(SvEngine_IsBusy());
}

}  // namespace
