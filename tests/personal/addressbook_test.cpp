/*
 * Works the Address Book tab of the main window as a user does and compares it with the peoplelist
 * table. A test inserts rows by SQL, calls book() to open the tab and run its loader, types into
 * boxes and moves the focus, then reads the rows back by rowid. The rowid is what ties a list item
 * to its entry, since names may be equal and positions shift with the sorting. The boxes show one
 * entry at a time and store to it when they are left, and rows changed by SQL appear after the
 * next load.
 */
#include "addressbook_fixture.h"
#include "support/workstation.h"
#include <QListWidget>
#include <QTabBar>
#include <optional>

using namespace booktest;

namespace {

class AddressBookTab : public BookTest {};

} // namespace

TEST_F(AddressBookTab, AnEmptyBookShowsADisabledFrame) {
    // This entry belongs to user 101, so an empty list also proves that the loader reads the
    // current user's book alone.
    add_entry("Someone Else's", "1", "101");
    setup& main = book();
    EXPECT_EQ(main.List1->count(), 0);
    EXPECT_FALSE(main.SSFrame8->isEnabled());
    EXPECT_EQ(main.MsgCountLbl->text(), "Edit address book for use with Notavo!");
    // The loader has finished: the cursor is an arrow again and its timer does not keep running.
    EXPECT_EQ(main.cursor().shape(), Qt::ArrowCursor);
    EXPECT_FALSE(main.tmraddressbook->isActive());
}

TEST_F(AddressBookTab, ListsTheUsersEntriesSortedAndUpperCasedAndShowsTheFirst) {
    add_entry("zoe", "3");
    const qint64 adam = add_entry("Adam", "1");
    add_entry("émile", "2");
    add_entry("Other Book", "9", "101");
    install->exec("update peoplelist set faxnumber = '555-0101' where rowid = ?", {adam});
    add_entry("Örjan", "4");
    // Held in an optional so that the English scope can be ended and a Swedish one begun within
    // the same test.
    std::optional<testsupport::LocaleScope> locale;
    locale.emplace(QLocale(QLocale::English, QLocale::UnitedStates));
    setup& main = book();
    // The user's language orders the list: "É" stands with the E's, and "Ö" with the O's
    // in English but after "Z" in Swedish.
    EXPECT_EQ(items(main.List1), QStringList({"ADAM", "ÉMILE", "ÖRJAN", "ZOE"}));
    locale.reset();
    locale.emplace(QLocale(QLocale::Swedish, QLocale::Sweden));
    // Runs the loader directly, with no timer to wait for, so that the list is sorted anew under
    // the language just set.
    main.tmraddressbook_Timer();
    EXPECT_EQ(items(main.List1), QStringList({"ADAM", "ÉMILE", "ZOE", "ÖRJAN"}));
    EXPECT_EQ(selected(main.List1), "ADAM");
    EXPECT_TRUE(main.SSFrame8->isEnabled());
    // The capitals are for the list; the name box shows the name as stored.
    EXPECT_EQ(main.txtname->text(), "Adam");
    EXPECT_EQ(main.txtfax->text(), "555-0101");
    EXPECT_EQ(main.shown_entry(), adam);
}

TEST_F(AddressBookTab, ATabSwitchOrAResizeReadsTheBookAgain) {
    add_entry("Bea", "2");
    setup& main = book();
    // Added behind the window's back, so the list shows it only once the book is read again.
    const qint64 al = add_entry("Al", "1");
    main.usertab->setCurrentIndex(0);
    main.usertab->setCurrentIndex(3);
    ASSERT_TRUE(wait_for_stop(main.tmraddressbook));
    EXPECT_EQ(items(main.List1), QStringList({"AL", "BEA"}));
    // The reload selects the first item, Al, and does not return to Bea, who was shown before.
    EXPECT_EQ(main.shown_entry(), al);

    install->exec("delete from peoplelist where rowid = ?", {al});
    main.resize(main.width() + 40, main.height() + 40);
    // Waits for the result and not for the timer: just after the resize the timer may not have
    // started, and a check that it has stopped would pass too early.
    ASSERT_TRUE(QTest::qWaitFor([&] { return main.List1->count() == 1; }, 2000));
    EXPECT_EQ(main.txtname->text(), "Bea");
}

