#pragma once
// A view that draws itself and takes the mouse, the keyboard, the wheel and
// dropped files. Subclasses override what they handle. A drag arrives as
// mouseDown, any number of mouseDragged and one mouseUp, all to the view
// the button went down in, wherever the pointer goes meanwhile.

#include "platform/appkit/cursor.h"
#include "platform/appkit/input.h"
#include "platform/appkit/window.h"

namespace platform::appkit {

class InteractiveView : public View {
 public:
  explicit InteractiveView(const Rect& frame);
  ~InteractiveView() override;

  Size boundsSize() const;
  // Where the pointer is now, in this view.
  Point mouseLocation() const;

  // Whether the view takes key events when it is the first responder.
  void setAcceptsKeys(bool accepts);
  // Whether mouseMoved arrives while no button is held.
  void setTracksMouseMoves(bool tracks);
  // Whether files may be dropped here.
  void setAcceptsFileDrops(bool accepts);
  void setCursor(const Cursor& cursor);

  // Called by the window layer; subclasses override.
  virtual void draw(Painter& painter, const Rect& dirtyRect);
  virtual void mouseDown(const MouseEvent& event);
  virtual void mouseDragged(const MouseEvent& event);
  virtual void mouseUp(const MouseEvent& event);
  virtual void mouseMoved(const MouseEvent& event);
  virtual void mouseExited();
  // Answer true when the key was used; others go on to the window.
  virtual bool keyDown(const KeyEvent& event);
  virtual bool keyUp(const KeyEvent& event);
  virtual bool scrollWheel(const WheelEvent& event);
  // While files are dragged over the view: whether they may drop there.
  virtual bool canDropFiles(const FileDrop& drop);
  virtual bool dropFiles(const FileDrop& drop);
  virtual void sizeChanged(const Size& size);
};

}  // namespace platform::appkit
