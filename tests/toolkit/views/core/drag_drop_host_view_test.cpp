// Drag and drop on a root view in a real host view, off screen: drags from
// outside arrive as Qt's drag events carrying MIME data, and a drag started
// from a view is built as a real QDrag, looked at before it would run.

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/appkit/toolkit_host_drag.h"
#include "platform/appkit/toolkit_host_view.h"
#include "platform/appkit/view_impl.h"
#include "platform/appkit/window.h"
#include "tests/platform/appkit/gui_fixture.h"
#include "tests/toolkit/views/core/drag_drop_listener.h"
#include "tests/toolkit/views/core/view_spy.h"
#include "toolkit/views/core/drag_source.h"
#include "toolkit/views/core/drop_target.h"

namespace {

namespace appkit = platform::appkit;
namespace fs = std::filesystem;

constexpr GRGB kRed(255, 255, 0, 0);
constexpr GRGB kBlue(255, 0, 0, 255);

// Two views side by side that overlap in x 80..120, each with a drop target:
// "A" takes file names, "B" file names and strings (its listener names them
// as a set: file names first). A is registered first.
class DragDropHostViewTest : public guitest::GuiTest {
protected:
    DragDropHostViewTest()
        : listenerA_(&log_, "A", {GDrag::FileNamesType()}),
          listenerB_(&log_, "B", {GDrag::StringType(), GDrag::FileNamesType()}) {
        // The application comes before the first widget.
        guitest::application();
        GView::TInfo info;
        info.Set(0, 0, 0, 200, 100, true, true, false, false, false, false);
        root_ = std::make_unique<GBaseView>(info);
        viewA_ = new CLoggingView(root_.get(), 1, {0, 0, 120, 100}, nullptr, "a", kRed);
        viewB_ = new CLoggingView(root_.get(), 2, {80, 0, 200, 100}, nullptr, "b", kBlue);
        targetA_ = AddTarget(viewA_, listenerA_);
        targetB_ = AddTarget(viewB_, listenerB_);
        root_->Open(true, true, true);

        window_ = std::make_unique<appkit::Window>(appkit::Size{200, 100}, appkit::WindowStyle::titled);
        view_ = window_->contentView().addSubview(
            std::make_unique<appkit::ToolkitHostView>(appkit::Rect{{0, 0}, {200, 100}}));
        root_->AttachToHost(view_);
        window_->orderFront();
        widget_ = appkit::widgetOf(*view_);

        folder_ = fs::temp_directory_path() / ("senvola-drag-drop-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        file_ = folder_ / "take.wav";
        std::ofstream(file_) << "RIFF";
    }
    ~DragDropHostViewTest() override {
        root_->AttachToHost(static_cast<appkit::ToolkitHostView*>(nullptr));
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    GDropTarget* AddTarget(GView* view, CDragListener& listener) {
        auto* target = new GDropTarget(view->GetId(), "target");
        target->GetSender().AddListener(&listener);
        view->Attach(target, nullptr, true);
        root_->AddDropTarget(target);
        return target;
    }

    QColor PixelAt(int x, int y) const { return appkit::widgetOf(*window_)->grab().toImage().pixelColor(x, y); }

    static std::unique_ptr<QMimeData> Urls(const QList<QUrl>& urls) {
        auto mime = std::make_unique<QMimeData>();
        mime->setUrls(urls);
        return mime;
    }
    QUrl FileUrl() const { return QUrl::fromLocalFile(QString::fromStdString(file_.string())); }

    // Each answers whether the view accepted the event.
    bool Enter(const QMimeData& mime, QPoint at) {
        QDragEnterEvent event(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget_, &event);
        return event.isAccepted();
    }
    bool Move(const QMimeData& mime, QPoint at) {
        QDragMoveEvent event(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget_, &event);
        return event.isAccepted();
    }
    bool Drop(const QMimeData& mime, QPoint at) {
        QDropEvent event(QPointF(at), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget_, &event);
        return event.isAccepted();
    }
    void Leave() {
        QDragLeaveEvent event;
        QApplication::sendEvent(widget_, &event);
    }

    std::vector<std::string> log_;
    CDragListener listenerA_, listenerB_;
    std::unique_ptr<GBaseView> root_;
    CLoggingView* viewA_;
    CLoggingView* viewB_;
    GDropTarget* targetA_;
    GDropTarget* targetB_;
    std::unique_ptr<appkit::Window> window_;
    appkit::ToolkitHostView* view_;
    QWidget* widget_;
    fs::path folder_, file_;
};

TEST_F(DragDropHostViewTest, ShownRootRegistersEveryTargetsTypesInOrderAndHidingWithdrawsThem) {
    const std::vector<std::string> all{GDrag::FileNamesType(), GDrag::FileNamesType(), GDrag::StringType()};
    EXPECT_EQ(view_->dropTypes(), all);
    EXPECT_TRUE(widget_->acceptDrops());
    root_->Hide(false);
    EXPECT_TRUE(view_->dropTypes().empty());
    EXPECT_FALSE(widget_->acceptDrops());
    const auto mime = Urls({FileUrl()});
    EXPECT_FALSE(Enter(*mime, {50, 50})) << "a hidden editor takes nothing";
    root_->Show(false);
    EXPECT_EQ(view_->dropTypes(), all);
}

TEST_F(DragDropHostViewTest, FirstAcceptingTargetWinsAndTheOneLeftGetsOneExitBeforeTheNextEnters) {
    const auto mime = Urls({FileUrl()});
    ASSERT_TRUE(Enter(*mime, {100, 50}));  // over both: A was registered first
    EXPECT_EQ(log_, (std::vector<std::string>{"A:3", "A:4"}));
    EXPECT_TRUE(targetA_->IsActive());
    // The entered target lays its highlight over its view: a white fill at
    // alpha 40 over the red.
    root_->RunUpdate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return PixelAt(20, 50) == QColor(255, 40, 40); }, 2000))
        << PixelAt(20, 50).name().toStdString();
    guitest::saveScreenshot(appkit::widgetOf(*window_), "toolkit_views_drag_drop_gui_tests", "drop-highlight");
    log_.clear();

