/*
 * Tests the message window, which turns a recipient into pager, fax and email details and queues
 * one logsend row for each ticked channel. The Composer fixture works as user 012, fills the
 * people, address book and subject tables before the window opens, and pins the clock so that
 * queued dates can be compared exactly. A test picks or types a recipient, ticks channels, presses
 * send and reads logsend back by logtype: 100 for a page, 200 for a fax, 300 for an email. A
 * successful send or a cancel unloads the window, while a refused or failed send leaves it open
 * and queues nothing.
 */
#include "contacts/unimsg.h"
#include "platform/clock.h"
#include "platform/forms.h"
#include "startup/User.h"
#include "support/hooks.h"
#include "support/session.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace testsupport;

namespace {

// The order is the one the recipient list shows in its second half. Twin is there twice to make a
// name ambiguous, and Both is also the name of an address book entry, to show which of the two
// wins.
const std::vector<store::NewUser> users{{"Lee Jones", "012", "1234", false},
                                        {"Pat Smith", "101", "1111", false},
                                        {"Twin", "201", "2222", false},
                                        {"Twin", "202", "3333", false},
                                        {"Both", "301", "4444", false}};

class Composer : public UserSessionTest {
  protected:
    Composer() : UserSessionTest(users, "012", "Lee Jones") {}
    void SetUp() override {
        UserSessionTest::SetUp();
        // These are static and so outlive a test; one test turns two of them off, and setting them
        // here gives the next test all three again.
        User::can_send_page = User::can_send_fax = User::can_send_email = true;
        // With 10:00:00 pinned, a queued row has logdate 10:00:00 and editdate 09:55:00, five
        // minutes earlier.
        appclock::set_now(QDateTime(QDate(2026, 5, 6), QTime(10, 0, 0)));
        // The twins differ in their fax numbers, which is how a test tells which of them was
        // resolved.
        install->exec("update people set fax = '555-0201' where id = '201'");
        install->exec("update people set fax = '555-0202' where id = '202'");
        install->exec("update people set fax = '555-0101', pop3address = 'pat@example.org', "
                      "pagertype = 2, pagernumber = 'PAT1', pagerserviceid = 1, msglength = "
                      "'240' where id = '101'");
        // This is the sender's email service. A queued email carries it, so the value 3 in logsend
        // comes from user 012 and not from the recipient.
        install->exec("update people set emailserviceid = 3 where id = '012'");
        // Three pager cases: Bob has type 1 with a number, Both has no type at all, and Nopage has
        // type 2 but an empty number.
        book("Bob", "555-0301", "bob@example.org", "1", "555-0302", QVariant(), QVariant());
        book("Both", "555-0999", "", QVariant(), QVariant(), QVariant(), QVariant());
        book("Nopage", "", "", "2", "", QVariant(), QVariant());
        // Belongs to user 101, so it must not turn up in the list that user 012 sees.
        install->exec("insert into peoplelist (peopleid, listname, listnumber, faxnumber) values "
                      "('101', 'Not Mine', '1', '555-7777')");
        // By listnumber Zeta would come first; the tests expect Alpha first, so the subjects are
        // ordered by their text. Other belongs to user 101 and must stay out.
        install->exec("insert into peoplesubject (peopleid, subject, listnumber) values "
                      "('012', 'Zeta', '01'), ('012', 'Alpha', '02'), ('101', 'Other', '01')");
    }
    void TearDown() override {
        // The pinned time is not tied to the fixture's lifetime and would carry over into later
        // tests.
        appclock::set_now(std::nullopt);
        UserSessionTest::TearDown();
    }
    // The name is bound twice, as listname and as listnumber, so entries with different names also
    // get different numbers. A default QVariant() stores null, which is not the same case as an
    // empty string: compare the pager numbers of Both and Nopage.
    void book(const QString& name, const QString& fax, const QString& email, const QVariant& type,
              const QVariant& number, const QVariant& service, const QVariant& length) {
        install->exec("insert into peoplelist (peopleid, listname, listnumber, faxnumber, "
                      "emailaddress, pagertype, pagernumber, pagerserviceid, msglength) values "
                      "('012', ?, ?, ?, ?, ?, ?, ?, ?)",
                      {name, name, fax, email, type, number, service, length});
    }
    // The reference is for use while the window is loaded; the tests do not touch it again after a
    // successful send or a cancel.
    unimsg& opened() {
        unimsg& w = forms::form<unimsg>();
        EXPECT_TRUE(show_and_activate(&w));
        return w;
    }
    // Picks the nth row with this text, counting from 0, which findText cannot do as it stops at
    // the first. seen grows only on a matching row: for the second Twin, nth is 1, the first match
    // compares 0 with 1 and the second 1 with 1.
    static void pick(unimsg& w, const QString& text, int nth = 0) {
        int index = -1;
        for (int i = 0, seen = 0; i < w.combopeople->count(); ++i)
            if (w.combopeople->itemText(i) == text && seen++ == nth) index = i;
        ASSERT_GE(index, 0) << text.toStdString();
        w.combopeople->setCurrentIndex(index);
        // Setting the index from code does not emit activated, so the user's choice is completed
        // by hand.
        emit w.combopeople->activated(index);
    }
    // The window resolves typed text when the recipient field is left, so the focus is moved on to
    // the message.
    static void type_recipient(unimsg& w, const QString& text) {
        type_into(w.combopeople, text);
        leave_field(w.combopeople, w.txtmessage);
    }
    // A column name cannot be bound as a parameter, so field is put into the statement itself and
    // must be a literal from a test. Null comes back as "<null>" to keep it apart from an empty
    // string. One value is returned, which suits one row per logtype.
    QString queued(const char* field, int logtype) const {
        const QVariant v = install->scalar(
            QString("select %1 from logsend where logtype = ?").arg(field), {logtype});
        return v.isValid() ? v.toString() : "<null>";
    }
    int rows() const { return install->count("select * from logsend"); }
    // Success ends in a message box just as a refusal does, so each send names the text it expects
    // before the click.
    void send(unimsg& w, const char* expected) {
        MessageBoxScript boxes;
        boxes.expect(expected);
        click(w.Command1);
    }
};

QStringList texts(const QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

} // namespace

TEST_F(Composer, ListsTheBookThenEveryUserAndTheUsersSubjects) {
    unimsg& w = opened();
    EXPECT_EQ(texts(w.combopeople),
              QStringList({"Bob (address book)", "Both (address book)", "Nopage (address book)",
                           "Lee Jones", "Pat Smith", "Twin", "Twin", "Both"}));
    EXPECT_EQ(texts(w.Combosubjects), QStringList({"Alpha", "Zeta"}));
    EXPECT_EQ(w.combopeople->currentText(), "");
    // With no recipient yet, both pager pictures show and the field for a typed number is hidden.
    // isVisibleTo asks about the widget within its window, whether or not the window itself is on
    // screen.
    EXPECT_TRUE(w.picturealphapager->isVisibleTo(&w));
    EXPECT_TRUE(w.picturenumericpager->isVisibleTo(&w));
    EXPECT_FALSE(w.txtnumeric->isVisibleTo(&w));
}

// The book's half and the subjects in the language's order ("É" with the E's), not the data
// file's, which folds ASCII letters alone.
TEST_F(Composer, TheBookAndTheSubjectsFollowTheLanguagesOrder) {
    testsupport::LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
    book("zoe", "555-0401", "", QVariant(), QVariant(), QVariant(), QVariant());
    book("Émile", "555-0402", "", QVariant(), QVariant(), QVariant(), QVariant());
    // Sorted by bytes, "émile" would come last: its first UTF-8 byte is 0xC3, above the 0x5A of
    // "Z".
    install->exec("insert into peoplesubject (peopleid, subject, listnumber) values "
                  "('012', 'Zoe', '03'), ('012', 'émile', '04')");
    unimsg& w = opened();
    EXPECT_EQ(texts(w.combopeople).mid(0, 5),
              QStringList({"Bob (address book)", "Both (address book)", "Émile (address book)",
                           "Nopage (address book)", "zoe (address book)"}));
    EXPECT_EQ(texts(w.Combosubjects), QStringList({"Alpha", "émile", "Zeta", "Zoe"}));
    // Picking from the sorted list must still lead to the right entry, which its fax number shows.
    pick(w, "Émile (address book)");
    EXPECT_EQ(w.txtfaxnumber->text(), "555-0402");
}

TEST_F(Composer, TicksAndPicturesFollowThePermissions) {
    // Changed before opened(), so the window loads with the two permissions already off.
    User::can_send_page = false;
    User::can_send_email = false;
    unimsg& w = opened();
    EXPECT_FALSE(w.optionpager->isEnabled());
    EXPECT_TRUE(w.optionfax->isEnabled());
    EXPECT_FALSE(w.optionemail->isEnabled());
    // The pictures are widgets of their own beside the ticks, so a disabled tick does not by
    // itself stop a click on its picture.
    click(w.picturenumericpager);
    click(w.Pictureemail);
    EXPECT_FALSE(w.optionpager->isChecked());
    EXPECT_FALSE(w.optionemail->isChecked());
    // The picture works as a switch: the first click ticks fax and moves to its number, the second
    // unticks it and keeps the focus on the picture.
    click(w.picturefax);
    EXPECT_TRUE(w.optionfax->isChecked());
    EXPECT_TRUE(w.txtfaxnumber->hasFocus());
    click(w.picturefax);
    EXPECT_FALSE(w.optionfax->isChecked());
    EXPECT_TRUE(w.picturefax->hasFocus());

    // No channel ticked: refused, nothing queued, the window open.
    type_recipient(w, "Pat Smith");
    w.txtmessage->setPlainText("Hi");
    send(w, "You must choose pager, fax or email.");
    // Fax is the one channel this user may tick, so the focus goes there.
    EXPECT_TRUE(w.optionfax->hasFocus());
    EXPECT_EQ(rows(), 0);
    EXPECT_TRUE(w.isVisible());
}

// The main paths, on the SQLite file and on the PostgreSQL server alike.
using ComposerOnBothEngines = testsupport::OnBothEngines<Composer>;
// Each TEST_P below runs once per value in both_engines, and engine_name supplies the suffix that
// tells the runs apart.
INSTANTIATE_TEST_SUITE_P(BothEngines, ComposerOnBothEngines, ::testing::ValuesIn(testsupport::both_engines),
                         testsupport::engine_name);

TEST_P(ComposerOnBothEngines, ThreeChannelsQueueAPageAFaxAndAnEmailInThatOrder) {
    unimsg& w = opened();
    pick(w, "Pat Smith");
    EXPECT_EQ(w.pager_view(), unimsg::PagerView::Alphanumeric);
    EXPECT_EQ(w.txtpagerinfo->text(), "You may send text pages to this person.");
    EXPECT_EQ(w.txtfaxnumber->text(), "555-0101");
    EXPECT_EQ(w.txtemailaddress->text(), "pat@example.org");
    // The semicolon and the quotes have to reach the queued row unchanged.
    type_into(w.Combosubjects, "Lunch; 'today'");
    w.txtmessage->setPlainText("Meet at noon");
    for (QCheckBox* tick : {w.optionpager, w.optionfax, w.optionemail})
        tick->setChecked(true);
    send(w, "Your message has been sent!");
    EXPECT_FALSE(forms::is_loaded("unimsg"));
    EXPECT_EQ(install->column("select logtype from logsend order by rowid"),
              QStringList({"100", "200", "300"}));
    EXPECT_EQ(queued("pagertype", 100), "2");
    EXPECT_EQ(queued("pagernumber", 100), "PAT1");
    EXPECT_EQ(queued("pagerserviceid", 100), "1");
    EXPECT_EQ(queued("pagermsglength", 100), "240");
    EXPECT_EQ(queued("emailsubject", 100), "Lunch; 'today'");
    // emailrecipient holds the person's name for a page or a fax, but the address for an email.
    EXPECT_EQ(queued("emailrecipient", 100), "Pat Smith");
    EXPECT_EQ(queued("faxnumber", 200), "555-0101");
    EXPECT_EQ(queued("emailrecipient", 300), "pat@example.org");
    EXPECT_EQ(queued("emailserviceid", 300), "3");
    for (int type : {100, 200, 300}) {
        EXPECT_EQ(queued("emailsender", type), "Lee Jones");
        EXPECT_EQ(queued("msgtosend", type), "Meet at noon");
        // The ID 012 reads back as 12, so logsend does not keep the leading zero.
        EXPECT_EQ(queued("peopleid", type), "12");
        EXPECT_EQ(queued("logdate", type), "2026-05-06 10:00:00");
        EXPECT_EQ(queued("editdate", type), "2026-05-06 09:55:00");
    }
}

TEST_F(Composer, AnEntrysPageAndFaxCarryItsNameWithoutTheSuffix) {
    unimsg& w = opened();
    pick(w, "Bob (address book)");
    EXPECT_EQ(w.pager_view(), unimsg::PagerView::Numeric);
    EXPECT_EQ(w.txtpagerinfo->text(), "You may only send numeric pages to this person.");
    EXPECT_EQ(w.txtfaxnumber->text(), "555-0301");
    w.txtmessage->setPlainText("Hi");
    // A subject is given on purpose: Bob's numeric pager takes none, and the queued page must have
    // null there.
    type_into(w.Combosubjects, "Alpha");
    w.optionpager->setChecked(true);
    w.optionfax->setChecked(true);
    send(w, "Your message has been sent!");
    EXPECT_EQ(queued("emailrecipient", 100), "Bob");
    EXPECT_EQ(queued("pagertype", 100), "1");
    EXPECT_EQ(queued("pagernumber", 100), "555-0302");
    EXPECT_EQ(queued("emailsubject", 100), "<null>");
    EXPECT_EQ(queued("pagerserviceid", 100), "<null>");
    // Bob's pager has neither a service nor a length stored; the service is queued as null and the
    // length as 0.
    EXPECT_EQ(queued("pagermsglength", 100), "0");
    EXPECT_EQ(queued("emailrecipient", 200), "Bob");
}

TEST_F(Composer, ARecipientWithoutAReachablePagerTakesATypedNumber) {
    // Pager types: none stored (Both), alphanumeric without a number (Nopage), unknown text.
    unimsg& w = opened();
    for (const char* who : {"Both (address book)", "Nopage (address book)"}) {
        SCOPED_TRACE(who);
        pick(w, who);
        EXPECT_EQ(w.pager_view(), unimsg::PagerView::TypedNumber);
        EXPECT_TRUE(w.txtnumeric->isVisibleTo(&w));
        EXPECT_FALSE(w.txtpagerinfo->isVisibleTo(&w));
    }
    // A name that is neither a user nor an entry is accepted here and simply has no details of its
    // own.
    type_recipient(w, "Nobody; 'x'");
    EXPECT_EQ(w.pager_view(), unimsg::PagerView::TypedNumber);
    EXPECT_EQ(w.txtfaxnumber->text(), "");
}

TEST_F(Composer, ANewRecipientNeverCarriesTheLastOnesPagerDetails) {
    unimsg& w = opened();
    pick(w, "Pat Smith");
    // Fatal, because the zeros checked below prove a reset only if Pat's service was really loaded
    // first.
    ASSERT_EQ(w.recipientPagerService, 1);
    pick(w, "Nopage (address book)");
    EXPECT_EQ(w.recipientPagerNumber, "");
    EXPECT_EQ(w.recipientPagerService, 0);
    EXPECT_EQ(w.recipientMsgLength, 0);
    w.txtmessage->setPlainText("Hi");
    w.optionpager->setChecked(true);
    type_into(w.txtnumeric, "5550123");
    send(w, "Your message has been sent!");
    EXPECT_EQ(queued("pagernumber", 100), "5550123");
    // Nopage is stored with type 2, but a number typed by hand is queued as type 1.
    EXPECT_EQ(queued("pagertype", 100), "1");
    EXPECT_EQ(queued("pagerserviceid", 100), "<null>");
    EXPECT_EQ(queued("pagermsglength", 100), "0");
    EXPECT_EQ(queued("emailrecipient", 100), "Nopage");
}

TEST_F(Composer, TypedRecipientsResolveByName) {
    unimsg& w = opened();
    type_recipient(w, "pat smith");
    EXPECT_EQ(w.txtfaxnumber->text(), "555-0101");
    EXPECT_EQ(w.combopeople->currentText(), "pat smith");
    type_recipient(w, "bob");
    // An entry's name gets the suffix added to the text as typed, so "bob" keeps its small b. A
    // user's name, as in "pat smith" above, is left alone.
    EXPECT_EQ(w.combopeople->currentText(), "bob (address book)");
    EXPECT_EQ(w.txtfaxnumber->text(), "555-0301");
    // A user wins over an entry of the same name.
    type_recipient(w, "Both");
    EXPECT_EQ(w.combopeople->currentText(), "Both");
    // The entry Both has 555-0999 and the user Both has no fax, so the empty field shows that the
    // user was taken.
    EXPECT_EQ(w.txtfaxnumber->text(), "");
    // An entry's text is resolved as the entry it names, with or without the blank.
    type_recipient(w, "Bob(address book)");
    EXPECT_EQ(w.txtfaxnumber->text(), "555-0301");
    // The suffix alone resolves nothing: X is no entry, and Bob's 555-0301 must be cleared.
    type_recipient(w, "X (address book)");
    EXPECT_EQ(w.txtfaxnumber->text(), "");
    EXPECT_EQ(w.pager_view(), unimsg::PagerView::TypedNumber);
}

TEST_F(Composer, APickedUserCountsWhenTwoShareAName) {
    unimsg& w = opened();
    // Both rows read "Twin", so the text cannot tell them apart and the chosen row has to count.
    pick(w, "Twin", 1);
    EXPECT_EQ(w.txtfaxnumber->text(), "555-0202");
    leave_field(w.combopeople, w.txtmessage); // leaving keeps the picked row
    EXPECT_EQ(w.txtfaxnumber->text(), "555-0202");
    // The text does not change with this pick, yet the details must follow the row.
    pick(w, "Twin", 0);
    EXPECT_EQ(w.txtfaxnumber->text(), "555-0201");
}

// Each send stops at the first check that fails; the test then mends that one thing and sends
// again, walking through message, recipient, pager, fax and email in turn.
TEST_F(Composer, SendChecksInOrder) {
    unimsg& w = opened();
    send(w, "You must enter the message text.");
    EXPECT_TRUE(w.txtmessage->hasFocus());
    w.txtmessage->setPlainText("Hi");
    send(w, "You must indicate a message recipient");
    type_recipient(w, "Nobody");
    w.optionpager->setChecked(true);
    w.optionfax->setChecked(true);
    // The pager checks come before the fax check.
    send(w, "You must enter a numeric pager phone number.");
    EXPECT_TRUE(w.txtnumeric->hasFocus());
    type_into(w.txtnumeric, "555-01x");
    send(w, "You may only send a numeric message to this pager.");
    type_into(w.txtnumeric, "5550100");
    send(w, "You must enter a fax machine phone number.");
    EXPECT_TRUE(w.txtfaxnumber->hasFocus());
    // With fax unticked its check no longer applies, and the send gets as far as the email
    // address. The pager stays ticked and passes with 5550100.
    w.optionfax->setChecked(false);
    w.optionemail->setChecked(true);
    send(w, "You must enter an email address.");
    EXPECT_TRUE(w.txtemailaddress->hasFocus());
    EXPECT_EQ(rows(), 0);
}

TEST_F(Composer, AFailedSendQueuesNothingAndKeepsTheWindow) {
    // Refuses the email row alone. The page is queued before the email, so finding no rows
    // afterwards means the page was undone too.
    install->exec("create trigger refuse_email before insert on logsend when new.logtype = 300 "
                  "begin select raise(abort, 'refused'); end");
    unimsg& w = opened();
    pick(w, "Pat Smith");
    w.txtmessage->setPlainText("Hi");
    w.optionpager->setChecked(true);
    w.optionemail->setChecked(true);
    // Only the start of the message is given, as an error number follows it.
    send(w, "Error sending message.  Error #");
    EXPECT_EQ(rows(), 0);
    EXPECT_TRUE(forms::is_loaded("unimsg"));
    EXPECT_EQ(w.txtmessage->toPlainText(), "Hi");
    // The error record has to survive although the send's own rows are undone.
    EXPECT_EQ(install->count("select * from zError where errFunction = 'unimsg_command1_click '"),
              1);
}

TEST_F(Composer, CancelQueuesNothing) {
    unimsg& w = opened();
    pick(w, "Pat Smith");
    w.txtmessage->setPlainText("Hi");
    // The message is complete, with a text, a recipient and a stored fax number, so cancelling is
    // the one reason nothing is queued.
    w.optionfax->setChecked(true);
    click(w.Command2);
    EXPECT_FALSE(forms::is_loaded("unimsg"));
    EXPECT_EQ(rows(), 0);
}

TEST_F(Composer, AWindowWhoseLoadingFailsIsNotKept) {
    // Makes the window's loading fail at the subjects, after which a half-filled window must not
    // stay registered.
    install->exec("drop table peoplesubject");
    EXPECT_ANY_THROW(forms::form<unimsg>());
    // Gives events posted during the failed loading a chance to run before the window is looked
    // for.
    QCoreApplication::processEvents();
    EXPECT_FALSE(forms::is_loaded("unimsg"));
}
