// The Communications tab's call-subject grid and the Call Subjects dialog.
#include "filters_fixture.h"
#include "personal/frmcallsubjects.h"
#include "platform/ui.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

using namespace testsupport;
using namespace filtertest;

namespace {

// One subject with its ID, as text. The defaulted comparison lets whole vectors of rows be
// compared in a single expectation.
struct Row {
    QString subject;
    QString id;
    bool operator==(const Row&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Row's namespace. A
// failure then prints {Call me, 01} instead of raw bytes.
void PrintTo(const Row& r, std::ostream* os) {
    *os << "{" << r.subject.toStdString() << ", " << r.id.toStdString() << "}";
}

// Gives the tests two views to compare, what the grid shows and what the table holds, plus helpers
// that drive the modal dialog from inside its own event loop.
class CallSubjectsTest : public WindowTest {
  protected:
    // Writes straight to the table, bypassing the dialog's checks and ID padding, so tests can
    // also set up rows that the dialog would refuse.
    void add_call_subject(const QString& subject, const QString& id,
                          const QString& owner = user_id) {
        install->exec("insert into peoplesubject (peopleid, subject, listnumber) values (?, ?, ?)",
                      {owner, subject, id});
    }
    // The grid's filled rows, and the number of rows it has.
    static std::vector<Row> grid(const setup& main) {
        std::vector<Row> rows;
        for (int r = 0; r < main.Grid1->rowCount(); ++r) {
            auto text = [&](int c) {
                // item() returns null for a cell that was never filled; such a cell counts as
                // empty text.
                const QTableWidgetItem* item = main.Grid1->item(r, c);
                return item ? item->text() : QString();
            };
            // One filled column is enough, so a row with an ID but no subject is kept. Blank rows
            // are skipped, which means that a gap between filled rows would not show in the
            // result.
            if (!text(0).isEmpty() || !text(1).isEmpty()) rows.push_back({text(0), text(1)});
        }
        return rows;
    }
    // Reads the current user's rows in rowid order, normally the order of insertion, whereas the
    // form loads them by ID. The two lists can be compared directly only where both orders agree.
    std::vector<Row> stored_rows() const {
        std::vector<Row> rows;
        auto db = Database::open(install->data_path());
        const int n = install->count("select * from peoplesubject where peopleid = ?", {user_id});
        // scalar yields a single value, so each row takes two queries with the same offset;
        // ordering both by rowid keeps subject and ID paired.
        for (int i = 0; i < n; ++i)
            rows.push_back(
                {db->scalar("select subject from peoplesubject where peopleid = ? order by "
                            "rowid limit 1 offset ?",
                            {user_id, i})
                     .toString(),
                 db->scalar("select listnumber from peoplesubject where peopleid = ? order by "
                            "rowid limit 1 offset ?",
                            {user_id, i})
                     .toString()});
        return rows;
    }
    // The selected cells as (row, column) pairs.
    static std::vector<std::pair<int, int>> selection(const setup& main) {
        std::vector<std::pair<int, int>> cells;
        for (const QModelIndex& i : main.Grid1->selectionModel()->selectedIndexes())
            cells.emplace_back(i.row(), i.column());
        // Qt promises no order for selectedIndexes, so the cells are sorted to make comparison
        // stable.
        std::sort(cells.begin(), cells.end());
        return cells;
    }
    // Runs the dialog from the Add button or a double-click on a row, doing what drive says.
    void with_dialog(const std::function<void()>& open,
                     const std::function<void(frmcallsubjects&)>& drive) {
        // The script must be in place before open() runs, because the modal dialog appears, and
        // drive works on it, before open() returns.
        ModalScript modals;
        modals.expect("frmcallsubjects",
                      [&](QWidget* w) { drive(*static_cast<frmcallsubjects*>(w)); });
        open();
    }
    // Only fills in the boxes and clicks OK. Whether the dialog closes depends on its checks, so
    // callers that expect a refusal must handle the open dialog themselves.
    void enter(frmcallsubjects& d, const QString& subject, const QString& id) {
        d.txtsubject->setText(subject);
        d.txtid->setText(id);
        click(d.okbutton);
    }
    void double_click(setup& main, int row) {
        // A real double-click makes the row current before the signal arrives; emitting the signal
        // alone would leave the old row current.
        main.Grid1->setCurrentCell(row, 0);
        emit main.Grid1->cellDoubleClicked(row, 0);
    }
};

TEST_F(CallSubjectsTest, TheLoaderWritesTheSubjectsByIdAboveTwentyBlankRows) {
    add_call_subject("Late", "03");
    add_call_subject("Call me", "01");
    add_call_subject(QString(), "02");
    add_call_subject("Not mine", "00", "101");
    setup& main = opened();
    // The rows come back by ID and not in the order inserted, the row without a subject keeps its
    // place, and the row of owner 101 is left out.
    EXPECT_EQ(grid(main), (std::vector<Row>{{"Call me", "01"}, {"", "02"}, {"Late", "03"}}));
    // Three subjects plus twenty blank rows make 23.
    EXPECT_EQ(main.Grid1->rowCount(), 23);
    EXPECT_EQ(main.Grid1->currentRow(), 0);
    EXPECT_EQ(selection(main), (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}}));
    EXPECT_EQ(main.Grid1->columnWidth(1), ui::twips_to_px(500));
}

TEST_F(CallSubjectsTest, AddingAppendsBelowTheLastSubjectWithATwoCharacterId) {
    add_call_subject("Call me", "01");
    setup& main = opened();
    with_dialog([&] { click(main.SSCommand4); },
                [&](frmcallsubjects& d) {
                    EXPECT_EQ(d.windowTitle(), "Call Subjects");
                    EXPECT_EQ(d.okbutton->text(), "&Add");
                    // The dialog is placed relative to the form's outer frame, 300 twips across
                    // and 500 down, converted to pixels.
                    EXPECT_EQ(d.pos(), main.frameGeometry().topLeft() +
                                           QPoint(ui::twips_to_px(300), ui::twips_to_px(500)));
                    EXPECT_EQ(d.Label1->buddy(), d.txtsubject);
                    EXPECT_EQ(d.Label2->buddy(), d.txtid);
                    // The quotes check that the subject is stored verbatim, and the single digit
                    // that the ID is padded: "7" becomes "07".
                    enter(d, "Budget \"Q3\" isn't done", "7");
                    EXPECT_FALSE(d.isVisible());
                });
    EXPECT_EQ(stored_rows(),
              (std::vector<Row>{{"Call me", "01"}, {"Budget \"Q3\" isn't done", "07"}}));
    EXPECT_EQ(grid(main), stored_rows());
    // Two subjects plus twenty blanks: adding inserts a row and does not use up a blank one, so
    // the count grows from 21 to 22.
    EXPECT_EQ(main.Grid1->rowCount(), 22);
    EXPECT_EQ(main.Grid1->currentRow(), 1);
    EXPECT_EQ(selection(main), (std::vector<std::pair<int, int>>{{1, 0}, {1, 1}}));

    // Two letters are an ID too, and Enter adds.
    with_dialog([&] { click(main.SSCommand4); },
                [&](frmcallsubjects& d) {
                    d.txtsubject->setText("Lunch");
                    d.txtid->setText("LU");
                    d.txtid->setFocus();
                    // Return is pressed in the ID box, so the dialog must treat it as a click on
                    // its Add button.
                    QTest::keyClick(d.txtid, Qt::Key_Return);
                    EXPECT_FALSE(d.isVisible());
                });
    EXPECT_EQ(grid(main).back(), (Row{"Lunch", "LU"}));
    EXPECT_EQ(main.Grid1->rowCount(), 23);
}

TEST_F(CallSubjectsTest, TheFirstSubjectOfAnEmptyGridGoesIntoRowZero) {
    setup& main = opened();
    ASSERT_EQ(main.Grid1->rowCount(), 20);
    with_dialog([&] { click(main.SSCommand4); }, [&](frmcallsubjects& d) { enter(d, "A", "1"); });
    // With no last subject to append below, the new one must go above all the blanks, and the
    // twenty blank rows stay.
    EXPECT_EQ(grid(main), (std::vector<Row>{{"A", "01"}}));
    EXPECT_EQ(main.Grid1->rowCount(), 21);
}

TEST_F(CallSubjectsTest, RefusalsKeepTheDialogOpenAtTheBoxAndWriteNothing) {
    add_call_subject("URGENT CALL", "01");
    add_call_subject("Another user's", "02", "101");
    // One attempt to add: what is typed, the message expected, and the box that must hold the
    // focus after a refusal.
    struct Case {
        const char* subject;
        const char* id;
        const char* message; // nullptr: accepted
        bool focus_on_id;
    };
    // "urgent call" collides with URGENT CALL because case is ignored, and "1" collides with "01"
    // because the ID is padded before it is compared. The accepted case stands last, since it adds
    // a row to the form that all the rounds share.
    const Case cases[] = {
        {"", "05", "You must enter a subject.", false},
        {"Lunch", "", "You must enter an ID number to go with this subject.", true},
        {"urgent call", "05", "That subject is already being used.", false},
        {"Lunch", "1", "That ID is already being used.", true},
        // Another user's subjects and IDs are no bar.
        {"Another user's", "02", nullptr, false},
    };
    setup& main = opened();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.subject) + "/" + c.id);
        const auto before = stored_rows();
        with_dialog([&] { click(main.SSCommand4); },
                    [&](frmcallsubjects& d) {
                        // Declared for the accepted case too, where it is given no message to
                        // expect.
                        MessageBoxScript boxes;
                        if (c.message) boxes.expect(c.message);
                        // The focus is put back into the offending box from wherever it is.
                        (c.focus_on_id ? d.txtsubject : d.txtid)->setFocus();
                        enter(d, c.subject, c.id);
                        // An accepted entry has already closed the dialog, so the checks for a
                        // refusal do not apply.
                        if (!c.message) return;
                        EXPECT_TRUE(d.isVisible());
                        EXPECT_EQ(d.focusWidget(), c.focus_on_id ? d.txtid : d.txtsubject);
                        // A refusal leaves the dialog open, so the round closes it itself.
                        click(d.cancelbutton);
                    });
        if (c.message) {
            EXPECT_EQ(stored_rows(), before);
        }
    }
    EXPECT_EQ(grid(main), (std::vector<Row>{{"URGENT CALL", "01"}, {"Another user's", "02"}}));
}

