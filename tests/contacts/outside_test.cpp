/*
 * Opens the add-name dialog from the main address book window and checks both what reaches the
 * peoplelist table and what the window then shows. The tests go through with_dialog, directly or
 * by way of add, so the dialog's own state is checked inside the lambda and the main window and
 * table after it returns. The second fixture runs the same path with User::edition set to dornet,
 * where a name that matches one user also brings that user's stored details. Rows must be in the
 * tables before book() or reload() if the window is to list them.
 */
#include "personal/addressbook_fixture.h"
#include <QListWidget>

using namespace booktest;

namespace {

class AddNamesDialog : public BookTest {
  protected:
    // Presses "&Add" on the main window and lets drive work the dialog.
    void with_dialog(setup& main, const std::function<void(outside&)>& drive) {
        // The script is set up before the click, because the click opens the dialog modally and
        // does not return until the dialog is done.
        ModalScript modals;
        modals.expect("outside", [&](QWidget* w) { drive(*static_cast<outside*>(w)); });
        click(main.SSCommand1);
    }
    // Types a name and an ID and presses OK, expecting a message when one is given.
    void add(setup& main, const QString& name, const QString& id, const char* message = nullptr,
             std::function<void(outside&)> after = {}) {
        // The lambda borrows add's arguments by reference, which works because it runs before
        // with_dialog returns.
        with_dialog(main, [&](outside& d) {
            type_into(d.txtinetname, name);
            // The dialog disables the ID field while it holds a picked user's ID; the id argument
            // is then ignored and the field keeps its value.
            if (d.id->isEnabled()) type_into(d.id, id);
            MessageBoxScript boxes;
            if (message) boxes.expect(message);
            click(d.okbutton);
            // Runs right after the OK click, so it sees the dialog as the message left it,
            // including where the focus went.
            if (after) after(d);
        });
    }
    // Looks the name up by exact, case-sensitive text, so "Twin" does not find "twin". Choosing a
    // row from code does not make Qt emit activated, which it keeps for the user's own choices, so
    // the signal is emitted by hand.
    static void pick_name(outside& d, const QString& name) {
        const int index = d.txtinetname->findText(name);
        // A fatal assertion leaves only the function it stands in, here pick_name, and keeps index
        // -1 from being selected.
        ASSERT_GE(index, 0) << name.toStdString();
        d.txtinetname->setCurrentIndex(index);
        emit d.txtinetname->activated(index);
    }
    // Looks only in the book of user_id, since peoplelist holds other users' entries too. A null
    // result converts to 0, so callers treat 0 as "no such entry".
    qint64 entry_named(const QString& name) const {
        return install
            ->scalar("select rowid from peoplelist where peopleid = ? and listname = ?",
                     {user_id, name})
            .toLongLong();
    }
};

} // namespace

TEST_F(AddNamesDialog, OpensBesideTheMainWindowWithEveryUserInTableOrder) {
    setup& main = book();
    with_dialog(main, [&](outside& d) {
        EXPECT_EQ(d.windowTitle(), "Add Names to Address Book");
        // The offset is measured from the main window, so the check holds wherever that window was
        // placed. 300 twips are 20 pixels at 96 dpi.
        EXPECT_EQ(d.pos() - main.pos(), QPoint(ui::twips_to_px(300), ui::twips_to_px(500)));
        EXPECT_TRUE(d.Label1->text().startsWith("Please enter the name of the person"));
        QStringList names;
        for (int i = 0; i < d.txtinetname->count(); ++i)
            names << d.txtinetname->itemText(i);
        // Pat before Lee is not alphabetical, so this tells table order from a sorted list.
        EXPECT_EQ(names, QStringList({"Pat Smith", "Lee Jones"}));
        EXPECT_EQ(d.txtinetname->currentText(), "");
        click(d.cancelbutton);
    });
    EXPECT_EQ(entries(), 0);
    EXPECT_FALSE(main.SSFrame8->isEnabled());
}

