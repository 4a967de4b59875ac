#pragma once
// Closing a form from code, as its own handlers do: the form is unloaded at once (the next
// use loads a new one) and deleted when control returns to the event loop. Dialogs whose
// close box is switched off (reject() does nothing) close all the same.
class QWidget;

namespace forms {
void close_form(QWidget* form);
}
