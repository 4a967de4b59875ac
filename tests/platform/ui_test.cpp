/*
 * Checks the window helpers both through their hooks, where a lambda of the test answers in place
 * of a window, and with the hooks cleared, where real Qt windows run their own event loop. The
 * second kind queues its handler with when_modal_shows or a single-shot timer before the blocking
 * call, because no line after that call runs until the window has gone. The hooks are shared by
 * the whole program, so a test that replaces one puts the old one back. Sizes and offsets in twips
 * assume a 96 dpi screen.
 */
#include "platform/ui.h"
#include "support/hooks.h"
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

using testsupport::show_and_activate;

namespace {

// Real windows in place of the test hooks, for the length of a test.
class NoHooks : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_box = ui::message_box_hook();
        saved_modal = ui::modal_hook();
        saved_chooser = ui::file_chooser_hook();
        ui::set_message_box_hook(nullptr);
        ui::set_modal_hook(nullptr);
        ui::set_file_chooser_hook(nullptr);
    }
    void TearDown() override {
        ui::set_message_box_hook(saved_box);
        ui::set_modal_hook(saved_modal);
        ui::set_file_chooser_hook(saved_chooser);
    }

    ui::MessageBoxHook saved_box;
    ui::ModalHook saved_modal;
    ui::FileChooserHook saved_chooser;
};

// Works the modal window of type W once it shows: `act` runs on each tick until the window
// has gone (a file dialog may refuse until it has read its folder). A window still there
// after some seconds fails the test and is closed, so that nothing hangs.
template <class W> void when_modal_shows(std::function<void(W*)> act) {
    // Has no parent and outlives this function: the handler below stops and deletes it once the
    // window has gone or the time is up.
    auto* timer = new QTimer;
    timer->setInterval(10);
    // Shared, because the handler runs after this function has returned. The clock starts here, so
    // the limit includes the wait for the window to open.
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    QObject::connect(timer, &QTimer::timeout, [timer, act, started] {
        // Null when no modal window is up and also when the active one is of another type; either
        // way the timer keeps ticking until the limit.
        auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
        if (w) act(w);
        // Asked after act has run: a click or accept() hides the window at once, while its
        // deletion waits until its own loop has ended, so w can still be read.
        const bool gone = w && !w->isVisible();
        if (!gone && started->elapsed() > 5000) {
            ADD_FAILURE() << "The expected modal window did not show or did not close";
            // Closes whichever modal window is up, not just one of type W, because a window of
            // another type would block the caller just the same.
            if (QWidget* m = QApplication::activeModalWidget()) m->close();
        } else if (!gone) {
            return;
        }
        timer->stop();
        timer->deleteLater();
    });
    timer->start();
}

double dpi() {
    return QGuiApplication::primaryScreen()->logicalDotsPerInch();
}

} // namespace

// Twips

struct TwipsCase {
    double twips;
    int px;
};

void PrintTo(const TwipsCase& c, std::ostream* os) {
    *os << c.twips << " twips -> " << c.px << " px";
}

class TwipsAt96 : public ::testing::TestWithParam<TwipsCase> {};

// A twip is 1/1440 inch, so a 96 dpi pixel is 1440 / 96 = 15 twips and 6510 twips are 434 px. The
// values 7 (0.47 px, giving 0) and 8 (0.53 px, giving 1) pin rounding to the nearest pixel rather
// than cutting off.
TEST_P(TwipsAt96, FifteenTwipsToThePixel) {
    ASSERT_EQ(dpi(), 96.0) << "the offscreen screen is taken to be 96 dpi";
    EXPECT_EQ(ui::twips_to_px(GetParam().twips), GetParam().px);
}

INSTANTIATE_TEST_SUITE_P(Twips, TwipsAt96,
                         ::testing::Values(TwipsCase{0, 0}, TwipsCase{15, 1}, TwipsCase{7, 0},
                                           TwipsCase{8, 1}, TwipsCase{1440, 96},
                                           TwipsCase{6510, 434}, TwipsCase{8475, 565},
                                           TwipsCase{45, 3}, TwipsCase{-150, -10},
                                           TwipsCase{45000, 3000}));

TEST(Twips, PixelsBackToTwips) {
    ASSERT_EQ(dpi(), 96.0);
    EXPECT_EQ(ui::px_to_twips(1), 15.0);
    EXPECT_EQ(ui::px_to_twips(434), 6510.0);
    EXPECT_EQ(ui::px_to_twips(0), 0.0);
}

