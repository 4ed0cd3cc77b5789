#pragma once
// What the GUI toolkit needs of the window that hosts one of its editors:
// a drawing target lent only while the host paints (the toolkit renders
// into its own pixel buffers and the host puts them on screen), coordinate
// maps between the view, its window and the screen, cursors, the host
// window's frame, a synthetic mouse-up, drag and drop registration and a
// small text editor over a rectangle of the editor. ToolkitHostView is the
// window layer's implementation; tests may supply their own.
//
// Every coordinate here has its origin at the top left and grows down and
// right: view coordinates inside the host view, window coordinates inside
// the window's content, screen coordinates on the virtual desktop.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/appkit/geometry.h"
#include "platform/appkit/input.h"

namespace platform::appkit {

// Pixel rows owned by the caller, valid for the duration of the call.
struct PixelRows {
  enum class Format { grey, argb };  // argb: bytes alpha, red, green, blue, not premultiplied
  int width = 0;
  int height = 0;
  int rowBytes = 0;
  Format format = Format::argb;
  bool bottomUp = false;  // the first row in memory is the picture's last
  const uint8_t* data = nullptr;
};

enum class HostCursor { arrow, crosshair, closedHand, openHand, pointingHand, iBeam, busy, dragCopy, notAllowed };

// Mouse buttons as the host reports them.
enum class HostButton { left = 1, right = 2, other = 3 };

// Modifier keys held, as bits.
enum HostModifier : uint32_t {
  kHostShift = 1u << 0,
  kHostControl = 1u << 1,  // the command key's place on this platform
  kHostAlt = 1u << 2,
  kHostMeta = 1u << 3
};

// ---- Drag and drop ----
// The kinds of data a hosted editor trades with other programs, by the
// names the editor uses for them. The window layer carries file names and
// URLs as a URI list, a string as UTF-8 plain text and file contents as
// raw bytes.
namespace dragType {
inline constexpr char kFileNames[] = "file-names";      // local paths
inline constexpr char kUrls[] = "urls";                 // URLs as text
inline constexpr char kString[] = "string";             // one UTF-8 string
inline constexpr char kFileContents[] = "file-contents";  // bytes
}  // namespace dragType

// What a drag carries under one type: a list of strings (file names, URLs,
// the one string) or bytes (file contents).
struct DragItem {
  std::vector<std::string> strings;
  std::vector<uint8_t> bytes;
  bool operator==(const DragItem&) const = default;
};
using DragData = std::map<std::string, DragItem>;

// What may happen to dragged data, as bits.
enum DragOperation : uint32_t { kDragNone = 0, kDragCopy = 1u << 0, kDragLink = 1u << 1, kDragMove = 1u << 4 };

// Something dragged over the host view or dropped on it.
struct DragInfo {
  Point location;  // view coordinates
  uint32_t sourceOperations = kDragNone;
  Modifiers modifiers;
  DragData data;  // only what was found usable
};

// A drag the editor starts: its data, and its image placed with its top-left
// corner at `imagePosition` (view coordinates).
struct DragStart {
  DragData data;
  PixelRows image;
  Point imagePosition;
};

// How a key typed into the text editor goes on.
enum class EditorKeyVerdict { pass, swallow };

struct EditorKey {
  std::string text;        // the character typed, empty for keys without one
  bool returnKey = false;  // Return or the keypad's Enter
  bool escapeKey = false;  // Escape: the edit is given up
  bool control = false;    // another key without a printable character (arrows, delete, tab)
};

// A one-line text editor in a small borderless window of its own.
class HostTextEditor {
 public:
  virtual ~HostTextEditor() = default;
  virtual std::string text() const = 0;
  virtual void selection(int& start, int& end) const = 0;
  // The size the editor wants for its text.
  virtual Size bestSize() const = 0;
  // The control's size; the window is the control plus a border of 4.
  virtual void setControlSize(const Size& size) = 0;
  // Shows the window above the host's window and gives the editor the keys.
  virtual void showAndFocus() = 0;
  virtual void hide() = 0;
  // The editor's window, as a handle for identity only.
  virtual void* windowHandle() const = 0;
  virtual void* controlHandle() const = 0;
};

// One line of a menu popped up over an editor, free of the toolkit's own
// menu classes so that any host can show it.
struct HostMenuItem {
  std::string text;
  std::string keyText;  // shown at the right edge of the line
  long command = -1;    // what choosing the line answers
  bool enabled = true;
  bool checked = false;  // the check mark: the current choice
  bool lozenge = false;  // a lozenge in the check mark's place
  bool italic = false;
  bool separator = false;
  bool subMenu = false;  // the line opens `items` instead of being chosen
  std::vector<HostMenuItem> items;
};

class ToolkitHost {
 public:
  virtual ~ToolkitHost() = default;