TEST_F(CallSubjectsTest, EditingByDoubleClickChangesTheRowInPlace) {
    add_call_subject("Call me", "01");
    add_call_subject("URGENT", "02");
    add_call_subject("Late", "03");
    setup& main = opened();
    with_dialog([&] { double_click(main, 1); },
                [&](frmcallsubjects& d) {
                    EXPECT_EQ(d.txtsubject->text(), "URGENT");
                    EXPECT_EQ(d.txtid->text(), "02");
                    EXPECT_EQ(d.okbutton->text(), "&Add");
                    enter(d, "Very urgent", "9");
                });
    // The rows are read in rowid order, so finding the new text still in the middle shows that the
    // record was updated and not deleted and inserted again.
    EXPECT_EQ(stored_rows(),
              (std::vector<Row>{{"Call me", "01"}, {"Very urgent", "09"}, {"Late", "03"}}));
    EXPECT_EQ(grid(main), stored_rows());
    EXPECT_EQ(main.Grid1->rowCount(), 23);
    // This member is static and would outlast the dialog, so it has to be empty again before the
    // next Add or edit.
    EXPECT_TRUE(User::edit_call_subject.isEmpty());
    // The current cell ends up in column 2, outside the subject and ID columns, while the
    // selection is checked separately.
    EXPECT_EQ(main.Grid1->currentColumn(), 2);

    // Unchanged: stored as it is, no message.
    with_dialog([&] { double_click(main, 2); }, [&](frmcallsubjects& d) { click(d.okbutton); });
    EXPECT_EQ(grid(main), stored_rows());

    // Only the letter case changed: the row meets itself and the rename is refused.
    with_dialog([&] { double_click(main, 1); },
                [&](frmcallsubjects& d) {
                    MessageBoxScript boxes;
                    boxes.expect("That subject is already being used.");
                    d.txtsubject->setText("very urgent");
                    click(d.okbutton);
                    EXPECT_TRUE(d.isVisible());
                    click(d.cancelbutton);
                });
    // The row is compared with its old spelling, so even a change of letter case must not have
    // slipped through.
    EXPECT_EQ(grid(main)[1], (Row{"Very urgent", "09"}));
    EXPECT_TRUE(User::edit_call_subject.isEmpty());

    // Another row's ID is refused when editing too.
    with_dialog([&] { double_click(main, 0); },
                [&](frmcallsubjects& d) {
                    MessageBoxScript boxes;
                    boxes.expect("That ID is already being used.");
                    d.txtid->setText("03");
                    click(d.okbutton);
                });
    EXPECT_EQ(stored_rows()[0], (Row{"Call me", "01"}));
}

