#include "platform/ui.h"
#include "platform/forms.h"
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFrame>
#include <QLayout>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QTextCursor>
#include <QTimer>
#include <QValidator>
#include <QWidget>
#include <memory>

namespace {

ui::MessageBoxHook message_box_hook_;
ui::ModalHook modal_hook_;
ui::FileChooserHook file_chooser_hook_;

double screen_dpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInch() : 0.0;
    return dpi > 0.0 ? dpi : 96.0;
}

// Ends a modal loop when its window is hidden.
class HideWatcher : public QObject {
  public:
    HideWatcher(QWidget* w, QEventLoop* loop) : QObject(w), loop_(loop) {
        w->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        // A minimised window gets a Hide event too, but is not hidden.
        if (e->type() == QEvent::Hide && static_cast<QWidget*>(watched)->isHidden()) loop_->quit();
        return false;
    }

  private:
    QEventLoop* loop_;
};

// The frame's size as the window will have it: until it is shown, Qt has neither sized a
// window that was never resized nor let its layout enlarge one sized too small.
QSize frame_size(QWidget* w) {
    if (!w->isVisible()) {
        w->ensurePolished();
        if (w->layout()) w->layout()->activate();
        if (!w->testAttribute(Qt::WA_Resized)) w->adjustSize();
    }
    return w->frameGeometry().size();
}

} // namespace

namespace ui {

QMessageBox::StandardButton msg_box(const QString& text, QMessageBox::StandardButtons buttons,
                                    QMessageBox::Icon icon, const QString& title) {
    if (message_box_hook_) {
        const MessageBoxHook hook = message_box_hook_; // it may set another while it answers
        return hook(MessageBoxCall{text, title, buttons, icon});
    }
    QMessageBox box(icon, title, text, buttons);
    // The texts are the program's own, shown as written (no markup, blanks kept).
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void set_message_box_hook(MessageBoxHook hook) {
    message_box_hook_ = std::move(hook);
}
MessageBoxHook message_box_hook() {
    return message_box_hook_;
}

int show_modal(QWidget* form) {
    // A form that unloaded itself while it loaded (it had nothing to show) never opens.
    if (!form || form->property(forms::unloaded_property).toBool()) return 0;
    QPointer<QWidget> guard = form;
    auto* dialog = qobject_cast<QDialog*>(form);

    if (modal_hook_) {
        // The form is shown as it would be, so that what it does on showing happens, and the
        // hook can work it as a user would.
        const Qt::WindowModality before = form->windowModality();
        if (!form->isVisible()) {
            form->setWindowModality(Qt::ApplicationModal);
            form->show();
        }
        const ModalHook hook = modal_hook_;
        hook(form);
        // It is modal, so its caller goes on only once it has gone; a form that refuses to
        // close (no close box) is hidden.
        if (guard && guard->isVisible()) guard->close();
        if (guard && guard->isVisible()) guard->hide();
        if (!guard) return 0;
        if (guard->isHidden()) guard->setWindowModality(before);
        auto* d = qobject_cast<QDialog*>(guard.data());
        return d ? d->result() : 0;
    }

    if (dialog) return dialog->exec();

    const Qt::WindowModality before = form->windowModality();
    if (form->isVisible()) form->hide();
    form->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    QPointer<HideWatcher> watcher = new HideWatcher(form, &loop);
    QObject::connect(form, &QObject::destroyed, &loop, &QEventLoop::quit);
    form->show();
    if (guard && guard->isVisible()) loop.exec(QEventLoop::DialogExec);
    delete watcher.data();
    if (guard && guard->isHidden()) guard->setWindowModality(before);
    return 0;
}

void set_modal_hook(ModalHook hook) {
    modal_hook_ = std::move(hook);
}
ModalHook modal_hook() {
    return modal_hook_;
}

bool any_window_showing() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !w->testAttribute(Qt::WA_DontShowOnScreen) &&
            w->windowType() != Qt::ToolTip && w->windowType() != Qt::Popup)
            return true;
    return false;
}

