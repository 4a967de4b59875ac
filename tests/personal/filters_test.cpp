// The Filter tab with its Add Originator and Add Subject dialogs.
#include "filters_fixture.h"
#include "personal/AddOriginatorDialog.h"
#include "personal/newsubject.h"
#include "platform/ui.h"
#include "store/newuser.h"
#include "support/pgserver.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using namespace testsupport;
using namespace filtertest;

namespace {

// The sender text of the row a new user starts with. It is upper case already, so the same
// constant serves for the stored sender and for the text in the list.
const QString any = store::any_originator;
const QString duplicate = "This person is already in your list of originators.";
// Only a part of the message: the scripts accept a fragment, as "Are you sure" does further down
// for the full question.
const QString not_saved = "could not be saved";

// The helpers run the two modal dialogs from inside the click that opens them. The script is set
// up first, the click then blocks, and the handler works on the open dialog until it closes.
class FiltersTest : public WindowTest {
  protected:
    // Opens Add Originator from the tab, lets it fill its list and does what drive says.
    void with_add_originator(setup& main, const std::function<void(AddOriginatorDialog&)>& drive) {
        // The script must exist before the click, which returns only when the dialog has closed.
        ModalScript modals;
        modals.expect("emailusers", [&](QWidget* w) {
            auto& dialog = *static_cast<AddOriginatorDialog*>(w);
            // A failed ASSERT leaves only this handler, so drive is skipped but the test itself
            // goes on. Without the wait the dialog's list might still be empty when drive reads
            // it.
            ASSERT_TRUE(wait_for_stop(dialog.Timer1));
            drive(dialog);
        });
        click(main.addoriginator);
    }
    // Takes the OK button's route. A refusal shows a message box, so a test that expects one needs
    // a MessageBoxScript in place before calling this.
    void add_originator(setup& main, const QString& text) {
        with_add_originator(main, [&](AddOriginatorDialog& d) {
            type_into(d.emailcombo->lineEdit(), text);
            click(d.okbutton);
        });
    }
    // Add Subject as the subjects' Add button opens it (or an option, when open is given).
    void with_add_subject(const std::function<void()>& open,
                          const std::function<void(newsubject&)>& drive) {
        // What opens the dialog is passed in, because it has two openers: the Add button, and the
        // option for chosen subjects on an originator without any.
        ModalScript modals;
        modals.expect("newsubject", [&](QWidget* w) {
            auto& dialog = *static_cast<newsubject*>(w);
            ASSERT_TRUE(wait_for_stop(dialog.Timer1));
            drive(dialog);
        });
        open();
    }
    // Uses the Add button, which must be enabled. For an originator in all-e-mails mode use
    // with_add_subject with the option instead.
    void add_subject(setup& main, const QString& text) {
        with_add_subject([&] { click(main.addsubjects); },
                         [&](newsubject& d) {
                             type_into(d.subj->lineEdit(), text);
                             click(d.okbutton);
                         });
    }
    // Types into a combo box key by key and confirms with Enter, as a user does.
    static void enter(QComboBox* box, const QString& text) {
        // Keys and Enter go through the line edit, so a completion from the pick list would show
        // in the result. The tests on typed text depend on that.
        box->lineEdit()->setFocus();
        type_into(box->lineEdit(), text);
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    }
    // Expects the text as the list shows it, in its exact case and present once. For two rows of
    // equal text use setCurrentRow. The ASSERT leaves only this helper, so after a failure the
    // test continues on the earlier selection.
    void select(setup& main, const QString& sender) {
        const auto found = main.originatorlist->findItems(sender, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << sender.toStdString();
        main.originatorlist->setCurrentItem(found.first());
    }
    // The grey background goes together with a disabled subject list; the tests check both, since
    // the colour is set apart from the enabled state.
    static bool grey(const QListWidget* list) {
        return list->palette().color(QPalette::Base) == QColor(192, 192, 192);
    }
};

// ---------------------------------------------------------------------------------------------
// Showing an originator

TEST_F(FiltersTest, AFreshUsersSeedRowShowsTheAnyOriginatorWithUrgent) {
    // Filling the window selects the first originator by itself, which is why the whole frame can
    // be checked without a click.
    setup& main = opened();
    EXPECT_EQ(items(main.originatorlist), QStringList{any});
    EXPECT_EQ(selected(main.originatorlist), any);
    EXPECT_EQ(main.origlabel->text(), any);
    EXPECT_EQ(items(main.subjectlist), QStringList{"URGENT"});
    EXPECT_TRUE(main.somemailbox->isChecked());
    EXPECT_FALSE(main.allemailbox->isChecked());
    EXPECT_TRUE(main.subjectlist->isEnabled());
    EXPECT_FALSE(grey(main.subjectlist));
    for (QWidget* w :
         {static_cast<QWidget*>(main.deloriginator), static_cast<QWidget*>(main.addsubjects),
          static_cast<QWidget*>(main.delsubjects)})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    // Nothing was written by showing it.
    EXPECT_EQ(stored("subjects", any), "URGENT");
    EXPECT_EQ(stored("allemails", any), 0);
    EXPECT_EQ(install->count("select * from zError"), 0);
}

// A non-empty subject list decides for subjects mode, even with allemails at -1. With no subjects,
// -1 gives all e-mails and 0 or Null leaves both options off.
TEST_F(FiltersTest, EachRowShowsInTheModeItsFieldsGive) {
    struct Case {
        const char* what;
        QVariant subjects;
        QVariant allemails;
        QStringList entries;
        bool all_checked, some_checked;
        QVariant subjects_after; // all e-mails is stored again with an empty list
    };
    // The last column shows where displaying a row also writes it: all e-mails with Null subjects
    // becomes an empty text, while Null in both fields stays Null. The entry written elsewhere is
    // split at ";" and upper-cased for display only, so " VOICE MAIL" keeps its leading blank and
    // the stored text keeps its lower case.
    const Case cases[] = {
        {"subjects", "INVOICE;BUDGET", 0, {"INVOICE", "BUDGET"}, false, true, "INVOICE;BUDGET"},
        {"subjects win over all e-mails", "INVOICE", -1, {"INVOICE"}, false, true, "INVOICE"},
        {"all e-mails, subjects unset", QVariant(), -1, {}, true, false, ""},
        {"all e-mails, subjects empty", "", -1, {}, true, false, ""},
        {"neither", "", 0, {}, false, false, ""},
        {"neither, Null", QVariant(), QVariant(), {}, false, false, QVariant()},
        {"written elsewhere",
         "urgent; voice mail",
         0,
         {"URGENT", " VOICE MAIL"},
         false,
         true,
         "urgent; voice mail"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a new window and a table holding just its own row, so the user's first
        // row is deleted as well.
        forms::unload_all();
        install->exec("delete from peoplefilter");
        add_filter("Boss@Example.com", c.subjects, c.allemails);
        setup& main = opened();
        EXPECT_EQ(items(main.originatorlist), QStringList{"BOSS@EXAMPLE.COM"});
        EXPECT_EQ(items(main.subjectlist), c.entries);
        EXPECT_EQ(main.allemailbox->isChecked(), c.all_checked);
        EXPECT_EQ(main.somemailbox->isChecked(), c.some_checked);
        const bool any_entries = !c.entries.isEmpty();
        // The subject list and its Add button follow the entries and not the options: with nothing
        // to list they are off, also when neither option is checked.
        EXPECT_EQ(main.subjectlist->isEnabled(), any_entries);
        EXPECT_EQ(grey(main.subjectlist), !any_entries);
        EXPECT_EQ(main.addsubjects->isEnabled(), any_entries);
        EXPECT_EQ(stored("subjects", "Boss@Example.com"), c.subjects_after);
    }
}

TEST_F(FiltersTest, SelectingAnotherOriginatorShowsItsRowAndOnlyTheUsersOwn) {
    add_filter("boss@example.com", "BUDGET", 0);
    // The same sender stored for the other user. Were the row looked up by sender alone, "NOT
    // MINE" could appear in place of "BUDGET".
    add_filter("Boss@Example.com", "NOT MINE", 0, "101");
    add_filter("alerts", QVariant(), -1);
    setup& main = opened();
    // By sender, upper-cased; the seed row sorts after the letters.
    EXPECT_EQ(items(main.originatorlist),
              QStringList({"**ANY EMAIL ORIGINATOR**", "ALERTS", "BOSS@EXAMPLE.COM"}));
    select(main, "BOSS@EXAMPLE.COM");
    EXPECT_EQ(main.origlabel->text(), "BOSS@EXAMPLE.COM");
    EXPECT_EQ(items(main.subjectlist), QStringList{"BUDGET"});
    select(main, "ALERTS");
    EXPECT_TRUE(main.allemailbox->isChecked());
    EXPECT_TRUE(items(main.subjectlist).isEmpty());
    EXPECT_FALSE(main.delsubjects->isEnabled());
    // Going back to the first originator shows that its subjects are read again and that nothing
    // of ALERTS, with its empty list, is left in the frame.
    select(main, any);
    EXPECT_TRUE(main.somemailbox->isChecked());
    EXPECT_EQ(items(main.subjectlist), QStringList{"URGENT"});
}

// Going from ALERTS to BOSS leaves the all-e-mails option checked, and a Qt radio button sends no
// toggled signal when its state does not change. The row of Boss must therefore be stored by the
// selection and not only by the option's handler.
TEST_F(FiltersTest, AnAllEmailsOriginatorIsStoredWithTheEmptyListEvenWhenTheOptionIsOnAlready) {
    add_filter("Alerts", QVariant(), -1);
    add_filter("Boss", QVariant(), -1);
    setup& main = opened();
    select(main, "ALERTS");
    ASSERT_TRUE(main.allemailbox->isChecked());
    EXPECT_EQ(stored("subjects", "Alerts"), "");
    select(main, "BOSS");
    EXPECT_TRUE(main.allemailbox->isChecked());
    EXPECT_EQ(stored("subjects", "Boss"), "");
    EXPECT_EQ(stored("allemails", "Boss"), -1);
    EXPECT_FALSE(main.subjectlist->isEnabled());
}

// SQLite's own upper() changes ASCII letters only, so a query comparing upper-cased text would not
// find this sender by what the list shows. Showing, adding a subject and deleting each have to
// reach the row in another way.
TEST_F(FiltersTest, ASenderBeyondAsciiIsFoundEditedAndDeletedThroughItsUpperCasedText) {
    const QString sender = QString::fromUtf8("J\u00fcrgen@example.com");
    const QString shown = QString::fromUtf8("J\u00dcRGEN@EXAMPLE.COM");
    add_filter(sender, "BUDGET", 0);
    setup& main = opened();
    ASSERT_EQ(items(main.originatorlist), QStringList({any, shown}));
    select(main, shown);
    EXPECT_EQ(items(main.subjectlist), QStringList{"BUDGET"});
    EXPECT_TRUE(main.somemailbox->isChecked());
    add_subject(main, "Invoice");
    EXPECT_EQ(stored("subjects", sender), "BUDGET;INVOICE");
    {
        MessageBoxScript boxes;
        boxes.expect("Are you sure");
        click(main.deloriginator);
    }
    EXPECT_EQ(filters(), 1);
    EXPECT_EQ(items(main.originatorlist), QStringList{any});
    EXPECT_EQ(install->count("select * from zError"), 0);
}

TEST_F(FiltersTest, AUserWithoutFiltersGetsAnEmptyTabWithItsControlsOff) {
    install->exec("delete from peoplefilter");
    setup& main = opened();
    EXPECT_EQ(main.originatorlist->count(), 0);
    EXPECT_EQ(main.subjectlist->count(), 0);
    EXPECT_TRUE(main.origlabel->text().isEmpty());
    for (QWidget* w :
         {static_cast<QWidget*>(main.deloriginator), static_cast<QWidget*>(main.allemailbox),
          static_cast<QWidget*>(main.somemailbox), static_cast<QWidget*>(main.subjectlist),
          static_cast<QWidget*>(main.addsubjects), static_cast<QWidget*>(main.delsubjects)})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // With nothing selected the buttons do nothing.
    click(main.deloriginator);
    // A disabled button swallows a click, so the two handlers are called directly to reach their
    // own test for a missing selection.
    main.addsubjects_Click();
    main.delsubjects_Click();
    EXPECT_EQ(install->count("select * from zError"), 0);
}

// The list lies on the first tab. The test moves to the third one and gives the list the focus,
// which has to bring index 0 back.
TEST_F(FiltersTest, TheOriginatorListTakingTheFocusBringsTheFilterTabForward) {
    setup& main = opened();
    ASSERT_TRUE(show_and_activate(&main));
    main.usertab->setCurrentIndex(2);
    main.originatorlist->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(main.usertab->currentIndex(), 0);
}

// ---------------------------------------------------------------------------------------------
// The options

TEST_F(FiltersTest, AllEmailsDiscardsTheSubjectsAtOnce) {
    add_filter("Boss", "INVOICE;BUDGET", 0);
    setup& main = opened();
    select(main, "BOSS");
    // The option stores at once and asks nothing: allemails becomes -1 and "INVOICE;BUDGET" is
    // replaced by an empty text. Choosing subjects again does not bring the old ones back.
    main.allemailbox->setChecked(true);
    EXPECT_EQ(stored("allemails", "Boss"), -1);
    EXPECT_EQ(stored("subjects", "Boss"), "");
    EXPECT_EQ(main.subjectlist->count(), 0);
    EXPECT_FALSE(main.subjectlist->isEnabled());
    EXPECT_TRUE(grey(main.subjectlist));
    EXPECT_FALSE(main.addsubjects->isEnabled());
    EXPECT_FALSE(main.delsubjects->isEnabled());
}

// Checking the option writes nothing by itself. The row changes only when a subject is confirmed,
// so Cancel leaves -1 and the empty list stored while the frame already shows subjects mode.
TEST_F(FiltersTest, ChoosingSubjectsOnAnAllEmailsOriginatorOpensAddSubjectAndCancelWritesNothing) {
    add_filter("Boss", QVariant(), -1);
    setup& main = opened();
    select(main, "BOSS");
    ASSERT_TRUE(main.allemailbox->isChecked());
    with_add_subject([&] { main.somemailbox->setChecked(true); },
                     [](newsubject& d) { click(d.cancelbutton); });
    EXPECT_EQ(stored("allemails", "Boss"), -1);
    EXPECT_EQ(stored("subjects", "Boss"), "");
    // The frame is left choosing subjects; the row shows all e-mails when selected again.
    EXPECT_TRUE(main.somemailbox->isChecked());
    EXPECT_FALSE(main.allemailbox->isChecked());
    EXPECT_TRUE(main.subjectlist->isEnabled());
    EXPECT_FALSE(grey(main.subjectlist));
    EXPECT_TRUE(main.addsubjects->isEnabled());
    // Another originator is selected in between, because selecting the current one again would not
    // count as a change and the row would not be read anew.
    select(main, any);
    select(main, "BOSS");
    EXPECT_TRUE(main.allemailbox->isChecked());
}

// ---------------------------------------------------------------------------------------------
// Add Subject

// The main paths, on the SQLite file and on the PostgreSQL server alike.
using FiltersOnBothEngines = testsupport::OnBothEngines<FiltersTest>;
// Runs each TEST_P of this suite once for every engine in both_engines; engine_name gives the runs
// readable names.
INSTANTIATE_TEST_SUITE_P(BothEngines, FiltersOnBothEngines,
                         ::testing::ValuesIn(testsupport::both_engines), testsupport::engine_name);

// The first subject turns the row from all e-mails into subjects mode, Null and -1 becoming
// "INVOICE" and 0. The second is joined on with ";", giving "INVOICE;BUDGET Q3", and the first
// entry stays selected. Leaving the originator and coming back shows that the stored text splits
// into the same two entries.
TEST_P(FiltersOnBothEngines, SubjectsAppendInUpperCaseAndReadBackAsTwo) {
    add_filter("Boss", QVariant(), -1);
    setup& main = opened();
    select(main, "BOSS");
    with_add_subject([&] { main.somemailbox->setChecked(true); },
                     [](newsubject& d) {
                         type_into(d.subj->lineEdit(), "Invoice");
                         click(d.okbutton);
                     });
    EXPECT_EQ(stored("subjects", "Boss"), "INVOICE");
    EXPECT_EQ(stored("allemails", "Boss"), 0);
    add_subject(main, "budget q3");
    EXPECT_EQ(stored("subjects", "Boss"), "INVOICE;BUDGET Q3");
    EXPECT_EQ(items(main.subjectlist), QStringList({"INVOICE", "BUDGET Q3"}));
    EXPECT_EQ(selected(main.subjectlist), "INVOICE");
    EXPECT_TRUE(main.delsubjects->isEnabled());

    select(main, any);
    select(main, "BOSS");
    EXPECT_EQ(items(main.subjectlist), QStringList({"INVOICE", "BUDGET Q3"}));
    EXPECT_TRUE(main.somemailbox->isChecked());
}

// While the database server is away every store fails; the message says why, not only "try
// again", and once the server is back the same add goes through.
using FiltersOnTheServer = testsupport::OnBothEngines<FiltersTest>;
// This alias names the same class as FiltersOnBothEngines. GoogleTest tells suites apart by the
// name written in TEST_P, so the tests under this name run on PostgreSQL only.
INSTANTIATE_TEST_SUITE_P(Server, FiltersOnTheServer,
                         ::testing::Values(testsupport::Engine::PostgreSQL),
                         testsupport::engine_name);

// Adds the same originator three times. The first attempt fails with the server stopped, the
// second is stored, and the third is refused as a duplicate. That the second is not refused shows
// that the failed attempt left nothing behind in the list.
TEST_P(FiltersOnTheServer, AnOriginatorNotSavedWhileTheServerIsAwaySaysTheConnectionWasLost) {
    setup& main = opened();
    testsupport::PgServer& server = testsupport::PgServer::shared();
    ASSERT_TRUE(server.stop());
    {
        MessageBoxScript boxes;
        boxes.expect("The connection to the database server was lost.");
        add_originator(main, "Sam");
        EXPECT_TRUE(boxes.done());
    }
    // The server is shared between tests, so it has to be running again when this one ends.
    ASSERT_TRUE(server.start()) << server.failure().toStdString();
    add_originator(main, "Sam");
    EXPECT_EQ(stored("allemails", "Sam"), -1);
    {
        // Back on the server: a refusal is the plain one again.
        MessageBoxScript boxes;
        boxes.expect(duplicate);
        add_originator(main, "Sam");
        EXPECT_TRUE(boxes.done());
    }
}

// The keyword is recognised in any case, here typed in lower case. It has the effect of the option
// itself, so the existing subjects are discarded and the text never becomes an entry.
TEST_F(FiltersTest, TheKeywordAllEmailsIsRefusedAsASubjectAndSwitchesToAllEmails) {
    add_filter("Boss", "INVOICE;BUDGET", 0);
    setup& main = opened();
    select(main, "BOSS");
    add_subject(main, "all emails");
    EXPECT_EQ(stored("allemails", "Boss"), -1);
    EXPECT_EQ(stored("subjects", "Boss"), "");
    EXPECT_TRUE(main.allemailbox->isChecked());
    EXPECT_EQ(main.subjectlist->count(), 0);
    EXPECT_FALSE(main.subjectlist->isEnabled());
}

// The typed text is compared after upper-casing, so "urgent" matches URGENT. The dialog closes
// without a message, the stored text is not written longer, and the selection moves to the entry
// found.
TEST_F(FiltersTest, ASubjectTheOriginatorHasIsSelectedNotAdded) {
    add_filter("Boss", "INVOICE;URGENT;BUDGET", 0);
    setup& main = opened();
    select(main, "BOSS");
    with_add_subject([&] { click(main.addsubjects); },
                     [](newsubject& d) {
                         type_into(d.subj->lineEdit(), "urgent");
                         click(d.okbutton);
                         EXPECT_FALSE(d.isVisible());
                     });
    EXPECT_EQ(stored("subjects", "Boss"), "INVOICE;URGENT;BUDGET");
    EXPECT_EQ(selected(main.subjectlist), "URGENT");
}

// An empty subject is harmless when the originator already has one, since there is nothing to add.
// Without any, closing would leave subjects mode with an empty list, so the dialog insists and
// stays open.
TEST_F(FiltersTest, AnEmptySubjectClosesSilentlyUnlessTheOriginatorHasNone) {
    setup& main = opened();
    with_add_subject([&] { click(main.addsubjects); },
                     [](newsubject& d) {
                         click(d.okbutton);
                         EXPECT_FALSE(d.isVisible());
                     });
    EXPECT_EQ(stored("subjects", any), "URGENT");

    add_filter("Boss", QVariant(), -1);
    // The row was written directly to the table, so the loader runs again to bring it into the
    // list.
    main.tmrmain_Timer();
    select(main, "BOSS");
    with_add_subject([&] { main.somemailbox->setChecked(true); },
                     [](newsubject& d) {
                         MessageBoxScript boxes;
                         boxes.expect("You must enter a subject.");
                         click(d.okbutton);
                         EXPECT_TRUE(d.isVisible());
                         // The message has left the dialog open; it is cancelled here so that the
                         // click on the option can return.
                         click(d.cancelbutton);
                     });
    EXPECT_EQ(stored("allemails", "Boss"), -1);
}

// The separator is not escaped. Until the next load the list shows what was typed as one entry;
// the stored "URGENT;CALL;BACK" then splits into three.
TEST_F(FiltersTest, ASubjectHoldingASeparatorIsStoredAsTypedAndReadsBackAsTwo) {
    setup& main = opened();
    add_subject(main, "Call;Back");
    EXPECT_EQ(stored("subjects", any), "URGENT;CALL;BACK");
    EXPECT_EQ(items(main.subjectlist), QStringList({"URGENT", "CALL;BACK"}));
    main.tmrmain_Timer();
    EXPECT_EQ(items(main.subjectlist), QStringList({"URGENT", "CALL", "BACK"}));
}

TEST_F(FiltersTest, AddSubjectOffersVoiceMailAndTheCallSubjects) {
    // Inserted out of order on purpose: the offer follows listnumber, so "Call me" (01) comes
    // before "voice mail" (02) and "Late" (03).
    for (auto [subject, id] : {std::pair{"voice mail", "02"}, {"Call me", "01"}, {"Late", "03"}})
        install->exec("insert into peoplesubject (peopleid, subject, listnumber) values (?, ?, ?)",
                      {user_id, subject, id});
    // Belongs to the other user, and its number 00 would put it ahead of the rest if the query did
    // not filter by user.
    install->exec("insert into peoplesubject (peopleid, subject, listnumber) values ('101', "
                  "'Not mine', '00')");
    setup& main = opened();
    with_add_subject(
        [&] { click(main.addsubjects); },
        [&](newsubject& d) {
            QStringList offered;
            for (int i = 0; i < d.subj->count(); ++i)
                offered << d.subj->itemText(i);
            // The first VOICE MAIL is a fixed offer and the second the user's own call subject;
            // equal texts are not merged.
            EXPECT_EQ(offered, QStringList({"VOICE MAIL", "CALL ME", "VOICE MAIL", "LATE"}));
            EXPECT_TRUE(d.subj->currentText().isEmpty());
            EXPECT_EQ(d.Label1->buddy(), d.subj);
            EXPECT_EQ(d.pos(), main.frameGeometry().topLeft() +
                                   QPoint(ui::twips_to_px(300), ui::twips_to_px(500)));
            // Enter confirms.
            enter(d.subj, "Late");
            EXPECT_FALSE(d.isVisible());
        });
    EXPECT_EQ(stored("subjects", any), "URGENT;LATE");
}

// The list follows the store: a refused update leaves URGENT as the only entry, with one message
// and one log entry.
TEST_F(FiltersTest, ASubjectTheDataFileRefusesIsNotShownAndTheUserIsTold) {
    setup& main = opened();
    refuse("update", "peoplefilter");
    with_add_subject([&] { click(main.addsubjects); },
                     [](newsubject& d) {
                         MessageBoxScript boxes;
                         boxes.expect(not_saved);
                         type_into(d.subj->lineEdit(), "Invoice");
                         click(d.okbutton);
                     });
    EXPECT_EQ(stored("subjects", any), "URGENT");
    EXPECT_EQ(items(main.subjectlist), QStringList{"URGENT"});
    EXPECT_EQ(logged("newsubject_okbutton_click "), 1);
}

// ---------------------------------------------------------------------------------------------
// Deleting subjects

TEST_F(FiltersTest, DeletingASubjectCutsItsWholeEntryAndSelectsTheOneBefore) {
    struct Case {
        const char* stored;
        const char* entry;
        const char* rest;
        QStringList shown;
        const char* selected_after;
    };
    // The entry before the deleted one is selected next: after MAIL it is VOICE MAIL. The first
    // has none before it, so deleting ABC from "ABC;B" selects what is now first, B. The remaining
    // text keeps its stored case, as "x;urgent" shows.
    const Case cases[] = {
        {"ABC;B", "B", "ABC", {"ABC"}, "ABC"},
        {"ABC;B", "ABC", "B", {"B"}, "B"},
        {"URGENT;VOICE MAIL;MAIL",
         "MAIL",
         "URGENT;VOICE MAIL",
         {"URGENT", "VOICE MAIL"},
         "VOICE MAIL"},
        {"URGENT;VOICE MAIL;MAIL", "VOICE MAIL", "URGENT;MAIL", {"URGENT", "MAIL"}, "URGENT"},
        // Written elsewhere: the last entry keeps its blank, and is still found whole.
        {"x;urgent; voice mail", " VOICE MAIL", "x;urgent", {"X", "URGENT"}, "URGENT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " - " + c.entry);
        forms::unload_all();
        install->exec("delete from peoplefilter");
        add_filter("Boss", c.stored, 0);
        setup& main = opened();
        const auto found = main.subjectlist->findItems(c.entry, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        main.subjectlist->setCurrentItem(found.first());
        click(main.delsubjects);
        EXPECT_EQ(stored("subjects", "Boss"), c.rest);
        EXPECT_EQ(items(main.subjectlist), c.shown);
        EXPECT_EQ(selected(main.subjectlist), c.selected_after);
        EXPECT_TRUE(main.delsubjects->isEnabled());
    }
}

// An originator is not left in subjects mode without a subject: deleting the only entry stores an
// empty text with allemails at -1, and the frame switches to all e-mails.
TEST_F(FiltersTest, DeletingTheLastSubjectLeavesTheOriginatorAllEmails) {
    setup& main = opened();
    main.subjectlist->setCurrentRow(0);
    click(main.delsubjects);
    EXPECT_EQ(stored("subjects", any), "");
    EXPECT_EQ(stored("allemails", any), -1);
    EXPECT_TRUE(main.allemailbox->isChecked());
    EXPECT_EQ(main.subjectlist->count(), 0);
    EXPECT_FALSE(main.subjectlist->isEnabled());
    EXPECT_TRUE(grey(main.subjectlist));
    EXPECT_FALSE(main.addsubjects->isEnabled());
    EXPECT_FALSE(main.delsubjects->isEnabled());
}

TEST_F(FiltersTest, DeletingTheOnlySubjectAddedAfterAddOriginatorStillEndsInAllEmails) {
    // The frame shows the all-e-mails option from the originator before, and Add Originator
    // has turned the subject buttons on.
    add_filter("Alerts", QVariant(), -1);
    setup& main = opened();
    select(main, "ALERTS");
    add_originator(main, "jane");
    add_subject(main, "Invoice");
    ASSERT_EQ(stored("subjects", "Alerts"), "INVOICE");
    // This is the point of the test. With the option checked already, checking it again sends no
    // change signal, so deleting the last subject must store all e-mails without relying on that
    // signal.
    ASSERT_TRUE(main.allemailbox->isChecked());
    main.subjectlist->setCurrentRow(0);
    click(main.delsubjects);
    EXPECT_EQ(stored("subjects", "Alerts"), "");
    EXPECT_EQ(stored("allemails", "Alerts"), -1);
}

// ALL EMAILS is treated as the keyword even when it stands in a stored list. Deleting it never
// touches the text, so "URGENT;ALL EMAILS" stays in the table and in the list.
TEST_F(FiltersTest, TheAllEmailsEntryOnlyTurnsTheOptionOffAndNothingSelectedDoesNothing) {
    add_filter("Boss", "URGENT;ALL EMAILS", 0);
    setup& main = opened();
    select(main, "BOSS");
    main.subjectlist->clearSelection();
    click(main.delsubjects);
    EXPECT_EQ(items(main.subjectlist), QStringList({"URGENT", "ALL EMAILS"}));

    // The row has subjects, so the option is off before the click, and the last check shows that
    // the deletion does not turn it on.
    main.allemailbox->setChecked(false);
    main.subjectlist->setCurrentRow(1);
    click(main.delsubjects);
    EXPECT_EQ(stored("subjects", "Boss"), "URGENT;ALL EMAILS");
    EXPECT_EQ(items(main.subjectlist), QStringList({"URGENT", "ALL EMAILS"}));
    EXPECT_FALSE(main.allemailbox->isChecked());
}

// The list drops the blank after "urgent " and shows URGENT, which equals no whole piece of the
// stored text. The deletion is then given up with a message, and neither the text nor the list
// changes.
TEST_F(FiltersTest, AnEntryTheStoredTextDoesNotHoldWholeStaysAndTheUserIsTold) {
    add_filter("Boss", "urgent ;mail", 0);
    setup& main = opened();
    select(main, "BOSS");
    main.subjectlist->setCurrentRow(0);
    MessageBoxScript boxes;
    boxes.expect("was not found in the stored list; nothing was deleted.");
    click(main.delsubjects);
    EXPECT_TRUE(boxes.done());
    EXPECT_EQ(stored("subjects", "Boss"), "urgent ;mail");
    EXPECT_EQ(items(main.subjectlist), QStringList({"URGENT", "MAIL"}));
}

// Blanks are removed when the subject is added, so "  late  " is stored as LATE. The entry shown
// after a reload then equals the stored piece and can be cut, leaving "URGENT;SOON".
TEST_F(FiltersTest, ASubjectTypedWithBlanksAroundItIsStoredTrimmedAndCanBeDeleted) {
    setup& main = opened();
    add_subject(main, "  late  ");
    add_subject(main, "soon");
    EXPECT_EQ(stored("subjects", any).toString(), "URGENT;LATE;SOON");
    main.tmrmain_Timer();
    select(main, any);
    main.subjectlist->setCurrentRow(1);
    click(main.delsubjects);
    EXPECT_EQ(stored("subjects", any).toString(), "URGENT;SOON");
    EXPECT_EQ(items(main.subjectlist), QStringList({"URGENT", "SOON"}));
}

// Both senders read ÉMILE in the list, so the text cannot tell them apart. Each entry has to carry
// the id of its record for showing, deleting and adding subjects to hit the right one.
TEST_F(FiltersTest, TwoSendersOfOneFoldedTextAreEachFoundByTheirOwnRow) {
    add_filter("émile", "FIRST", 0);
    add_filter("ÉMILE", "SECOND", 0);
    setup& main = opened();
    // The data file sorts "É" before "é".
    ASSERT_EQ(items(main.originatorlist), QStringList({any, "ÉMILE", "ÉMILE"}));
    // Rows are chosen by index because select() insists on a single match. Row 2 is the sender
    // stored as "émile", row 1 the one stored as "ÉMILE".
    main.originatorlist->setCurrentRow(2);
    EXPECT_EQ(items(main.subjectlist), QStringList{"FIRST"});
    main.originatorlist->setCurrentRow(1);
    EXPECT_EQ(items(main.subjectlist), QStringList{"SECOND"});
    // The one selected is deleted, the other stays.
    main.originatorlist->setCurrentRow(2);
    MessageBoxScript boxes;
    boxes.expect("Are you sure you want to delete this originator?");
    click(main.deloriginator);
    // An invalid value means that no such row was found. The query compares the sender in its
    // exact case, so the other spelling does not answer for it.
    EXPECT_FALSE(stored("subjects", "émile").isValid());
    EXPECT_EQ(stored("subjects", "ÉMILE").toString(), "SECOND");
    // An originator just added keeps its record id too.
    add_originator(main, "Zoe");
    // The new originator is appended, so it is the last row.
    main.originatorlist->setCurrentRow(main.originatorlist->count() - 1);
    with_add_subject([&] { click(main.somemailbox); },
                     [&](newsubject& d) {
                         type_into(d.subj->lineEdit(), "third");
                         click(d.okbutton);
                     });
    EXPECT_EQ(stored("subjects", "Zoe").toString(), "THIRD");
    EXPECT_EQ(stored("subjects", "ÉMILE").toString(), "SECOND");
}

// ---------------------------------------------------------------------------------------------
// A store that fails leaves the tab as stored and says so

TEST_F(FiltersTest, ChangesTheDataFileRefusesLeaveTheFrameAsStored) {
    add_filter("Boss", "INVOICE;BUDGET", 0);
    setup& main = opened();
    select(main, "BOSS");
    // Refused only from here on, so that opening the window and selecting the originator are not
    // disturbed.
    refuse("update", "peoplefilter");
    {
        MessageBoxScript boxes;
        boxes.expect(not_saved);
        // The option is checked before the store is tried. When that fails, the handler has to
        // restore the chosen-subjects option and keep both entries.
        main.allemailbox->setChecked(true);
    }
    EXPECT_EQ(items(main.subjectlist), QStringList({"INVOICE", "BUDGET"}));
    EXPECT_TRUE(main.somemailbox->isChecked());
    EXPECT_FALSE(main.allemailbox->isChecked());
    EXPECT_TRUE(main.subjectlist->isEnabled());
    EXPECT_EQ(logged("setup_allemailbox_click "), 1);

    main.subjectlist->setCurrentRow(1);
    {
        MessageBoxScript boxes;
        boxes.expect(not_saved);
        click(main.delsubjects);
    }
    EXPECT_EQ(items(main.subjectlist), QStringList({"INVOICE", "BUDGET"}));
    EXPECT_EQ(stored("subjects", "Boss"), "INVOICE;BUDGET");
    EXPECT_EQ(logged("setup_delsubjects_click "), 1);
}

// ---------------------------------------------------------------------------------------------
// Deleting originators

TEST_F(FiltersTest, DeletingAnOriginatorAsksAndSelectsTheFirstThatRemains) {
    // With the user's first row this makes three filters: Cancel leaves three, and confirming
    // leaves two.
    add_filter("Boss", "BUDGET", 0);
    add_filter("alerts", QVariant(), -1);
    setup& main = opened();
    select(main, "BOSS");
    {
        MessageBoxScript boxes;
        // The button after the text is the answer given. In the second round none is named, and
        // the deletion goes through.
        boxes.expect("Are you sure you want to delete this originator?", QMessageBox::Cancel);
        click(main.deloriginator);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].title, "Notavo!");
        EXPECT_EQ(boxes.shown()[0].buttons, QMessageBox::Ok | QMessageBox::Cancel);
    }
    EXPECT_EQ(filters(), 3);
    EXPECT_EQ(selected(main.originatorlist), "BOSS");

    {
        MessageBoxScript boxes;
        boxes.expect("Are you sure you want to delete this originator?");
        click(main.deloriginator);
    }
    EXPECT_EQ(filters(), 2);
    EXPECT_EQ(install->count("select * from peoplefilter where sender = 'Boss'"), 0);
    EXPECT_EQ(items(main.originatorlist), QStringList({any, "ALERTS"}));
    // After the deletion the first remaining originator is selected and its row shown, so the
    // frame does not keep the subjects of the deleted one.
    EXPECT_EQ(selected(main.originatorlist), any);
    EXPECT_EQ(main.origlabel->text(), any);
    EXPECT_EQ(items(main.subjectlist), QStringList{"URGENT"});
    EXPECT_TRUE(main.somemailbox->isChecked());
}

// Ends in the same state as a user who never had filters. The Add button for originators stays on,
// as the only way to fill the tab again.
TEST_F(FiltersTest, DeletingTheLastOriginatorLeavesAnEmptyTabWithEverythingOff) {
    setup& main = opened();
    {
        MessageBoxScript boxes;
        boxes.expect("Are you sure");
        click(main.deloriginator);
    }
    EXPECT_EQ(filters(), 0);
    EXPECT_EQ(main.originatorlist->count(), 0);
    EXPECT_EQ(main.subjectlist->count(), 0);
    EXPECT_TRUE(main.origlabel->text().isEmpty());
    EXPECT_FALSE(main.allemailbox->isChecked());
    for (QWidget* w :
         {static_cast<QWidget*>(main.deloriginator), static_cast<QWidget*>(main.allemailbox),
          static_cast<QWidget*>(main.somemailbox), static_cast<QWidget*>(main.subjectlist),
          static_cast<QWidget*>(main.addsubjects), static_cast<QWidget*>(main.delsubjects)})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(main.addoriginator->isEnabled());
}

// The row vanishes between selecting and deleting. Finding nothing to delete is not treated like a
// refusal: the entry leaves the list, the event is logged, and no second message follows the
// question.
TEST_F(FiltersTest, AnOriginatorGoneFromTheDataFileLeavesTheListAndIsLogged) {
    add_filter("Boss", "BUDGET", 0);
    setup& main = opened();
    select(main, "BOSS");
    install->exec("delete from peoplefilter where sender = 'Boss'");
    MessageBoxScript boxes;
    boxes.expect("Are you sure");
    click(main.deloriginator);
    EXPECT_EQ(items(main.originatorlist), QStringList{any});
    EXPECT_EQ(logged("setup_deloriginator_click "), 1);
    EXPECT_EQ(filters(), 1);
}

// Here the row still exists, so its entry has to stay, selected and with its subjects shown.
TEST_F(FiltersTest, AnOriginatorTheDataFileWillNotDeleteStaysAndTheUserIsTold) {
    add_filter("Boss", "BUDGET", 0);
    setup& main = opened();
    select(main, "BOSS");
    refuse("delete", "peoplefilter");
    MessageBoxScript boxes;
    // Two boxes come up in this order, first the question and then the failure.
    boxes.expect("Are you sure");
    boxes.expect("could not be deleted");
    click(main.deloriginator);
    EXPECT_EQ(filters(), 2);
    EXPECT_EQ(items(main.originatorlist), QStringList({any, "BOSS"}));
    EXPECT_EQ(selected(main.originatorlist), "BOSS");
    EXPECT_EQ(items(main.subjectlist), QStringList{"BUDGET"});
    EXPECT_EQ(logged("setup_deloriginator_click "), 1);
}

// ---------------------------------------------------------------------------------------------
// Add Originator

TEST_F(FiltersTest, ASenderAlreadyInTheListIsRefusedWhateverItsCase) {
    add_filter("Boss@Example.com", "BUDGET", 0);
    setup& main = opened();
    // Both texts differ from the stored sender in case only. The count of 2, the first row and
    // Boss, shows that neither was stored nor listed.
    for (const QString& typed :
         {QString("**any email originator**"), QString("BOSS@example.COM")}) {
        SCOPED_TRACE(typed.toStdString());
        MessageBoxScript boxes;
        boxes.expect(duplicate);
        add_originator(main, typed);
        EXPECT_EQ(filters(), 2);
        EXPECT_EQ(main.originatorlist->count(), 2);
    }
}

TEST_F(FiltersTest, ATypedOriginatorIsStoredAsTypedWithAllEmails) {
    add_filter("Boss", "BUDGET", 0);
    setup& main = opened();
    select(main, "BOSS");
    add_originator(main, "jane.Doe@example.com");
    EXPECT_EQ(stored("allemails", "jane.Doe@example.com"), -1);
    // The subjects of a new originator are left unset and not empty. An invalid value would also
    // come back if there were no row, but the check of allemails just above rules that out.
    EXPECT_FALSE(stored("subjects", "jane.Doe@example.com").isValid());
    // The highest id is the row just added. Reading its sender back shows the spelling as typed,
    // without upper-casing.
    EXPECT_EQ(install->scalar("select sender from peoplefilter where id = (select max(id) from "
                              "peoplefilter)"),
              "jane.Doe@example.com");
    // Appended as typed, not selected: the frame keeps showing the originator it showed.
    EXPECT_EQ(items(main.originatorlist), QStringList({any, "BOSS", "jane.Doe@example.com"}));
    EXPECT_EQ(selected(main.originatorlist), "BOSS");
    EXPECT_EQ(main.origlabel->text(), "BOSS");
    EXPECT_EQ(items(main.subjectlist), QStringList{"BUDGET"});
    // Upper-cased once the list is loaded again, and shown in all-e-mails mode.
    main.tmrmain_Timer();
    // After the reload only the upper-cased text is in the list, so the spelling as typed would no
    // longer be found.
    select(main, "JANE.DOE@EXAMPLE.COM");
    EXPECT_TRUE(main.allemailbox->isChecked());
}

TEST_F(FiltersTest, WhatIsTypedAndEnteredIsStoredAsTypedNotAsAPickListEntry) {
    install->exec("insert into emailusers (description) values ('jane@x.com')");
    install->exec("insert into peoplesubject (peopleid, subject, listnumber) values (?, ?, ?)",
                  {user_id, "Urgent call", "01"});
    setup& main = opened();
    // The pick list holds "JANE@X.COM"; typing a part of it or the same letters in another
    // case stores the typed text.
    for (const QString typed : {"jane@x.com", "jan"}) {
        SCOPED_TRACE(typed.toStdString());
        with_add_originator(main, [&](AddOriginatorDialog& d) {
            // Uses the keyboard route, because an automatic completion would act on keys and
            // Enter; add_originator clicks OK instead.
            enter(d.emailcombo, typed);
            EXPECT_FALSE(d.isVisible());
        });
        EXPECT_EQ(install
                      ->scalar("select sender from peoplefilter where id = (select max(id) "
                               "from peoplefilter)")
                      .toString(),
                  typed);
    }
    // Subjects are upper-cased, but never completed from "VOICE MAIL" or "URGENT CALL".
    for (const QString typed : {"voi", "urgent"}) {
        SCOPED_TRACE(typed.toStdString());
        // The originators added above are not selected, and the subjects are to go to the
        // any-originator row.
        select(main, any);
        with_add_subject([&] { click(main.addsubjects); },
                         [&](newsubject& d) { enter(d.subj, typed); });
    }
    // "voi" is added as VOI. "urgent" matches the existing URGENT, so nothing is added for it; had
    // it been completed to URGENT CALL, a third entry would stand here.
    EXPECT_EQ(stored("subjects", any).toString(), "URGENT;VOI");
}

// A new originator starts with all e-mails, and for the any-originator entry that outweighs all
// other filters, hence the warning. The row is stored all the same, and the frame is enabled
// although nothing is selected.
TEST_F(FiltersTest, TheFirstOriginatorOfAnEmptyListTurnsTheFrameOnButSelectsNothing) {
    install->exec("delete from peoplefilter");
    setup& main = opened();
    MessageBoxScript boxes;
    boxes.expect("WARNING! Adding ANY EMAIL ORIGINATOR with a subject criteria of ALL EMAILS "
                 "will override all other originator/subject criteria.");
    add_originator(main, any);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].icon, QMessageBox::Warning);
    EXPECT_EQ(stored("allemails", any), -1);
    EXPECT_EQ(items(main.originatorlist), QStringList{any});
    EXPECT_TRUE(selected(main.originatorlist).isEmpty());
    for (QWidget* w :
         {static_cast<QWidget*>(main.deloriginator), static_cast<QWidget*>(main.allemailbox),
          static_cast<QWidget*>(main.somemailbox), static_cast<QWidget*>(main.subjectlist),
          static_cast<QWidget*>(main.addsubjects)})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    // Its subject button does nothing until an originator is selected.
    main.addsubjects_Click();
}

// Adding an originator does not select it. The frame still stands for ALERTS, so the subject goes
// there and its allemails turns from -1 to 0, while "jane" gets none.
TEST_F(FiltersTest, TheSubjectsAddOnAnAddedButUnselectedFrameAddsToTheShownOriginator) {
    add_filter("Alerts", QVariant(), -1);
    setup& main = opened();
    select(main, "ALERTS");
    add_originator(main, "jane");
    add_subject(main, "Invoice");
    EXPECT_EQ(stored("subjects", "Alerts"), "INVOICE");
    EXPECT_EQ(stored("allemails", "Alerts"), 0);
    EXPECT_FALSE(stored("subjects", "jane").isValid());
    select(main, any);
    select(main, "ALERTS");
    EXPECT_TRUE(main.somemailbox->isChecked());
    EXPECT_EQ(items(main.subjectlist), QStringList{"INVOICE"});
}

TEST_F(FiltersTest, ThePickListOffersLocalNamesThenTheAddressBookThenAnyOriginator) {
    // The expected order puts É with the letter E, which depends on the language rules, so the
    // locale is fixed for this test.
    testsupport::LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
    for (const char* name : {"HELPDESK", "payroll"})
        install->exec("insert into emailusers (description) values (?)", {name});
    struct Entry {
        const char* owner;
        const char* name;
        QVariant address;
    };
    // The entries cover a name with an address, an unset address, an empty address, and one entry
    // of another user, which must not be offered.
    for (const Entry& e :
         {Entry{"012", "Zed", "zed@example.com"}, Entry{"012", "amy", QVariant()},
          Entry{"012", "Payroll", ""}, Entry{"101", "Other", "o@x.com"}, Entry{"012", "Émile", ""}})
        install->exec("insert into peoplelist (peopleid, listname, emailaddress) values (?, ?, ?)",
                      {e.owner, e.name, e.address});
    struct Case {
        const char* mail_system;
        QStringList offered;
    };
    const Case cases[] = {
        // The book's entries in the order of their names, "Émile" with the E's.
        {"POP3", {"HELPDESK", "PAYROLL", "AMY", "ÉMILE", "PAYROLL", "ZED@EXAMPLE.COM", any}},
        {"MAPI", {"HELPDESK", "PAYROLL", "AMY", "ÉMILE", "PAYROLL", "ZED", any}},
    };
    setup& main = opened();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mail_system);
        // Set before the dialog opens, since the pick list is filled anew at each opening.
        User::mail_system_name = c.mail_system;
        with_add_originator(main, [&](AddOriginatorDialog& d) {
            QStringList offered;
            for (int i = 0; i < d.emailcombo->count(); ++i)
                offered << d.emailcombo->itemText(i);
            EXPECT_EQ(offered, c.offered);
            EXPECT_TRUE(d.emailcombo->currentText().isEmpty());
            click(d.pagecancel);
        });
    }
    EXPECT_EQ(filters(), 1);
}