    ASSERT_TRUE(Move(*mime, {110, 50}));
    EXPECT_EQ(log_, (std::vector<std::string>{"A:3", "A:5"})) << "staying over A updates it";
    log_.clear();

    ASSERT_TRUE(Move(*mime, {150, 50}));  // only over B now
    EXPECT_EQ(log_, (std::vector<std::string>{"B:3", "A:8", "B:4"}));
    EXPECT_FALSE(targetA_->IsActive());
    EXPECT_TRUE(targetB_->IsActive());
    root_->RunUpdate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return PixelAt(20, 50) == QColor(255, 0, 0); }, 2000))
        << "A's highlight goes when the drag leaves it";
    log_.clear();

    ASSERT_TRUE(Drop(*mime, {160, 40}));
    EXPECT_EQ(log_, (std::vector<std::string>{"B:6", "B:7"}));
    EXPECT_FALSE(targetB_->IsActive());
    // The dragged file reached B's listener, keyed by the type B accepted,
    // at the drop's place in root coordinates.
    ASSERT_EQ(listenerB_.dropped.size(), 1u);
    const GDrag::Item* names = nullptr;
    if (auto found = listenerB_.dropped.find(GDrag::FileNamesType()); found != listenerB_.dropped.end())
        names = &found->second;
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(GDrag::GetStringList(names), std::vector<std::string>{file_.string()});
    EXPECT_EQ(listenerB_.dropLocation, GGeoPoint<float>(160, 40));
    EXPECT_TRUE(listenerA_.dropped.empty());
}

TEST_F(DragDropHostViewTest, DataIsKeyedByTheOneTypeTheTargetAccepted) {
    // Text and a file at once over B: the drop holds the first of B's types
    // alone.
    auto mime = Urls({FileUrl()});
    mime->setData(appkit::kUtf8TextMime, QByteArray("gain 3 dB"));
    ASSERT_TRUE(Enter(*mime, {150, 50}));
    ASSERT_TRUE(Drop(*mime, {150, 50}));
    ASSERT_EQ(listenerB_.dropped.size(), 1u);
    EXPECT_EQ(listenerB_.dropped.begin()->first, GDrag::FileNamesType());

    // A string alone: only B takes it, under the string type.
    log_.clear();
    QMimeData text;
    text.setData(appkit::kUtf8TextMime, QByteArray("gain 3 dB"));
    // Over A only, which does not take strings: welcome on entering, so
    // that moves follow, but refused at the place.
    EXPECT_TRUE(Enter(text, {50, 50}));
    EXPECT_FALSE(Move(text, {60, 50}));
    EXPECT_TRUE(log_.empty()) << "A is not asked about a type it does not take";
    EXPECT_FALSE(targetA_->IsActive());
    ASSERT_TRUE(Move(text, {150, 50}));
    ASSERT_TRUE(Drop(text, {150, 50}));
    ASSERT_EQ(listenerB_.dropped.size(), 1u);
    EXPECT_EQ(listenerB_.dropped.begin()->first, GDrag::StringType());
    EXPECT_EQ(listenerB_.dropped.begin()->second.strings, std::vector<std::string>{"gain 3 dB"});
}

