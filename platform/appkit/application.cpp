#include "platform/appkit/application.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDesktopServices>
#include <QSocketNotifier>
#include <QTimer>
#include <QUrl>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <unistd.h>
#include <vector>

#include "platform/appkit/menu.h"
#include "platform/foundation/run_loop.h"

namespace platform::appkit {

namespace {

Application* sharedApplication = nullptr;
int signalPipe[2] = {-1, -1};

void onQuitSignal(int) {
  const char byte = 1;
  // Only async-signal-safe work here: the event loop reads the pipe.
  [[maybe_unused]] ssize_t written = ::write(signalPipe[1], &byte, 1);
}

// Timers of the main run loop as Qt timers, so that they also fire while a
// modal window runs its own loop.
class EventLoopRunLoop final : public foundation::RunLoop {
 public:
  foundation::TimerId addTimer(std::chrono::milliseconds delay, std::chrono::milliseconds repeatInterval,
                               Callback callback) override {
    const foundation::TimerId id = nextId_++;
    auto* timer = new QTimer();
    timer->setTimerType(Qt::PreciseTimer);
    timer->setSingleShot(repeatInterval.count() <= 0);
    const bool repeating = repeatInterval.count() > 0;
    QObject::connect(timer, &QTimer::timeout, [this, id, repeating, callback = std::move(callback), timer,
                                               repeatInterval]() {
      if (repeating) timer->setInterval(static_cast<int>(repeatInterval.count()));
      else forget(id);
      callback();
    });
    timers_[id] = timer;
    timer->start(static_cast<int>(std::max<std::int64_t>(0, delay.count())));
    return id;
  }
  void cancelTimer(foundation::TimerId id) override { forget(id); }
  bool isScheduled(foundation::TimerId id) const override { return timers_.count(id) != 0; }
  std::chrono::milliseconds now() const override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
  }
  ~EventLoopRunLoop() override {
    for (auto& [id, timer] : timers_) delete timer;
  }

 private:
  void forget(foundation::TimerId id) {
    auto found = timers_.find(id);
    if (found == timers_.end()) return;
    found->second->stop();
    // The timer may be the one firing now.
    found->second->deleteLater();
    timers_.erase(found);
  }
  foundation::TimerId nextId_ = 1;
  std::map<foundation::TimerId, QTimer*> timers_;
};

}  // namespace

struct Application::Impl {
  std::unique_ptr<QApplication> app;
  std::unique_ptr<EventLoopRunLoop> runLoop;
  std::unique_ptr<QSocketNotifier> signalNotifier;
  std::function<void()> quitHandler;
  std::function<void(bool)> activationHandler;
  QMetaObject::Connection aboutToWait;
  std::vector<std::function<void()>> teardownHandlers;
};

bool Application::canReachDisplay(std::string* reason) {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform && *platform) return true;
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((display && *display) || (wayland && *wayland)) return true;
  if (reason) *reason = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
  return false;
}

Application::Application(int& argc, char** argv, const std::string& name) : impl_(std::make_unique<Impl>()) {
  QApplication::setApplicationName(QString::fromStdString(name));
  impl_->app = std::make_unique<QApplication>(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  impl_->runLoop = std::make_unique<EventLoopRunLoop>();
  foundation::setMainRunLoop(impl_->runLoop.get());
  sharedApplication = this;

  if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) == 0) {
    impl_->signalNotifier = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(impl_->signalNotifier.get(), &QSocketNotifier::activated, [this]() {
      char bytes[16];
      while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
      }
      if (impl_->quitHandler) impl_->quitHandler();
      else stop(0);
    });
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(signalNumber, &action, nullptr);
  }
  QObject::connect(impl_->app.get(), &QGuiApplication::applicationStateChanged, [this](Qt::ApplicationState state) {
    if (!impl_->activationHandler) return;
    if (state == Qt::ApplicationActive) impl_->activationHandler(true);
    else if (state == Qt::ApplicationInactive) impl_->activationHandler(false);
  });
}

Application::~Application() {
  for (const auto& handler : impl_->teardownHandlers) handler();
  // Menus are the window system's objects and go before it.
  MainMenu::shared().removeAllMenus();
  for (int signalNumber : {SIGTERM, SIGINT, SIGHUP}) std::signal(signalNumber, SIG_DFL);
  impl_->signalNotifier.reset();
  for (int& fd : signalPipe) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  foundation::setMainRunLoop(nullptr);
  impl_->runLoop.reset();
  sharedApplication = nullptr;
}

Application* Application::shared() { return sharedApplication; }

int Application::run() { return QApplication::exec(); }

void Application::stop(int exitCode) { QApplication::exit(exitCode); }

void Application::processPendingEvents() { QApplication::processEvents(); }

void Application::setQuitRequestHandler(std::function<void()> handler) { impl_->quitHandler = std::move(handler); }

void Application::setAboutToWaitHandler(std::function<void()> handler) {
  QObject::disconnect(impl_->aboutToWait);
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  if (!handler || !dispatcher) return;
  impl_->aboutToWait = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, std::move(handler));
}

void Application::addTeardownHandler(std::function<void()> handler) {
  impl_->teardownHandlers.push_back(std::move(handler));
}

void Application::setActivationHandler(std::function<void(bool)> handler) {
  impl_->activationHandler = std::move(handler);
}

bool Application::openUrl(const std::string& url) {
  return QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

void Application::beep() { QApplication::beep(); }

}  // namespace platform::appkit
