#pragma once
// Focus-out, focus-in, key-up and double-click as handlers on a control.
// Focus-out runs only when the focus moves from the control to another control of the same
// window, not when it is lost to a message box, another window, a popup or the desktop, so a
// refusal message cannot trigger itself again. Focus-in runs when the focus arrives, not when
// it merely comes back after such a loss. Key-up runs on a key's release (not its repeats);
// double-click on a list or other scroll area counts on its viewport.
#include <functional>

class QWidget;
class QKeyEvent;
class QLineEdit;

namespace events {

void on_lost_focus(QWidget* control, std::function<void()> handler);
void on_got_focus(QWidget* control, std::function<void()> handler);
void on_key_up(QWidget* control, std::function<void(QKeyEvent*)> handler);
// A click: the left button released over the control (for controls whose own signals do not
// report one, such as a text box).
void on_click(QWidget* control, std::function<void()> handler);
void on_double_click(QWidget* control, std::function<void()> handler);
// Clicking into the box or entering it selects its whole text, so typing replaces it.
void select_all_on_entry(QLineEdit* box);

} // namespace events
