/*
 * Checks the rows that the logsend writers build for the outgoing queue and how append stores
 * them. A writer turns a message or a support request, together with a given time, into a Row, and
 * append writes a list of such rows to the database. The tests then read the table back, field by
 * field or as a list of log types, so they cover the values as SQLite holds them.
 */
#include "contacts/logsend.h"
#include "support/fixture.h"
#include <QStringList>
#include <gtest/gtest.h>
#include <map>

namespace {

// A fixed time is passed to the writers, so the stored dates can be compared as text. Some fields
// are dated five minutes back: 09:30:15 becomes 09:25:15.
const QDateTime now(QDate(2026, 3, 4), QTime(9, 30, 15));
const QString now_text = "2026-03-04 09:30:15";
const QString before_text = "2026-03-04 09:25:15";

// The fields that the comparison visits. A column missing from this list would go unchecked, even
// if a writer filled it by mistake.
const char* const all_fields[] = {
    "logtype",        "logstat",     "callid",         "logdate",        "emaildatereceived",
    "editdate",       "emailsender", "emailrecipient", "emailsubject",   "msgtosend",
    "faxnumber",      "pagertype",   "pagernumber",    "pagerserviceid", "pagermsglength",
    "emailserviceid", "peopleid"};

// Every field of the one queued row, as SQLite holds it ("<null>" for Null).
std::map<std::string, QString> queued(const testsupport::TempInstall& install) {
    // The query names no row, so the table must hold exactly one, which the caller asserts first.
    // Null gets a text of its own and so cannot be mistaken for an empty string.
    std::map<std::string, QString> row;
    for (const char* f : all_fields) {
        const QVariant v = install.scalar(QString("select %1 from logsend").arg(f));
        row[f] = v.isValid() ? v.toString() : "<null>";
    }
    return row;
}

} // namespace

