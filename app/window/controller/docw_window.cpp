#include "app/window/controller/docw_window.h"

#include "app/window/controller/docw_keys.h"
#include "app/window/wave/wave_view.h"

SvDocwWindow::SvDocwWindow(platform::appkit::Window& window) : m_window(window) {
  m_window.setSnapsToEdges(true);
  m_window.setSnapGravity(kSvDocwSnapGravity);
  m_window.setKeepsFirstResponder(true);
  m_window.setFlagsChangedHandler([this](const platform::appkit::Modifiers& modifiers) { flagsChanged(modifiers); });
  m_window.setBecameKeyHandler([this] { becomeKeyWindow(); });
}

SvDocwWindow::~SvDocwWindow() {
  m_window.setFlagsChangedHandler(nullptr);
  m_window.setBecameKeyHandler(nullptr);
}

void SvDocwWindow::flagsChanged(const platform::appkit::Modifiers& modifiers) {
  if (m_waveView != nullptr) SvWave_PostMouseMovedInside(*m_waveView, modifiers);
  updateCommandState(&modifiers, true);
}

void SvDocwWindow::updateCommandState(const platform::appkit::Modifiers* modifiers, bool force) {
  if (modifiers == nullptr) {
    SvDocwWindow_SetCommandKeyDown(false);
    return;
  }
  SvDocwWindow_SetCommandKeyDown(modifiers->command);
  if (m_waveView == nullptr) return;
  const platform::appkit::Point location = m_waveView->mouseLocation();
  if (!SvWave_PointInsideView(*m_waveView, location)) return;
  platform::appkit::MouseEvent event;
  event.location = location;
  event.modifiers = *modifiers;
  const SvWaveMouseEvent wave = m_waveView->waveEvent(event);
  bool cursorWasSet = false;
  m_waveView->mouseMovedOnMainWaveView(&wave, force, &cursorWasSet);
}

void SvDocwWindow::becomeKeyWindow() {
  if (m_waveView != nullptr) SvWave_PostMouseMovedInside(*m_waveView, platform::appkit::currentModifiers());
  updateCommandState(nullptr, false);
  if (m_becameKey) m_becameKey();
}
