#pragma once
// Closing a form from code, as its own handlers do: the form is unloaded at once (the next
// use loads a new one) and deleted when control returns to the event loop. Dialogs whose
// close box is switched off (reject() does nothing) close all the same.
class QWidget;

namespace forms {
void close_form(QWidget* form);

// A window whose closing stores: it stays open after a failed store, told, so that the user
// sees what is stored, and lets the user out at the next close even if that store fails too.
class ClosingStore {
  public:
    // Whether the window may close after a store that succeeded or not.
    bool may_close(bool stored) {
        if (stored || told_) return true;
        told_ = true;
        return false;
    }

  private:
    bool told_ = false;
};
} // namespace forms