// Compares whole rows and not just the fields a writer is known to set, so a stray value in an
// unrelated column also fails.
TEST(OutgoingQueue, EachWriterSetsItsFieldsAndLeavesTheRestNull) {
    // The quotes and semicolon in the text must arrive unchanged. The ID 012 is read back as 12,
    // so it is stored as a number.
    const logsend::Message m{"Lee Jones", "Bob", "Hello", "Call me; 'now'", "012"};
    const logsend::Request r{"Lee Jones", "Technical Support", "DESCRIPTION : x"};
    const QString N = "<null>";
    // want lists what differs from the values common to the writers. N marks a field that must be
    // Null.
    struct Case {
        const char* writer;
        logsend::Row row;
        std::map<std::string, QString> want;
    };
    // The pager type decides which details are kept. Type 2 stores the subject and service 3,
    // while type 1 is handed the same service but leaves both Null. A length of 0 is stored as 0,
    // not as Null. The support rows have no peopleid, and the two differ in their dates: the fax
    // leaves editdate Null, and the e-mail also sets emaildatereceived five minutes back.
    const Case cases[] = {
        {"alphanumeric page",
         logsend::composer_page(m, {2, "PG-1", 3, 160}, now),
         {{"logtype", "100"},
          {"emailsubject", "Hello"},
          {"pagertype", "2"},
          {"pagernumber", "PG-1"},
          {"pagerserviceid", "3"},
          {"pagermsglength", "160"},
          {"emailrecipient", "Bob"},
          {"editdate", before_text},
          {"peopleid", "12"}}},
        {"numeric page",
         logsend::composer_page(m, {1, "555-0100", 3, 0}, now),
         {{"logtype", "100"},
          {"emailsubject", N},
          {"pagertype", "1"},
          {"pagernumber", "555-0100"},
          {"pagerserviceid", N},
          {"pagermsglength", "0"},
          {"emailrecipient", "Bob"},
          {"editdate", before_text},
          {"peopleid", "12"}}},
        {"composer fax",
         logsend::composer_fax(m, "555-0101", now),
         {{"logtype", "200"},
          {"emailsubject", "Hello"},
          {"faxnumber", "555-0101"},
          {"emailrecipient", "Bob"},
          {"editdate", before_text},
          {"peopleid", "12"}}},
        {"composer e-mail",
         logsend::composer_email(m, "bob@example.org", 3, now),
         {{"logtype", "300"},
          {"emailsubject", "Hello"},
          {"emailrecipient", "bob@example.org"},
          {"emailserviceid", "3"},
          {"editdate", before_text},
          {"peopleid", "12"}}},
        {"support fax",
         logsend::support_fax(r, "Notavo Support", "1-555-555-0142", now),
         {{"logtype", "200"},
          {"emailsubject", "Technical Support"},
          {"emailrecipient", "Notavo Support"},
          {"faxnumber", "1-555-555-0142"},
          {"editdate", N},
          {"msgtosend", "DESCRIPTION : x"}}},
        {"support e-mail",
         logsend::support_email(r, "ideas@example.org", now),
         {{"logtype", "300"},
          {"emailsubject", "Technical Support"},
          {"emailrecipient", "ideas@example.org"},
          {"editdate", before_text},
          {"emaildatereceived", before_text},
          {"msgtosend", "DESCRIPTION : x"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.writer);
        // A new install for each case keeps the table at one row.
        testsupport::TempInstall install;
        auto db = Database::open(install.data_path());
        logsend::append(*db, {c.row});
        ASSERT_EQ(install.count("select * from logsend"), 1);
        // The common values come first and the case's own replace them, as msgtosend does for the
        // support rows.
        std::map<std::string, QString> want = {
            {"logstat", "10"},
            {"callid", "100"},
            {"logdate", now_text},
            {"emaildatereceived", now_text},
            {"emailsender", "Lee Jones"},
            {"msgtosend", "Call me; 'now'"},
        };
        for (const auto& [k, v] : c.want)
            want[k] = v;
        const auto got = queued(install);
        for (const char* f : all_fields) {
            const auto w = want.find(f);
            // A field named in neither list must be Null.
            EXPECT_EQ(got.at(f), w == want.end() ? N : w->second) << f;
        }
    }
}

TEST(OutgoingQueue, RowsAreStoredInOrderAndAllOrNone) {
    testsupport::TempInstall install;
    auto db = Database::open(install.data_path());
    const logsend::Message m{"Lee", "Bob", "S", "T", "7"};
    logsend::append(*db, {logsend::composer_page(m, {1, "1", 0, 0}, now),
                          logsend::composer_fax(m, "2", now),
                          logsend::composer_email(m, "b@example.org", 3, now)});
    // The inner query sorts by rowid before the types are joined, so the text shows the order of
    // insertion.
    EXPECT_EQ(install
                  .scalar("select group_concat(logtype, ',') from (select logtype from "
                          "logsend order by rowid)")
                  .toString(),
              "100,200,300");

    // The third row cannot be stored: none of the three is queued.
    install.exec("create trigger refuse_email before insert on logsend when new.logtype = 300 "
                 "begin select raise(abort, 'refused'); end");
    // The trigger lets the page and the fax in and stops the e-mail. The count must therefore stay
    // at the 3 rows from the first call; 5 would mean that the two were kept.
    EXPECT_THROW(logsend::append(*db, {logsend::composer_page(m, {1, "1", 0, 0}, now),
                                       logsend::composer_fax(m, "2", now),
                                       logsend::composer_email(m, "b@example.org", 3, now)}),
                 std::exception);
    EXPECT_EQ(install.count("select * from logsend"), 3);
}

TEST(OutgoingQueue, TheRequestTextJoinsItsPartsAsTheServerReadsThem) {
    // The match is exact, including the full stop after the description, the five spaces before
    // COMPANY and the two before Email.
    EXPECT_EQ(
        logsend::request_text("It broke", "Acme", "555-0100", "12", "555-0101", "me@example.org"),
        "DESCRIPTION : It broke.     COMPANY : Acme PHONE : 555-0100 EXT : 12 FAX : "
        "555-0101  Email : me@example.org");
}