void show_in_front(QWidget* w) {
    w->show();
    w->raise();
    w->activateWindow();
}

void show_busy_until_idle() {
    static bool showing = false;
    if (showing || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    showing = true;
    // No event is delivered here (QGuiApplication::sync() would run pending handlers): the
    // caller is inside a statement, and a handler reading the data file then would make the
    // waiting write fail at once.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QTimer::singleShot(0, qApp, [] {
        QApplication::restoreOverrideCursor();
        showing = false;
    });
}

void do_events() {
    QCoreApplication::processEvents();
}

WaitCursor::WaitCursor() {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor() {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::restoreOverrideCursor();
}

int twips_to_px(double twips) {
    return qRound(twips * screen_dpi() / 1440.0);
}

double px_to_twips(int px) {
    return px * 1440.0 / screen_dpi();
}

void set_geometry_twips(QWidget* w, double left, double top, double width, double height) {
    if (!w) return;
    const QSize frame = w->frameGeometry().size() - w->geometry().size();
    w->move(twips_to_px(left), twips_to_px(top));
    w->resize(std::max(0, twips_to_px(width) - frame.width()),
              std::max(0, twips_to_px(height) - frame.height()));
}

void place_twips(QWidget* control, double left, double top, double width, double height) {
    if (!control) return;
    control->setGeometry(twips_to_px(left), twips_to_px(top), std::max(0, twips_to_px(width)),
                         std::max(0, twips_to_px(height)));
}

QPushButton* hidden_default_button(QWidget* dialog, const QString& accessible_name) {
    auto* button = new QPushButton(dialog);
    button->setDefault(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAccessibleName(accessible_name);
    place_twips(button, -1200, -1200, 255, 255);
    return button;
}

void fix_size(QWidget* w) {
    if (!w) return;
    fix_size(w, w->width(), w->height());
}

void fix_size(QWidget* w, int width_px, int height_px) {
    if (!w) return;
    w->setFixedSize(width_px, height_px);
}

void raised_border(QWidget* w) {
    if (!w) return;
    auto* border = new QFrame(w);
    border->setFrameShape(QFrame::Panel);
    border->setFrameShadow(QFrame::Raised);
    border->setLineWidth(2);
    border->setGeometry(w->rect());
    border->lower();
}

namespace {
QString& connection_lost_text() {
    static QString text;
    return text;
}

// "<the loss and its reason>" above the usual sentence while the server is away.
QString with_connection_notice(const QString& sentence) {
    const QString& lost = connection_lost_text();
    return lost.isEmpty() ? sentence : lost + "\n\n" + sentence;
}
} // namespace

void note_connection_lost(const QString& text) {
    connection_lost_text() = text;
}
void note_connection_back() {
    connection_lost_text().clear();
}

void tell_not_saved(const QString& what) {
    msg_box(with_connection_notice("The " + what +
                                   " could not be saved.  Nothing was changed; please try again."));
}

void tell_not_deleted(const QString& what) {
    msg_box(with_connection_notice(
        "The " + what + " could not be deleted.  Nothing was changed; please try again."));
}

void tell_deleted_elsewhere(const QString& what) {
    msg_box("This " + what + " was deleted at another workstation.");
}

void centre_on_screen(QWidget* w) {
    if (!w) return;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect r(QPoint(0, 0), frame_size(w));
    r.moveCenter(screen->availableGeometry().center());
    w->move(r.topLeft());
}

void place_at_offset(QWidget* w, const QWidget* from, double down_twips, double right_twips) {
    if (!w || !from) return;
    const QPoint corner = from->window()->frameGeometry().topLeft();
    w->move(corner + QPoint(twips_to_px(right_twips), twips_to_px(down_twips)));
}

void plain_combo(QComboBox* box) {
    if (!box->lineEdit()) {
        // setEditable(true) would also build the drop-down list at once and a completer over
        // the entries that is dropped again below; the list is built when first needed.
        auto* edit = new QLineEdit;
        edit->setPalette(box->palette());
        // A box whose editor has a completer makes none of its own.
        edit->setCompleter(new QCompleter(edit));
        box->setLineEdit(edit);
        if (!box->testAttribute(Qt::WA_Resized)) box->adjustSize();
    }
    box->setCompleter(nullptr);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setDuplicatesEnabled(true);
}

namespace {
// The application's style with "*" as the mask character instead of its dot. One instance
// for every secret box (a style sheet per box would cost a style of its own each).
class SecretStyle : public QProxyStyle {
  public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == SH_LineEdit_PasswordCharacter) return '*';
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};
} // namespace

void mask_secret(QLineEdit* box) {
    box->setEchoMode(QLineEdit::Password);
    // Made once and kept to the end: boxes may outlive any owner it could be given.
    static QStyle* const style = new SecretStyle;
    box->setStyle(style);
}

namespace {

const char* const typing_limit_property = "notavo_typing_limit";

// Refuses an edit that makes the text longer than both the limit and the text before it.
// Text set from code clears the box's modified state, so it is never refused.
class TypingLimit : public QValidator {
  public:
    TypingLimit(QLineEdit* box, int limit) : QValidator(box), box_(box), limit_(limit) {
        before_ = box->text().size();
        connect(box, &QLineEdit::textChanged, this,
                [this](const QString& text) { before_ = text.size(); });
    }
    State validate(QString& input, int&) const override {
        if (!box_->isModified()) return Acceptable;
        return input.size() > limit_ && input.size() > before_ ? Invalid : Acceptable;
    }

  private:
    QLineEdit* box_;
    int limit_;
    qsizetype before_ = 0;
};

} // namespace

void limit_typing(QLineEdit* box, int limit) {
    box->setMaxLength(32767);
    box->setValidator(new TypingLimit(box, limit));
    box->setProperty(typing_limit_property, limit);
}

void limit_typing(QPlainTextEdit* box, int limit) {
    box->setProperty(typing_limit_property, limit);
    auto before = std::make_shared<qsizetype>(box->toPlainText().size());
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box, limit, before] {
        const qsizetype size = box->toPlainText().size();
        // Text set from code leaves nothing to undo: it is shown whole.
        const qsizetype allowed = std::max<qsizetype>(limit, *before);
        if (size > allowed && box->document()->isUndoAvailable()) {
            // What was just typed or pasted ends at the cursor: its excess is taken back.
            QTextCursor cursor = box->textCursor();
            const int end = cursor.position();
            cursor.setPosition(std::max<int>(0, end - int(size - allowed)));
            cursor.setPosition(end, QTextCursor::KeepAnchor);
            cursor.removeSelectedText(); // changes the text again, back within the bound
            return;
        }
        *before = size;
    });
}

