#pragma once
// Test hooks: scripted answers for message boxes and modal forms, and helpers to type, click
// and leave a field.
#include "platform/ui.h"
#include <QString>
#include <deque>
#include <functional>
#include <vector>

class QWidget;

namespace testsupport {

// Makes every message box and modal form that no script expects fail the test (and return
// at once instead of hanging).
void install_strict_hooks();

// Answers message boxes in order. Each expected box names a part of its text and the button
// to press; a box that does not match, or one more than expected, fails the test.
// Every box shown is recorded in shown().
class MessageBoxScript {
  public:
    MessageBoxScript();
    ~MessageBoxScript();
    // meanwhile runs before the box is answered: what happens elsewhere while the user reads it.
    MessageBoxScript& expect(const QString& text_part,
                             QMessageBox::StandardButton answer = QMessageBox::Ok,
                             std::function<void()> meanwhile = {});
    const std::vector<ui::MessageBoxCall>& shown() const { return shown_; }
    bool done() const { return expected_.empty(); }

  private:
    struct Expected {
        QString text_part;
        QMessageBox::StandardButton answer;
        std::function<void()> meanwhile;
    };
    std::deque<Expected> expected_;
    std::vector<ui::MessageBoxCall> shown_;
    ui::MessageBoxHook outer_; // put back when the script ends
};

// Drives modal forms in order: each step gets the form shown modally (with its objectName)
// and does what a user would, usually ending by closing it; a form still showing after its
// step is closed. A form that does not match, or one more than expected, fails the test.
// Scripts put back the hooks they found when they end, and fail the test for what never came.
class ModalScript {
  public:
    ModalScript();
    ~ModalScript();
    ModalScript& expect(const QString& form_name, std::function<void(QWidget*)> drive = {});
    const std::vector<QString>& shown() const { return shown_; }
    bool done() const { return expected_.empty(); }

  private:
    struct Expected {
        QString form_name;
        std::function<void(QWidget*)> drive;
    };
    std::deque<Expected> expected_;
    std::vector<QString> shown_;
    ui::ModalHook outer_;
};

// Answers the file chooser with the paths in order (an empty path is a cancel).
class FileChooserScript {
  public:
    explicit FileChooserScript(std::vector<QString> answers);
    ~FileChooserScript();

  private:
    std::deque<QString> answers_;
    ui::FileChooserHook outer_;
};

// Typing, clicking and leaving a field as a user does (leaving needs the window active).
void type_into(QWidget* box, const QString& text, bool replace = true);
void click(QWidget* button);
void leave_field(QWidget* from, QWidget* to);
// Shows a window and waits until it is active.
bool show_and_activate(QWidget* window);

} // namespace testsupport