TEST_F(CallSubjectsTest, BlankRowsSnapTheSelectionToRowZeroAndOpenNothing) {
    add_call_subject("Call me", "01");
    add_call_subject("Late", "02");
    setup& main = opened();
    // A user's click on a blank row.
    main.Grid1->setCurrentCell(7, 1);
    EXPECT_EQ(main.Grid1->currentRow(), 0);
    EXPECT_EQ(main.Grid1->currentColumn(), 2);
    EXPECT_EQ(selection(main), (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}}));
    // And on a filled one.
    main.Grid1->setCurrentCell(1, 0);
    EXPECT_EQ(selection(main), (std::vector<std::pair<int, int>>{{1, 0}, {1, 1}}));

    double_click(main, 9); // no dialog is expected
    EXPECT_EQ(main.Grid1->currentRow(), 0);
    EXPECT_TRUE(User::edit_call_subject.isEmpty());
}

// After a deletion the row that moves up into the gap becomes current. If the last subject was
// deleted, the one above it does, so the selection does not fall on a blank row while subjects
// remain.
TEST_F(CallSubjectsTest, DeletingKeepsTheBlankRowsBelowAndMovesUpFromTheLast) {
    struct Case {
        const char* what;
        int subjects;
        int deleted;
        int current_after;
        int selected_to; // last selected column
    };
    // Deleting row 1 of three brings Late up into row 1. Deleting row 2 leaves a blank there, so
    // row 1 becomes current, and here the selection reaches column 2. With a single subject, row 0
    // is all that is left to point at.
    const Case cases[] = {
        {"a middle row", 3, 1, 1, 1},
        {"the last of several", 3, 2, 1, 2},
        {"the only one", 1, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous round's form goes before the table is refilled, so opened() loads the new
        // rows.
        forms::unload_all();
        install->exec("delete from peoplesubject");
        const char* names[] = {"Call me", "URGENT", "Late"};
        for (int i = 0; i < c.subjects; ++i)
            add_call_subject(names[i], QString("0%1").arg(i + 1));
        setup& main = opened();
        main.Grid1->setCurrentCell(c.deleted, 0);
        click(main.SSCommand5);
        // The expected rows keep their original IDs: after deleting row 1, "01" and "03" remain
        // and nothing is renumbered.
        std::vector<Row> rest;
        for (int i = 0; i < c.subjects; ++i)
            if (i != c.deleted) rest.push_back({names[i], QString("0%1").arg(i + 1)});
        EXPECT_EQ(stored_rows(), rest);
        EXPECT_EQ(grid(main), rest);
        // For three subjects this gives 3 - 1 + 20 = 22 rows; for a single one, just the twenty
        // blanks.
        EXPECT_EQ(main.Grid1->rowCount(), c.subjects - 1 + 20);
        EXPECT_EQ(main.Grid1->currentRow(), c.current_after);
        EXPECT_EQ(main.Grid1->currentColumn(), 2);
        std::vector<std::pair<int, int>> cells;
        for (int col = 0; col <= c.selected_to; ++col)
            cells.emplace_back(c.current_after, col);
        EXPECT_EQ(selection(main), cells);
    }
}

TEST_F(CallSubjectsTest, DeletingABlankRowDoesNothingAndAMissingRowStillLeavesTheGrid) {
    add_call_subject("Call me", "01");
    add_call_subject("Late", "02");
    setup& main = opened();
    // setCurrentCell on a blank row would snap to row 0, and the click would then delete Call me.
    // This call keeps the blank row 5 current.
    main.grid_set_current(5, 0);
    click(main.SSCommand5);
    EXPECT_EQ(main.Grid1->rowCount(), 22);
    EXPECT_EQ(stored_rows().size(), 2u);

    // The record disappears behind the form's back while the grid still shows it.
    install->exec("delete from peoplesubject where subject = 'Call me'");
    main.Grid1->setCurrentCell(0, 0);
    click(main.SSCommand5);
    EXPECT_EQ(grid(main), (std::vector<Row>{{"Late", "02"}}));
    // A delete that finds no record is not treated as a failure, so nothing is written to the
    // error table.
    EXPECT_EQ(install->count("select * from zError"), 0);
}

TEST_F(CallSubjectsTest, StoresTheDataFileRefusesLeaveTheGridAsItWasAndSaySo) {
    add_call_subject("Call me", "01");
    setup& main = opened();
    const auto before = grid(main);
    // From here on inserts into the table fail; the updates and deletes refused further down each
    // get their own message.
    refuse("insert", "peoplesubject");
    with_dialog([&] { click(main.SSCommand4); },
                [&](frmcallsubjects& d) {
                    MessageBoxScript boxes;
                    boxes.expect("could not be saved");
                    enter(d, "Lunch", "02");
                    // A failed store keeps the dialog open, so the typed text is not lost.
                    EXPECT_TRUE(d.isVisible());
                    click(d.cancelbutton);
                });
    refuse("update", "peoplesubject");
    with_dialog([&] { double_click(main, 0); },
                [&](frmcallsubjects& d) {
                    MessageBoxScript boxes;
                    boxes.expect("could not be saved");
                    enter(d, "Call me later", "01");
                    click(d.cancelbutton);
                });
    refuse("delete", "peoplesubject");
    main.Grid1->setCurrentCell(0, 0);
    {
        MessageBoxScript boxes;
        boxes.expect("could not be deleted");
        click(main.SSCommand5);
    }
    // All three attempts are checked together: neither the grid nor the table may have changed,
    // and the grid keeps its 1 + 20 rows.
    EXPECT_EQ(grid(main), before);
    EXPECT_EQ(main.Grid1->rowCount(), 21);
    EXPECT_EQ(stored_rows(), before);
    // One entry comes from the failed add and one from the failed edit, since both are stored by
    // the same OK button.
    EXPECT_EQ(logged("frmcallsubjects_okbutton_click "), 2);
    EXPECT_EQ(logged("setup_sscommand5_click "), 1);
}

TEST_F(CallSubjectsTest, TheSpeechTestButtonOpensTheSpeechTestDialog) {
    setup& main = opened();
    ModalScript modals;
    // No driver is given: that the button opens this dialog is all that is checked.
    modals.expect("frmttstest");
    click(main.SSCommand6);
}

} // namespace