int typing_limit(const QWidget* box) {
    return box->property(typing_limit_property).toInt();
}

QString choose_open_file(QWidget* parent, const QString& title, const QString& filter,
                         const QString& initial_name) {
    if (file_chooser_hook_) {
        const FileChooserHook hook = file_chooser_hook_;
        return hook(title);
    }
    // A file name with wildcards lists those files first, as it does in the Windows chooser;
    // the given filter stays on offer.
    QString filters = filter;
    QString selected;
    QString start = QDir::currentPath();
    if (initial_name.contains(u'*') || initial_name.contains(u'?')) {
        filters = initial_name + ";;" + filter;
        selected = initial_name;
    } else if (!initial_name.isEmpty()) {
        start = QDir(start).filePath(initial_name);
    }
    return QFileDialog::getOpenFileName(parent, title, start, filters, &selected);
}

void set_file_chooser_hook(FileChooserHook hook) {
    file_chooser_hook_ = std::move(hook);
}
FileChooserHook file_chooser_hook() {
    return file_chooser_hook_;
}

} // namespace ui

void ui::grey_when_disabled(QWidget* window) {
    QPalette palette = window->palette();
    palette.setColor(QPalette::Disabled, QPalette::Base, QColor(192, 192, 192));
    palette.setColor(QPalette::Disabled, QPalette::Button, QColor(192, 192, 192));
    window->setPalette(palette);
}
