/*
 * Checks the delivered tables through the store, running each test once on an SQLite data file and
 * once on a PostgreSQL database. A DataDir makes fresh data on the engine of the running test,
 * Database::open reaches it, and Recordset, columns() and column_kind() are compared with fixed
 * expectations; RawFile looks at a stored value without the store in between. The list at the top
 * is the expected schema and has to change together with the real one. The later tests hold rules
 * that both engines share: names and text match without regard to case, and ids of people are
 * unique text.
 */
#include "store/recordset.h"
#include "store_testing.h"

using storetest::DataDir;
using storetest::RawFile;

namespace {

// One table and its expected columns. The order of fields counts, because they are compared with
// db->columns() position by position.
struct TableFields {
    const char* table;
    std::vector<const char*> fields;
};

// Every field the program reads or writes, as the windows spell it.
const std::vector<TableFields> all_tables = {
    {"people",
     {"id",
      "description",
      "password",
      "supervisor",
      "tuidescription",
      "position",
      "company",
      "address1",
      "address3",
      "phone",
      "ext",
      "fax",
      "faxenable",
      "faxsendenable",
      "pagerenable",
      "pagersendenable",
      "callsendenable",
      "emailsendenable",
      "emailserviceid",
      "emailname",
      "emailprofile",
      "ivrprofile",
      "emailpwd",
      "pop3address",
      "pop3hostname",
      "pop3username",
      "pop3password",
      "SMTPhostname",
      "pagertype",
      "pagernumber",
      "pagerserviceid",
      "msglength",
      "numberalert",
      "pagermsgbrief",
      "polling",
      "voicetypeid",
      "voicespeed",
      "voicepitch",
      "voicevolume",
      "leavemsg"}},
    {"system", {"productno",         "sysgofax",          "sysgopager",
                "sysgocallfwd",      "sysgoemailfwd",     "sysgosch",
                "sysgovmail",        "sysgofaxatt",       "sysfaxattlist",
                "sysgoschmin",       "sysphonenumber",    "sysfaxareacode",
                "sysfaxlocalprefix", "sysfaxlongprefix",  "sysfaxcommport",
                "sysportcommnumber", "sysintphonerings",  "sysintOCall_getsubject",
                "sysintOcall_getID", "sysPeopleID",       "alertidname",
                "nextpeopleid",      "defCompany",        "defAddress1",
                "defAddress3",       "defPhone",          "defFax",
                "defPassword",       "defemailserviceid", "defpagerserviceid",
                "defvoicetypeid",    "defpagerenable",    "deffaxenable"}},
    {"SchInterval", {"ID",       "schID",     "Peopleid",  "schdname",   "active",
                     "onhold",   "alldates",  "startdate", "enddate",    "starttime",
                     "endtime",  "sun",       "mon",       "tue",        "wed",
                     "thu",      "fri",       "sat",       "pagersend",  "faxsend",
                     "callsend", "emailsend", "faxnumber", "callnumber", "fwdemailaddress",
                     "pollmin"}},
    {"SchOnce",
     {"ID", "peopleid", "schdate", "starttime", "endtime", "Alltimes", "onhold", "pagersend",
      "faxsend", "callsend", "emailsend", "faxnumber", "callnumber", "fwdemailaddress"}},
    {"peoplefilter", {"id", "peopleid", "sender", "allemails", "subjects"}},
    {"peoplesubject", {"peopleid", "subject", "listnumber"}},
    {"peoplelist",
     {"peopleid", "listname", "listnumber", "phonenumber", "faxnumber", "emailaddress",
      "emailheader", "faxheader", "pagertype", "pagernumber", "pagerserviceid", "msglength",
      "numberalert"}},
    {"emailservice", {"id", "description", "type"}},
    {"pagerservice",
     {"ID", "description", "phone", "password", "baud", "databits", "parity", "stopbits",
      "protocal"}},
    {"emailusers", {"description"}},
    {"msgfiles", {"id", "text01"}},
    {"voicetype", {"description"}},
    {"zError", {"errdate", "errFunction", "ErrErr", "errError"}},
    {"logsend",
     {"logtype", "logstat", "callid", "logdate", "emaildatereceived", "editdate", "emailsender",
      "emailrecipient", "emailsubject", "msgtosend", "faxnumber", "pagernumber", "pagertype",
      "pagerserviceid", "pagermsglength", "emailserviceid", "peopleid"}},
};

} // namespace