TEST_F(DragDropHostViewTest, OnlyLocalRegularFilesCountAsDroppedFiles) {
    const fs::path link = folder_ / "link-to-folder";
    fs::create_directory_symlink(folder_, link);
    const struct {
        const char* what;
        QUrl url;
    } refused[] = {
        {"a remote address", QUrl("https://example.com/take.wav")},
        {"a file on another host", QUrl("file://otherhost/take.wav")},
        {"a folder", QUrl::fromLocalFile(QString::fromStdString(folder_.string()))},
        {"a link to a folder", QUrl::fromLocalFile(QString::fromStdString(link.string()))},
        {"a device", QUrl::fromLocalFile("/dev/null")},
        {"a missing file", QUrl::fromLocalFile(QString::fromStdString((folder_ / "gone.wav").string()))},
    };
    for (const auto& entry : refused) {
        SCOPED_TRACE(entry.what);
        log_.clear();
        const auto mime = Urls({entry.url});
        EXPECT_FALSE(Enter(*mime, {100, 50}));
        EXPECT_FALSE(Drop(*mime, {100, 50}));
        EXPECT_TRUE(log_.empty());
    }
    // Beside a good file the bad entries are left out.
    const auto mixed = Urls({QUrl("https://example.com/x.wav"), FileUrl(),
                             QUrl::fromLocalFile(QString::fromStdString(folder_.string()))});
    ASSERT_TRUE(Enter(*mixed, {50, 50}));
    ASSERT_TRUE(Drop(*mixed, {50, 50}));
    EXPECT_EQ(GDrag::GetStringList(&listenerA_.dropped[GDrag::FileNamesType()]),
              std::vector<std::string>{file_.string()});
}

TEST_F(DragDropHostViewTest, ARefusingListenerAndADragThatLeavesEndWithoutADrop) {
    listenerA_.operation = appkit::kDragNone;
    const auto mime = Urls({FileUrl()});
    EXPECT_TRUE(Enter(*mime, {50, 50}));
    EXPECT_FALSE(Move(*mime, {60, 50}));
    EXPECT_EQ(log_, (std::vector<std::string>{"A:3", "A:3"})) << "a refused test enters nothing";
    EXPECT_FALSE(targetA_->IsActive());

    log_.clear();
    ASSERT_TRUE(Move(*mime, {150, 50}));
    Leave();
    EXPECT_EQ(log_, (std::vector<std::string>{"B:3", "B:4", "B:8"})) << ::testing::PrintToString(log_);
    EXPECT_FALSE(targetB_->IsActive());
    EXPECT_EQ(root_->GetCurrentDropTarget(), nullptr);
}

// A drop never asks the source to remove its original while a copy would
// do, whatever the keys propose; a source that only moves gets a move.
TEST_F(DragDropHostViewTest, ADropIsTakenAsACopyWhenTheSourceAllowsOne) {
    listenerA_.operation = appkit::kDragCopy | appkit::kDragMove;
    const auto mime = Urls({FileUrl()});
    const struct {
        Qt::DropActions possible;
        Qt::DropAction taken;
    } cases[] = {{Qt::MoveAction | Qt::CopyAction, Qt::CopyAction}, {Qt::MoveAction, Qt::MoveAction},
                 {Qt::LinkAction, Qt::IgnoreAction}};
    for (const auto& c : cases) {
        QDragEnterEvent enter(QPoint(30, 30), c.possible, mime.get(), Qt::LeftButton, Qt::ShiftModifier);
        QApplication::sendEvent(widget_, &enter);
        QDropEvent drop(QPointF(30, 30), c.possible, mime.get(), Qt::LeftButton, Qt::ShiftModifier);
        QApplication::sendEvent(widget_, &drop);
        EXPECT_EQ(drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction, c.taken) << int(c.possible);
    }
}

