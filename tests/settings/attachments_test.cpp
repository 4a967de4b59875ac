// The supported fax attachment types: the list's reading and writing, and its two dialogs.
#include "settings/attachlist.h"
#include "settings/frmattach.h"
#include "settings_fixture.h"
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace testsupport;
using namespace settingstest;

namespace {

TEST(AttachList, ReadsTolerantlyAndWritesTheStoredForm) {
    // A missing last semicolon still gives an entry, and an empty entry between two semicolons
    // gives none. In the fifth case the blank before the last entry is kept by read; entries, used
    // below, trims it.
    const struct {
        QVariant stored;
        QStringList entries;
    } cases[] = {{QVariant(), {}},
                 {"", {}},
                 {".doc;.xls;.txt;", {".doc", ".xls", ".txt"}},
                 {".doc", {".doc"}},
                 {" .doc ; .xls", {".doc", " .xls"}},
                 {".a;b", {".a", "b"}},
                 {".doc;;.xls;", {".doc", ".xls"}}};
    for (const auto& c : cases)
        EXPECT_EQ(attachlist::read(c.stored), c.entries) << c.stored.toString().toStdString();
    // The stored form has no blanks around entries, no empty entries, and a semicolon after each
    // entry, the last included.
    EXPECT_EQ(attachlist::write(attachlist::entries(" .doc ;; .xls ")), ".doc;.xls;");
    EXPECT_EQ(attachlist::write(attachlist::entries(".doc;.xls;")), ".doc;.xls;");
    // No entries give an empty text, not a lone semicolon.
    EXPECT_EQ(attachlist::write({}), "");
}

class AttachTest : public SettingsTest {
  protected:
    // Writes the field directly, without the dialog. Called while the dialog is open, it plays a
    // change made on another workstation.
    void set_list(const QVariant& list) {
        install->exec("update system set sysfaxattlist = ?", {list});
    }
    QString stored_list() const { return system("sysfaxattlist").toString(); }
    frmattach& dialog() {
        frmattach& d = opened<frmattach>();
        // The tests read List1 straight after this, so Timer1 must have stopped first.
        wait_for_stop(d.Timer1);
        return d;
    }
    // "Add", typing the text into the extension box and pressing OK; then whether it closed.
    bool add(frmattach& d, const QString& text, const QString& message = {}) {
        bool closed = false;
        ModalScript modals;
        modals.expect("frmext", [&](QWidget* w) {
            auto* ext = static_cast<frmext*>(w);
            ext->Text1->setText(text);
            // A script for message boxes is made only when a message is expected, and it has to
            // outlive the click on pagerok.
            std::optional<MessageBoxScript> boxes;
            if (!message.isEmpty()) boxes.emplace().expect(message);
            click(ext->pagerok);
            // Has to be asked in here, while the dialog is being driven. Once the click on
            // SSCommand4 returns, the dialog is over whether its OK was accepted or not.
            closed = !forms::is_loaded("frmext");
        });
        click(d.SSCommand4);
        return closed;
    }
};

TEST_F(AttachTest, AddingTakesWhatTheRulesAllow) {
    // The dot is added when it is not typed and does not count among the three characters. Entries
    // are compared whole and by case, so .doc is new beside .docx, and DOC is new beside .doc. A
    // list without its last semicolon gets one before the new entry. An empty box closes the
    // dialog and stores nothing.
    const struct {
        const char* before;
        const char* typed;
        const char* message; // empty: stored and closed
        const char* after;
    } cases[] = {
        {"", "pdf", "", ".pdf;"},
        {".doc;", "doc", "That extension has already been added.", ".doc;"},
        {".doc;", "DOC", "", ".doc;.DOC;"},
        {".docx;", ".doc", "", ".docx;.doc;"},
        {".doc;.xls", "pdf", "", ".doc;.xls;.pdf;"},
        {"", "docx", "A file extension must contain three characters.", ""},
        {"", "do", "A file extension must contain three characters.", ""},
        {"", "a;b", "A file extension may not contain blanks or ';'.", ""},
        {"", "a b", "A file extension may not contain blanks or ';'.", ""},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        set_list(c.before);
        frmattach& d = dialog();
        const QStringList before = lines(d.List1);
        const bool closed = add(d, c.typed, c.message);
        EXPECT_EQ(closed, QString(c.message).isEmpty()) << c.typed;
        EXPECT_EQ(stored_list(), c.after) << c.typed;
        QStringList expected = before;
        // The window gains a line only if something was stored. An empty text closes the dialog as
        // well, but last() may not be called on the empty list it leaves.
        if (QString(c.message).isEmpty() && *c.typed) expected << attachlist::read(c.after).last();
        EXPECT_EQ(lines(d.List1), expected) << c.typed;
        // Closes the list dialog, so the next case opens one that reads the list set for it.
        click(d.okbutton);
    }
}

TEST_F(AttachTest, TheInstructionNamesTheProduct) {
    for (int product : {310, 100}) {
        User::product_no = product;
        frmext& ext = forms::form<frmext>();
        EXPECT_TRUE(ext.Label1->text().contains(product == 310 ? "Talkpath server" : "Notavo! server"));
        EXPECT_TRUE(ext.Label1->text().startsWith("Enter the new file extension.  In order for "));
        // Unloaded in each pass, so that the next product number meets a newly loaded form and its
        // text.
        forms::unload("frmext");
    }
}

TEST_F(AttachTest, DeleteRemovesTheWholeEntryAndSelectsItsNeighbour) {
    // Deleting row 1 of three selects row 1 again, which is now the following entry. Deleting the
    // last row selects row 0, and an emptied list has no selection, -1. In the first case .docx
    // must survive the deletion of .doc, and in the last one .doc is found although it is stored
    // with blanks around it.
    const struct {
        const char* before;
        int row;
        const char* after;
        int selected;
    } cases[] = {{".docx;.doc;", 1, ".docx;", 0},
                 {".doc;.xls;.txt;", 1, ".doc;.txt;", 1},
                 {".doc;.xls;.txt;", 2, ".doc;.xls;", 0},
                 {".doc;", 0, "", -1},
                 {" .doc ;.xls", 0, ".xls;", 0}};
    for (const auto& c : cases) {
        set_list(c.before);
        frmattach& d = dialog();
        d.List1->setCurrentRow(c.row);
        click(d.SSCommand5);
        EXPECT_EQ(stored_list(), c.after) << c.before;
        EXPECT_EQ(lines(d.List1), attachlist::read(c.after)) << c.before;
        EXPECT_EQ(d.List1->currentRow(), c.selected) << c.before;
        click(d.okbutton);
    }
}

TEST_F(AttachTest, DeleteWithNothingSelectedOrAnEntryGoneMeanwhile) {
    set_list(".doc;.xls;");
    frmattach& d = dialog();
    // No row is selected yet, so the click must change nothing.
    click(d.SSCommand5);
    EXPECT_EQ(stored_list(), ".doc;.xls;");
    d.List1->setCurrentRow(0);
    set_list(".xls;.txt;"); // another workstation
    click(d.SSCommand5);
    // The selected .doc is no longer stored. Nothing is removed in its place, neither .xls, which
    // now stands first, nor .txt, and the window takes over the stored list.
    EXPECT_EQ(stored_list(), ".xls;.txt;");
    EXPECT_EQ(lines(d.List1), QStringList({".xls", ".txt"}));
}

TEST_F(AttachTest, ARefusedStoreKeepsBothLists) {
    set_list(".doc;.xls;");
    frmattach& d = dialog();
    // From here the database turns down updates of the system table, which both delete and add
    // need.
    refuse("update", "system");
    d.List1->setCurrentRow(0);
    {
        MessageBoxScript boxes;
        boxes.expect("The file extension could not be deleted.");
        click(d.SSCommand5);
    }
    EXPECT_EQ(lines(d.List1), QStringList({".doc", ".xls"}));
    // A false result means the extension dialog stayed open after the message. The line must not
    // appear in the list, since it was not stored.
    EXPECT_FALSE(add(d, "pdf", "The file extension could not be saved."));
    EXPECT_EQ(lines(d.List1), QStringList({".doc", ".xls"}));
    EXPECT_EQ(stored_list(), ".doc;.xls;");
    // Each refused store leaves one log entry under the handler that tried it.
    EXPECT_EQ(logged("frmattach_sscommand5_click "), 1);
    EXPECT_EQ(logged("frmext_pagerok_click "), 1);
}

TEST_F(AttachTest, AnEntryReadWithBlanksIsTrimmedBeforeTheTestAndTheStore) {
    // A refused entry leaves the field exactly as it was, blanks included. An accepted one
    // rewrites the whole field in the stored form: ".doc; .xls " with pdf becomes
    // ".doc;.xls;.pdf;".
    const struct {
        const char* before;
        const char* typed;
        const char* message;
        const char* after;
    } cases[] = {
        {".doc; .xls", "xls", "That extension has already been added.", ".doc; .xls"},
        {".doc; .xls ", "pdf", "", ".doc;.xls;.pdf;"},
        {" .doc ;.xls", "doc", "That extension has already been added.", " .doc ;.xls"},
    };
    for (const auto& c : cases) {
        set_list(c.before);
        frmattach& d = dialog();
        add(d, c.typed, c.message);
        EXPECT_EQ(stored_list(), c.after) << c.before;
        click(d.okbutton);
    }
}

// Entries another program wrote, as bytes that are not UTF-8.
TEST_F(AttachTest, AddAndDeleteKeepTheOtherEntriesBytesAndShowTheFieldAsStored) {
    // The byte FF never occurs in UTF-8. The literal is split because the c after it would
    // otherwise be read as a further hex digit of the escape.
    const QByteArray odd(".d\xff" "c;.xls;");
    // A byte array is bound as a blob; the cast makes it text without changing a byte.
    install->exec("update system set sysfaxattlist = cast(? as text)", {odd});
    // Compares type and bytes inside the database, because reading the field as a QString would
    // already replace the odd byte.
    const auto stored_hex = [&] {
        return install->scalar("select typeof(sysfaxattlist) || ':' || hex(sysfaxattlist) from "
                               "system")
            .toString();
    };
    frmattach& d = dialog();
    ASSERT_EQ(d.List1->count(), 2);
    // Another workstation adds an entry while the window shows the list.
    install->exec("update system set sysfaxattlist = sysfaxattlist || '.txt;'");
    EXPECT_TRUE(add(d, "pdf"));
    // The new entry is added to the field as it is stored now, so .txt is kept although the window
    // did not show it yet.
    EXPECT_EQ(stored_hex(), "text:" + QString((odd + ".txt;.pdf;").toHex().toUpper()));
    EXPECT_EQ(lines(d.List1), QStringList({QString::fromUtf8(".d\xff" "c"), ".xls", ".txt", ".pdf"}));

    install->exec("update system set sysfaxattlist = sysfaxattlist || '.csv;'");
    // The window still shows the four entries from before .csv was added; row 1 is .xls.
    d.List1->setCurrentRow(1);
    click(d.SSCommand5);
    EXPECT_EQ(stored_hex(),
              "text:" + QString(QByteArray(".d\xff" "c;.txt;.pdf;.csv;").toHex().toUpper()));
    EXPECT_EQ(lines(d.List1), QStringList({QString::fromUtf8(".d\xff" "c"), ".txt", ".pdf", ".csv"}));
    // Row 1 is now .txt, the entry that moved up.
    EXPECT_EQ(d.List1->currentRow(), 1);

    // The entry that is not UTF-8 is deleted by its own bytes.
    d.List1->setCurrentRow(0);
    // The window shows a replacement character for FF. Encoding that text again would give EF BF
    // BD, which matches nothing in the field.
    click(d.SSCommand5);
    EXPECT_EQ(stored_list(), ".txt;.pdf;.csv;");
}

// The same changes on a database server, whose text is always UTF-8.
using AttachOnBothEngines = OnBothEngines<AttachTest>;

TEST_P(AttachOnBothEngines, AddAndDeleteWorkOnTheFieldAsStored) {
    // Starts with a blank and without the last semicolon, so the add also has to bring the field
    // into its stored form.
    set_list(".doc; .xls");
    frmattach& d = dialog();
    set_list(".doc; .xls;.txt;"); // another workstation, meanwhile
    EXPECT_TRUE(add(d, "pdf"));
    EXPECT_EQ(stored_list(), ".doc;.xls;.txt;.pdf;");
    EXPECT_EQ(lines(d.List1), QStringList({".doc", ".xls", ".txt", ".pdf"}));
    // The entry came from " .xls", so the comparison has to work on the trimmed text.
    EXPECT_FALSE(add(d, "xls", "That extension has already been added."));
    d.List1->setCurrentRow(0);
    click(d.SSCommand5);
    EXPECT_EQ(stored_list(), ".xls;.txt;.pdf;");
    EXPECT_EQ(lines(d.List1), QStringList({".xls", ".txt", ".pdf"}));
}

// Each engine in both_engines runs the test once, under the name engine_name gives it.
INSTANTIATE_TEST_SUITE_P(BothEngines, AttachOnBothEngines, ::testing::ValuesIn(both_engines),
                         engine_name);

} // namespace
