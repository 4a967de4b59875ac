// The quarter-hour time bars: value to time, loading a stored time, the write and its failures.
#include "platform/named.h"
#include "startup/User.h"
#include "startup/timebar.h"
#include "startup/timegrid.h"
#include "store/datasource.h"
#include "support/hooks.h"
#include "support/session.h"
#include <QCheckBox>
#include <QLineEdit>
#include <QScrollBar>
#include <memory>

using namespace testsupport;

namespace {

const QString me = QStringLiteral("012");
// logged() compares errFunction for equality, so the blank at the end of both labels is part of
// what must match.
const QString start_label = QStringLiteral("frmintervals_vscrollstarttime_change ");
const QString end_label = QStringLiteral("frmintervals_vscrollendtime_change ");

class TimeBarTest : public UserSessionTest {
  protected:
    TimeBarTest() : UserSessionTest({{"Lee Jones", "012", "1234", false}}, me, "Lee Jones") {}
    void SetUp() override {
        UserSessionTest::SetUp();
        // Every update of a schedule row is counted.
        install->exec("create table writes (n integer)");
        // The trigger runs once per updated row and after the update, so a refused update adds
        // nothing and one combined write can be told from two.
        install->exec("create trigger count_writes after update on SchInterval begin "
                      "insert into writes values (1); end");
        make_window();
    }
    // A window on row 0 with a bound tick and the two bars at their design values.
    void make_window(const QString& label = start_label) {
        // The window is the parent handed to the data source, the tick and the bars. After a
        // reset() the raw pointers must not be used until this function has set them again.
        window = std::make_unique<QWidget>();
        source = new DataSource(window.get());
        source->DatabaseName = User::data_path;
        open_row(0);
        checkmon = new QCheckBox(window.get());
        source->bind(checkmon, "mon");
        start = new TimeBar(window.get(), "txtstarttime", "vscrollstarttime", source,
                            "starttime", label, 99);
        end = new TimeBar(window.get(), "txtendtime", "vscrollendtime", source, "endtime",
                          end_label, 4);
    }
    // The window goes first, while the session its data source works on is still there.
    void TearDown() override {
        window.reset();
        UserSessionTest::TearDown();
    }
    // A number that has no row, such as 42, leaves the source with nothing to edit.
    void open_row(int sch_id) {
        source->RecordSource = "select * from SchInterval where Peopleid = ? and schID = ?";
        source->Parameters = {me, sch_id};
        source->refresh();
    }
    // The stored time of row 0 as a time text, "" for Null.
    QString stored(const char* field) const {
        return timegrid::time_text_of(install->scalar(
            QString("select %1 from SchInterval where Peopleid = ? and schID = 0").arg(field),
            {me}));
    }
    // Changes the row without the window's data source. The column name goes in with arg() because
    // SQL cannot bind a name. The update fires the counting trigger too, so the count is emptied
    // afterwards and starts at 0 for the step under test.
    void store_raw(const char* field, const QVariant& value) const {
        install->exec(
            QString("update SchInterval set %1 = ? where Peopleid = ? and schID = 0").arg(field),
            {value, me});
        install->exec("delete from writes");
    }
    int writes() const { return install->count("select * from writes"); }
    int logged(const QString& label) const {
        return install->count("select * from zError where errFunction = ?", {label});
    }

    std::unique_ptr<QWidget> window;
    DataSource* source = nullptr;
    QCheckBox* checkmon = nullptr;
    TimeBar* start = nullptr;
    TimeBar* end = nullptr;
};

// A value stands for slot 99 - value, counted in quarter hours from midnight: 52 gives slot 47, 47
// * 15 = 705 minutes, 11:45 AM. The list starts at 98 because the bar already stands at 99, and
// setting a scroll bar to the value it has signals no change. Neighbouring cases must differ for
// the same reason.
TEST_F(TimeBarTest, EachValueShowsAndStoresItsQuarterHour) {
    const std::pair<int, const char*> cases[] = {
        {98, "12:15 AM"}, {99, "12:00 AM"}, {96, "12:45 AM"}, {95, "01:00 AM"},
        {53, "11:30 AM"}, {52, "11:45 AM"}, {51, "12:00 PM"}, {48, "12:45 PM"},
        {47, "01:00 PM"}, {7, "11:00 PM"},  {5, "11:30 PM"},  {4, "11:45 PM"},
    };
    EXPECT_EQ(start->bar->minimum(), 4);
    EXPECT_EQ(start->bar->maximum(), 99);
    EXPECT_EQ(start->bar->orientation(), Qt::Vertical);
    EXPECT_EQ(start->box->text(), "12:00 AM");
    EXPECT_EQ(end->box->text(), "11:45 PM");
    for (const auto& [value, text] : cases) {
        const int before = writes();
        start->bar->setValue(value);
        EXPECT_EQ(start->box->text(), text) << value;
        EXPECT_EQ(stored("starttime"), text) << value;
        EXPECT_EQ(writes(), before + 1) << value;
    }
    EXPECT_EQ(logged(start_label), 0);
}

TEST_F(TimeBarTest, TheArrowsStopAtTheEndsAndTheUpArrowMakesItLater) {
    // Both actions point past the range of 4 to 99, so the values stay, no change is signalled and
    // nothing is written.
    start->bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); // down at 12:00 AM
    end->bar->triggerAction(QAbstractSlider::SliderSingleStepSub);   // up at 11:45 PM
    EXPECT_EQ(start->bar->value(), 99);
    EXPECT_EQ(end->bar->value(), 4);
    EXPECT_EQ(writes(), 0);
    start->bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(start->box->text(), "12:15 AM");
    EXPECT_EQ(stored("starttime"), "12:15 AM");
}

