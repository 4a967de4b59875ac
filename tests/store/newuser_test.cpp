/*
 * Checks the rows written for a new user, eleven schedules and one filter row, and the conversion
 * of a name to telephone key digits. The seed tests open a fresh data directory, call
 * write_seed_rows and read back through Recordset, which gives typed fields, or with plain SQL,
 * which shows the stored values. Two tests are about failure: an outer rollback and a refused last
 * insert must both leave no seed rows.
 */
#include "store/convert.h"
#include "store/newuser.h"
#include "store/recordset.h"
#include "store_testing.h"

using storetest::DataDir;
using storetest::RawFile;

STORE_ENGINES(SeedRows);

TEST_P(SeedRows, ElevenSchedulesInOrderAndTheFilterRow) {
    DataDir data;
    auto db = data.open();
    store::SeedOptions options;
    options.pollmin = 30;
    // No people row has this id here: write_seed_rows does not need the user to be stored first.
    store::write_seed_rows(*db, "042", options);

    Recordset rs(db, "select * from SchInterval where Peopleid = ? order by ID", {"042"});
    ASSERT_EQ(rs.count(), 11);
    // schID runs from -1 to 9, so the counter starts at -1 and stands at 10 after eleven rows; the
    // check after the loop rests on that.
    int n = -1;
    for (; !rs.at_end(); rs.move_next(), ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(rs.field("schID"), QVariant(n));
        EXPECT_EQ(rs.text("schdname"), "Schedule " + QString::number(n));
        for (const char* day : {"mon", "tue", "wed", "thu", "fri"})
            EXPECT_EQ(rs.field(day), QVariant(true)) << day;
        for (const char* day : {"sun", "sat", "alldates", "faxsend", "callsend", "emailsend"})
            EXPECT_EQ(rs.field(day), QVariant(false)) << day;
        // A time of day is held as a date and time on the fixed day time_only_date, so both parts
        // are compared.
        EXPECT_EQ(rs.field("starttime").toDateTime(),
                  QDateTime(store::time_only_date, QTime(0, 0)));
        EXPECT_EQ(rs.field("endtime").toDateTime(),
                  QDateTime(store::time_only_date, QTime(23, 45)));
        EXPECT_EQ(rs.field("startdate").toDateTime().date(), QDate(1996, 1, 1));
        EXPECT_EQ(rs.field("enddate").toDateTime().date(), QDate(1999, 12, 31));
        EXPECT_EQ(rs.field("active"), QVariant(false));
        EXPECT_EQ(rs.field("pagersend"), QVariant(false));
        EXPECT_EQ(rs.field("onhold"), QVariant(false));
        EXPECT_EQ(rs.field("pollmin"), QVariant(30));
        EXPECT_TRUE(rs.is_null("faxnumber"));
    }
    EXPECT_EQ(n, 10);

    Recordset filter(db, "select * from peoplefilter where peopleid = ?", {"042"});
    ASSERT_EQ(filter.count(), 1);
    EXPECT_EQ(filter.text("sender"), "**ANY EMAIL ORIGINATOR**");
    EXPECT_EQ(filter.text("subjects"), "URGENT");
    EXPECT_EQ(filter.field("allemails"), QVariant(false));
}

TEST_P(SeedRows, TheFirstTimeUserFormsOptions) {
    DataDir data;
    auto db = data.open();
    store::SeedOptions options;
    options.pagersend = true;
    options.write_onhold = false;
    store::write_seed_rows(*db, "100", options);
    RawFile raw(data.path());
    // True is stored as -1. With write_onhold off, onhold stays null rather than false, and
    // pollmin, not set in the options, is null too. Distinct gives a single line only if all the
    // schedules agree.
    EXPECT_EQ(
        raw.column("select distinct pagersend || '/' || coalesce(cast(onhold as text), 'null') || "
                   "'/' || coalesce(cast(pollmin as text), 'null') from SchInterval "
                   "where Peopleid = '100'"),
        QStringList({"-1/null/null"}));
}

TEST_P(SeedRows, AreWrittenInTheCallersTransaction) {
    DataDir data;
    auto db = data.open();
    {
        Transaction tx(*db);
        db->exec("INSERT INTO people (id, description) VALUES (?, ?)", {"200", "Dee"});
        store::write_seed_rows(*db, "200", {});
        // Left without commit: the user and the seed rows go together.
    }
    EXPECT_EQ(db->scalar("select count(*) from people").toInt(), 0);
    EXPECT_EQ(db->scalar("select count(*) from SchInterval").toInt(), 0);
    EXPECT_EQ(db->scalar("select count(*) from peoplefilter").toInt(), 0);
}

TEST_P(SeedRows, AreAllOrNothing) {
    DataDir data;
    auto db = data.open();
    RawFile server(data.path());
    // The filter row, written last, is refused.
    server.refuse("nofilter", "INSERT", "peoplefilter");
    // No outer transaction is open, so write_seed_rows itself must undo the schedules it inserted
    // before the refusal.
    EXPECT_NE(storetest::error_number([&] { store::write_seed_rows(*db, "300", {}); }), 0);
    EXPECT_EQ(db->scalar("select count(*) from SchInterval").toInt(), 0);
}

TEST(KeypadDigits, LettersOnTheirKeysAndNothingElse) {
    // Both letter cases give the same digit, and Q and Z count as 7 and 9. Spaces, punctuation,
    // digits and accented letters give nothing: Zoë is Z=9, o=6 and no third digit.
    const std::pair<const char*, const char*> cases[] = {
        {"Joy", "569"},
        {"abc", "222"},
        {"ABC", "222"},
        {"Y", "9"},
        {"Q", "7"},
        {"Z", "9"},
        {"pqrs tuv wxyz", "77778889999"},
        {"Demo Supervisor", "33667873784767"},
        {"O'Neil-Smith, Jr.", "663457648457"},
        {"123 ... --", ""},
        {"", ""},
        {"Zoë", "96"},
    };
    for (const auto& [name, digits] : cases)
        EXPECT_EQ(store::conv_name(QString::fromUtf8(name)), QString(digits)) << name;
    EXPECT_EQ(store::conv_name(QString()), "");
}
