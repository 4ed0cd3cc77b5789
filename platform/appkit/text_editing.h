#pragma once
// The standard edit commands on the text field or text view that has the
// keyboard focus, for the Edit menu: each answers whether it can act now
// and performs itself on the focused text.

namespace platform::appkit {

enum class TextEditCommand { cut, copy, paste, clear, selectAll };

// Whether a text field or text view has the keyboard focus.
bool textHasKeyboardFocus();
// Whether the command would change or copy anything in the focused text.
bool canPerformTextEdit(TextEditCommand command);
// Performs the command on the focused text; false when no text has the focus.
bool performTextEdit(TextEditCommand command);

}  // namespace platform::appkit
