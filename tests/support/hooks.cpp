/*
 * Stands in for the user in interface tests, answering dialogs through the ui hooks and sending
 * keys, clicks and focus changes to widgets. The strict hooks fail the test on a dialog nobody
 * expected. A script saves the current hook, installs its own, works through a queue of
 * expectations, and on destruction puts the saved hook back and reports what is left in the queue.
 */
#include "support/hooks.h"
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTextEdit>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

std::string text_of(const QString& s) {
    return s.toStdString();
}

std::string describe(const QWidget* form) {
    return "\"" + text_of(form->objectName()) + "\" (" + form->metaObject()->className() + ")";
}

void close_if_showing(QWidget* form) {
    if (form && form->isVisible()) form->close();
}

} // namespace

namespace testsupport {

// Scripts made later save these hooks and put them back, so this belongs before them. The message
// box and file chooser hooks answer with a cancel, which lets the code under test carry on once
// the failure is recorded.
void install_strict_hooks() {
    ui::set_message_box_hook([](const ui::MessageBoxCall& call) {
        ADD_FAILURE() << "Unexpected message box \"" << text_of(call.text) << "\" titled \""
                      << text_of(call.title) << "\"";
        return QMessageBox::Cancel;
    });
    ui::set_modal_hook([](QWidget* form) {
        ADD_FAILURE() << "Unexpected modal form " << describe(form);
        close_if_showing(form);
    });
    ui::set_file_chooser_hook([](const QString& title) {
        ADD_FAILURE() << "Unexpected file chooser \"" << text_of(title) << "\"";
        return QString();
    });
}

// Message boxes

MessageBoxScript::MessageBoxScript() {
    outer_ = ui::message_box_hook();
    // The hook captures this, so the script must outlive its use, and nested scripts must end in
    // reverse order of their making for the right hook to come back.
    ui::set_message_box_hook([this](const ui::MessageBoxCall& call) {
        shown_.push_back(call);
        if (expected_.empty()) {
            ADD_FAILURE() << "Message box \"" << text_of(call.text)
                          << "\" came when no more were expected";
            return QMessageBox::Cancel;
        }
        // A copy, since pop_front destroys the element. A box that does not match leaves the
        // expectation in the queue, so the destructor reports it too unless a later box meets it.
        const Expected next = expected_.front();
        if (!call.text.contains(next.text_part)) {
            ADD_FAILURE() << "Message box \"" << text_of(call.text) << "\" came where one saying \""
                          << text_of(next.text_part) << "\" was expected";
            return QMessageBox::Cancel;
        }
        expected_.pop_front();
        // The expectation is already off the queue, so a box shown from within meanwhile is held
        // against the next one.
        if (next.meanwhile) next.meanwhile();
        return next.answer;
    });
}

MessageBoxScript::~MessageBoxScript() {
    ui::set_message_box_hook(outer_);
    for (const Expected& e : expected_)
        ADD_FAILURE() << "Expected message box \"" << text_of(e.text_part) << "\" never came";
}

MessageBoxScript& MessageBoxScript::expect(const QString& text_part,
                                           QMessageBox::StandardButton answer,
                                           std::function<void()> meanwhile) {
    expected_.push_back({text_part, answer, std::move(meanwhile)});
    return *this;
}

// Modal forms

ModalScript::ModalScript() {
    outer_ = ui::modal_hook();
    ui::set_modal_hook([this](QWidget* form) {
        const QString name = form->objectName();
        shown_.push_back(name);
        if (expected_.empty()) {
            ADD_FAILURE() << "Modal form " << describe(form) << " came when no more were expected";
            close_if_showing(form);
            return;
        }
        if (expected_.front().form_name != name) {
            ADD_FAILURE() << "Modal form " << describe(form) << " came where \""
                          << text_of(expected_.front().form_name) << "\" was expected";
            close_if_showing(form);
            return;
        }
        // Taken off first: driving this form may show the next one.
        const Expected step = expected_.front();
        expected_.pop_front();
        // The step may delete the form; the guard then turns null, which close_if_showing accepts.
        QPointer<QWidget> guard = form;
        if (step.drive) step.drive(form);
        close_if_showing(guard);
    });
}

ModalScript::~ModalScript() {
    ui::set_modal_hook(outer_);
    for (const Expected& e : expected_)
        ADD_FAILURE() << "Expected modal form \"" << text_of(e.form_name) << "\" never came";
}

ModalScript& ModalScript::expect(const QString& form_name, std::function<void(QWidget*)> drive) {
    expected_.push_back({form_name, std::move(drive)});
    return *this;
}

// File chooser

FileChooserScript::FileChooserScript(std::vector<QString> answers)
    : answers_(answers.begin(), answers.end()) {
    outer_ = ui::file_chooser_hook();
    ui::set_file_chooser_hook([this](const QString& title) {
        if (answers_.empty()) {
            ADD_FAILURE() << "File chooser \"" << text_of(title)
                          << "\" came when no more were expected";
            return QString();
        }
        // An empty path takes a place in the queue like any other, so a cancel must be listed too.
        QString answer = answers_.front();
        answers_.pop_front();
        return answer;
    });
}

FileChooserScript::~FileChooserScript() {
    ui::set_file_chooser_hook(outer_);
    if (!answers_.empty())
        ADD_FAILURE() << answers_.size() << " file chooser answer(s) were never asked for";
}

// Acting as a user

void type_into(QWidget* box, const QString& text, bool replace) {
    // A failed ASSERT returns from this helper alone; the calling test goes on with the failure
    // recorded.
    ASSERT_NE(box, nullptr);
    // Selecting the old text lets the first typed key overwrite it. A combo box without a line
    // edit matches none of the casts and gets Ctrl+A as a key press.
    if (replace) {
        if (auto* e = qobject_cast<QLineEdit*>(box))
            e->selectAll();
        else if (auto* s = qobject_cast<QAbstractSpinBox*>(box))
            s->selectAll();
        else if (auto* c = qobject_cast<QComboBox*>(box); c && c->lineEdit())
            c->lineEdit()->selectAll();
        else if (auto* t = qobject_cast<QTextEdit*>(box))
            t->selectAll();
        else if (auto* p = qobject_cast<QPlainTextEdit*>(box))
            p->selectAll();
        else
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    }
    if (!text.isEmpty()) {
        QTest::keyClicks(box, text);
    } else if (replace) {
        // With no keys to type, Delete clears the selection; without replace, empty text does
        // nothing.
        QTest::keyClick(box, Qt::Key_Delete);
    }
}

void click(QWidget* button) {
    ASSERT_NE(button, nullptr);
    if (!button->isVisible()) {
        // A hidden button is pressed through its own click method instead of a simulated mouse;
        // that method does nothing on a disabled button.
        if (auto* b = qobject_cast<QAbstractButton*>(button)) {
            b->click();
            return;
        }
    }
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
}

void leave_field(QWidget* from, QWidget* to) {
    ASSERT_NE(from, nullptr);
    ASSERT_NE(to, nullptr);
    ASSERT_EQ(from->window(), to->window()) << "leave_field moves within one window";
    QWidget* window = from->window();
    // A widget gets the keyboard focus only in the active window; elsewhere Qt merely remembers it
    // for later.
    if (!window->isActiveWindow()) {
        ASSERT_TRUE(show_and_activate(window));
    }
    if (!from->hasFocus()) {
        from->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        ASSERT_TRUE(from->hasFocus())
            << "\"" << text_of(from->objectName()) << "\" cannot take the focus";
    }
    ASSERT_TRUE(to->isEnabled() && to->isVisible() && to->focusPolicy() != Qt::NoFocus)
        << "\"" << text_of(to->objectName()) << "\" cannot take the focus";
    // The events are processed afterwards so that work queued by the focus handlers has run before
    // the caller looks at the result.
    to->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
}

bool show_and_activate(QWidget* window) {
    if (!window) return false;
    // A child widget is accepted too: its top-level window is what gets shown and activated.
    window = window->window();
    window->show();
    window->raise();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

} // namespace testsupport
