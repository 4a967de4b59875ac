/*
 * Checks the store functions for the system row, for users and for mail systems against a data
 * file. Calls go through the connection under test, while RawFile reads the stored values, plays
 * another workstation or refuses a chosen statement. The delete and id change tests rest on
 * rows_of, whose single number shows whether all of a user's rows went, moved or stayed.
 */
#include "store/mailsystems.h"
#include "store/people.h"
#include "store/systemrow.h"
#include "store_testing.h"

using storetest::DataDir;
using storetest::error_number;
using storetest::RawFile;

namespace {

// Puts one row in each table that keeps rows for a user.
void give_rows(RawFile& raw, const char* id) {
    const QString sql =
        QStringLiteral("INSERT INTO SchOnce (peopleid) VALUES ('%1');"
                       "INSERT INTO peoplesubject (peopleid, subject) VALUES ('%1', 'S');"
                       "INSERT INTO peoplelist (peopleid, listname) VALUES ('%1', 'L');")
            .arg(id);
    raw.exec(sql.toUtf8().constData());
}

// Counts the people row plus the rows in each table that user_row_tables names. Table and column
// names cannot be bound as parameters, so they go in as text; the id is bound.
int rows_of(RawFile& raw, const QString& id) {
    int n = raw.one("SELECT count(*) FROM people WHERE id = ?", {id}).toInt();
    for (const auto& [table, column] : store::user_row_tables())
        n += raw.one(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?")
                         .arg(table, column)
                         .toUtf8()
                         .constData(),
                     {id})
                 .toInt();
    return n;
}

} // namespace

STORE_ENGINES(SystemRow);

TEST_P(SystemRow, ReadsTheFirstRowAndStoresOnlyWhatWasSet) {
    DataDir data(300);
    auto db = data.open();
    RawFile raw(data.path());
    // A second row must never be the one read or written.
    raw.exec("INSERT INTO system (productno, nextpeopleid) VALUES (999, 7)");

    store::SystemRow row(*db);
    ASSERT_TRUE(row.has_row());
    EXPECT_EQ(row.get("productno"), QVariant(300));
    // Another workstation changes a field after the row was read.
    raw.exec("UPDATE system SET defcompany = 'Elsewhere' WHERE rowid = 1");
    // Only these two fields go to the file in store. Writing back the whole row as read would
    // overwrite the defcompany changed meanwhile. An invalid QVariant is stored as null.
    row.set("nextpeopleid", 123);
    row.set("alertidname", QVariant());
    row.store();
    EXPECT_EQ(raw.one("SELECT nextpeopleid FROM system WHERE rowid = 1"), "123");
    EXPECT_EQ(raw.one("SELECT defcompany FROM system WHERE rowid = 1"), "Elsewhere");
    EXPECT_EQ(raw.one("SELECT alertidname FROM system WHERE rowid = 1"), "<null>");
    EXPECT_EQ(raw.one("SELECT nextpeopleid FROM system WHERE productno = 999"), "7");
    EXPECT_EQ(store::SystemRow::read(*db, "NEXTPEOPLEID"), QVariant(123));
    EXPECT_EQ(error_number([&] { row.get("nosuchfield"); }), err::ItemNotFound);

    // With an empty table get returns an invalid value and set is accepted; the error comes only
    // from store, so has_row is the check to make first.
    raw.exec("DELETE FROM system");
    store::SystemRow none(*db);
    EXPECT_FALSE(none.has_row());
    EXPECT_FALSE(none.get("productno").isValid());
    none.set("nextpeopleid", 1);
    EXPECT_EQ(error_number([&] { none.store(); }), err::NoCurrentRecord);
}

STORE_ENGINES(People);

TEST_P(People, IdsAreTextAndSupervisorsCountedBesidesOne) {
    // 012 and 12 are the same number but two users, so comparing ids as numbers would mix them up.
    DataDir data(
        {{"Ann", "012", "1111", true}, {"Bob", "12", "2222", false}, {"Cy", "100", "3333", true}});
    auto db = data.open();
    EXPECT_TRUE(store::id_in_use(*db, "012"));
    EXPECT_FALSE(store::id_in_use(*db, "0012"));
    // The third argument is an id to leave out of the search: without Ann's own row 012 is free,
    // while 12 is still held by Bob.
    EXPECT_FALSE(store::id_in_use(*db, "012", "012"));
    EXPECT_TRUE(store::id_in_use(*db, "12", "012"));
    EXPECT_EQ(store::supervisor_count(*db), 2);
    // Ann and Cy are supervisors. Without Ann one is left, while leaving out Bob, who is none,
    // still gives two.
    EXPECT_EQ(store::supervisors_besides(*db, "012"), 1);
    EXPECT_EQ(store::supervisors_besides(*db, "12"), 2);
    EXPECT_EQ(store::user_count(*db), 3);
}