  // ---- Drawing: only between a successful lock and its unlock ----
  // True only while the host is painting; the focus is then this view.
  virtual bool lockFocusIfCanDraw() = 0;
  virtual void unlockFocus() = 0;
  virtual bool isFocusView() const = 0;
  virtual void flush() = 0;
  // Puts pixels into the area (view coordinates); smooth when scaled.
  virtual void drawPixels(const Rect& area, const PixelRows& pixels, bool smooth) = 0;

  // ---- Coordinates ----
  virtual Point viewToWindow(const Point& point) const = 0;
  virtual Point windowToView(const Point& point) const = 0;
  virtual Point windowToScreen(const Point& point) const = 0;
  virtual Point screenToWindow(const Point& point) const = 0;
  virtual bool hasWindow() const = 0;
  // The window's frame on the screen.
  virtual Rect windowFrame() const = 0;
  // A new frame for the window, sized so that the view holding the host
  // view gets the editor's size; the host view takes that size too.
  virtual void setWindowFrame(const Rect& frame) = 0;
  // The size of the view that holds the host view; false without one.
  virtual bool superviewSize(Size& size) const = 0;
  // The first screen's frame.
  virtual Rect mainScreenFrame() const = 0;

  // ---- Input ----
  virtual uint32_t currentModifierFlags() const = 0;
  virtual void setCursor(HostCursor cursor) = 0;
  virtual void setCursorImage(const PixelRows& pixels, const Point& hotSpot) = 0;
  // Hands the view a mouse-up of that button at that point.
  virtual void sendMouseUp(HostButton button, const Point& point) = 0;
  virtual void installDragAndDrop() = 0;
  virtual void deinstallDragAndDrop() = 0;
  // Hands the drag to the window system; false when it could not start.
  virtual bool startDrag(const DragStart&) { return false; }

  // ---- The text editor ----
  // A new editor window over the screen rectangle holding the text; `keys`
  // sees every key before the editor does, `resigned` is told when the
  // editor's window stops receiving keys. Null when the window cannot be
  // made.
  virtual std::unique_ptr<HostTextEditor> openTextEditor(const Rect& screenRect, const std::string& text,
                                                         std::function<EditorKeyVerdict(const EditorKey&)> keys,
                                                         std::function<void()> resigned) = 0;

  // ---- Menus ----
  // Shows the menu at the screen point, with the top-level line of that
  // index (counted from 0, separators included) under the pointer, and
  // returns once it closes: the command of the chosen line, or nothing.
  // A host without menus never offers a choice.
  virtual std::optional<long> popUpMenu(const std::vector<HostMenuItem>& /*items*/, const Point& /*screenPoint*/,
                                        int /*itemUnderPointer*/) {
    return std::nullopt;
  }
};

}  // namespace platform::appkit

namespace platform::appkit {

// The rows as straight RGBA bytes, top row first, 4 x width bytes a row;
// grey rows become opaque grey. Empty for rows that do not describe a
// picture (no data, a size below 1, rows shorter than the width).
std::vector<uint8_t> rgbaFromPixelRows(const PixelRows& rows);

}  // namespace platform::appkit
