#pragma once
// The window a dialog, sheet or panel belongs to, and how a modal run gives
// that window back. Internal to the window layer: it names Qt types.

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace platform::appkit {

// Starts noting the order in which top-level windows were last activated
// (once per application; later calls do nothing), so that the front
// window is known while none is active, as between a dialog's end and
// the window manager's activation of the window behind it.
void trackWindowActivations();

// The top-level windows, the most recently activated first; windows never
// activated are not in it.
std::vector<QWidget*> windowsByActivation();

// The ordinary window the user works in when a dialog opens: the active
// window, else the visible one activated last, else any visible one;
// never a dialog, a panel or `except`. Null when there is none.
QWidget* frontOrdinaryWindow(const QWidget* except = nullptr);

// The window a new dialog, alert or panel belongs to: the modal window the
// user is answering (an alert raised from a dialog goes in front of that
// dialog), else the front ordinary window, else, while the program starts
// and has no window yet, the visible stay-on-top window (the splash) it
// must show in front of. Never `dialog` itself; null when there is none.
QWidget* dialogOwner(const QWidget* dialog);

// Keeps `window` above `owner` (the window system's transient parent), so
// that it never goes behind the window it belongs to; above an owner that
// stays on top of other windows, the window stays on top too. Nothing when
// either is null.
void keepAbove(QWidget* window, QWidget* owner);

// Ends the modal state of `dialog` and gives `owner` its mouse and keys
// back: grabs and pop-ups of the dialog are released, the dialog is put away
// while still modal (only a modal window that is hidden lets the windows it
// blocked take input again), made non-modal, and the owner made active. An
// activation of the dialog that the window system delivers after this, while
// the dialog stays hidden, goes back to the owner.
void endModalRun(QWidget* dialog, const QPointer<QWidget>& owner);

// Runs the dialog application-modal in front of the window it belongs to
// (dialogOwner), which gets the mouse and the keys back afterwards;
// answers the dialog's result.
int runOwnedDialog(QDialog& dialog);

}  // namespace platform::appkit