TEST_P(People, DeleteRemovesTheUsersRowsAloneInOneTransaction) {
    // 100 is the beginning of 1005, so a delete matching by prefix would take Bob's rows too.
    DataDir data({{"Ann", "100", "1111", true}, {"Bob", "1005", "2222", false}});
    auto db = data.open();
    RawFile raw(data.path());
    give_rows(raw, "100");
    give_rows(raw, "1005");
    const int bobs = rows_of(raw, "1005");
    // One people row, eleven schedules, one filter row and the three from give_rows make 16.
    ASSERT_EQ(rows_of(raw, "100"), 1 + 11 + 1 + 3);

    // A refused delete of the last table leaves every row in place.
    raw.refuse("keep", "DELETE", "people");
    EXPECT_NE(error_number([&] { store::delete_user(*db, "100"); }), 0);
    EXPECT_EQ(rows_of(raw, "100"), 16);
    raw.allow("keep", "people");

    store::delete_user(*db, "100");
    EXPECT_EQ(rows_of(raw, "100"), 0);
    EXPECT_EQ(rows_of(raw, "1005"), bobs);
}

TEST_P(People, ChangingAnIdMovesItsRowsAndTheSystemReferences) {
    DataDir data({{"Ann", "100", "1111", true}, {"Bob", "200", "2222", false}});
    auto db = data.open();
    RawFile raw(data.path());
    give_rows(raw, "100");
    // One system field names the id that changes and the other does not: alertidname must follow
    // to 101, sysPeopleID must stay 200.
    raw.exec("UPDATE system SET alertidname = '100', sysPeopleID = '200'");
    store::change_user_id(*db, "100", "101");
    EXPECT_EQ(rows_of(raw, "100"), 0);
    EXPECT_EQ(rows_of(raw, "101"), 16);
    EXPECT_EQ(raw.one("SELECT alertidname FROM system"), "101");
    EXPECT_EQ(raw.one("SELECT sysPeopleID FROM system"), "200");
    // Onto an id in use: the unique key refuses, nothing moves.
    EXPECT_NE(error_number([&] { store::change_user_id(*db, "101", "200"); }), 0);
    EXPECT_EQ(rows_of(raw, "101"), 16);
    EXPECT_EQ(raw.one("SELECT alertidname FROM system"), "101");
}

TEST_P(People, CreateUserWritesRowKeypadAndSeedsOrNothing) {
    DataDir data;
    auto db = data.open();
    RawFile raw(data.path());
    store::SeedOptions seeds;
    seeds.pollmin = 20;
    store::create_user(*db, {{"id", "042"}, {"description", "Joy Lee"}, {"password", "0007"}},
                       seeds);
    // Joy is 569 and Lee is 533; the space gives no digit.
    EXPECT_EQ(raw.one("SELECT tuidescription FROM people WHERE id = '042'"), "569533");
    // The password is text: stored as a number, 0007 would come back as 7.
    EXPECT_EQ(raw.one("SELECT password FROM people WHERE id = '042'"), "0007");
    EXPECT_EQ(raw.one("SELECT count(*) FROM SchInterval WHERE Peopleid = '042' AND pollmin = 20"),
              "11");

    // A failure in the seed rows leaves no user behind, also inside a caller's transaction.
    raw.refuse("nofilter", "INSERT", "peoplefilter");
    {
        // The caller commits although create_user failed inside, so create_user has to take back
        // its own rows and cannot leave that to the outer transaction.
        Transaction outer(*db);
        EXPECT_NE(error_number([&] {
                      store::create_user(*db, {{"id", "43"}, {"description", "Max"}}, {});
                  }),
                  0);
        outer.commit();
    }
    EXPECT_EQ(raw.one("SELECT count(*) FROM people WHERE id = '43'"), "0");
    EXPECT_EQ(raw.one("SELECT count(*) FROM SchInterval WHERE Peopleid = '43'"), "0");
    EXPECT_NE(error_number([&] { store::create_user(*db, {{"id", "44"}}, {}); }), 0);
}

STORE_ENGINES(MailSystems);

TEST_P(MailSystems, TheBoxesEachTypeEnables) {
    DataDir data;
    auto db = data.open();
    const auto rows = store::mail_systems(*db);
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[2].id, 3);
    EXPECT_EQ(rows[2].type, 3);

    // The type decides, and in these cases the description matters only for type 1: there Eudora,
    // in any letter case, turns the mailbox off, while under type 2 it changes nothing. Type 4 is
    // unknown and yields no boxes at all.
    struct Case {
        const char* description;
        int type;
        bool known, mailbox, profile, ivr, internet;
    } cases[] = {
        {"Workgroup Mail", 1, true, true, false, false, false},
        {"EUDORA Mail", 1, true, false, false, false, false},
        {"eUdOr", 1, true, false, false, false, false},
        {"Microsoft Exchange", 2, true, true, true, true, false},
        {"Eudora over profile", 2, true, true, true, true, false},
        {"internet mail", 3, true, false, false, false, true},
        {"odd", 4, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        const auto boxes = store::mail_system_boxes({1, c.description, c.type});
        ASSERT_EQ(boxes.has_value(), c.known);
        if (!boxes) continue;
        EXPECT_EQ(boxes->mailbox, c.mailbox);
        EXPECT_EQ(boxes->profile, c.profile);
        EXPECT_EQ(boxes->ivr, c.ivr);
        EXPECT_EQ(boxes->internet, c.internet);
    }
}
