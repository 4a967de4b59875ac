/*
 * Checks Recordset: which queries it accepts, how fields read, which errors it raises and what its
 * stores do to the file. A set opens on its first row, is walked with move_next until at_end, and
 * changes a row by edit or add_new, then set, then update or cancel_update. RawFile often plays
 * the server, writing to the same file beside the set. Much of the later half is about walks that
 * go on while rows change, come or go.
 */
#include "store/convert.h"
#include "store/recordset.h"
#include "store_testing.h"
#include <QCoreApplication>
#include <cstring>
#include <set>

using storetest::DataDir;
using storetest::error_number;
using storetest::RawFile;

namespace {

// Five users plus their seed rows.
std::vector<store::NewUser> five_users() {
    // Names and ids rise together, so ordering by id or by description gives the same sequence.
    return {{"Ann", "101", "1111"},
            {"Bob", "102", "2222"},
            {"Cy", "103", "3333"},
            {"Di", "104", "4444"},
            {"Ed", "105", "5555"}};
}

void add_contact(const std::shared_ptr<Database>& db, const QString& owner, const QString& name) {
    Recordset rs(db, "peoplelist");
    rs.add_new();
    rs.set("peopleid", owner);
    rs.set("listname", name);
    rs.update();
}

} // namespace

STORE_ENGINES(RecordsetQueries);

TEST_P(RecordsetQueries, AcceptAnySpellingOfTheSelectAndATableAlone) {
    DataDir data(five_users());
    auto db = data.open();
    // A bare name, mixed case, odd spacing, a closing semicolon, brackets and double quotes must
    // all lead to the table people, since a set that cannot name its table cannot change rows.
    const char* queries[] = {
        "people",
        "People",
        "select * from people",
        "SELECT * FROM people WHERE id <> ''",
        "  Select   *\n from  people  order  by  id ;",
        "select * from [people] where description is not null",
        "select * from \"people\" order by description desc",
    };
    for (const char* q : queries) {
        Recordset rs(db, q);
        EXPECT_EQ(rs.table().toLower(), "people") << q;
        EXPECT_EQ(rs.count(), 5) << q;
        rs.edit(); // every one of them can change its rows
        rs.cancel_update();
    }
}

TEST_P(RecordsetQueries, ANameWithQuotesIsFoundByAParameter) {
    DataDir data({{"O'Brien \"Bud\"", "101", "1"}, {"OBrien Bud", "102", "1"}});
    Recordset rs(data.open(), "select * from people where description = ?", {"O'Brien \"Bud\""});
    EXPECT_EQ(rs.count(), 1);
    ASSERT_FALSE(rs.at_end());
    EXPECT_EQ(rs.text("id"), "101");
}

TEST_P(RecordsetQueries, ASelectionFindsARowDifferingOnlyInCase) {
    DataDir data({{"Mary Smith", "101", "1"}});
    auto db = data.open();
    // The equals sign in the query ignores letter case for description, whatever the case of the
    // value given.
    for (const char* name : {"MARY SMITH", "mary smith", "mArY sMiTh"}) {
        Recordset rs(db, "select * from people where description = ?", {name});
        EXPECT_FALSE(rs.at_end()) << name;
    }
}

TEST_P(RecordsetQueries, CountIsKnownRightAfterOpening) {
    DataDir data(five_users());
    Recordset rs(data.open(), "select * from people order by description");
    EXPECT_EQ(rs.count(), 5);
    EXPECT_FALSE(rs.at_end());
    EXPECT_EQ(rs.text("description"), "Ann");

    Recordset none(data.open(), "select * from people where id = ?", {"999"});
    EXPECT_EQ(none.count(), 0);
    // An empty set is at both ends at once, so a loop that tests at_end first never touches a row.
    EXPECT_TRUE(none.at_end());
    EXPECT_TRUE(none.at_start());
}

TEST_P(RecordsetQueries, CountFollowsAddsAndDeletes) {
    DataDir data(five_users());
    auto db = data.open();
    Recordset rs(db, "people");
    EXPECT_EQ(rs.count(), 5);
    rs.add_new();
    rs.set("id", "106");
    rs.update();
    EXPECT_EQ(rs.count(), 6);
    // Remove works right after update with no move between. The set's own count drops back from 6
    // to 5, and the scalar query shows that the file agrees.
    rs.remove();
    EXPECT_EQ(rs.count(), 5);
    EXPECT_EQ(db->scalar("select count(*) from people").toInt(), 5);
}