// Folding only the letters A to Z would treat ä and Ä as different and let the duplicate in, so
// the comparison has to fold the whole character range.
TEST_F(CallSubjectsTest, ASubjectBeyondAsciiInAnotherCaseIsAlreadyUsed) {
    add_call_subject("ÄRGER", "01");
    setup& main = opened();
    with_dialog([&] { click(main.SSCommand4); },
                [&](frmcallsubjects& d) {
                    MessageBoxScript boxes;
                    boxes.expect("That subject is already being used.");
                    enter(d, "ärger", "02");
                    EXPECT_TRUE(d.isVisible());
                });
    EXPECT_EQ(stored_rows(), (std::vector<Row>{{"ÄRGER", "01"}}));
}

TEST_F(CallSubjectsTest, RowsOfOneFoldedTextAreEditedAndDeletedByTheirOwnRecord) {
    // Stored before the check above existed: two rows that fold to one text.
    add_call_subject("ärger", "01");
    add_call_subject("ÄRGER", "02");
    setup& main = opened();
    // Finding the record by folded text could change the first row instead of the second. Keeping
    // its own ID "02" must not count as a collision either.
    with_dialog([&] { double_click(main, 1); },
                [&](frmcallsubjects& d) {
                    EXPECT_EQ(d.txtid->text(), "02");
                    enter(d, "Zorn", "02");
                });
    EXPECT_EQ(stored_rows(), (std::vector<Row>{{"ärger", "01"}, {"Zorn", "02"}}));
    // Only one of the two similar rows is left by now, so this checks that deleting row 0 removes
    // ärger and spares the edited one.
    main.Grid1->setCurrentCell(0, 0);
    click(main.SSCommand5);
    EXPECT_EQ(stored_rows(), (std::vector<Row>{{"Zorn", "02"}}));
    EXPECT_EQ(grid(main), stored_rows());
    // A subject just added is found by its record id too.
    with_dialog([&] { click(main.SSCommand4); },
                [&](frmcallsubjects& d) { enter(d, "Zorn!", "03"); });
    // The row was added while the form was open, so its record id must have been kept with the
    // grid row at that time and not only when loading.
    with_dialog([&] { double_click(main, 1); }, [&](frmcallsubjects& d) { enter(d, "Wut", "03"); });
    EXPECT_EQ(stored_rows(), (std::vector<Row>{{"Zorn", "02"}, {"Wut", "03"}}));
}

