// The local originator names: the list dialog and the name dialog.
#include "settings/frmemaillist.h"
#include "settings_fixture.h"
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace testsupport;
using namespace settingstest;

namespace {

class EmailListTest : public SettingsTest {
  protected:
    frmemaillist& dialog() {
        frmemaillist& d = opened<frmemaillist>();
        // The list is read right after this, so the timer must have stopped first.
        wait_for_stop(d.Timer1);
        return d;
    }
    // Returns the names by rowid, the order in which they were added, while List1 shows them
    // sorted. scalar gives a single value, hence one query for each row.
    QStringList stored() const {
        QStringList names;
        const int n = install->count("select * from emailusers");
        for (int i = 0; i < n; ++i)
            names << install
                         ->scalar("select description from emailusers order by rowid limit 1 "
                                  "offset ?",
                                  {i})
                         .toString();
        return names;
    }
    // "Add", the name typed and OK pressed; then whether the name dialog closed.
    bool add(frmemaillist& d, const QString& typed, const QString& message = {},
             QString* shown = nullptr) {
        bool closed = false;
        ModalScript modals;
        modals.expect("sysmail", [&](QWidget* w) {
            auto* s = static_cast<sysmail*>(w);
            s->Text1->setText(typed);
            std::optional<MessageBoxScript> boxes;
            if (!message.isEmpty()) boxes.emplace().expect(message);
            click(s->okbutton);
            // Callers ask for this only where the name is refused, so the dialog and its box are
            // still there after the click.
            if (shown) *shown = s->Text1->text();
            closed = !forms::is_loaded("sysmail");
        });
        click(d.Command3D2);
        return closed;
    }
};

TEST_F(EmailListTest, NamesAreStoredInUpperCaseAndListedSorted) {
    // Set before the dialog opens, since the sorting checked below follows the language.
    testsupport::LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
    frmemaillist& d = dialog();
    EXPECT_TRUE(lines(d.List1).isEmpty());
    EXPECT_TRUE(add(d, "zed Zulu"));
    EXPECT_TRUE(add(d, "émile o\"brien"));
    EXPECT_TRUE(add(d, "Adam; 'x'"));
    // Blanks alone count as a name; only an empty box is refused, as the next test shows.
    EXPECT_TRUE(add(d, "   "));
    EXPECT_EQ(stored(), QStringList({"ZED ZULU", "ÉMILE O\"BRIEN", "ADAM; 'X'", "   "}));
    // The language's order: blanks first, "É" with the E's.
    EXPECT_EQ(lines(d.List1), QStringList({"   ", "ADAM; 'X'", "ÉMILE O\"BRIEN", "ZED ZULU"}));
}

TEST_F(EmailListTest, ANameDifferingOnlyInCaseIsRefused) {
    install->exec("insert into emailusers (description) values ('ÉMILE'), ('ADAM')");
    frmemaillist& d = dialog();
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {{"adam", "ADAM"}, {"émile", "ÉMILE"}, {"Émile", "ÉMILE"}};
    for (const auto& c : cases) {
        QString shown;
        // The typed name is put in upper case before it is looked up, and accented letters are
        // covered too: "émile" becomes "ÉMILE" and meets the stored row. The box keeps the
        // upper-case form after the refusal.
        EXPECT_FALSE(
            add(d, QString::fromUtf8(c.typed), "This person is already in the list!", &shown));
        EXPECT_EQ(shown, QString::fromUtf8(c.shown));
    }
    EXPECT_FALSE(add(d, "", "You must enter a name, or click CANCEL to close the dialog."));
    EXPECT_EQ(stored(), QStringList({"ÉMILE", "ADAM"}));
    EXPECT_EQ(d.List1->count(), 2);
}

TEST_F(EmailListTest, DeleteRemovesTheSelectedRowOnly) {
    // Two rows that differ only in case. Both are listed in upper case, so the lines look the same
    // and only the row behind them tells them apart.
    install->exec("insert into emailusers (description) values ('SAME'), ('Same'), ('OTHER')");
    frmemaillist& d = dialog();
    ASSERT_EQ(lines(d.List1), QStringList({"OTHER", "SAME", "SAME"}));
    // The second "SAME" line is the row stored as "Same".
    const qint64 second = install
                              ->scalar("select rowid from emailusers where description = 'Same' "
                                       "collate binary")
                              .toLongLong();
    // Each line carries its rowid as user data. The row is looked up by it because the order of
    // two equal lines says nothing about which is which.
    for (int i = 0; i < d.List1->count(); ++i)
        if (d.List1->item(i)->data(Qt::UserRole).toLongLong() == second) d.List1->setCurrentRow(i);
    click(d.delname);
    // After a delete the list is compared only once Timer1 has stopped again.
    wait_for_stop(d.Timer1);
    EXPECT_EQ(stored(), QStringList({"SAME", "OTHER"}));
    EXPECT_EQ(lines(d.List1), QStringList({"OTHER", "SAME"}));
}

TEST_F(EmailListTest, DeleteOnAnEmptyListDoesNothing) {
    frmemaillist& d = dialog();
    click(d.delname);
    // No selection must not end in a logged error either.
    EXPECT_EQ(install->count("select * from zError"), 0);
}

TEST_F(EmailListTest, ARefusedInsertAddsNoLineAndKeepsTheDialogOpen) {
    frmemaillist& d = dialog();
    refuse("insert", "emailusers");
    EXPECT_FALSE(add(d, "nobody", "The name could not be saved."));
    // A line may appear only after its row was stored, so a refused insert leaves the list empty.
    EXPECT_EQ(d.List1->count(), 0);
    EXPECT_EQ(logged("sysmail_okbutton_click "), 1);
    EXPECT_TRUE(stored().isEmpty());
}

} // namespace
