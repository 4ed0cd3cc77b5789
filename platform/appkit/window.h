#pragma once
// Windows and the views inside them: plain containers, pictures, texts
// drawn by the caller, text labels and tables. A window owns its views.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/appkit/geometry.h"
#include "platform/appkit/input.h"

namespace platform::appkit {

class Window;
class Toolbar;

// A picture read from a PNG file.
class Image {
 public:
  Image();
  ~Image();
  Image(const Image& other);
  Image& operator=(const Image& other);
  // An image with no pixels when the file cannot be read.
  static Image fromFile(const std::filesystem::path& file);
  // An image from 8-bit red, green, blue and alpha samples (not
  // premultiplied), `bytesPerRow` apart; no pixels when a size is not positive.
  static Image fromRGBA(int width, int height, const unsigned char* rgba, size_t bytesPerRow);
  bool savePNG(const std::filesystem::path& file) const;
  // The colour of one pixel; transparent black outside the image.
  Color pixelAt(int x, int y) const;
  bool isNull() const;
  Size size() const;

  struct Impl;
  const Impl& impl() const { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

enum class TextAlignment { left, center, right };

// What a drawn view draws with. Coordinates are the view's own, origin at
// its top left; a line of width 1 from (x, y0) to (x, y1) with whole
// coordinates covers the pixel column x exactly.
class Painter {
 public:
  virtual ~Painter() = default;
  virtual void fillRect(const Rect& rect, const Color& color) = 0;
  virtual void drawImage(const Image& image, const Rect& rect) = 0;
  // Text wrapped at the rectangle's width, from its top left corner.
  virtual void drawText(const std::string& text, const Rect& rect, const Font& font, const Color& color) = 0;
  // The size the text takes when wrapped at `width`.
  virtual Size measureText(const std::string& text, double width, const Font& font) = 0;

  // One line of text, clipped to the rectangle, centred vertically in it.
  virtual void drawTextLine(const std::string& text, const Rect& rect, const Font& font, const Color& color,
                            TextAlignment alignment = TextAlignment::left) = 0;
  virtual void strokeLine(const Point& from, const Point& to, const Color& color, double width = 1.0) = 0;
  // Separate segments: points taken two by two.
  virtual void strokeSegments(const std::vector<Point>& endpoints, const Color& color, double width = 1.0) = 0;
  virtual void strokePolyline(const std::vector<Point>& points, const Color& color, double width = 1.0) = 0;
  // The outline inside the rectangle's edge pixels.
  virtual void strokeRect(const Rect& rect, const Color& color, double width = 1.0) = 0;
  virtual void fillPolygon(const std::vector<Point>& points, const Color& color) = 0;
  virtual void fillEllipse(const Rect& rect, const Color& color) = 0;
  // Smooth edges for lines and shapes (off by default: pixel-exact drawing).
  virtual void setAntialiasing(bool on) = 0;
  // Narrows drawing to the rectangle until the matching popClip().
  virtual void pushClip(const Rect& rect) = 0;
  virtual void popClip() = 0;
  // The part `source` of the image (in its pixels) drawn into `destination`.
  virtual void drawImagePart(const Image& image, const Rect& source, const Rect& destination) {
    (void)image, (void)source, (void)destination;
  }
};

class View {
 public:
  virtual ~View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  Rect frame() const;
  void setFrame(const Rect& frame);
  // Adds a view on top of this one's other subviews; this view owns it.
  template <typename ViewType>
  ViewType* addSubview(std::unique_ptr<ViewType> view) {
    ViewType* raw = view.get();
    adopt(std::move(view));
    return raw;
  }
  // Draws the view now, without waiting for the event loop.
  void displayNow();
  // Asks for a redraw at the next turn of the event loop.
  void setNeedsDisplay();
  void setNeedsDisplayInRect(const Rect& rect);

  void setEnabled(bool enabled);
  bool isEnabled() const;
  void setHidden(bool hidden);
  bool isHidden() const;
  void setToolTip(const std::string& text);
  // The window the view is in; null while it is in none.
  Window* window() const;
  // Gives the view the keyboard focus of its window.
  void makeFirstResponder();
  bool isFirstResponder() const;

  struct Impl;
  Impl& impl() { return *impl_; }

 protected:
  explicit View(std::unique_ptr<Impl> impl);

 private:
  void adopt(std::unique_ptr<View> view);
  std::unique_ptr<Impl> impl_;
  std::vector<std::unique_ptr<View>> subviews_;
};

// A view that only holds others.
class ContainerView : public View {
 public:
  explicit ContainerView(const Rect& frame);
};

// A picture scaled to the view's frame.
class ImageView : public View {
 public:
  ImageView(const Rect& frame, const Image& image);
};

// A view whose contents the caller draws; transparent where nothing is drawn.
class DrawnView : public View {
 public:
  using DrawHandler = std::function<void(Painter& painter, const Size& bounds)>;
  DrawnView(const Rect& frame, DrawHandler draw);
};

// One line of text that the user cannot edit.
class Label : public View {
 public:
  Label(const Rect& frame, const std::string& text, const Font& font, const Color& color);
  std::string text() const;
  void setText(const std::string& text);
};

// Rows of texts under column titles.
class TableView : public View {
 public:
  TableView(const Rect& frame, std::vector<std::string> columnTitles);
  void setRows(const std::vector<std::vector<std::string>>& rows);
  size_t rowCount() const;
  std::string cell(size_t row, size_t column) const;
};

enum class WindowStyle {
  titled,     // title bar, close box, resizable; shows the main menu
  borderless, // a picture window with a shadow
  utility     // title bar, close box, resizable; no menu of its own (panels)
};
enum class WindowLevel { normal, modalPanel };

// What reaches a window from the mouse and the keyboard.
enum class EventKind { leftMouseDown, rightMouseDown, otherMouseDown, mouseUp, keyDown, keyUp };

class Window {
 public:
  Window(const Size& contentSize, WindowStyle style, WindowLevel level = WindowLevel::normal);
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  void setTitle(const std::string& title);
  std::string title() const;
  // Shows the toolbar above the window's content (not owned; null removes
  // the one shown).
  void setToolbar(Toolbar* toolbar);
  Toolbar* toolbar() const;
  View& contentView();
  Size contentSize() const;
  Rect frame() const;
  void setFrameOrigin(const Point& origin);
  // The smallest content the user can resize the window to (at first the
  // size the window was made with).
  void setContentMinSize(const Size& size);
  Size contentMinSize() const;
  // The area, less the desktop's panels and docks, of the screen the window
  // is on (the main screen before it is shown); a zero rectangle without a
  // screen.
  Rect screenVisibleFrame() const;

  void center();
  void orderFront();
  void close();
  bool isVisible() const;
  bool isKeyWindow() const;

  // Sees every mouse and key event of the window before the window handles it.
  void setEventObserver(std::function<void(EventKind)> observer);
  // Offered every key press of the window before the view with the focus
  // gets it, except while the user types into a text field; answering true
  // takes the key.
  void setKeyEquivalentHandler(std::function<bool(const KeyEvent& event)> handler);
  // Asked when the user closes the window; false keeps it open.
  void setShouldCloseHandler(std::function<bool()> handler);

  // Edge snapping: a window moved (by the user or by setFrameOrigin) to
  // within `snapGravity` points of an edge of its screen's available area
  // is put on that edge. Off by default.
  void setSnapsToEdges(bool snaps);
  bool snapsToEdges() const;
  void setSnapGravity(double points);
  double snapGravity() const;
  // The next change of the window's origin, by setFrameOrigin or by the
  // window system, is skipped once (the window goes back where it was), if
  // it comes before the event loop turns; after that nothing is skipped.
  void setWaitingForNextCall();
  bool isWaitingForNextCall() const;
  // Told with the modifier keys held after one of them went down or up
  // while the window has the keyboard.
  void setFlagsChangedHandler(std::function<void(const Modifiers& modifiers)> handler);
  // Told after the window became the key window.
  void setBecameKeyHandler(std::function<void()> handler);
  // Gives `view` the keyboard focus and answers true. Null takes the focus
  // from the view that has it, unless the window keeps its first
  // responder: then it answers false and nothing changes.
  bool makeFirstResponder(View* view);
  void setKeepsFirstResponder(bool keeps);
  // Told after the window closed.
  void setDidCloseHandler(std::function<void()> handler);
  // Told the content view's new size whenever it changes, whether the user
  // or the program resized the window.
  void setContentResizeHandler(std::function<void(const Size& size)> handler);
  // Told once, when the window next comes on screen after being ordered
  // front (at once when it is on screen already). Under a window manager
  // that is after the manager has framed and placed it: its frame and origin
  // are then the ones the user sees. A new handler replaces one not yet
  // told; null removes it.
  void whenOnScreen(std::function<void()> handler);

  // Runs the window application-modal until stopModal(); answers its code.
  // The window is put away when the run ends, and the window that was in
  // front before it takes the mouse and the keys again.
  int runModal();
  void stopModal(int code = 0);
  bool isRunningModal() const;

  // Sheets: this window shown modal for `parent` only (the other windows
  // keep working). beginSheet returns at once and `didEnd` gets the code
  // given to endSheet(); runSheet waits until endSheet() or stopModal()
  // and answers the code.
  void beginSheet(Window& parent, std::function<void(int code)> didEnd = {});
  int runSheet(Window& parent);
  void endSheet(int code = 0);
  bool isSheet() const;
  // The window this one is a sheet of; null when it is none.
  Window* sheetParent() const;
  // The sheet shown on this window; null when none.
  Window* attachedSheet() const;

  // The window that receives key events; null when none of ours has them.
  static Window* keyWindow();
  // Every window that is on screen, front to back.
  static std::vector<Window*> orderedWindows();
  // The front-most visible window at a point of the screen (y grows
  // downwards), and the one under the mouse: null when the front-most
  // window there is none of ours, or no window is there.
  static Window* windowAt(const Point& screenPoint);
  static Window* windowUnderMouse();

  // Writes a picture of the window's contents as PNG.
  bool saveSnapshot(const std::filesystem::path& file) const;

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::appkit