TEST_F(CallSubjectsTest, AClickOnARowKeepsBothColumnsInView) {
    add_call_subject("Call me", "01");
    add_call_subject("Late", "02");
    setup& main = opened();
    main.usertab->setCurrentIndex(2);
    // Real mouse events need the tab in front and the window shown, so that the cells have their
    // final positions.
    ASSERT_TRUE(show_and_activate(&main));
    const QRect cell = main.Grid1->visualItemRect(main.Grid1->item(1, 0));
    QTest::mouseClick(main.Grid1->viewport(), Qt::LeftButton, {}, cell.center());
    // The current cell moves to column 2 on a click, which could scroll the grid sideways; a value
    // of 0 means the subject column is still at the left edge.
    EXPECT_EQ(main.Grid1->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(main.Grid1->visualItemRect(main.Grid1->item(1, 0)).left(), 0);
    // A double-click aimed at the subject opens it.
    with_dialog(
        [&] {
            // The cell's position is measured again at this point, so a shift caused by the first
            // click cannot make the double-click miss.
            QTest::mouseDClick(main.Grid1->viewport(), Qt::LeftButton, {},
                               main.Grid1->visualItemRect(main.Grid1->item(1, 0)).center());
        },
        [](frmcallsubjects& d) {
            EXPECT_EQ(d.txtsubject->text(), "Late");
            click(d.cancelbutton);
        });
}
