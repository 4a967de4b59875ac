// The test hooks every other test relies on: they must fail what no test expected, and answer
// what it did.
#include "support/hooks.h"
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// Expected forms are named by object name, which also appears in the failure text. Closing the
// dialog may delete it, so a test that looks at it afterwards holds it in a QPointer.
QDialog* named_dialog(const QString& name) {
    auto* d = new QDialog;
    d->setObjectName(name);
    d->setAttribute(Qt::WA_DeleteOnClose);
    return d;
}

} // namespace

TEST(StrictHooks, AnUnexpectedMessageBoxFailsAndIsCancelled) {
    // Starts as Ok so that the Cancel checked below can only come from the hook's answer.
    QMessageBox::StandardButton answer = QMessageBox::Ok;
    // The macro passes only if its statement raises exactly one nonfatal failure whose message
    // contains the given text. The assignment sits inside it so that the answer can still be
    // checked afterwards.
    EXPECT_NONFATAL_FAILURE(answer = ui::msg_box("Surprise!"), "Surprise!");
    EXPECT_EQ(answer, QMessageBox::Cancel);
}

TEST(StrictHooks, AnUnexpectedModalFormFailsAndIsClosed) {
    QPointer<QDialog> d = named_dialog("frmsurprise");
    // Neither Rejected (0) nor Accepted (1), so the result must have been set by the call.
    int result = -1;
    EXPECT_NONFATAL_FAILURE(result = ui::show_modal(d), "frmsurprise");
    EXPECT_EQ(result, QDialog::Rejected);
    // A deleted dialog leaves the QPointer null, and the short circuit then keeps isVisible from
    // being called on it.
    EXPECT_TRUE(d.isNull() || !d->isVisible());
}

TEST(StrictHooks, AnUnexpectedFileChooserFailsAndIsCancelled) {
    QString chosen = "x";
    EXPECT_NONFATAL_FAILURE(
        chosen = ui::choose_open_file(nullptr, "Notavo! database not found", "*.*", "*.mdb"),
        "Notavo! database not found");
    EXPECT_TRUE(chosen.isEmpty());
}

TEST(MessageBoxScriptTest, AnswersExpectedBoxesInOrder) {
    MessageBoxScript boxes;
    // The first argument needs to be only a part of the box's text: "first" matches "The first
    // box". The second is the button the script answers with.
    boxes.expect("first", QMessageBox::Yes).expect("second", QMessageBox::No);
    EXPECT_FALSE(boxes.done());
    EXPECT_EQ(ui::msg_box("The first box", QMessageBox::Yes | QMessageBox::No), QMessageBox::Yes);
    EXPECT_EQ(ui::msg_box("The second box", QMessageBox::Yes | QMessageBox::No,
                          QMessageBox::Warning, "Other title"),
              QMessageBox::No);
    EXPECT_TRUE(boxes.done());
    // An ASSERT, because the lines below read element 1.
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[1].title, "Other title");
    EXPECT_EQ(boxes.shown()[1].icon, QMessageBox::Warning);
}

TEST(MessageBoxScriptTest, ABoxOutOfOrderFails) {
    MessageBoxScript boxes;
    boxes.expect("first").expect("second");
    QMessageBox::StandardButton answer = QMessageBox::Ok;
    // "first" is still at the head of the script, so this box fails although its own expectation
    // waits behind it.
    EXPECT_NONFATAL_FAILURE(answer = ui::msg_box("The second box"), "The second box");
    EXPECT_EQ(answer, QMessageBox::Cancel);
    // The expectation that did not come stays; the script goes on from there.
    EXPECT_EQ(ui::msg_box("The first box"), QMessageBox::Ok);
    // The failed try did not use up "second". An expectation without a button answers Ok.
    EXPECT_EQ(ui::msg_box("The second box"), QMessageBox::Ok);
}

TEST(MessageBoxScriptTest, OneBoxMoreThanExpectedFails) {
    MessageBoxScript boxes;
    boxes.expect("only");
    ui::msg_box("the only box");
    EXPECT_NONFATAL_FAILURE(ui::msg_box("one more"), "one more");
    // The box that failed is recorded too: one expected and one unexpected make 2.
    EXPECT_EQ(boxes.shown().size(), 2u);
}

TEST(MessageBoxScriptTest, AnExpectedBoxThatNeverCameFails) {
    // The script reports what is left over when it is destroyed, so its whole lifetime has to lie
    // inside the macro's statement.
    EXPECT_NONFATAL_FAILURE(
        {
            MessageBoxScript boxes;
            boxes.expect("You must enter a database path!");
        },
        "You must enter a database path!");
}

TEST(MessageBoxScriptTest, PutsBackTheHookItFound) {
    { MessageBoxScript boxes; }
    // With the script gone the strict hook is back, and a box fails again.
    EXPECT_NONFATAL_FAILURE(ui::msg_box("after the script"), "after the script");
    {
        // The inner script takes over while "outer" is still pending. On its end it must put back
        // the outer script rather than the strict hook, or "outer box" would fail.
        MessageBoxScript outer;
        outer.expect("outer");
        {
            MessageBoxScript inner;
            inner.expect("inner");
            ui::msg_box("inner box");
        }
        ui::msg_box("outer box");
    }
}