TEST_F(FiltersTest, AddOriginatorSitsBelowTheMainWindowAndEnterConfirms) {
    setup& main = opened();
    with_add_originator(main, [&](AddOriginatorDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Add Originator");
        EXPECT_EQ(d.pos(), main.frameGeometry().topLeft() +
                               QPoint(ui::twips_to_px(400), ui::twips_to_px(500)));
        EXPECT_EQ(d.Label1->buddy(), d.emailcombo);
        // Command1 and not okbutton is the default button, the one that Return presses in a Qt
        // dialog. The row stored at the end shows that it confirms as well.
        EXPECT_TRUE(d.Command1->isDefault());
        enter(d.emailcombo, "Boss");
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(stored("allemails", "Boss"), -1);
}

// An empty entry closes the dialog without a message, and Cancel drops what was typed. In both
// cases the first row stays the only one.
TEST_F(FiltersTest, AnEmptyOkAndCancelWriteNothing) {
    setup& main = opened();
    with_add_originator(main, [](AddOriginatorDialog& d) {
        click(d.okbutton);
        EXPECT_FALSE(d.isVisible());
    });
    with_add_originator(main, [](AddOriginatorDialog& d) {
        type_into(d.emailcombo->lineEdit(), "Boss");
        click(d.pagecancel);
    });
    EXPECT_EQ(filters(), 1);
    EXPECT_EQ(main.originatorlist->count(), 1);
}

// The entry appears in the list only after the insert has succeeded, so a refusal leaves the list
// and the table alike.
TEST_F(FiltersTest, AnOriginatorTheDataFileRefusesIsNotListedAndTheUserIsTold) {
    setup& main = opened();
    refuse("insert", "peoplefilter");
    MessageBoxScript boxes;
    boxes.expect(not_saved);
    add_originator(main, "Boss");
    EXPECT_EQ(filters(), 1);
    EXPECT_EQ(items(main.originatorlist), QStringList{any});
    // The failure is logged under a double-click label although it was confirmed with OK, so look
    // for it there.
    EXPECT_EQ(logged("emailusers_emaillist_dblclick "), 1);
}

} // namespace