TEST(Placement, GeometryInTwipsIncludesTheFrame) {
    QWidget w;
    ASSERT_TRUE(show_and_activate(&w));
    // Left, top, width, height: 1500 / 15 = 100, then 200, 400 and 300 px. The size is that of the
    // whole frame, so caption and borders are inside the 400 by 300.
    ui::set_geometry_twips(&w, 1500, 3000, 6000, 4500);
    QTest::qWait(10);
    EXPECT_EQ(w.frameGeometry(), QRect(100, 200, 400, 300));
}

TEST(Placement, CentredOnTheScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget shown;
    shown.resize(300, 200);
    ASSERT_TRUE(show_and_activate(&shown));
    ui::centre_on_screen(&shown);
    QTest::qWait(10);
    EXPECT_LE((shown.frameGeometry().center() - screen.center()).manhattanLength(), 2);

    // Not shown yet and never sized: it is centred at the size it will show with.
    QWidget unshown;
    auto* button =
        new QPushButton("A button with a long caption to give the window a size", &unshown);
    (void)button;
    ui::centre_on_screen(&unshown);
    ASSERT_TRUE(show_and_activate(&unshown));
    EXPECT_LE((unshown.frameGeometry().center() - screen.center()).manhattanLength(), 4);

    // Sized too small in code: its layout decides the height.
    QWidget fixed;
    auto* layout = new QVBoxLayout(&fixed);
    for (int i = 0; i < 8; ++i)
        layout->addWidget(new QPushButton("Line", &fixed));
    fixed.setFixedWidth(ui::twips_to_px(6600));
    // 40 px cannot hold eight buttons, so the layout makes the window taller when it shows.
    // Centring it by the 40 px would put the top near the middle of the screen and the rest below
    // it.
    fixed.resize(fixed.width(), 40);
    ui::centre_on_screen(&fixed);
    ASSERT_TRUE(show_and_activate(&fixed));
    EXPECT_LE((fixed.frameGeometry().center() - screen.center()).manhattanLength(), 4);
}

TEST(Placement, AtAnOffsetFromAnotherWindowsCorner) {
    QWidget main_window, dialog;
    main_window.resize(400, 300);
    ASSERT_TRUE(show_and_activate(&main_window));
    main_window.move(100, 200);
    QTest::qWait(10);
    const QPoint corner = main_window.frameGeometry().topLeft();
    // Here the distance down comes before the distance across, the reverse of set_geometry_twips:
    // 500 / 15 = 33 px down and 300 / 15 = 20 px to the right.
    ui::place_at_offset(&dialog, &main_window, 500, 300);
    dialog.show();
    QTest::qWait(10);
    EXPECT_EQ(dialog.frameGeometry().topLeft(), corner + QPoint(20, 33));
}

// Message boxes

