#include "app/shell/about_box.h"

#include <algorithm>
#include <chrono>

#include "app/document/plist_forms.h"
#include "app/shell/resources.h"
#include "platform/appkit/application.h"
#include "platform/appkit/geometry.h"
#include "platform/foundation/run_loop.h"
#include "platform/foundation/string_tables.h"

using platform::appkit::Color;
using platform::appkit::EventKind;
using platform::appkit::Font;
using platform::appkit::Painter;
using platform::appkit::Rect;
using platform::appkit::Size;

namespace {

const Color kLabelGrey = Color::fromRGB255(75, 79, 88);
const Color kValueGrey = Color::fromRGB255(151, 157, 164);
const Color kTextGrey = Color::fromRGB255(150, 156, 163);
constexpr double kTextLeft = 305;
constexpr double kTextMargin = 8 + 305;

std::string localized(const char* key, const char* defaultValue = "") {
  return platform::foundation::localizedString(key, platform::foundation::kStrLocalized, defaultValue);
}

// One text in the band minY..maxY, measured upwards from the view's bottom
// as the pictures' layout is given; the text sits on the band's bottom.
void drawString(Painter& painter, const Size& bounds, const std::string& text, double minY, double maxY,
                const Font& font, const Color& color) {
  if (text.empty()) return;
  const double width = bounds.width - kTextMargin;
  const double height = maxY - minY;
  const Size needed = painter.measureText(text, width, font);
  const double textHeight = std::min(needed.height, height);
  painter.drawText(text, Rect{{kTextLeft, bounds.height - minY - textHeight}, {width, textHeight}}, font, color);
}

void drawSplashTexts(Painter& painter, const Size& bounds) {
  drawString(painter, bounds, localized("SvString_aboutCopyrighText"), 18, 89, Font{9, false}, kTextGrey);
}

void drawAboutTexts(Painter& painter, const Size& bounds) {
  drawString(painter, bounds, localized("SvString_aboutVersionLabel", "Version:"), 166, 189, Font{10, true},
             kLabelGrey);
  drawString(painter, bounds, SvAbout_VersionText(SvResources_InfoDictionary()), 154, 166, Font{10, true},
             kValueGrey);
  drawString(painter, bounds, localized("SvString_aboutCopyrighText"), 96, 154, Font{9, false}, kTextGrey);
  drawString(painter, bounds, localized("SvString_aboutAdditionalText"), 52, 96, Font{9, false}, kTextGrey);
}

struct SplashState {
  std::unique_ptr<SvAboutWindow> window;
  platform::foundation::TimerId closeTimer = platform::foundation::kNoTimer;
  bool goesWithApplication = false;
};

SplashState& splash() {
  static SplashState state;
  return state;
}

// Kept here until exit, a splash still open would go after the window
// system: whatever way the launch ends, it goes with the application object
// at the latest.
void closeWithApplication(SplashState& state) {
  platform::appkit::Application* application = platform::appkit::Application::shared();
  if (!application || state.goesWithApplication) return;
  state.goesWithApplication = true;
  application->addTeardownHandler([] {
    splash().goesWithApplication = false;
    SvDlogAbout::closeSplashWindow_local();
  });
}

}  // namespace

SvAboutWindow::SvAboutWindow(const Size& size, bool appLoading)
    : platform::appkit::Window(size, platform::appkit::WindowStyle::borderless,
                               appLoading ? platform::appkit::WindowLevel::modalPanel
                                          : platform::appkit::WindowLevel::normal),
      m_appLoading(appLoading) {
  // Any press of a button or a key ends the About box's modal run.
  setEventObserver([this](EventKind kind) {
    if (kind == EventKind::leftMouseDown || kind == EventKind::rightMouseDown ||
        kind == EventKind::otherMouseDown || kind == EventKind::keyDown)
      stopModal(0);
  });
}

std::string SvAbout_VersionText(const platform::foundation::PlistDictionary& info) {
  const platform::foundation::PropertyList entries(info);
  const std::string* build = sv::getString(entries, "CFBundleVersion");
  const std::string* shortVersion = sv::getString(entries, "CFBundleShortVersionString");
  if (build && shortVersion) {
    const std::string format = localized("SvString_aboutAppVersionForm", "%1$@ (%2$@)");
    std::string text;
    for (size_t i = 0; i < format.size(); ++i) {
      if (format.compare(i, 4, "%1$@") == 0) {
        text += *shortVersion;
        i += 3;
      } else if (format.compare(i, 4, "%2$@") == 0) {
        text += *build;
        i += 3;
      } else {
        text += format[i];
      }
    }
    return text;
  }
  if (shortVersion) return *shortVersion;
  return localized("SvString_aboutVersionNotAvail", "Version not available");
}

std::unique_ptr<SvAboutWindow> SvAbout_CreateWindow(bool appLoading) {
  platform::appkit::Image picture;
  if (auto file = SvResources_Find(appLoading ? "SvSplash" : "SvAbout", "png"))
    picture = platform::appkit::Image::fromFile(*file);
  // Without its picture the window keeps the pictures' size.
  const Size size = picture.isNull() ? Size{720, 300} : picture.size();
  auto window = std::make_unique<SvAboutWindow>(size, appLoading);
  const Rect frame{{0, 0}, size};
  auto& content = window->contentView();
  content.addSubview(std::make_unique<platform::appkit::ImageView>(frame, picture));
  auto* texts = content.addSubview(std::make_unique<platform::appkit::DrawnView>(
      frame, appLoading ? platform::appkit::DrawnView::DrawHandler(drawSplashTexts)
                        : platform::appkit::DrawnView::DrawHandler(drawAboutTexts)));
  if (appLoading) {
    // The status line: 303 from the left, its bottom 87 above the picture's.
    window->setStatusField(texts->addSubview(std::make_unique<platform::appkit::Label>(
        Rect{{303, size.height - 87 - 25}, {400, 25}}, "", Font{10, true}, kValueGrey)));
  }
  return window;
}

void SvDlogAbout::openSplashWindow() {
  SplashState& state = splash();
  state.window = SvAbout_CreateWindow(true);
  state.window->center();
  state.window->orderFront();
  closeWithApplication(state);
}

void SvDlogAbout::showStringInSplash(const std::string& text) {
  SplashState& state = splash();
  if (!state.window || !state.window->statusField()) return;
  state.window->statusField()->setText(text);
  // Start-up keeps the main thread busy: the text is drawn now.
  state.window->statusField()->displayNow();
}

void SvDlogAbout::closeSplashWindow() {
  SplashState& state = splash();
  if (!state.window) return;
  auto& loop = platform::foundation::mainRunLoop();
  loop.cancelTimer(state.closeTimer);
  state.closeTimer = loop.scheduleOnce(std::chrono::milliseconds(0), [] {
    splash().closeTimer = platform::foundation::kNoTimer;
    closeSplashWindow_local();
  });
}

void SvDlogAbout::closeSplashWindow_local() {
  SplashState& state = splash();
  platform::foundation::mainRunLoop().cancelTimer(state.closeTimer);
  state.closeTimer = platform::foundation::kNoTimer;
  if (!state.window) return;
  state.window->setStatusField(nullptr);
  state.window->close();
  state.window.reset();
}

SvAboutWindow* SvDlogAbout::splashWindow() { return splash().window.get(); }

void SvDlogAbout::showAboutWindow() {
  auto window = SvAbout_CreateWindow(false);
  window->center();
  window->runModal();
  window->close();
}
