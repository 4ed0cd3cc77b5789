#pragma once
// The part of a hosted editor's root view that talks to the window hosting
// it: the drawing port of a drawing pass, coordinate conversions, cursors,
// resizing the host window, drag and drop registration, a synthetic
// mouse-up, and the inline text editor placed over a rectangle of the
// editor for in-place value entry (one editor open at a time in the
// process). The host is the window layer's ToolkitHost.

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/appkit/toolkit_host.h"
#include "toolkit/drawing/context_port.h"
#include "toolkit/drawing/geometry.h"
#include "toolkit/drawing/port.h"
#include "toolkit/images/image.h"

class GHostRootView;

// Theme cursor codes the views ask for; every other code is the arrow.
enum GThemeCursorCode : long {
    kCursorCross = -1,
    kCursorClosedHand = -2,
    kCursorOpenHand = -3,
    kCursorPointingHand = -4,
    kCursorArrow = -5,
    kCursorIBeam = -6,
    kCursorSpinning = -7,
    kCursorCopyArrow = -8,
    kCursorNotAllowed = -9,
};

class GNativeHost {
public:
    // Told when the editor closes: whether the text differs from the one
    // it opened with (never after a cancel).
    using TextEditCompletion = void (*)(void* context, bool changed);
    // Asked before a printable character reaches the editor, with the
    // selection; false drops the character.
    using TextEditKeyFilter = bool (*)(void* context, long selectionEnd, long selectionStart);

    GNativeHost();
    // Detaches (which closes an open text editor) and drops the ports.
    virtual ~GNativeHost();
    GNativeHost(const GNativeHost&) = delete;
    GNativeHost& operator=(const GNativeHost&) = delete;

    // With a host: remembers root view, host and drawing rectangle. With a
    // null host: deactivates, forgets both and zeroes the rectangle.
    void Attach(GHostRootView* root, platform::appkit::ToolkitHost* host, const GGeoRect<float>& rect);
    // false closes the text editor.
    void SetActive(bool active);

    // A drawing pass: nestable; the port lives from the first lock to the
    // last unlock. Outside the host's own painting the port draws nothing.
    bool LockPort(GRP<GPort>& port);
    void UnlockPort(GRP<GPort>& port);
    // No port is ever made for these; without one the lock fails.
    bool LockCarbonPort(GRP<GPort>& port);
    void UnlockCarbonPort(GRP<GPort>& port);

    // ---- Coordinates ----
    void WindowToView(GGeoPoint<float>& point) const;
    void ViewToWindow(GGeoPoint<float>& point) const;
    // Mirror y in the first screen, or in the host window.
    void FlipScreenY(GGeoPoint<float>& point) const;
    void FlipWindowY(GGeoPoint<float>& point) const;
    void WindowToScreen(GGeoPoint<float>& point) const;
    void ScreenToWindow(GGeoPoint<float>& point) const;
    // A screen point, given vertical first, in view coordinates.
    GGeoPoint<float> GlobalToView(float v, float h) const;
    uint32_t GetModifierFlags() const;
    // The host window's frame on the screen; zero without a window.
    GGeoRect<float> GetWindowFrame() const;
    // Grows or shrinks the host window so that the host view's superview
    // gets this size; the window's top-right corner stays where it is.
    void ResizeWindow(long width, long height);

    // ---- Input ----
    void SendMouseUp(long button, const GGeoPoint<float>& point);
    // False when the code is the one set last.
    virtual bool SetThemeCursor(long code);
    // False without an image; else the image at its hot spot.
    virtual bool SetCursorImage(const GRP<GImage>& image, const GGeoPoint<float>& hotSpot);
    void InstallDragAndDrop();
    void DeinstallDragAndDrop();

    // ---- Menus ----
    // Shows the menu at a point of the view (view coordinates) with that
    // top-level line under the pointer; returns once it closes with the
    // chosen command, or nothing (also without a host).
    std::optional<long> PopUpMenu(const std::vector<platform::appkit::HostMenuItem>& items,
                                  const GGeoPoint<float>& point, long itemUnderPointer);

    // ---- The inline text editor ----
    // Opens an editor over the rectangle (view coordinates) holding the
    // text; closes an open one first, with its completion.
    void StartTextEdit(const GGeoRect<float>& rect, const std::string& text, void* context,
                       TextEditCompletion completion, TextEditKeyFilter keyFilter);
    // Closes the editor; the completion hears whether the text changed.
    // Return does this.
    void EndTextEdit();
    // Closes the editor giving the text up: the completion hears "not
    // changed" and the edit text is the one the editor opened with.
    // Escape does this.
    void CancelTextEdit();
    // Closes the editor opened for that context without a word to it: for
    // a client that goes away while its editor is open.
    static void AbandonTextEdit(void* context);
    static bool IsTextEditOpen();
    // Whether the open editor is this host's.
    bool OwnsTextEdit() const;
    static bool IsEditTextChanged();
    static std::string GetEditText();
    static void* GetEditWindow();
    static void* GetEditControl();

    GHostRootView* GetRootView() const { return root_; }
    platform::appkit::ToolkitHost* GetHost() const { return host_; }
    const GGeoRect<long>& GetHostRect() const { return hostRect_; }

private:
    class Target;
    static platform::appkit::EditorKeyVerdict FilterEditorKey(GNativeHost* host, const platform::appkit::EditorKey& key);
    static void ReadEditText();
    void CloseTextEdit(bool cancelled);

    platform::appkit::ToolkitHost* host_ = nullptr;
    GRP<GPort> port_;
    uint32_t portLocks_ = 0;
    std::unique_ptr<Target> target_;
    GRP<GPort> carbonPort_;
    uint32_t carbonLocks_ = 0;
    GHostRootView* root_ = nullptr;
    long cursorCode_ = std::numeric_limits<int32_t>::max();
    GGeoRect<long> hostRect_;
};