TEST_F(TimeBarTest, LoadingStoresAgainOnlyWhenTheBarMoves) {
    struct Case {
        QVariant start, end;
        int start_value, end_value;
        QString start_text, end_text; // shown and stored
        int writes;
    };
    // Times round to the nearest slot: 10:07 AM is minute 607, 40.47 slots, so 40 and value 59;
    // 10:08 AM goes up to 41, value 58. 11:55 PM rounds to slot 96, value 3, which is under the
    // minimum of 4. The end bar then stays at 4, yet the row is written, because the stored time
    // differs from the one shown.
    const Case cases[] = {
        // The seed times, where the bars stand on opening: nothing runs.
        {"12:00 AM", "11:45 PM", 99, 4, "12:00 AM", "11:45 PM", 0},
        // Off the grid: to the nearest quarter hour, stored so.
        {"10:07 AM", "10:08 AM", 59, 58, "10:00 AM", "10:15 AM", 2},
        {"05:00 PM", "11:45 PM", 31, 4, "05:00 PM", "11:45 PM", 1},
        // An end before the start is stored as it is.
        {"01:00 PM", "08:00 AM", 47, 67, "01:00 PM", "08:00 AM", 2},
        // No time, or one the bar cannot show: the design time, or 11:45 PM, shown and stored.
        {QVariant(), "11:55 PM", 99, 4, "12:00 AM", "11:45 PM", 2},
        {"not a time", "11:53 PM", 99, 4, "12:00 AM", "11:45 PM", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start_text.toStdString() + " " + c.end_text.toStdString());
        // A fresh window each time, with the bars at their design values.
        window.reset();
        // The times must be in the file before make_window() opens the row, or load() would be
        // handed the old ones.
        store_raw("starttime", c.start);
        store_raw("endtime", c.end);
        make_window();
        start->load(source->recordset().field("starttime"));
        end->load(source->recordset().field("endtime"));
        EXPECT_EQ(start->bar->value(), c.start_value);
        EXPECT_EQ(end->bar->value(), c.end_value);
        EXPECT_EQ(start->box->text(), c.start_text);
        EXPECT_EQ(end->box->text(), c.end_text);
        EXPECT_EQ(writes(), c.writes);
        if (c.writes > 0) {
            EXPECT_EQ(stored("starttime"), c.start_text);
            EXPECT_EQ(stored("endtime"), c.end_text);
        }
    }
}

// The tick alone writes nothing. Its change waits in the data source and goes out with the bar's
// write, which is why the count is 1 and not 2.
TEST_F(TimeBarTest, ChangedBoundControlsAreStoredWithTheTimeInOneWrite) {
    checkmon->setChecked(false);
    end->bar->setValue(31);
    EXPECT_EQ(writes(), 1);
    EXPECT_EQ(install->scalar("select mon from SchInterval where Peopleid = ? and schID = 0",
                              {me})
                  .toInt(),
              0);
    EXPECT_EQ(stored("endtime"), "05:00 PM");
}

// A good move to 59 first gives the bar a known place to fall back to. The failing move to 31 must
// then show a message box, put bar and text back to 10:00 AM and leave the row alone. With an
// empty label the box still appears, but nothing goes into zError.
TEST_F(TimeBarTest, AWriteThatFailsIsLoggedToldAndNotShownAsStored) {
    struct Case {
        const char* what;
        bool silent;
        bool no_row; // else the data file refuses the update
        int logged;
    };
    const Case cases[] = {
        {"no row to edit, logged", false, true, 3},
        {"no row to edit, silent", true, true, 0},
        {"update refused, logged", false, false, 1},
        {"update refused, silent", true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window.reset();
        make_window(c.silent ? QString() : start_label);
        install->exec("delete from zError");
        start->bar->setValue(59);
        ASSERT_EQ(stored("starttime"), "10:00 AM");
        // Opening row 42 empties the source while row 0 stays in the file, so stored() can still
        // read it.
        if (c.no_row)
            open_row(42);
        else
            install->exec("create trigger refuse before update on SchInterval begin "
                          "select raise(abort, 'refused'); end");
        MessageBoxScript boxes;
        boxes.expect("The time could not be saved.");
        start->bar->setValue(31);
        EXPECT_TRUE(boxes.done());
        EXPECT_EQ(start->bar->value(), 59);
        EXPECT_EQ(start->box->text(), "10:00 AM");
        EXPECT_EQ(stored("starttime"), "10:00 AM");
        EXPECT_EQ(logged(start_label), c.logged);
        // Left in place, the trigger would also refuse the good move to 59 that opens the next
        // round.
        if (!c.no_row) install->exec("drop trigger refuse");
    }
}

} // namespace
