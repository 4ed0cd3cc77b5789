#pragma once
// The window every dialog runs in, and a helper that lays out labelled
// rows of controls from top to bottom on a page.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/appkit/controls.h"
#include "platform/appkit/guarded_tab_view.h"
#include "platform/appkit/window.h"

// Rows of controls placed one under the other, each with a label on its
// left.
class SvFormLayout {
 public:
  SvFormLayout(platform::appkit::View& page, double left = 12, double top = 12, double labelWidth = 130,
               double fieldWidth = 260);

  platform::appkit::TextField* field(const std::string& label, double width = 0);
  platform::appkit::TextField* readOnly(const std::string& label, double width = 0);
  platform::appkit::CheckBox* check(const std::string& title);
  platform::appkit::PopUpButton* popUp(const std::string& label, const std::vector<std::string>& items);
  // A field with a check box right of it, on one row.
  platform::appkit::TextField* fieldWithCheck(const std::string& label, platform::appkit::CheckBox** box,
                                              double fieldWidth = 0);
  // Buttons in a row under the last control, from the left of the fields.
  platform::appkit::Button* button(const std::string& title, std::function<void()> action, double width = 110,
                                   bool sameRow = false);
  void label(const std::string& text);
  void skip(double height) { m_top += height; }
  double top() const { return m_top; }
  double fieldLeft() const { return m_left + m_labelWidth + 8; }

 private:
  void rowLabel(const std::string& text);
  platform::appkit::View& m_page;
  double m_left, m_top, m_labelWidth, m_fieldWidth;
  double m_buttonRight = 0;
  double m_buttonTop = 0;
};

// A dialog's window with OK and Cancel at its bottom right. Closing it
// with the close box ends a modal run with the close code.
class SvDialogWindow {
 public:
  SvDialogWindow(const platform::appkit::Size& contentSize, const std::string& title);
  virtual ~SvDialogWindow();

  platform::appkit::Window& window() { return *m_window; }
  platform::appkit::View& content() { return m_window->contentView(); }
  platform::appkit::Button* okButton() const { return m_ok; }
  platform::appkit::Button* cancelButton() const { return m_cancel; }
  // A tab view filling the space above the buttons.
  platform::appkit::GuardedTabView* addTabView();

  // Runs the window application-modal; 1 for OK, 0 for Cancel.
  int runModal();
  // Ends the modal run (when there is one) with the code.
  void endModal(int code);
  // The code a modal run ends with when the close box is used; the
  // handler runs first.
  void setCloseAction(int code, std::function<void()> handler = {});
  // The window's place, kept in the user defaults under the dialog's name
  // ("NSWindow Frame <name>"): restored before a run, saved after it.
  void setFrameName(const std::string& name) { m_frameName = name; }
  void restoreFrame();
  void saveFrame() const;
  // Fields whose editing handlers must be dropped before the dialog goes,
  // since the window's widgets may still report a lost focus as it closes.
  void forgetOnClose(platform::appkit::TextField* field) { m_watchedFields.push_back(field); }
  // Saves a picture of the window, for a look at its layout.
  bool saveSnapshot(const std::string& path) const;

 protected:
  virtual void doOk() = 0;
  virtual void doCancel() { endModal(0); }

 private:
  std::unique_ptr<platform::appkit::Window> m_window;
  platform::appkit::Button* m_ok = nullptr;
  platform::appkit::Button* m_cancel = nullptr;
  int m_closeCode = 0;
  std::function<void()> m_closeHandler;
  bool m_ending = false;
  std::string m_frameName;
  std::vector<platform::appkit::TextField*> m_watchedFields;
};