// What is typed into an entry's box reaches that entry, however the box is left.
TEST_F(AddressBookTab, TypedValuesReachTheEntryTheyWereTypedInto) {
    // leave performs one way of getting away from the entry; the checks after it are the same for
    // each.
    struct Case {
        const char* how;
        std::function<void(setup&, BookTest&)> leave;
    };
    const Case cases[] = {
        {"another item", [](setup& m, BookTest&) { m.List1->setCurrentRow(1); }},
        {"another tab", [](setup& m, BookTest&) { m.usertab->setCurrentIndex(0); }},
        {"a resize",
         [](setup& m, BookTest&) {
             m.resize(m.width() + 30, m.height());
             QTest::qWait(50);
         }},
        {"Add",
         [](setup& m, BookTest&) {
             ModalScript modals;
             // The dialog behind Add is cancelled at once, so this case adds no entry. The script
             // names the form it expects, which is what the cast relies on.
             modals.expect("outside",
                           [](QWidget* w) { click(static_cast<outside*>(w)->cancelbutton); });
             click(m.SSCommand1);
         }},
        {"closing the window",
         [](setup& m, BookTest&) {
             m.close();
             EXPECT_TRUE(program::ending());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Each round starts from two new rows and, through unload_all at its end, a new window.
        // One case closes the window, so it could not be shared.
        install->exec("delete from peoplelist");
        const qint64 ann = add_entry("Ann", "1");
        const qint64 bob = add_entry("Bob", "2");
        setup& main = book();
        ASSERT_EQ(main.shown_entry(), ann);
        main.txtfax->setFocus();
        // Lets the change of focus take effect before anything is typed.
        QCoreApplication::processEvents();
        type_into(main.txtfax, "555-0123");
        // Two boxes are filled, so storing only the one left last would be noticed. The quotes and
        // the semicolon would break a statement that had the text pasted into it.
        type_into(main.txtemailheader, "Dear Ann; 'quoted'");
        c.leave(main, *this);
        EXPECT_EQ(stored("faxnumber", ann).toString(), "555-0123");
        EXPECT_EQ(stored("emailheader", ann).toString(), "Dear Ann; 'quoted'");
        // An invalid value stands for NULL. The insert leaves these columns out, so Bob's stay
        // NULL unless Ann's text ends up in his row.
        EXPECT_FALSE(stored("faxnumber", bob).isValid());
        EXPECT_FALSE(stored("emailheader", bob).isValid());
        forms::unload_all();
    }
}

TEST_F(AddressBookTab, DeleteRemovesTheSelectedEntryOnly) {
    const qint64 ann = add_entry("Ann", "1");
    const qint64 bob = add_entry("Bob", "2");
    setup& main = book();
    type_into(main.txtfax, "555-0199");
    // Leaving the box stores the number to Ann before she is deleted. Bob then moves up to the
    // first place, and the number must not follow the position into his row.
    leave_field(main.txtfax, main.SSCommand3);
    click(main.SSCommand3);
    EXPECT_EQ(install->count("select * from peoplelist where rowid = ?", {ann}), 0);
    EXPECT_FALSE(stored("faxnumber", bob).isValid());
    EXPECT_EQ(items(main.List1), QStringList({"BOB"}));
    EXPECT_EQ(main.shown_entry(), bob);
    EXPECT_EQ(main.txtname->text(), "Bob");

    // Deleting the last entry leaves nothing to show: the frame is disabled and the boxes are
    // emptied.
    click(main.SSCommand3);
    EXPECT_EQ(entries(), 0);
    EXPECT_FALSE(main.SSFrame8->isEnabled());
    EXPECT_EQ(main.txtname->text(), "");

    // Nothing selected: nothing to delete.
    click(main.SSCommand3);
}

TEST_F(AddressBookTab, EntriesRenamedToOneNameStayApart) {
    const qint64 ann = add_entry("Ann", "1");
    const qint64 bob = add_entry("Bob", "2");
    setup& main = book();
    // pick() goes by rowid, which is what keeps the two items apart once both read ANN.
    pick(main, bob);
    type_and_leave(main.txtname, "Ann", main.txtfax);
    EXPECT_EQ(stored("listname", bob).toString(), "Ann");
    EXPECT_EQ(items(main.List1), QStringList({"ANN", "ANN"}));
    EXPECT_EQ(main.shown_entry(), bob); // still the renamed entry

    type_and_leave(main.txtfax, "555-0002", main.txtfaxheader);
    pick(main, ann);
    // The ID tells which of the two equal names is loaded: 1 is Ann's row, 2 is the renamed Bob's.
    // The fax numbers typed for each must come back with the same ID.
    EXPECT_EQ(main.txtid->text(), "1");
    type_and_leave(main.txtfax, "555-0001", main.txtfaxheader);
    pick(main, bob);
    EXPECT_EQ(main.txtid->text(), "2");
    EXPECT_EQ(main.txtfax->text(), "555-0002");
    EXPECT_EQ(stored("faxnumber", ann).toString(), "555-0001");
    EXPECT_EQ(stored("faxnumber", bob).toString(), "555-0002");
}

TEST_F(AddressBookTab, TheIdBoxRefusesAnEmptyOrAnotherEntrysId) {
    struct Case {
        const char* typed;
        const char* message;
    };
    const Case cases[] = {
        {"", "You must give this entry an ID."},
        {"2", "That ID is already being used. Please assign a different ID to this person."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        install->exec("delete from peoplelist");
        const qint64 ann = add_entry("Ann", "1");
        add_entry("Bob", "2");
        setup& main = book();
        // Moves into the ID box first, which is when the position of the entry is remembered; Ann
        // stands at 0.
        leave_field(main.txtname, main.txtid);
        {
            MessageBoxScript boxes;
            boxes.expect(c.message);
            type_and_leave(main.txtid, c.typed, main.txtfax);
        }
        // A refusal puts the stored ID back and returns the focus to the box, although the user
        // was on the way to txtfax.
        EXPECT_EQ(main.txtid->text(), "1");
        EXPECT_TRUE(main.txtid->hasFocus());
        EXPECT_EQ(main.SavedEntryIndex, 0);
        // The next store, or the next reload, keeps the stored ID.
        leave_field(main.txtid, main.txtfax);
        // Reading the book again must not bring the refused ID back either.
        reload(main);
        EXPECT_EQ(stored("listnumber", ann).toString(), "1");
        forms::unload_all();
    }
}

TEST_F(AddressBookTab, TheIdBoxAcceptsItsOwnIdAndAnIdOfAnotherBook) {
    const qint64 ann = add_entry("Ann", "1");
    add_entry("Theirs", "7", "101");
    setup& main = book();
    // A marker written past the window, whose fax box is still empty. A store of the unchanged
    // entry would overwrite it, so its survival shows that none took place.
    install->exec("update peoplelist set faxnumber = 'server' where rowid = ?", {ann});
    // Unchanged: nothing stored, nothing shown.
    leave_field(main.txtname, main.txtid);
    leave_field(main.txtid, main.txtfax);
    EXPECT_EQ(stored("faxnumber", ann).toString(), "server");
    // ID 7 is taken, but in the book of user 101; an ID has to be unique within one user's book
    // only.
    type_and_leave(main.txtid, "7", main.txtfax);
    EXPECT_EQ(stored("listnumber", ann).toString(), "7");
    // A longer ID is taken too (one copied from a user's record may be).
    type_and_leave(main.txtid, "1234567", main.txtfax);
    EXPECT_EQ(stored("listnumber", ann).toString(), "1234567");
}

TEST_F(AddressBookTab, ARefusalAfterAClickOnAnotherItemReloadsTheEntryBeingEdited) {
    const qint64 ann = add_entry("Ann", "1");
    const qint64 bob = add_entry("Bob", "2");
    setup& main = book();
    // The position remembered before a rename names the other entry now.
    leave_field(main.txtname, main.txtid);
    type_and_leave(main.txtid, "5", main.txtname);
    // The rename reorders the list. Ann stood at row 0 with Bob at row 1; as Zed she moves to row
    // 1, and row 0 is now Bob.
    type_and_leave(main.txtname, "Zed", main.txtid);
    ASSERT_EQ(main.shown_entry(), ann);
    EXPECT_EQ(items(main.List1), QStringList({"BOB", "ZED"}));
    // 2 is Bob's ID, so it is refused when the box is left for the list. Going back by the old row
    // 0 would load Bob, with Zed's edit in progress.
    type_into(main.txtid, "2");
    {
        MessageBoxScript boxes;
        boxes.expect("That ID is already being used.");
        leave_field(main.txtid, main.List1);
    }
    EXPECT_EQ(main.shown_entry(), ann);
    EXPECT_EQ(main.txtname->text(), "Zed");
    EXPECT_EQ(main.txtid->text(), "5");
    EXPECT_EQ(selected(main.List1), "ZED");
    // The refused ID reaches neither row: Zed keeps 5 and Bob keeps 2.
    EXPECT_EQ(stored("listnumber", ann).toString(), "5");
    EXPECT_EQ(stored("listnumber", bob).toString(), "2");
}

TEST_F(AddressBookTab, TheNameBoxRefusesAnEmptyName) {
    const qint64 ann = add_entry("Ann", "1");
    setup& main = book();
    {
        MessageBoxScript boxes;
        boxes.expect("You must give this entry a name.");
        // The name comes back from the stored entry and the focus stays, as with a refused ID.
        type_and_leave(main.txtname, "", main.txtfax);
    }
    EXPECT_EQ(main.txtname->text(), "Ann");
    EXPECT_TRUE(main.txtname->hasFocus());
    // An emptied name not yet left is dropped when the entry is stored another way.
    type_into(main.txtname, "");
    type_into(main.txtfax, "555-0100");
    // The tab switch stores the entry without a message: the fax number is taken over and the
    // empty name is not.
    main.usertab->setCurrentIndex(0);
    EXPECT_EQ(stored("listname", ann).toString(), "Ann");
    EXPECT_EQ(stored("faxnumber", ann).toString(), "555-0100");
}

TEST_F(AddressBookTab, PhoneAndAddressAreStoredOnlyWithAName) {
    const qint64 ann = add_entry("Ann", "1");
    setup& main = book();
    // Leaving the phone box moves the focus into the address box, so the two stores follow one
    // another on the same entry.
    type_and_leave(main.Text1, "555-0111", main.txtemailaddress);
    type_and_leave(main.txtemailaddress, "ann@example.org", main.txtfax);
    EXPECT_EQ(stored("phonenumber", ann).toString(), "555-0111");
    EXPECT_EQ(stored("emailaddress", ann).toString(), "ann@example.org");
}

TEST_F(AddressBookTab, ThePagerTypeLaysTheFrameOutAndStoresItsCode) {
    struct Case {
        int index;
        const char* code;
        bool service, pager, length;
        const char* label;
    };
    // The order of the rows matters, as they run on one window. Type 0 does not set the label, so
    // it shows what type 2 left there; straight after type 1 it would read "Phone # :".
    const Case cases[] = {
        {1, "1", false, true, false, "Phone # :"},
        {2, "2", true, true, true, "Pager ID :"},
        {0, "0", false, false, false, "Pager ID :"}, // the label is left as it was
    };
    const qint64 ann = add_entry("Ann", "1");
    setup& main = book();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The type is stored when the list is left, so the list must have the focus before its
        // index is changed.
        main.combopagertype->setFocus();
        QCoreApplication::processEvents();
        main.combopagertype->setCurrentIndex(c.index);
        // isVisibleTo asks whether the widget would show along with the frame, which makes the
        // answer independent of whether the window itself is visible.
        EXPECT_EQ(main.combopagerservice->isVisibleTo(main.SSFrame8), c.service);
        EXPECT_EQ(main.Label13->isVisibleTo(main.SSFrame8), c.service);
        EXPECT_EQ(main.txtpagernumber->isVisibleTo(main.SSFrame8), c.pager);
        EXPECT_EQ(main.Label9->isVisibleTo(main.SSFrame8), c.pager);
        EXPECT_EQ(main.combomaxlength->isVisibleTo(main.SSFrame8), c.length);
        EXPECT_EQ(main.Label1->isVisibleTo(main.SSFrame8), c.length);
        EXPECT_EQ(main.Label9->text(), c.label);
        leave_field(main.combopagertype, main.txtfax);
        EXPECT_EQ(stored("pagertype", ann).toString(), c.code);
    }
}

TEST_F(AddressBookTab, AnEntryWithoutATypeShowsNoChoiceAndStoresNone) {
    const qint64 alpha = add_entry("Alpha", "1", user_id, "2");
    // The type is left out and so is NULL, which is not the same as the stored code 0.
    const qint64 blank = add_entry("Blank", "2");
    install->exec("update peoplelist set pagernumber = 'P1', pagerserviceid = 1, "
                  "msglength = '160' where rowid = ?",
                  {alpha});
    // No service in the list has ID 42, so there is nothing the list could select.
    install->exec("update peoplelist set pagerserviceid = 42 where rowid = ?", {blank});
    setup& main = book();
    EXPECT_EQ(main.combopagertype->currentText(), "Alphanumeric");
    EXPECT_EQ(main.combopagerservice->currentText(), "Demo Paging Service");
    EXPECT_EQ(main.combomaxlength->currentText(), "160");
    // Coming from Alpha, each list has to drop Alpha's choice instead of keeping it for an entry
    // that has none.
    pick(main, blank);
    EXPECT_EQ(main.combopagertype->currentIndex(), -1);
    EXPECT_EQ(main.combopagerservice->currentIndex(), -1); // a service no longer listed
    EXPECT_EQ(main.combomaxlength->currentText(), "");
    EXPECT_FALSE(main.txtpagernumber->isVisibleTo(main.SSFrame8));
    main.combopagertype->setFocus();
    QCoreApplication::processEvents();
    // Entering and leaving the list without a choice must not turn NULL into a code, nor replace
    // the unlisted service 42 with nothing.
    leave_field(main.combopagertype, main.txtfax);
    EXPECT_FALSE(stored("pagertype", blank).isValid());
    EXPECT_EQ(stored("pagerserviceid", blank).toInt(), 42);
    pick(main, alpha);
    // Alpha was left and loaded again; the empty length shown for Blank must not have been stored
    // to it.
    EXPECT_EQ(stored("msglength", alpha).toString(), "160");
}

TEST_F(AddressBookTab, TheServiceListStoresTheChosenServicesId) {
    install->exec("insert into pagerservice (ID, description) values (9, 'Second Paging')");
    const qint64 ann = add_entry("Ann", "1", user_id, "2");
    setup& main = book();
    ASSERT_EQ(main.combopagerservice->count(), 2);
    main.combopagerservice->setCurrentIndex(1);
    // Qt emits activated for a choice made by the user, not for setCurrentIndex, so the test emits
    // it itself. Index 1 is the service with ID 9, so storing the index would show.
    emit main.combopagerservice->activated(1);
    EXPECT_EQ(stored("pagerserviceid", ann).toInt(), 9);
}

TEST_F(AddressBookTab, TheMaxLengthTakesDigitsStoredAsTyped) {
    const qint64 ann = add_entry("Ann", "1", user_id, "2");
    setup& main = book();
    main.combomaxlength->setFocus();
    QCoreApplication::processEvents();
    // The letter and the punctuation are refused as they are typed, so 3a3;' becomes 33, which is
    // not one of the offered lengths.
    type_into(main.combomaxlength, "3a3;'");
    EXPECT_EQ(main.combomaxlength->currentText(), "33");
    leave_field(main.combomaxlength, main.txtfax);
    EXPECT_EQ(stored("msglength", ann).toString(), "33");
    EXPECT_EQ(main.combomaxlength->count(), 7); // nothing typed joins the offered values
}

TEST_F(AddressBookTab, AFailedStoreOrDeleteIsToldAndTheFrameShowsWhatIsStored) {
    const qint64 ann = add_entry("Ann", "1");
    install->exec("update peoplelist set faxnumber = '555-0000' where rowid = ?", {ann});
    setup& main = book();
    // From here on updates of peoplelist fail, while reading still works, so the window can fetch
    // the stored values again.
    refuse("update", "peoplelist");
    {
        MessageBoxScript boxes;
        boxes.expect("The change could not be saved.");
        type_and_leave(main.txtfax, "555-9999", main.txtfaxheader);
    }
    EXPECT_EQ(main.txtfax->text(), "555-0000");
    // The failure is logged once, under the name of the handler with a trailing space that belongs
    // to the label.
    EXPECT_EQ(logged("setup_txtfax_lostfocus "), 1);
    {
        MessageBoxScript boxes;
        boxes.expect("The change could not be saved.");
        type_and_leave(main.txtname, "Annette", main.txtfax);
    }
    // A failed rename has to be undone in two places, the list item and the name box.
    EXPECT_EQ(items(main.List1), QStringList({"ANN"}));
    EXPECT_EQ(main.txtname->text(), "Ann");

    // Adds to the refusal of updates, which still holds; the fax and name boxes show stored values
    // again, so the delete is the next thing to fail.
    refuse("delete", "peoplelist");
    {
        MessageBoxScript boxes;
        boxes.expect("This entry could not be deleted.");
        click(main.SSCommand3);
    }
    EXPECT_EQ(items(main.List1), QStringList({"ANN"}));
    // The entry stays selected after the failed delete, as its row still exists.
    EXPECT_EQ(main.shown_entry(), ann);
    EXPECT_EQ(logged("setup_sscommand3_click "), 1);
}

TEST_F(AddressBookTab, AnEntryDeletedElsewhereReloadsTheList) {
    const qint64 ann = add_entry("Ann", "1");
    const qint64 bob = add_entry("Bob", "2");
    setup& main = book();
    install->exec("delete from peoplelist where rowid = ?", {bob});
    // The list still has Bob's item, so it can be picked, but his row is gone. The window answers
    // by reading the book again and falls back to the first entry, Ann.
    pick(main, bob);
    EXPECT_EQ(items(main.List1), QStringList({"ANN"}));
    EXPECT_EQ(main.shown_entry(), ann);
}

TEST_F(AddressBookTab, AStoreThatFindsTheEntryDeletedElsewhereTellsItOnceAndReloads) {
    const qint64 ann = add_entry("Ann", "1");
    const qint64 bob = add_entry("Bob", "2");
    setup& main = book();
    ASSERT_EQ(main.shown_entry(), ann);
    // A second connection to the same data file plays the other user, so the window gets no hint
    // of the deletion until it stores.
    OtherWorkstation other(install->data_path());
    other.exec(QString("delete from peoplelist where rowid = %1").arg(ann));
    {
        MessageBoxScript boxes;
        boxes.expect("This entry was deleted at another workstation.");
        // The store finds no row to change. The window then reloads and shows Bob, and the focus
        // moves into a name box that is now his.
        type_and_leave(main.txtfax, "555-0100", main.txtname);
        EXPECT_TRUE(boxes.done());
    }
    EXPECT_EQ(items(main.List1), QStringList({"BOB"}));
    EXPECT_EQ(main.shown_entry(), bob);
    EXPECT_EQ(main.txtname->text(), "Bob");
    // Nothing more is said, and Bob's own boxes store as usual.
    leave_field(main.txtname, main.txtfax);
    type_and_leave(main.txtfax, "555-0200", main.txtfaxheader);
    // Had the window still held on to Ann's entry, this number would not have reached Bob.
    EXPECT_EQ(stored("faxnumber", bob).toString(), "555-0200");
    // One entry remains, so the failed store did not bring Ann back as a new row.
    EXPECT_EQ(entries(), 1);
}
