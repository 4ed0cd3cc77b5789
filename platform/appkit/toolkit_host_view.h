#pragma once
// The view that hosts a GUI toolkit editor. It lends the toolkit a drawing
// target only while it paints, reports the pointer and the keys to the
// hosted client, sets cursors, and opens the toolkit's inline text editor
// and tooltip window. The toolkit draws into its own pixel buffers; this
// view only puts them on screen.

#include <string>

#include "platform/appkit/cursor.h"
#include "platform/appkit/input.h"
#include "platform/appkit/interactive_view.h"
#include "platform/appkit/toolkit_host.h"

namespace platform::appkit {

// What a hosted toolkit editor answers.
class ToolkitHostClient {
 public:
  virtual ~ToolkitHostClient() = default;
  // The host paints: the client may now lock the host's focus and draw.
  virtual void hostDraw(const Rect& dirtyRect) = 0;
  virtual void hostMouseDown(const MouseEvent&) {}
  virtual void hostMouseDragged(const MouseEvent&) {}
  virtual void hostMouseUp(const MouseEvent&) {}
  virtual void hostMouseMoved(const MouseEvent&) {}
  virtual void hostMouseExited() {}
  // True when the key was used.
  virtual bool hostKeyDown(const KeyEvent&) { return false; }
  virtual bool hostScrollWheel(const WheelEvent&) { return false; }
  virtual void hostSizeChanged(const Size&) {}
  // The text of the tooltip with that tag.
  virtual std::string hostToolTipText(long) { return {}; }
  // The host view is going away (its window closed down): forget it.
  virtual void hostViewWillGo() {}
};

class ToolkitHostView : public InteractiveView, public ToolkitHost {
 public:
  // The client is not owned and may be set later; without one the view
  // draws nothing and ignores input.
  explicit ToolkitHostView(const Rect& frame, ToolkitHostClient* client = nullptr);
  ~ToolkitHostView() override;

  void setClient(ToolkitHostClient* client) { client_ = client; }
  ToolkitHostClient* client() const { return client_; }
  // The cursor last set through the toolkit.
  HostCursor currentCursor() const { return cursor_; }

  // ---- ToolkitHost ----
  bool lockFocusIfCanDraw() override;
  void unlockFocus() override;
  bool isFocusView() const override { return focused_; }
  void flush() override {}
  void drawPixels(const Rect& area, const PixelRows& pixels, bool smooth) override;
  Point viewToWindow(const Point& point) const override;
  Point windowToView(const Point& point) const override;
  Point windowToScreen(const Point& point) const override;
  Point screenToWindow(const Point& point) const override;
  bool hasWindow() const override;
  Rect windowFrame() const override;
  void setWindowFrame(const Rect& frame) override;
  bool superviewSize(Size& size) const override;
  Rect mainScreenFrame() const override;
  uint32_t currentModifierFlags() const override;
  void setCursor(HostCursor cursor) override;
  void setCursorImage(const PixelRows& pixels, const Point& hotSpot) override;
  void sendMouseUp(HostButton button, const Point& point) override;
  void installDragAndDrop() override { setAcceptsFileDrops(true); }
  void deinstallDragAndDrop() override { setAcceptsFileDrops(false); }
  std::unique_ptr<HostTextEditor> openTextEditor(const Rect& screenRect, const std::string& text,
                                                 std::function<EditorKeyVerdict(const EditorKey&)> keys,
                                                 std::function<void()> resigned) override;

  // ---- InteractiveView ----
  void draw(Painter& painter, const Rect& dirtyRect) override;
  void mouseDown(const MouseEvent& event) override;
  void mouseDragged(const MouseEvent& event) override;
  void mouseUp(const MouseEvent& event) override;
  void mouseMoved(const MouseEvent& event) override;
  void mouseExited() override;
  bool keyDown(const KeyEvent& event) override;
  bool scrollWheel(const WheelEvent& event) override;
  void sizeChanged(const Size& size) override;

 private:
  ToolkitHostClient* client_;
  Painter* painter_ = nullptr;  // only while painting
  bool focused_ = false;
  HostCursor cursor_ = HostCursor::arrow;
};

// The process's one tooltip window for hosted editors: it asks the view's
// client for the text of the tag and shows it at the point, in the view's
// coordinates.
namespace hostToolTip {
void show(ToolkitHostView* view, long tag, const Point& point);
void move(ToolkitHostView* view, const Point& point);
void close();
bool isShown();
std::string text();
// Where the tip's window is, in screen coordinates.
Rect frame();
}  // namespace hostToolTip

}  // namespace platform::appkit
