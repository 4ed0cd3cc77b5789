#pragma once
// The splash window shown while the application starts, with a status line
// the start-up updates, and the modal About box. Both are the same borderless
// picture window with the texts drawn in fixed bands on top.

#include <memory>
#include <string>

#include "platform/appkit/window.h"
#include "platform/foundation/property_list.h"

// The picture window; `appLoading` tells the splash from the About box.
class SvAboutWindow : public platform::appkit::Window {
 public:
  SvAboutWindow(const platform::appkit::Size& size, bool appLoading);
  bool appLoading() const { return m_appLoading; }
  // The splash's status line; null in the About box.
  platform::appkit::Label* statusField() const { return m_statusField; }
  void setStatusField(platform::appkit::Label* field) { m_statusField = field; }

 private:
  bool m_appLoading;
  platform::appkit::Label* m_statusField = nullptr;
};

// The picture "SvSplash" (loading) or "SvAbout", the text view on top, and
// for the splash the status line.
std::unique_ptr<SvAboutWindow> SvAbout_CreateWindow(bool appLoading);

// The version shown in the About box, from the information dictionary:
// "short (build)" with both entries, the short one alone, else the
// not-available text.
std::string SvAbout_VersionText(const platform::foundation::PlistDictionary& info);

class SvDlogAbout {
 public:
  // Shows the splash.
  static void openSplashWindow();
  // Shows the text in the splash's status line at once; nothing without a splash.
  static void showStringInSplash(const std::string& text);
  // Closes the splash at the run loop's next turn: the launch that called
  // this has then opened its first window, which the splash would cover.
  static void closeSplashWindow();
  static void closeSplashWindow_local();
  static SvAboutWindow* splashWindow();
  // Shows the About box modally until a click or a key in it.
  static void showAboutWindow();
};
