// The number picker, through the hand-over its callers use.
#include "platform/forms.h"
#include "platform/help.h"
#include "schedules/frmfaxbook.h"
#include "schedules/numberpick.h"
#include "startup/User.h"
#include "support/hooks.h"
#include "support/session.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

using namespace testsupport;

namespace {

// The signed-in user's id. It is kept as text: read as a number it would lose its leading zero and
// match no row.
const QString me = QStringLiteral("012");

// Lee Jones (012) is signed in, so the address book entries offered are those owned by 012. SMITH
// and JONES exist to fill the users' half of the list.
class PickerTest : public UserSessionTest {
  protected:
    PickerTest()
        : UserSessionTest({{"Lee Jones", "012", "1234", false},
                           {"SMITH", "101", "1111", false},
                           {"JONES", "102", "2222", false}},
                          me, "Lee Jones") {}
    void SetUp() override {
        UserSessionTest::SetUp();
        // Runs after the base SetUp, which has to provide install. Only SMITH gets a fax number,
        // so in fax mode SMITH is the one user line a test starts with.
        install->exec("update people set fax = '555-0101' where id = '101'");
    }
    // The entry belongs to the signed-in user unless an owner is given. A default QVariant is
    // stored as null, which is a different case from the empty text; the picker has to leave out
    // both.
    void add_entry(const QString& name, const QVariant& fax, const QString& owner = me,
                   const QVariant& phone = {}, const QVariant& email = {}) {
        install->exec("insert into peoplelist (peopleid, listname, faxnumber, phonenumber, "
                      "emailaddress) values (?, ?, ?, ?, ?)",
                      {owner, name, fax, phone, email});
    }
    static QStringList lines(const frmfaxbook& f) {
        QStringList l;
        for (int i = 0; i < f.combofaxbook->count(); ++i)
            l << f.combofaxbook->itemText(i);
        return l;
    }
    // Opens the picker in a mode and lets drive work it.
    std::optional<QString> pick(const QString& mode, std::function<void(frmfaxbook&)> drive) {
        // The script must be in place before pick_number opens the dialog, because drive runs
        // inside that call while the dialog waits. Each drive ends by clicking OK (command3d1) or
        // cancelbutton, which lets the call return.
        ModalScript modals;
        modals.expect("frmfaxbook", [&](QWidget* w) { drive(*static_cast<frmfaxbook*>(w)); });
        return pick_number(mode);
    }
    // The line's number as the picker shows it once the line is chosen.
    static QString number_of(frmfaxbook& f, const QString& line) {
        // findText gives the first line with that text, so this helper cannot tell two lines of
        // the same name apart. Choosing the line also changes the selection that a later OK hands
        // back.
        f.combofaxbook->setCurrentIndex(f.combofaxbook->findText(line));
        return f.txtfax->text();
    }
};

TEST_F(PickerTest, ListsTheBooksEntriesWithANumberThenTheUsersAndShowsTheFirst) {
    add_entry("Bob", "555-2000");
    // Carol has an empty number, Al a null one, and Zed stands in the book of user 101. None of
    // the three may appear in the list.
    add_entry("Carol", "");
    add_entry("Al", QVariant());
    add_entry("Zed", "555-9999", "101"); // another user's book
    auto picked = pick("fax", [](frmfaxbook& f) {
        EXPECT_EQ(lines(f), QStringList({"Bob (address book)", "SMITH"}));
        EXPECT_EQ(f.combofaxbook->currentIndex(), 0);
        EXPECT_EQ(f.txtfax->text(), "555-2000");
        EXPECT_TRUE(f.txtfax->isReadOnly());
        EXPECT_FALSE(f.combofaxbook->isEditable());
        // This leaves SMITH selected, so the OK below returns 555-0101 and not the number the
        // picker opened with.
        EXPECT_EQ(number_of(f, "SMITH"), "555-0101");
        click(f.command3d1);
    });
    EXPECT_EQ(picked, QString("555-0101"));
    // The pick is handed over twice, as the return value and in User::picked_number. The mode
    // stays behind in User::picker_mode.
    EXPECT_EQ(User::picked_number, "555-0101");
    EXPECT_EQ(User::picker_mode, "fax");
}

// Both halves in the language's order, each line still showing its own row's number.
TEST_F(PickerTest, BothHalvesFollowTheLanguagesOrder) {
    // The order depends on the language, so the locale is set before the picker fills its list.
    // Plain code order would put "adam" after "Zoe" and "Émile" last.
    LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
    add_entry("Zoe", "555-1001");
    add_entry("Émile", "555-1002");
    add_entry("adam", "555-1003");
    // Added out of order on purpose: "Zoe Lane" comes first here and last in the list. A number
    // paired with its line by row position instead of by row would show up wrong below.
    install->exec("insert into people (id, description, fax) values ('103', 'Zoe Lane', "
                  "'555-2001'), ('104', 'Émile Roy', '555-2002'), ('105', 'ann', '555-2003')");
    pick("fax", [](frmfaxbook& f) {
        EXPECT_EQ(lines(f),
                  QStringList({"adam (address book)", "Émile (address book)", "Zoe (address book)",
                               "ann", "Émile Roy", "SMITH", "Zoe Lane"}));
        EXPECT_EQ(number_of(f, "Émile (address book)"), "555-1002");
        EXPECT_EQ(number_of(f, "Émile Roy"), "555-2002");
        click(f.cancelbutton);
    });
}

TEST_F(PickerTest, CaptionLabelAndHelpFollowTheMode) {
    // The help root is shared by the whole program, so the test sets it back to empty at its end.
    help::set_help_root(QStringLiteral(NOTAVO_SOURCE_DIR) + "/help");
    // Each mode needs at least one number to offer. Without them the telephone and email passes
    // would get the message box for an empty list and no picker.
    install->exec("update people set phone = '555-3000', pop3address = 'smith@x.org' where "
                  "id = '101'");
    struct Case {
        QString mode, caption, label, topic, fragment;
    };
    const Case cases[] = {
        {"fax", "Personal Fax Numbers", "FAX #:", "number-picker.html", "fax"},
        {"telephone", "Personal Phone Numbers", "Phone #:", "number-picker.html", "phone"},
        {"email", "Personal Email addresses", "Email :", "number-picker.html", "email"},
    };
    for (const Case& c : cases) {
        pick(c.mode, [&](frmfaxbook& f) {
            EXPECT_EQ(f.windowTitle(), c.caption);
            EXPECT_EQ(f.Label1->text(), c.label);
            // The key is sent to the window handle, which exists only once the form has been
            // shown.
            ASSERT_TRUE(show_and_activate(&f));
            QTest::keyClick(f.windowHandle(), Qt::Key_F1);
            // Without a help window view is null, and the assertion below stops this pass before
            // view is used.
            auto* view =
                help::window() ? help::window()->findChild<QTextBrowser*>("topicview") : nullptr;
            ASSERT_NE(view, nullptr);
            EXPECT_EQ(view->source().fileName(), c.topic);
            EXPECT_EQ(view->source().fragment(), c.fragment);
            // Closed in each pass, so that the next mode's topic and fragment come from its own F1
            // and not from a window left open.
            help::close_window();
            click(f.cancelbutton);
        });
    }
    help::set_help_root({});
}

TEST_F(PickerTest, EachLineShowsTheNumberOfItsOwnRow) {
    // A book entry named as a user, and two users of one name.
    add_entry("SMITH", "555-2001");
    // The name holds a quote and a statement of its own. It must come back as plain text, and the
    // count at the end shows that the people table still stands.
    add_entry("O'Brien; drop table people", "555-2002");
    install->exec("insert into people (id, description, fax) values ('103', 'SMITH', "
                  "'555-0103')");
    pick("fax", [](frmfaxbook& f) {
        EXPECT_EQ(lines(f), QStringList({"O'Brien; drop table people (address book)",
                                         "SMITH (address book)", "SMITH", "SMITH"}));
        EXPECT_EQ(f.txtfax->text(), "555-2002");
        // Lines are chosen by index here, because three of them concern the name SMITH and a
        // search by text would stop at index 2 for both users.
        f.combofaxbook->setCurrentIndex(1);
        EXPECT_EQ(f.txtfax->text(), "555-2001");
        f.combofaxbook->setCurrentIndex(2);
        const QString first = f.txtfax->text();
        f.combofaxbook->setCurrentIndex(3);
        const QString second = f.txtfax->text();
        // The two user lines read the same, so only their numbers show that each one kept its own
        // row: 101 first, then 103.
        EXPECT_EQ(QStringList({first, second}), QStringList({"555-0101", "555-0103"}));
        click(f.cancelbutton);
    });
    // The three users of the fixture and the one added above.
    EXPECT_EQ(install->count("select * from people"), 4);
}

TEST_F(PickerTest, WithNothingToOfferItSaysSoAndIsNeverShown) {
    User::picked_number = "earlier";
    // Bob has a fax number, but a null phone and an empty email. A number of another kind must not
    // bring him into the email list.
    add_entry("Bob", "555-2000", me, QVariant(), "");
    MessageBoxScript boxes;
    boxes.expect("None of the entries in your Address Book or users of Notavo! have an email "
                 "address.");
    ModalScript modals; // expects no picker
    // With nothing to list, pick_number returns nullopt without opening the form, and the earlier
    // pick stays in User::picked_number.
    EXPECT_EQ(pick_number("email"), std::nullopt);
    EXPECT_TRUE(boxes.done());
    EXPECT_EQ(boxes.shown().at(0).title, "Notavo!");
    EXPECT_FALSE(forms::loaded<frmfaxbook>());
    EXPECT_EQ(User::picked_number, "earlier");
}

TEST_F(PickerTest, OkHandsBackWhatIsShownEvenEmptyAndCancelKeepsTheEarlierPick) {
    add_entry("Bob", "555-2000");
    EXPECT_EQ(pick("fax", [](frmfaxbook& f) { click(f.command3d1); }), QString("555-2000"));
    // The row lost its number after the list was filled.
    EXPECT_EQ(pick("fax",
                   [&](frmfaxbook& f) {
                       // The number is read when a line is chosen, not when the list is filled.
                       // SMITH is still listed, but choosing the line now shows an empty number.
                       install->exec("update people set fax = '' where id = '101'");
                       f.combofaxbook->setCurrentIndex(1);
                       EXPECT_EQ(f.txtfax->text(), "");
                       // OK with an empty box is still a pick: the result holds an empty string,
                       // where cancel gives nullopt.
                       click(f.command3d1);
                   }),
              QString(""));
    EXPECT_EQ(User::picked_number, "");
    // The pick before left this empty, so a known value is needed to show that cancel does not
    // touch it.
    User::picked_number = "555-2000";
    EXPECT_EQ(pick("fax",
                   [](frmfaxbook& f) {
                       f.combofaxbook->setCurrentIndex(1);
                       click(f.cancelbutton);
                   }),
              std::nullopt);
    EXPECT_EQ(User::picked_number, "555-2000");
}

} // namespace