// The rows share one book, and an accepted row stays in it: once Bob is stored with ID 9, a later
// row can use neither that name nor that ID. Ann with ID 1 is in the user's own book and serves
// the two "already being used" rows; Theirs with ID 9 belongs to user 101.
TEST_F(AddNamesDialog, OkChecksInOrder) {
    add_entry("Ann", "1");
    add_entry("Theirs", "9", "101");
    struct Case {
        const char* name;
        const char* id;
        const char* message; // null: added
        const char* focus;
    };
    const Case cases[] = {
        {"Bob", "", "You must enter a numeric ID.", "id"},
        {"Bob", "12a", "The ID number must be numeric only.", "id"},
        {"Bob", "1;", "The ID number must be numeric only.", "id"},
        {"ann", "2", "This name is already being used.", "txtinetname"},
        {"Bob", "1",
         "That ID is already being used in your address book.  Please enter a "
         "different ID.",
         "id"},
        {"Bob", "9", nullptr, nullptr}, // another user's book does not count
        {"Cy", "-1.5", nullptr, nullptr},
    };
    setup& main = book();
    for (const Case& c : cases) {
        // name and id must not be null here; only message and focus may be.
        SCOPED_TRACE(std::string(c.name) + " " + c.id);
        const int before = entries();
        add(main, c.name, c.id, c.message, [&](outside& d) {
            // Leaves before c.focus is used, since it is null for the accepted rows.
            if (!c.message) return;
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(d.focusWidget() ? d.focusWidget()->objectName() : QString(), c.focus);
        });
        EXPECT_EQ(entries(), before + (c.message ? 0 : 1));
    }
    // The numeric check lets a sign and a decimal point through, and the ID is stored as typed.
    EXPECT_EQ(stored("listnumber", entry_named("Cy")).toString(), "-1.5");
}

TEST_F(AddNamesDialog, AnAddedEntryIsSelectedInTheMainWindow) {
    // Set before the window opens and held to the end of the test, so the list is sorted under
    // this locale.
    testsupport::LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
    add_entry("Zed", "1");
    setup& main = book();
    // The apostrophe and the semicolon would break a statement put together from text; the name
    // has to arrive unchanged.
    add(main, "Éva O'Neil; x", "22");
    const qint64 eva = entry_named("Éva O'Neil; x");
    ASSERT_NE(eva, 0);
    EXPECT_EQ(stored("peopleid", eva).toString(), user_id);
    EXPECT_FALSE(stored("faxnumber", eva).isValid());
    // In its place by the language's order, with the E's.
    EXPECT_EQ(items(main.List1), QStringList({"ÉVA O'NEIL; X", "ZED"}));
    // The list shows names in capitals, while entry_named found the row under the spelling that
    // was typed.
    EXPECT_EQ(selected(main.List1), "ÉVA O'NEIL; X");
    EXPECT_EQ(main.shown_entry(), eva);
    EXPECT_EQ(main.txtid->text(), "22");
    EXPECT_TRUE(main.SSFrame8->isEnabled());
    EXPECT_EQ(main.focusWidget(), main.txtid);
}

// An empty name brings no message. Where the focus goes afterwards depends on whether the window
// has an entry to show: the opening button without one, the entry's ID field with one.
TEST_F(AddNamesDialog, OkWithoutANameAddsNothing) {
    setup& main = book();
    add(main, "", "");
    EXPECT_EQ(entries(), 0);
    EXPECT_FALSE(main.SSFrame8->isEnabled()); // no entry: no frame to type into
    EXPECT_EQ(main.focusWidget(), main.SSCommand1);

    add_entry("Ann", "1");
    // add_entry writes to the table behind the window's back, so the window has to load again to
    // show Ann.
    reload(main);
    add(main, "", "");
    EXPECT_TRUE(main.SSFrame8->isEnabled());
    EXPECT_EQ(main.focusWidget(), main.txtid);
}

TEST_F(AddNamesDialog, TypingStopsAtFiveCharactersButAPickedIdShowsWhole) {
    install->exec("insert into people (id, description) values ('1234567', 'Long Id')");
    setup& main = book();
    with_dialog(main, [&](outside& d) {
        type_into(d.id, "1234567");
        EXPECT_EQ(d.id->text(), "12345");
        pick_name(d, "Long Id");
        // A QLineEdit's maxLength also cuts text set from code, so a limit of five left in force
        // would show 12345 here.
        EXPECT_EQ(d.id->text(), "1234567");
        EXPECT_FALSE(d.id->isEnabled());
        click(d.okbutton);
    });
    EXPECT_EQ(stored("listnumber", entry_named("Long Id")).toString(), "1234567");
    // Not Dornet: only the name, the owner and the ID.
    EXPECT_FALSE(stored("phonenumber", entry_named("Long Id")).isValid());
}

TEST_F(AddNamesDialog, APickLocksTheIdUntilTheNameChanges) {
    install->exec("insert into people (id, description) values ('300', 'Twin'), ('301', 'twin')");
    setup& main = book();
    with_dialog(main, [&](outside& d) {
        pick_name(d, "Lee Jones");
        // IDs are text: as a number, 012 would lose its leading zero.
        EXPECT_EQ(d.id->text(), "012");
        EXPECT_FALSE(d.id->isEnabled());
        // A name two users share locks nothing, and drops the earlier user's ID.
        pick_name(d, "Twin");
        EXPECT_EQ(d.id->text(), "");
        EXPECT_TRUE(d.id->isEnabled());
        pick_name(d, "Pat Smith");
        EXPECT_EQ(d.id->text(), "101");
        // The new text only extends the picked name, and that is enough to clear the ID and unlock
        // it.
        type_into(d.txtinetname, "Pat Smithers");
        EXPECT_EQ(d.id->text(), "");
        EXPECT_TRUE(d.id->isEnabled());
        click(d.cancelbutton);
    });
    EXPECT_EQ(entries(), 0);
}

