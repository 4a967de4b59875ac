/*
 * Binds widgets to the system table through a data source, edits them, and reads the stored result
 * back through a separate raw handle. Each SystemSource test opens the source on a fresh data
 * folder and binds its widgets after that. The raw handle prepares the stored state beforehand and
 * checks afterwards what reached the table. The last test looks at the rows a new data file starts
 * with.
 */
#include "store/datasource.h"
#include "store/systemrow.h"
#include "store/voices.h"
#include "store_testing.h"
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

using storetest::DataDir;
using storetest::error_number;
using storetest::RawFile;

namespace {

// A list of three entries whose data is the stored value.
void fill(QComboBox& list) {
    // Data 1 to 3 sits at indexes 0 to 2, so a stored 2 selects index 1 and a stored 4 matches no
    // entry.
    for (int i = 1; i <= 3; ++i)
        list.addItem(QStringLiteral("Entry %1").arg(i), i);
}

STORE_ENGINES(SystemSource);

TEST_P(SystemSource, BindsTheFirstRowByEitherSpelling) {
    DataDir data;
    RawFile raw(data.path());
    // The row with productno 999 is a decoy: it shows that reading and storing both keep to the
    // first row.
    raw.exec("INSERT INTO system (productno, defcompany) VALUES (999, 'Second')");
    raw.exec("UPDATE system SET defcompany = 'First' WHERE rowid = 1");
    DataSource source;
    QLineEdit upper, lower;
    store::open_system_source(source, data.path());
    source.bind(&upper, "defCompany");
    source.bind(&lower, "DEFCOMPANY");
    EXPECT_EQ(upper.text(), "First");
    EXPECT_EQ(lower.text(), "First");
    upper.setText("Changed");
    source.update_record();
    EXPECT_EQ(raw.one("SELECT defcompany FROM system WHERE rowid = 1"), "Changed");
    EXPECT_EQ(raw.one("SELECT defcompany FROM system WHERE productno = 999"), "Second");
}

TEST_P(SystemSource, NullOrOutsideTheListGivesNoChoiceAndStoresNothing) {
    const struct {
        const char* stored;
        int index;
    } cases[] = {{"NULL", -1}, {"0", -1}, {"4", -1}, {"2", 1}};
    for (const auto& c : cases) {
        DataDir data;
        RawFile raw(data.path());
        // The value is spliced in unquoted, so NULL becomes a real SQL null; 0 and 4 lie just
        // outside the list on either side.
        raw.exec(QStringLiteral("UPDATE system SET defpagerserviceid = %1")
                     .arg(c.stored)
                     .toUtf8()
                     .constData());
        DataSource source;
        QComboBox list;
        fill(list);
        store::open_system_source(source, data.path());
        source.bind_item_data(&list, "defpagerserviceid");
        EXPECT_EQ(list.currentIndex(), c.index) << c.stored;
        source.close();
        // The cast and coalesce turn a null into the text NULL, so one comparison serves all four
        // cases.
        EXPECT_EQ(raw.one("SELECT coalesce(cast(defpagerserviceid as text), 'NULL') FROM system"),
                  c.stored);
    }
}

TEST_P(SystemSource, AHandlersFieldsAndThePendingEditsAreOneStore) {
    DataDir data;
    RawFile raw(data.path());
    DataSource source;
    QLineEdit phone;
    store::open_system_source(source, data.path());
    source.bind(&phone, "sysphonenumber");
    phone.setText("555-0123");
    // A store that the file refuses writes neither part.
    raw.refuse("refuse", "UPDATE OF alertidname", "system");
    // The phone edit is still pending and the trigger objects to alertidname alone; had the two
    // been stored separately, 555-0123 would now be in the table.
    EXPECT_NE(error_number([&] { source.update_record_with({{"alertidname", "100"}}); }), 0);
    EXPECT_EQ(raw.one("SELECT sysphonenumber FROM system"), "555-0100");
    EXPECT_EQ(phone.text(), "555-0100"); // the row as stored
    raw.allow("refuse", "system");
    phone.setText("555-0124");
    source.update_record_with({{"alertidname", "100"}});
    EXPECT_EQ(raw.one("SELECT sysphonenumber || '/' || alertidname FROM system"), "555-0124/100");
}

TEST_P(SystemSource, AFileWithoutTheRowIsNeverGivenOne) {
    DataDir data;
    RawFile raw(data.path());
    raw.exec("DELETE FROM system");
    DataSource source;
    QLineEdit phone;
    store::open_system_source(source, data.path());
    source.bind(&phone, "sysphonenumber");
    EXPECT_FALSE(source.has_row());
    // Storing must fail here rather than insert a row.
    EXPECT_NE(error_number([&] { source.update_record_with({{"alertidname", "1"}}); }), 0);
    EXPECT_EQ(raw.one("SELECT count(*) FROM system"), "0");
}

STORE_ENGINES(DataFileMakerRows);

TEST_P(DataFileMakerRows, VoicesInTheirIndexOrderAndNobodyToNotifyWithoutUsers) {
    DataDir empty;
    RawFile raw(empty.path());
    QStringList names;
    for (const QString& voice : store::voice_names())
        names << voice;
    EXPECT_EQ(raw.column("SELECT description FROM voicetype ORDER BY rowid"), names);
    EXPECT_EQ(names.front(), "Peter");
    EXPECT_EQ(names.back(), "Julia");
    EXPECT_EQ(raw.one("SELECT alertidname FROM system"), "<null>");

    // Ann comes first, but Bob has the true flag, and his 101 is what alertidname takes.
    DataDir with_users({{"Ann", "100", "1234", false}, {"Bob", "101", "1234", true}});
    RawFile raw2(with_users.path());
    EXPECT_EQ(raw2.one("SELECT alertidname FROM system"), "101");
}

} // namespace