TEST(MessageBox, TheHookIsAskedInsteadOfShowingABox) {
    std::vector<ui::MessageBoxCall> calls;
    const auto saved = ui::message_box_hook();
    ui::set_message_box_hook([&](const ui::MessageBoxCall& c) {
        calls.push_back(c);
        return QMessageBox::No;
    });
    const auto first = ui::msg_box("Text one");
    const auto second = ui::msg_box("Are you sure?", QMessageBox::Yes | QMessageBox::No,
                                    QMessageBox::Question, "Notavo! Personal Setup");
    ui::set_message_box_hook(saved);

    // The first box offers only OK, yet No comes back: the hook's answer is returned as it is,
    // without being compared with the buttons.
    EXPECT_EQ(first, QMessageBox::No);
    EXPECT_EQ(second, QMessageBox::No);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].text, "Text one");
    EXPECT_EQ(calls[0].title, "Notavo!");
    EXPECT_EQ(calls[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(calls[0].icon, QMessageBox::NoIcon);
    EXPECT_EQ(calls[1].text, "Are you sure?");
    EXPECT_EQ(calls[1].title, "Notavo! Personal Setup");
    EXPECT_EQ(calls[1].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(calls[1].icon, QMessageBox::Question);
}

TEST_F(NoHooks, ARealMessageBoxShowsTheTextAsWrittenAndReturnsTheButton) {
    const QString text = "Email polling has been turned OFF.  <b>none</b>\n\nAre you sure?";
    bool checked = false;
    when_modal_shows<QMessageBox>([&](QMessageBox* box) {
        EXPECT_EQ(box->windowTitle(), "Notavo! Personal Setup");
        EXPECT_EQ(box->text(), text);
        // Left to guess, Qt would take the bold tags for rich text, drop them and run the double
        // space together.
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        EXPECT_EQ(box->icon(), QMessageBox::Warning);
        EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
        checked = true;
        box->button(QMessageBox::No)->click();
    });
    const auto answer = ui::msg_box(text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Warning,
                                    "Notavo! Personal Setup");
    // Catches a msg_box that returns without opening a box: no event loop would then run, the
    // timer would not tick and the checks in the handler would be skipped unnoticed.
    EXPECT_TRUE(checked);
    EXPECT_EQ(answer, QMessageBox::No);
}

TEST_F(NoHooks, ARealMessageBoxIsTitledNotavoByDefault) {
    QString title;
    when_modal_shows<QMessageBox>([&](QMessageBox* box) {
        title = box->windowTitle();
        box->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(ui::msg_box("You must enter a database path!"), QMessageBox::Ok);
    EXPECT_EQ(title, "Notavo!");
}

// Showing modally

TEST_F(NoHooks, ADialogShownModallyReturnsItsResult) {
    auto* dialog = new QDialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QDialog> guard = dialog;
    when_modal_shows<QDialog>([](QDialog* d) { d->accept(); });
    EXPECT_EQ(ui::show_modal(dialog), QDialog::Accepted);
    EXPECT_TRUE(guard.isNull()) << "a dialog that deletes on close is gone";
}

TEST_F(NoHooks, AWidgetShownModallyReturnsWhenHidden) {
    QWidget form;
    bool was_modal = false;
    QTimer::singleShot(20, &form, [&] {
        was_modal = form.isVisible() && form.windowModality() == Qt::ApplicationModal &&
                    QApplication::activeModalWidget() == &form;
        form.close();
    });
    EXPECT_EQ(ui::show_modal(&form), 0);
    EXPECT_TRUE(was_modal);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.windowModality(), Qt::NonModal) << "modality is put back";
}

TEST_F(NoHooks, AWidgetShownModallyReturnsWhenDestroyed) {
    auto* form = new QWidget;
    QPointer<QWidget> guard = form;
    // Destroys the form without closing it first, so show_modal has to return without touching it
    // again, not even to put its modality back.
    QTimer::singleShot(20, [form] { delete form; });
    EXPECT_EQ(ui::show_modal(form), 0);
    EXPECT_TRUE(guard.isNull());
}

TEST_F(NoHooks, AWidgetThatClosesAndDeletesItselfEndsTheLoop) {
    auto* form = new QWidget;
    form->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QWidget> guard = form;
    QTimer::singleShot(20, form, [form] { form->close(); });
    EXPECT_EQ(ui::show_modal(form), 0);
    // Closing only posts the deletion, which may still be waiting when the loop ends; this carries
    // it out before the guard is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

TEST(ModalHook, IsHandedTheFormShownAndModal) {
    QDialog dialog;
    const auto saved = ui::modal_hook();
    bool shown = false;
    // The hook stands in for the event loop: the form is already up when it is called, and when it
    // returns show_modal takes the result, here the one set by accept().
    ui::set_modal_hook([&](QWidget* form) {
        shown = form == &dialog && form->isVisible() && form->isModal();
        dialog.accept();
    });
    const int result = ui::show_modal(&dialog);
    ui::set_modal_hook(saved);
    EXPECT_TRUE(shown);
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(ModalHook, AFormLeftOpenByTheHookIsClosed) {
    QDialog dialog;
    QWidget widget;
    const auto saved = ui::modal_hook();
    ui::set_modal_hook([](QWidget*) {});
    // The hook returned without closing anything, so show_modal closes the form itself. A dialog
    // closed this way counts as rejected, a plain widget gives 0.
    const int dialog_result = ui::show_modal(&dialog);
    const int widget_result = ui::show_modal(&widget);
    ui::set_modal_hook(saved);
    EXPECT_EQ(dialog_result, QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(widget_result, 0);
    EXPECT_FALSE(widget.isVisible());
    EXPECT_EQ(widget.windowModality(), Qt::NonModal);
}

TEST(ModalHook, AFormThatRefusesToCloseIsHidden) {
    class NoCloseBox : public QDialog {
      protected:
        // Ignoring the event makes close() fail and leaves the dialog visible, so show_modal has
        // to hide it as a last resort. Left modal, it would block the windows of later tests.
        void closeEvent(QCloseEvent* e) override { e->ignore(); }
    } dialog;
    const auto saved = ui::modal_hook();
    ui::set_modal_hook([](QWidget*) {});
    ui::show_modal(&dialog);
    ui::set_modal_hook(saved);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(ModalHook, AFormDestroyedByTheHookGivesZero) {
    auto* dialog = new QDialog;
    const auto saved = ui::modal_hook();
    // The form is gone when the hook returns, so no result can be read from it; the 0 given
    // instead equals QDialog::Rejected.
    ui::set_modal_hook([](QWidget* form) { delete form; });
    const int result = ui::show_modal(dialog);
    ui::set_modal_hook(saved);
    EXPECT_EQ(result, 0);
}

// Cursor and events

TEST(WaitCursor, SetsAndRestoresTheHourglass) {
    // Qt keeps override cursors on a stack, and each WaitCursor adds and removes one, so the outer
    // cursor reappears when the inner one goes.
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    {
        ui::WaitCursor outer;
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            ui::WaitCursor inner;
            EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        ASSERT_NE(QApplication::overrideCursor(), nullptr) << "the outer one still holds";
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(DoEvents, RunsPendingEvents) {
    bool ran = false;
    QObject target;
    QMetaObject::invokeMethod(
        &target, [&] { ran = true; }, Qt::QueuedConnection);
    EXPECT_FALSE(ran);
    ui::do_events();
    EXPECT_TRUE(ran);
}

// File chooser

TEST(FileChooser, TheHookIsAskedWithTheTitle) {
    QString asked;
    const auto saved = ui::file_chooser_hook();
    ui::set_file_chooser_hook([&](const QString& title) {
        asked = title;
        return QString("/data/notavo.mdb");
    });
    const QString chosen =
        ui::choose_open_file(nullptr, "Notavo! database not found", "*.*", "*.mdb");
    ui::set_file_chooser_hook(saved);
    EXPECT_EQ(asked, "Notavo! database not found");
    EXPECT_EQ(chosen, "/data/notavo.mdb");
}

TEST_F(NoHooks, TheRealChooserListsTheInitialPatternFirstAndGivesTheFullPath) {
    QTemporaryDir dir;
    const QString file = dir.filePath("notavo.mdb");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString old_cwd = QDir::currentPath();
    // The chooser is given no folder, so the bare file name typed below is looked up in the
    // current one.
    QDir::setCurrent(dir.path());
    QStringList filters;
    QString selected_filter, title;
    when_modal_shows<QFileDialog>([&](QFileDialog* d) {
        title = d->windowTitle();
        filters = d->nameFilters();
        selected_filter = d->selectedNameFilter();
        // Typed into the name box as a user would (selectFile() leaves a focused box alone).
        if (auto* name = d->findChild<QLineEdit*>("fileNameEdit")) name->setText("notavo.mdb");
        // QFileDialog makes accept() protected; called through the base class it is public and,
        // being virtual, still runs the file dialog's own version.
        static_cast<QDialog*>(d)->accept();
    });
    const QString chosen =
        ui::choose_open_file(nullptr, "Notavo! database not found", "*.*", "*.mdb");
    QDir::setCurrent(old_cwd);
    EXPECT_EQ(title, "Notavo! database not found");
    // The last argument is the pattern to start with: it is selected and moved ahead of the
    // general one, though passed after it.
    EXPECT_EQ(filters, (QStringList{"*.mdb", "*.*"}));
    EXPECT_EQ(selected_filter, "*.mdb");
    EXPECT_EQ(QFileInfo(chosen).canonicalFilePath(), QFileInfo(file).canonicalFilePath());
    EXPECT_TRUE(QFileInfo(chosen).isAbsolute());
}

TEST_F(NoHooks, CancellingTheRealChooserGivesNothing) {
    when_modal_shows<QFileDialog>([](QFileDialog* d) { static_cast<QDialog*>(d)->reject(); });
    EXPECT_EQ(ui::choose_open_file(nullptr, "Notavo! database not found", "*.*", "*.mdb"),
              QString());
}

TEST(Placement, AFixedSizeHoldsBothWays) {
    QWidget w;
    w.resize(300, 120);
    ui::fix_size(&w);
    EXPECT_EQ(w.minimumSize(), QSize(300, 120));
    EXPECT_EQ(w.maximumSize(), QSize(300, 120));
    // Smaller than the minimum set by the first call, so fixing a size has to lower that minimum
    // as well as the maximum.
    ui::fix_size(&w, 200, 90);
    EXPECT_EQ(w.minimumSize(), QSize(200, 90));
    EXPECT_EQ(w.maximumSize(), QSize(200, 90));
}