TEST_F(AddNamesDialog, AFailedAddKeepsTheDialogOpenWithWhatWasTyped) {
    setup& main = book();
    // Bob with ID 5 passes the dialog's own checks, so the failure comes from the insert itself.
    refuse("insert", "peoplelist");
    with_dialog(main, [&](outside& d) {
        type_into(d.txtinetname, "Bob");
        type_into(d.id, "5");
        {
            MessageBoxScript boxes;
            boxes.expect("The change could not be saved.");
            click(d.okbutton);
        }
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.txtinetname->currentText(), "Bob");
        EXPECT_EQ(d.id->text(), "5");
        click(d.cancelbutton);
    });
    EXPECT_EQ(entries(), 0);
    EXPECT_EQ(main.List1->count(), 0);
    // The trailing blank is part of the logged name.
    EXPECT_EQ(logged("outside_okbutton_click "), 1);
}

TEST_F(AddNamesDialog, TheEnterKeyPressesOk) {
    setup& main = book();
    with_dialog(main, [&](outside& d) {
        type_into(d.txtinetname, "Bob");
        type_into(d.id, "5");
        // The key goes to the ID field and not to okbutton, so the add depends on Return being
        // passed on to OK.
        QTest::keyClick(d.id, Qt::Key_Return);
    });
    EXPECT_EQ(entries(), 1);
}

namespace {

class DornetAddNames : public AddNamesDialog {
  protected:
    void SetUp() override {
        AddNamesDialog::SetUp();
        User::edition = "dornet";
        // The values all differ from one another, so a copy that swaps two columns shows up in the
        // comparison.
        install->exec("update people set emailname = 'pat@example.org', fax = '555-0102', "
                      "phone = '555-0103', pagertype = 2, pagernumber = 'PG1', "
                      "pagerserviceid = 1, msglength = '240', numberalert = '911' "
                      "where id = '101'");
    }
};

} // namespace

TEST_F(DornetAddNames, AnEntryNamedLikeOneUserCopiesTheUsersDetails) {
    setup& main = book();
    // Typed, not picked: the typed ID must be no user's ID.
    add(main, "PAT SMITH", "012",
        "That ID is already being used.  Please enter a different ID for this user.");
    // 77 is no user's ID and passes the check, but the name matches Pat Smith whatever its letter
    // case, so the entry is stored with that user's ID, 101.
    add(main, "PAT SMITH", "77");
    const qint64 pat = entry_named("PAT SMITH");
    ASSERT_NE(pat, 0);
    const std::pair<const char*, const char*> copied[] = {
        {"listnumber", "101"},     {"emailaddress", "pat@example.org"},
        {"faxnumber", "555-0102"}, {"phonenumber", "555-0103"},
        {"pagertype", "2"},        {"pagernumber", "PG1"},
        {"pagerserviceid", "1"},   {"msglength", "240"},
        {"numberalert", "911"},
    };
    for (const auto& [field, value] : copied)
        EXPECT_EQ(stored(field, pat).toString(), value) << field;
    EXPECT_FALSE(stored("emailheader", pat).isValid());
    EXPECT_EQ(main.txtid->text(), "101");
    EXPECT_EQ(main.combopagertype->currentText(), "Alphanumeric");
}

TEST_F(DornetAddNames, ANameTwoUsersShareCopiesNothing) {
    // With a second user of that name, in other letter case, the match is no longer unique: the
    // typed 77 stays and neither user's fax is taken.
    install->exec("insert into people (id, description, fax) values ('300', 'pat smith', 'x')");
    setup& main = book();
    add(main, "Pat Smith", "77");
    const qint64 pat = entry_named("Pat Smith");
    EXPECT_EQ(stored("listnumber", pat).toString(), "77");
    EXPECT_FALSE(stored("faxnumber", pat).isValid());
}

TEST_F(DornetAddNames, ACopiedIdAlreadyInTheBookIsRefused) {
    add_entry("Someone", "101");
    setup& main = book();
    with_dialog(main, [&](outside& d) {
        // A picked name brings ID 101 with it, and the book already has that ID under Someone. The
        // copied ID goes through the book's check like a typed one.
        pick_name(d, "Pat Smith");
        MessageBoxScript boxes;
        boxes.expect("That ID is already being used in your address book.");
        click(d.okbutton);
        EXPECT_TRUE(d.isVisible());
    });
    EXPECT_EQ(entries(), 1);
}