// Has to stand before the tests, since it declares their fixture class. The fixture's constructor
// sets the current engine, so a DataDir made later in a test body lands on the engine of that run.
STORE_ENGINES(Schema);

TEST_P(Schema, HasEveryTableWithEveryFieldAndNothingElse) {
    DataDir data;
    auto db = data.open();
    // Fails when an entry is dropped from the list or added to it without this count being
    // changed; the loop alone would pass over a dropped table in silence.
    ASSERT_EQ(all_tables.size(), 14u);
    for (const auto& t : all_tables) {
        const auto& columns = db->columns(t.table);
        // An extra column fails here just as a missing one does. It must be an ASSERT: the loop
        // below indexes columns by the length of t.fields and would run past the end of a shorter
        // list.
        ASSERT_EQ(columns.size(), t.fields.size()) << t.table;
        // The server folds names to lower case, as it does every name not quoted; names are
        // matched without regard to case on both engines.
        for (std::size_t i = 0; i < t.fields.size(); ++i)
            EXPECT_EQ(columns[i],
                      data.on_server() ? QString(t.fields[i]).toLower() : QString(t.fields[i]))
                << t.table;
    }
}

// One list of kinds serves both engines, so whatever type an engine declares has to map to the
// same ColumnKind. The name of a column does not settle its kind: id is Text in people, Counter in
// peoplefilter and Integer in emailservice.
TEST_P(Schema, DeclaredTypesGiveTheKindOfEachField) {
    DataDir data;
    auto db = data.open();
    struct Case {
        const char* table;
        const char* field;
        ColumnKind kind;
    };
    const Case cases[] = {
        {"people", "id", ColumnKind::Text},
        {"people", "supervisor", ColumnKind::YesNo},
        {"people", "emailserviceid", ColumnKind::Integer},
        {"SchInterval", "ID", ColumnKind::Counter},
        {"SchInterval", "startdate", ColumnKind::DateTime},
        {"SchInterval", "starttime", ColumnKind::DateTime},
        {"SchOnce", "ID", ColumnKind::Counter},
        {"peoplefilter", "id", ColumnKind::Counter},
        {"pagerservice", "ID", ColumnKind::Counter},
        {"emailservice", "id", ColumnKind::Integer},
        {"logsend", "msgtosend", ColumnKind::LongText},
        {"logsend", "peopleid", ColumnKind::Long},
        {"zError", "ErrErr", ColumnKind::Integer},
        {"zError", "errdate", ColumnKind::DateTime},
        {"people", "nosuchfield", ColumnKind::Other},
    };
    // The last case, nosuchfield, pins down that an unknown column gives ColumnKind::Other and
    // does not throw.
    for (const auto& c : cases)
        EXPECT_EQ(db->column_kind(c.table, c.field), c.kind) << c.table << "." << c.field;
}

