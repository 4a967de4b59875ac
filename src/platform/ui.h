#pragma once
// Message boxes, modal showing, the wait cursor, yielding to events and twips placement.
// Message boxes and modal showing have test hooks so that tests answer them.
#include <QMessageBox>
#include <QString>
#include <functional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;
class QPushButton;

namespace ui {

inline const QString default_title = QStringLiteral("Notavo!");

struct MessageBoxCall {
    QString text;
    QString title;
    QMessageBox::StandardButtons buttons;
    QMessageBox::Icon icon;
};

// Shows a message box and returns the button pressed.
QMessageBox::StandardButton msg_box(const QString& text,
                                    QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                    QMessageBox::Icon icon = QMessageBox::NoIcon,
                                    const QString& title = default_title);
// Test hook: when set, answers every message box instead of showing it.
using MessageBoxHook = std::function<QMessageBox::StandardButton(const MessageBoxCall&)>;
void set_message_box_hook(MessageBoxHook hook);
MessageBoxHook message_box_hook(); // the hook now set, so that a scoped one can put it back

// Shows a form modally and returns when it is hidden or destroyed; returns the dialog's result
// for a QDialog, else 0.
int show_modal(QWidget* form);
// Test hook: when set, is handed every form shown modally (shown, but with no loop of its own)
// instead of running its loop; the hook drives the form (and usually closes it). A form still
// showing when the hook returns is closed.
using ModalHook = std::function<void(QWidget*)>;
void set_modal_hook(ModalHook hook);
ModalHook modal_hook();

// True while a top-level window of the program is on screen.
bool any_window_showing();
// Shows a modeless window and brings it to the front with the focus, also when it is already
// open beneath other windows (show() alone leaves it there).
void show_in_front(QWidget* w);

// Shows the hourglass pointer at once, until the program next waits for events: for a wait
// that blocks the event loop (a store waiting out another program's lock).
void show_busy_until_idle();

// Yields to pending window events (DoEvents).
void do_events();

// The hourglass pointer while the object lives.
class WaitCursor {
  public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Twips: 1440 to the inch at the screen's logical DPI.
int twips_to_px(double twips);
double px_to_twips(int px);
// Moves and sizes a window given in twips (frame included, as the designs give it).
void set_geometry_twips(QWidget* w, double left, double top, double width, double height);
// Places a control inside its window, in twips from the window's client area.
void place_twips(QWidget* control, double left, double top, double width, double height);
void centre_on_screen(QWidget* w);
// Places w at an offset (down and right, in twips) from the top-left corner of another window.
void place_at_offset(QWidget* w, const QWidget* from, double down_twips, double right_twips);

// A default button outside the dialog's visible area, so that Enter runs it while the visible
// OK and Cancel keep their own places; the accessible name says what it does.
QPushButton* hidden_default_button(QWidget* dialog, const QString& accessible_name);

// Makes a combo box editable and takes what is typed as it stands: no completion (which
// would replace the typed text by a list entry's letters and case), Enter never adds an
// entry, and equal entries may stand side by side.
void plain_combo(QComboBox* box);

// The boxes and lists of a window take the designs' light grey (192, 192, 192) while they are
// disabled (through the palette: a style sheet would restyle them at each change).
void grey_when_disabled(QWidget* window);

// Makes a box that takes a secret show each typed character as "*".
void mask_secret(QLineEdit* box);

// A box's length limit that holds for typing only (in place of its maxLength, which would cut
// a longer text that is set from code): a stored text is shown whole, and an edit never makes
// the text longer than the limit, nor an overlong text longer than it was.
void limit_typing(QLineEdit* box, int limit);
void limit_typing(QPlainTextEdit* box, int limit);
// The limit limit_typing set on a box, 0 when it has none.
int typing_limit(const QWidget* box);

// Fixes a window with a fixed border at the size it has now, both ways, so that no window
// manager lets the user drag it wider or taller. Call it again after a layout changes the size.
void fix_size(QWidget* w);
void fix_size(QWidget* w, int width_px, int height_px);
// Draws the raised fixed border that a frameless window of a fixed size lacks, behind its
// controls; call it after the window has its size.
void raised_border(QWidget* w);

// "The <what> could not be saved.  Nothing was changed; please try again." (and "deleted"):
// what every window says after a store or delete it could not make.
void tell_not_saved(const QString& what);
void tell_not_deleted(const QString& what);
// "This <what> was deleted at another workstation.": said instead of the two above when a
// store finds the row shown gone (err::RecordDeleted), which no second try can mend.
void tell_deleted_elsewhere(const QString& what);
// A lost connection to the database server makes every store fail until it is back; the two
// messages above then say so (the store's own text, with its reason) instead of suggesting only
// another try. The store reports the loss and the next statement that reaches the server again.
void note_connection_lost(const QString& text);
void note_connection_back();

// File chooser for opening a file; returns the full path, or empty when cancelled.
QString choose_open_file(QWidget* parent, const QString& title, const QString& filter,
                         const QString& initial_name);
using FileChooserHook = std::function<QString(const QString& title)>;
void set_file_chooser_hook(FileChooserHook hook);
FileChooserHook file_chooser_hook();

} // namespace ui