TEST(DragDataFromMime, FileContentsCountOnlyUpToTheCap) {
    QMimeData mime;
    mime.setData(appkit::kBytesMime, QByteArray(10, 'x'));
    EXPECT_EQ(appkit::dragDataFromMime(mime, 10).at(GDrag::FileContentsType()).bytes.size(), 10u);
    EXPECT_EQ(appkit::dragDataFromMime(mime, 9).count(GDrag::FileContentsType()), 0u);
}

// A view dragged from: its listener offers a file and a string.
class DragSourceHostViewTest : public DragDropHostViewTest {
protected:
    DragSourceHostViewTest() : sourceListener_(&log_, "S", {}) {
        source_ = new GDragSource(7, "source");
        source_->SetTriggerMessage(kViewMouseDown);
        source_->GetSender().AddListener(&sourceListener_);
        viewA_->Attach(source_, nullptr, true);
        root_->AddDragSource(source_);
        sourceListener_.offered[GDrag::FileNamesType()].strings = {file_.string()};
        sourceListener_.offered[GDrag::StringType()].strings = {"take one"};
        appkit::setDragRunner([this](QDrag& drag, Qt::DropActions actions) {
            formats_ = drag.mimeData()->formats();
            urls_ = drag.mimeData()->urls();
            text_ = drag.mimeData()->data(appkit::kUtf8TextMime);
            actions_ = actions;
            image_ = drag.pixmap().toImage();
            return Qt::CopyAction;
        });
    }
    ~DragSourceHostViewTest() override { appkit::setDragRunner(nullptr); }

    CDragListener sourceListener_;
    GDragSource* source_;
    std::optional<QStringList> formats_;
    QList<QUrl> urls_;
    QByteArray text_;
    Qt::DropActions actions_;
    QImage image_;
};

TEST_F(DragSourceHostViewTest, APressStartsADragWithEveryTypeDeclaredOfferingCopy) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return root_->GetScreenImage().Get() != nullptr; }, 2000));
    QTest::mousePress(widget_, Qt::LeftButton, {}, QPoint(30, 40));
    ASSERT_TRUE(formats_.has_value()) << "no drag was started";
    EXPECT_TRUE(formats_->contains(appkit::kUriListMime));
    EXPECT_TRUE(formats_->contains(appkit::kUtf8TextMime));
    EXPECT_EQ(urls_, QList<QUrl>{FileUrl()});
    EXPECT_EQ(text_, QByteArray("take one"));
    EXPECT_EQ(actions_, Qt::CopyAction);
    // The image is the view (red) under the source's white fill at alpha 50,
    // faded to 0.8 of its opacity.
    ASSERT_EQ(image_.size(), QSize(120, 100));
    const QColor pixel = image_.pixelColor(60, 50);
    EXPECT_NEAR(pixel.red(), 255, 2);
    EXPECT_NEAR(pixel.green(), 50, 3);
    EXPECT_NEAR(pixel.alpha(), 204, 3);
    image_.save(QString::fromStdString((guitest::outputFolder("toolkit_views_drag_drop_gui_tests") /
                                        "drag-image.png").string()));
    // The drag took the release: the view hears it, the source is done.
    EXPECT_FALSE(source_->IsActive());
    EXPECT_EQ(root_->GetCurrentDrag().Get(), nullptr);
}

TEST_F(DragSourceHostViewTest, TheDragImageIsScaledOnce) {
    source_->SetScale(0.5f);
    QTest::mousePress(widget_, Qt::LeftButton, {}, QPoint(30, 40));
    ASSERT_TRUE(formats_.has_value());
    EXPECT_EQ(image_.size(), QSize(60, 50));
}

TEST_F(DragSourceHostViewTest, AListenerThatOffersNothingStartsNoDrag) {
    sourceListener_.offered.clear();
    QTest::mousePress(widget_, Qt::LeftButton, {}, QPoint(30, 40));
    EXPECT_FALSE(formats_.has_value());
    EXPECT_TRUE(source_->IsActive()) << "active until the press ends";
    QTest::mouseRelease(widget_, Qt::LeftButton, {}, QPoint(30, 40));
    EXPECT_FALSE(source_->IsActive());
}

}  // namespace