// The outer expectation has to be used up before its action runs, because the action opens
// "frminner" while the outer show_modal is still waiting, and that form is matched against the
// next one. The inner action closes nothing, so the script closes that form; the outer one accepts
// itself, hence Accepted.
TEST(ModalScriptTest, DrivesFormsInOrderIncludingNestedOnes) {
    std::vector<QString> order;
    ModalScript modal;
    modal
        .expect("frmouter",
                [&](QWidget* form) {
                    order.push_back("outer");
                    EXPECT_TRUE(form->isVisible());
                    // Something on the outer form opens another modal form.
                    ui::show_modal(named_dialog("frminner"));
                    static_cast<QDialog*>(form)->accept();
                })
        .expect("frminner", [&](QWidget*) { order.push_back("inner"); });
    EXPECT_EQ(ui::show_modal(named_dialog("frmouter")), QDialog::Accepted);
    EXPECT_TRUE(modal.done());
    EXPECT_EQ(order, (std::vector<QString>{"outer", "inner"}));
    EXPECT_EQ(modal.shown(), (std::vector<QString>{"frmouter", "frminner"}));
}

TEST(ModalScriptTest, AFormLeftOpenIsClosed) {
    ModalScript modal;
    // Without an action nothing closes the form, so the script must, or show_modal would not
    // return.
    modal.expect("frmleft");
    QPointer<QDialog> d = named_dialog("frmleft");
    EXPECT_EQ(ui::show_modal(d), QDialog::Rejected);
    EXPECT_TRUE(d.isNull() || !d->isVisible());
}

TEST(ModalScriptTest, AnotherFormThanExpectedFails) {
    ModalScript modal;
    modal.expect("frmwanted");
    QPointer<QDialog> d = named_dialog("frmother");
    EXPECT_NONFATAL_FAILURE(ui::show_modal(d), "frmother");
    EXPECT_TRUE(d.isNull() || !d->isVisible());
    // The mismatch left "frmwanted" pending. Showing it now uses it up; otherwise the script would
    // report a failure of its own when it ends.
    ui::show_modal(named_dialog("frmwanted"));
}

TEST(ModalScriptTest, AnExpectedFormThatNeverCameFails) {
    EXPECT_NONFATAL_FAILURE(
        {
            ModalScript modal;
            modal.expect("frmnever");
        },
        "frmnever");
}

TEST(FileChooserScriptTest, AnswersInOrder) {
    // One answer for each call. The empty string is what a cancelled chooser gives.
    FileChooserScript chooser({"/a/notavo.mdb", ""});
    EXPECT_EQ(ui::choose_open_file(nullptr, "t", "*.*", "*.mdb"), "/a/notavo.mdb");
    EXPECT_EQ(ui::choose_open_file(nullptr, "t", "*.*", "*.mdb"), "");
}

TEST(FileChooserScriptTest, AskingTooOftenOrTooSeldomFails) {
    EXPECT_NONFATAL_FAILURE(
        {
            FileChooserScript chooser({});
            ui::choose_open_file(nullptr, "Too often", "*.*", "*.mdb");
        },
        "Too often");
    // The text sought has a blank where the path has a slash, so it matches the script's own
    // wording and not the path.
    EXPECT_NONFATAL_FAILURE({ FileChooserScript chooser({"/never/asked"}); }, "never asked");
}

// The child widgets belong to the window and go with it after each test. SetUp does not show the
// window, so a test that needs it visible must see to that.
class UserActions : public ::testing::Test {
  protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        box = new QLineEdit(&window);
        combo = new QComboBox(&window);
        // Only an editable combo box has a line edit that can take typed text.
        combo->setEditable(true);
        spin = new QSpinBox(&window);
        // A spin box stops at 99 by default, which would not admit the 345 typed below.
        spin->setRange(0, 9999);
        button = new QPushButton("&OK", &window);
        for (QWidget* w : std::initializer_list<QWidget*>{box, combo, spin, button})
            layout->addWidget(w);
    }
    QWidget window;
    QLineEdit* box = nullptr;
    QComboBox* combo = nullptr;
    QSpinBox* spin = nullptr;
    QPushButton* button = nullptr;
};

TEST_F(UserActions, TypingReplacesOrAppendsAndRunsTheChangeHandler) {
    box->setText("old");
    QStringList changes;
    QObject::connect(box, &QLineEdit::textChanged, [&](const QString& t) { changes << t; });
    type_into(box, "new");
    EXPECT_EQ(box->text(), "new");
    // Only the last text is checked, so typing may pass through others on the way, such as a
    // cleared field or single letters.
    EXPECT_EQ(changes.last(), "new");
    // With false the text is added at the end: "new" and "er" give "newer".
    type_into(box, "er", false);
    EXPECT_EQ(box->text(), "newer");
    type_into(box, "");
    EXPECT_EQ(box->text(), "");

    combo->setEditText("old");
    type_into(combo, "JOHN");
    EXPECT_EQ(combo->currentText(), "JOHN");
    spin->setValue(12);
    // Appending would give 12345, beyond the range; 345 shows that the 12 was replaced.
    type_into(spin, "345");
    EXPECT_EQ(spin->value(), 345);
}

TEST_F(UserActions, ClickingPressesShownAndHiddenButtonsButNotDisabledOnes) {
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    click(button); // not shown
    EXPECT_EQ(clicks, 1);
    ASSERT_TRUE(show_and_activate(&window));
    click(button);
    EXPECT_EQ(clicks, 2);
    button->setEnabled(false);
    click(button);
    EXPECT_EQ(clicks, 2);
}

TEST_F(UserActions, LeavingAFieldMovesTheFocusInAnActiveWindow) {
    // The window has not been shown yet, so leave_field itself has to show and activate it before
    // the focus can move.
    leave_field(box, spin);
    EXPECT_TRUE(window.isActiveWindow());
    EXPECT_TRUE(spin->hasFocus());
    leave_field(spin, box);
    EXPECT_TRUE(box->hasFocus());
}