TEST_P(RecordsetQueries, WalkingVisitsEveryRowOnceInOrder) {
    DataDir data(five_users());
    Recordset rs(data.open(), "select * from SchInterval where Peopleid = ? order by schID",
                 {"103"});
    std::vector<int> seen;
    for (; !rs.at_end(); rs.move_next())
        seen.push_back(rs.field("schID").toInt());
    EXPECT_EQ(seen, std::vector<int>({-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // Moving on from the end is an error, not a silent stop, so a walk has to test at_end before
    // each move_next.
    EXPECT_EQ(error_number([&] { rs.move_next(); }), err::NoCurrentRecord);

    rs.move_first(); // runs the query again
    EXPECT_EQ(rs.field("schID").toInt(), -1);
    rs.move_last();
    EXPECT_EQ(rs.field("schID").toInt(), 9);
    // From the last row one more move is allowed: it goes to the end position without an error.
    rs.move_next();
    EXPECT_TRUE(rs.at_end());
}

STORE_ENGINES(RecordsetFields);

TEST_P(RecordsetFields, ReadAsTheWindowsExpect) {
    DataDir data({{"Ann", "101", "1234", true}});
    auto db = data.open();
    Recordset rs(db, "select * from SchInterval where peopleid = ? and schID = ?", {"101", 0});
    ASSERT_FALSE(rs.at_end());
    // The type is checked on its own, because comparing QVariants treats true and the number 1 as
    // equal.
    EXPECT_EQ(rs.field("mon").typeId(), QMetaType::Bool);
    EXPECT_EQ(rs.field("mon"), QVariant(true));
    EXPECT_EQ(rs.field("Sun"), QVariant(false));
    EXPECT_EQ(rs.field("schid"), QVariant(0));
    EXPECT_EQ(rs.field("starttime"), QVariant(QDateTime(store::time_only_date, QTime(0, 0))));
    // A date field reads as a date and time at midnight, so compare it with a QDateTime or take
    // its date part.
    EXPECT_EQ(rs.field("EndDate"), QVariant(QDateTime(QDate(1999, 12, 31), QTime(0, 0))));
    EXPECT_EQ(rs.field("schdname"), QVariant(QString("Schedule 0")));
    EXPECT_TRUE(rs.is_null("faxnumber"));
    EXPECT_EQ(rs.text("faxnumber"), "");
    EXPECT_TRUE(rs.has_field("FWDEMAILADDRESS"));
    EXPECT_FALSE(rs.has_field("nosuchfield"));
    // Names made at run time, as bound controls give them.
    EXPECT_EQ(rs.field(QStringLiteral("SCHDNAME")), QVariant(QString("Schedule 0")));
    EXPECT_TRUE(rs.has_field(QStringLiteral("FwdEmailAddress")));
    // These two names nearly match: one has a letter outside ASCII, the other has the length of
    // schdname and differs in its final letter alone.
    EXPECT_FALSE(rs.has_field(QStringLiteral("sch\u00c4name")));
    EXPECT_FALSE(rs.has_field(QStringLiteral("schdnamf")));
    // One buffer naming one field after another is read by what it holds each time.
    char name[24];
    // All names pass through the same buffer, so its address stays the same while the text
    // changes; a lookup that remembered only the pointer would return the previous field. The
    // second pass asks again for names already looked up. An invalid QVariant marks a name that
    // has no field.
    const std::pair<const char*, QVariant> reads[] = {{"mon", true},
                                                      {"schdname", QString("Schedule 0")},
                                                      {"sun", false},
                                                      {"nosuchfield", QVariant()},
                                                      {"schid", 0}};
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& [field, value] : reads) {
            std::strcpy(name, field);
            EXPECT_EQ(rs.has_field(name), value.isValid()) << field;
            if (value.isValid()) {
                EXPECT_EQ(rs.field(name), value) << field;
            }
        }
}

TEST_P(RecordsetFields, ARowAddedWithSomeFieldsReadsNullInTheOthers) {
    DataDir data;
    auto db = data.open();
    qint64 id = 0;
    {
        // The adding set is closed at the end of this block, so the checks below read a new set
        // and not the one that did the adding.
        Recordset rs(db, "select * from SchOnce");
        rs.add_new();
        rs.set("peopleid", "101");
        rs.set("faxnumber", "");
        rs.set("schdate", QDate(2024, 5, 6));
        rs.update();
        id = rs.last_added_id();
    }
    EXPECT_GT(id, 0);
    Recordset rs(db, "select * from SchOnce where ID = ?", {id}); // known once stored
    ASSERT_FALSE(rs.at_end());
    EXPECT_EQ(rs.field("ID").toLongLong(), id);
    EXPECT_TRUE(rs.is_null("callnumber"));
    EXPECT_TRUE(rs.is_null("starttime"));
    EXPECT_FALSE(rs.is_null("faxnumber")); // "" is a value
    EXPECT_EQ(rs.field("faxnumber"), QVariant(QString("")));
    EXPECT_EQ(rs.field("schdate").toDateTime().date(), QDate(2024, 5, 6));

    // A QDate given as a parameter has to take the same form as the one stored through set, or the
    // comparison finds no row.
    Recordset on_date(db, "select * from SchOnce where schdate = ? and peopleid = ?",
                      {QDate(2024, 5, 6), "101"});
    EXPECT_EQ(on_date.count(), 1);
}

TEST_P(RecordsetFields, CountersOfNewRowsFollowEachOther) {
    DataDir data;
    auto db = data.open();
    Recordset rs(db, "SchOnce");
    rs.add_new();
    rs.set("peopleid", "1");
    rs.update();
    const qint64 first = rs.last_added_id();
    rs.add_new();
    rs.set("peopleid", "1");
    rs.update();
    // last_added_id follows the latest update: after the second add it is one higher than the
    // value kept in first.
    EXPECT_EQ(rs.last_added_id(), first + 1);
    rs.add_new();
    EXPECT_EQ(error_number([&] { rs.set("ID", 77); }), 3164); // the file assigns it
}

STORE_ENGINES(RecordsetErrors);

TEST_P(RecordsetErrors, NoCurrentRecordUnknownFieldAndUpdateWithoutEdit) {
    DataDir data({{"Ann", "101", "1"}});
    auto db = data.open();
    Recordset empty(db, "select * from people where id = ?", {"nobody"});
    Recordset rs(db, "people");
    struct Case {
        const char* what;
        std::function<void()> step;
        int number;
        const char* text;
    };
    // The cases run in this order and share rs. The failed set of an unknown field leaves the edit
    // open, the next case cancels it before its update, and the last one relies on no edit being
    // open.
    const Case cases[] = {
        {"field at end", [&] { empty.field("id"); }, err::NoCurrentRecord, "No current record."},
        {"edit at end", [&] { empty.edit(); }, err::NoCurrentRecord, "No current record."},
        {"delete at end", [&] { empty.remove(); }, err::NoCurrentRecord, "No current record."},
        {"move last of none", [&] { empty.move_last(); }, err::NoCurrentRecord,
         "No current record."},
        {"unknown field", [&] { rs.field("nosuch"); }, err::ItemNotFound,
         "Item not found in this collection."},
        {"set unknown field",
         [&] {
             rs.edit();
             rs.set("nosuch", 1);
         },
         err::ItemNotFound, "Item not found in this collection."},
        {"update without edit",
         [&] {
             rs.cancel_update();
             rs.update();
         },
         err::UpdateWithoutEdit, "Update or CancelUpdate without AddNew or Edit."},
        {"set without edit", [&] { rs.set("company", "x"); }, err::UpdateWithoutEdit,
         "Update or CancelUpdate without AddNew or Edit."},
    };
    for (const auto& c : cases) {
        QString text;
        EXPECT_EQ(error_number(c.step, &text), c.number) << c.what;
        EXPECT_EQ(text, c.text) << c.what;
    }
}

TEST_P(RecordsetErrors, ADeletedRowHasNoFields) {
    DataDir data(five_users());
    Recordset rs(data.open(), "select * from people order by id");
    // The set stays on the place of the deleted row: reading or deleting there fails, and
    // move_next goes to 102 without skipping a user.
    rs.remove();
    EXPECT_EQ(error_number([&] { rs.field("id"); }), err::NoCurrentRecord);
    EXPECT_EQ(error_number([&] { rs.remove(); }), err::NoCurrentRecord);
    rs.move_next();
    EXPECT_EQ(rs.text("id"), "102");
}

TEST_P(RecordsetErrors, OtherQueriesAreReadOnly) {
    DataDir data(five_users());
    // The result is grouped, so its rows are not rows of people: the set has no table name and can
    // be read but not changed. The five names differ, which gives five groups with n = 1.
    Recordset rs(data.open(), "select description, count(*) as n from people group by description");
    EXPECT_TRUE(rs.table().isEmpty());
    EXPECT_EQ(rs.count(), 5);
    EXPECT_EQ(rs.field("N"), QVariant(1));
    EXPECT_EQ(error_number([&] { rs.edit(); }), err::ReadOnly);
    EXPECT_EQ(error_number([&] { rs.add_new(); }), err::ReadOnly);
    EXPECT_EQ(error_number([&] { rs.remove(); }), err::ReadOnly);
}

STORE_ENGINES(RecordsetStore);

TEST_P(RecordsetStore, WritesOnlyTheFieldsSetAndKeepsColumnsItDoesNotKnow) {
    DataDir data({{"Ann", "101", "1234"}});
    RawFile server(data.path());
    server.exec("ALTER TABLE people ADD COLUMN serverstate TEXT");
    server.exec("UPDATE people SET serverstate = 'dialing', company = 'Acme'");
    auto db = data.open();
    Recordset rs(db, "select * from people where id = ?", {"101"});
    // The server changes another field after the row was read.
    EXPECT_EQ(rs.text("company"), "Acme");
    // The set has already read Acme. Only fax is set below, so update must write fax alone:
    // storing the whole row would put Acme back over Server Co.
    server.exec("UPDATE people SET company = 'Server Co', phone = '555-1'");
    rs.edit();
    rs.set("fax", "555-2");
    rs.update();
    EXPECT_EQ(server.one("select serverstate || '|' || company || '|' || phone || '|' || fax "
                         "from people"),
              "dialing|Server Co|555-1|555-2");
    // After the store the row reads as stored.
    EXPECT_EQ(rs.text("company"), "Server Co");
    EXPECT_EQ(rs.text("serverstate"), "dialing");
}

TEST_P(RecordsetStore, AFailedStoreLeavesTheFileAsItWas) {
    DataDir data({{"Ann", "101", "1234"}, {"Bob", "102", "2222"}});
    auto db = data.open();
    RawFile raw(data.path());
    const QString before =
        raw.column("select id || description || password from people order by id").join(",");
    Recordset rs(db, "select * from people where id = ?", {"102"});
    rs.edit();
    rs.set("description", "Robert");
    rs.set("id", "101"); // taken
    // A refused update keeps the edit open until cancel_update or a later update ends it. Neither
    // field is stored, not even the description, which was valid by itself.
    EXPECT_EQ(error_number([&] { rs.update(); }), err::DuplicateKey);
    EXPECT_TRUE(rs.editing());
    rs.cancel_update();
    EXPECT_EQ(raw.column("select id || description || password from people order by id").join(","),
              before);
    EXPECT_EQ(rs.text("description"), "Bob");

    rs.add_new();
    rs.set("id", "102");
    EXPECT_EQ(error_number([&] { rs.update(); }), err::DuplicateKey);
    EXPECT_EQ(raw.one("select count(*) from people"), "2");
}

TEST_P(RecordsetStore, DeletingWhileWalking) {
    DataDir data;
    auto db = data.open();
    // Odd numbers go to 1 and even ones to 2, so in listname order every second row is deleted. A
    // walk that lost its place after a delete would not visit ten.
    for (int i = 0; i < 10; ++i)
        add_contact(db, i % 2 ? "1" : "2", QString("Name %1").arg(i));
    Recordset rs(db, "select * from peoplelist order by listname");
    int visited = 0;
    for (; !rs.at_end(); rs.move_next()) {
        ++visited;
        if (rs.text("peopleid") == "1") rs.remove();
    }
    EXPECT_EQ(visited, 10);
    RawFile raw(data.path());
    EXPECT_EQ(raw.column("select distinct peopleid from peoplelist"), QStringList({"2"}));
}

// Changing the field the walk is ordered by must not make the walk see a row twice.
TEST_P(RecordsetStore, ChangingRowsWhileWalkingAnIndexedOrder) {
    DataDir data(five_users());
    auto db = data.open();
    Recordset rs(db, "select * from people order by description");
    QStringList seen;
    for (; !rs.at_end(); rs.move_next()) {
        seen << rs.text("id");
        rs.edit();
        // Z Ann sorts behind Ed, so a walk following the live order would meet Ann again at the
        // end and make it Z Z Ann.
        rs.set("description", "Z " + rs.text("description"));
        rs.update();
        // Another row set writing to the same table while this one walks.
        db->exec("UPDATE people SET company = ? WHERE id = ?", {"seen", rs.text("id")});
    }
    EXPECT_EQ(seen, QStringList({"101", "102", "103", "104", "105"}));
    // Counts the rows with a single Z in front, so a row changed twice would be missing from the
    // five.
    EXPECT_EQ(db->scalar("select count(*) from people where substr(description, 1, 2) = 'Z ' "
                         "and substr(description, 1, 3) <> 'Z Z' and company = 'seen'")
                  .toInt(),
              5);
}

TEST_P(RecordsetStore, AddingWhileWalkingTheSameTableEnds) {
    DataDir data;
    auto db = data.open();
    for (int i = 0; i < 3; ++i)
        add_contact(db, "1", QString("N%1").arg(i));
    Recordset rs(db, "select * from peoplelist");
    Recordset adder(db, "peoplelist");
    int visited = 0;
    // A walk that also met the rows it adds might never end; with the bound the test fails on the
    // count instead of hanging.
    for (; !rs.at_end() && visited < 100; rs.move_next()) {
        ++visited;
        adder.add_new();
        adder.set("peopleid", "1");
        adder.set("listname", "copy of " + rs.text("listname"));
        adder.update();
    }
    EXPECT_EQ(visited, 3);
}

// A row set left on a row must not hold the file's state from that moment: the server's
// later changes are seen and our own stores still succeed.
TEST_P(RecordsetStore, ARowSetLeftOpenDoesNotFreezeTheConnection) {
    DataDir data(five_users());
    auto db = data.open();
    Recordset held(db, "select * from people order by id");
    EXPECT_EQ(held.text("id"), "101");

    RawFile server(data.path());
    // The server writes while held still stands on its first row, with four more to come.
    server.exec("INSERT INTO emailusers (description) VALUES ('FROM SERVER')");

    // Our own write goes through although the server wrote after the row set began.
    Recordset log(db, "zError");
    log.add_new();
    log.set("errFunction", "test ");
    EXPECT_NO_THROW(log.update());
    EXPECT_EQ(db->scalar("select count(*) from emailusers").toInt(), 1);

    // The walk goes on where it was.
    held.move_next();
    EXPECT_EQ(held.text("id"), "102");

    // A walk paused between two window events: once the event loop has run, reads see the
    // server's latest rows, and the walk still goes on.
    Recordset walker(db, "select * from people order by id");
    EXPECT_EQ(walker.text("id"), "101");
    server.exec("INSERT INTO emailusers (description) VALUES ('LATER')");
    QCoreApplication::processEvents();
    // Two rows now: the earlier one and LATER. A read state kept from the time walker was opened
    // would still give one.
    EXPECT_EQ(db->scalar("select count(*) from emailusers").toInt(), 2);
    walker.move_next();
    EXPECT_EQ(walker.text("id"), "102");
}

TEST_P(RecordsetStore, ReadingAfterAColumnWasAdded) {
    DataDir data({{"Ann", "101", "1"}});
    auto db = data.open();
    { Recordset warm(db, "people"); } // the statement is prepared and cached
    RawFile server(data.path());
    server.exec("ALTER TABLE people ADD COLUMN late TEXT DEFAULT 'x'");
    // The same table was opened before the column existed. A cached statement used unchanged would
    // lack late; Ann's row, older than the column, gives its default x.
    Recordset rs(db, "people");
    EXPECT_EQ(rs.text("late"), "x");
    EXPECT_EQ(rs.text("id"), "101");
}
