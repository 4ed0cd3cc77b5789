#pragma once
// The standard controls of panels and dialogs: push buttons, check boxes,
// radio buttons, text fields and areas, pop-up buttons, progress bars,
// sliders and titled boxes. Actions run on the main thread when the user
// (or performClick) changes the control, not when the program does.

#include <functional>
#include <string>
#include <vector>

#include "platform/appkit/window.h"

namespace platform::appkit {

// A key that clicks a button wherever the focus is in its window.
enum class KeyEquivalent { none, returnKey, escape };

class Button : public View {
 public:
  Button(const Rect& frame, const std::string& title, std::function<void()> action = {});
  std::string title() const;
  void setTitle(const std::string& title);
  void setAction(std::function<void()> action);
  // Return also answers to Enter; the Return button is drawn as the default.
  void setKeyEquivalent(KeyEquivalent key);
  // As a click by the user: runs the action when the button is enabled.
  void performClick();
};

class CheckBox : public View {
 public:
  CheckBox(const Rect& frame, const std::string& title, bool checked = false);
  std::string title() const;
  bool isChecked() const;
  void setChecked(bool checked);
  void setAction(std::function<void(bool checked)> action);
};

// Radio buttons with the same parent view exclude each other.
class RadioButton : public View {
 public:
  RadioButton(const Rect& frame, const std::string& title, bool selected = false);
  bool isSelected() const;
  void setSelected(bool selected);
  void setAction(std::function<void()> action);
};

class TextField : public View {
 public:
  explicit TextField(const Rect& frame, const std::string& text = "");
  std::string text() const;
  void setText(const std::string& text);
  void setEditable(bool editable);
  // Characters, counted as the user sees them; 0 for no limit.
  void setMaxLength(int characters);
  void setPlaceholder(const std::string& text);
  void setAlignment(TextAlignment alignment);
  void setFont(const Font& font);
  // After each change the user makes.
  void setTextChangedHandler(std::function<void(const std::string& text)> handler);
  // When the user presses Return in the field or leaves it.
  void setEditingEndedHandler(std::function<void()> handler);
  // Asked for each text the user's typing would leave; false refuses the
  // keystroke (what the program sets with setText is not asked).
  void setPartialStringValidator(std::function<bool(const std::string& text)> validator);
  void selectAll();
};

// Several lines of plain text.
class TextView : public View {
 public:
  explicit TextView(const Rect& frame, const std::string& text = "");
  std::string text() const;
  void setText(const std::string& text);
  void setEditable(bool editable);
  void setTextChangedHandler(std::function<void()> handler);
};

class PopUpButton : public View {
 public:
  explicit PopUpButton(const Rect& frame);
  void addItem(const std::string& title, int tag = 0);
  void addSeparator();
  void removeAllItems();
  // Items only; separators are not counted.
  int itemCount() const;
  std::string itemTitle(int index) const;
  int itemTag(int index) const;
  void setItemEnabled(int index, bool enabled);
  // -1 when nothing is selected.
  int selectedIndex() const;
  void selectIndex(int index);
  int selectedTag() const;
  // False when no item has the tag (the selection stays).
  bool selectTag(int tag);
  std::string selectedTitle() const;
  void setAction(std::function<void(int index)> action);
};

class ProgressIndicator : public View {
 public:
  ProgressIndicator(const Rect& frame, double minimum = 0.0, double maximum = 100.0);
  double value() const;
  void setValue(double value);
  void setRange(double minimum, double maximum);
  // A bar that moves without showing an amount.
  void setIndeterminate(bool indeterminate);
  bool isIndeterminate() const;
};

class Slider : public View {
 public:
  // Vertical when the frame is taller than wide.
  Slider(const Rect& frame, double minimum, double maximum, double value);
  double value() const;
  void setValue(double value);
  void setAction(std::function<void(double value)> action);
};

// A frame with a title around other views (added with addSubview, placed
// in the box's own coordinates).
class GroupBox : public View {
 public:
  GroupBox(const Rect& frame, const std::string& title);
  std::string title() const;
};

}  // namespace platform::appkit
