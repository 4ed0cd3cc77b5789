#pragma once
// The window a dialog, sheet or panel belongs to, and how a modal run gives
// that window back. Internal to the window layer: it names Qt types.

#include <QPointer>
#include <QWidget>

namespace platform::appkit {

// The ordinary window the user works in when a dialog opens: the active
// window, else the front-most visible one; never a dialog, a panel or
// `except`. Null when there is none.
QWidget* frontOrdinaryWindow(const QWidget* except = nullptr);

// Keeps `window` above `owner` (the window system's transient parent), so
// that it never goes behind the window it belongs to. Nothing when either
// is null.
void keepAbove(QWidget* window, QWidget* owner);

// Ends the modal state of `dialog` and gives `owner` its mouse and keys
// back: grabs and pop-ups of the dialog are released, the dialog is put away
// while still modal (only a modal window that is hidden lets the windows it
// blocked take input again), made non-modal, and the owner made active. An
// activation of the dialog that the window system delivers after this, while
// the dialog stays hidden, goes back to the owner.
void endModalRun(QWidget* dialog, const QPointer<QWidget>& owner);

}  // namespace platform::appkit