// Each pair names one column; a write through one spelling is read through the other.
TEST_P(Schema, OtherSpellingsReachTheSameColumn) {
    DataDir data({{"Ann", "100", "1234"}});
    auto db = data.open();
    struct Case {
        const char* write_query;
        const char* write_field;
        const char* read_query;
        const char* read_field;
        QVariant value;
    };
    // Table names vary in case along with field names, and a query is either a full select or a
    // bare table name. In the first case 2 is written through emailserviceID in people and must
    // come back through emailserviceid in PEOPLE.
    const Case cases[] = {
        {"select * from people where id = '100'", "emailserviceID",
         "SELECT * FROM PEOPLE WHERE ID = '100'", "emailserviceid", 2},
        {"people", "smtphostname", "People", "SMTPhostname", "smtp.example.com"},
        {"people", "pagerserviceId", "people", "pagerserviceid", 1},
        {"SchInterval", "StartDate", "schinterval", "Startdate", QDate(1997, 2, 3)},
        {"SchInterval", "Active", "SCHINTERVAL", "active", true},
        {"schinterval", "PeopleID", "SchInterval", "Peopleid", "100"},
        {"PeopleFilter", "Sender", "peoplefilter", "sender", "boss@example.com"},
        {"pagerservice", "Description", "PagerService", "description", "Beeper"},
        {"system", "sysGoFaxAtt", "SYSTEM", "sysgofaxatt", false},
        {"system", "defcompany", "system", "defCompany", "Acme"},
    };
    for (const auto& c : cases) {
        {
            // Lives in a block of its own so that it is gone before the read. The value then comes
            // from a new query and not from the row this recordset was editing.
            Recordset rs(db, c.write_query);
            ASSERT_FALSE(rs.at_end()) << c.write_query;
            rs.edit();
            rs.set(c.write_field, c.value);
            rs.update();
        }
        // Takes the first row, as the write did, so both spellings of the query must also start on
        // the same row.
        Recordset rs(db, c.read_query);
        QVariant read = rs.field(c.read_field);
        // A date written as a QDate comes back as a QDateTime: 3 February 1997 returns with a time
        // of day added. Only the date part is compared; values of other types pass through
        // unchanged.
        if (read.typeId() == QMetaType::QDateTime) read = read.toDateTime().date();
        EXPECT_EQ(read, c.value) << c.write_field << " / " << c.read_field;
    }
}

TEST_P(Schema, PersonIdsStayTextWithTheirLeadingZeros) {
    DataDir data({{"Bond", "007", "1234"}});
    RawFile raw(data.path());
    // Reads type and value in one string, directly from the engine. A numeric column would have
    // turned 007 into 7 and shown another type name; both engines call the expected type "text".
    EXPECT_EQ(raw.one(data.on_server() ? "select pg_typeof(id)::text || ':' || id from people"
                                       : "select typeof(id) || ':' || id from people"),
              "text:007");
    Recordset rs(data.open(), "select * from people where id = ?", {"007"});
    ASSERT_FALSE(rs.at_end());
    // Compared as a QVariant holding a string, so that a number 7 would not pass for the text 007.
    EXPECT_EQ(rs.field("id"), QVariant(QString("007")));
    // A number of the same digits names someone else.
    Recordset seven(data.open(), "select * from people where id = ?", {7});
    EXPECT_TRUE(seven.at_end());
}

TEST_P(Schema, IdsOfPeopleAreUnique) {
    DataDir data({{"Ann", "100", "1234"}});
    Recordset rs(data.open(), "people");
    rs.add_new();
    rs.set("id", "100");
    rs.set("description", "Another Ann");
    // Only update() is wrapped: the clash with Ann's id 100 has to show when the row is written.
    // An error thrown earlier, by add_new() or set(), would escape and fail the test.
    EXPECT_EQ(storetest::error_number([&] { rs.update(); }), err::DuplicateKey);
}

TEST_P(Schema, TextSelectionsAndOrdersIgnoreCase) {
    // The names are chosen so that a wrong order shows. By byte value the capitals come first
    // (Alice, CAROL, bob), and in the order of their ids bob leads.
    DataDir data({{"bob", "101", "1"}, {"Alice", "102", "1"}, {"CAROL", "103", "1"}});
    auto db = data.open();
    Recordset rs(db, "select * from people order by description");
    QStringList names;
    for (; !rs.at_end(); rs.move_next())
        names << rs.text("description");
    EXPECT_EQ(names, QStringList({"Alice", "bob", "CAROL"}));

    // The seed subject, asked for in lower case, finds the row holding "URGENT".
    Recordset urgent(db, "select * from peoplefilter where subjects = ?", {"urgent"});
    // Three people were made and each has one such row, so the lower-case text must match all
    // three.
    EXPECT_EQ(urgent.count(), 3);
}
