#include "store/datasource.h"
#include "store_testing.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

using storetest::DataDir;
using storetest::error_number;
using storetest::RawFile;

namespace {

class DataSourceTest : public storetest::Engines {
  protected:
    DataSourceTest()
        : data({{"Ann", "101", "1111"}, {"Bob", "102", "2222"}, {"Cy", "103", "3333"}}),
          server(data.path()) {
        server.exec("UPDATE people SET company = 'Acme', fax = '555-9'");
        source.DatabaseName = data.path();
        source.RecordSource = "select * from people order by id";
    }
    // Reads through the server's connection, so it sees only what the source has committed. The
    // column name is put into the SQL text because a parameter can stand only for a value; Null
    // comes back as "<null>".
    QString stored(const char* field, const char* id) {
        const QByteArray sql = QString("select %1 from people where id = ?").arg(field).toUtf8();
        return server.one(sql.constData(), {id});
    }

    // The order of these members matters: server is built from data.path(), and source, declared
    // after its parent window, is destroyed first. The other way round, the window would try to
    // delete a child that was never allocated on its own.
    DataDir data;
    RawFile server;
    QWidget window;
    DataSource source{&window};
};

} // namespace

STORE_ENGINES_FOR(DataSourceTest);

TEST_P(DataSourceTest, LoadingARowFiresTheChangeSignalsAndStoresNothing) {
    auto* name = new QLineEdit(&window);
    auto* supervisor = new QCheckBox(&window);
    auto* company = new QPlainTextEdit(&window);
    auto* length = new QComboBox(&window);
    length->setEditable(true);
    source.bind(name, "description");
    source.bind(supervisor, "Supervisor");
    source.bind(company, "company");
    source.bind_text(length, "msglength");
    QStringList shown;
    QObject::connect(name, &QLineEdit::textChanged, [&](const QString& t) { shown << t; });

    source.refresh();
    EXPECT_EQ(name->text(), "Ann");
    EXPECT_EQ(company->toPlainText(), "Acme");
    EXPECT_EQ(shown, QStringList({"Ann"})); // the window's handler ran during the load

    // Nothing the source loaded counts as changed: leaving the row keeps the server's values.
    server.exec("UPDATE people SET description = 'Ann by server', company = 'Server Co'");
    source.move_next();
    EXPECT_EQ(name->text(), "Bob");
    EXPECT_EQ(stored("description", "101"), "Ann by server");
    EXPECT_EQ(stored("company", "101"), "Server Co");
    EXPECT_EQ(stored("msglength", "101"), "<null>");
}

TEST_P(DataSourceTest, StoresOnlyWhatTheUserChangedBeforeLeavingTheRow) {
    auto* name = new QLineEdit(&window);
    auto* fax = new QLineEdit(&window);
    auto* supervisor = new QCheckBox(&window);
    source.bind(name, "description");
    source.bind(fax, "fax");
    source.bind(supervisor, "supervisor");
    source.refresh();
    server.exec("UPDATE people SET fax = '555-SERVER' WHERE id = '101'");

    name->setText("Annie");
    supervisor->setChecked(true);
    source.move_next();
    EXPECT_EQ(stored("description", "101"), "Annie");
    EXPECT_EQ(stored("supervisor", "101"), "-1");
    EXPECT_EQ(stored("fax", "101"), "555-SERVER");
    EXPECT_FALSE(supervisor->isChecked()); // Bob's row

    // A refresh stores too, and shows the first row again.
    fax->setText("555-BOB");
    source.refresh();
    EXPECT_EQ(stored("fax", "102"), "555-BOB");
    EXPECT_EQ(name->text(), "Annie");

    // Storing at once, and dropping changes instead.
    name->setText("Ann again");
    source.update_record();
    EXPECT_EQ(stored("description", "101"), "Ann again");
    name->setText("typo");
    source.update_controls();
    EXPECT_EQ(name->text(), "Ann again");
    source.close();
    EXPECT_EQ(stored("description", "101"), "Ann again");
}

TEST_P(DataSourceTest, NullShowsAsAnEmptyBoxAndAClearedTick) {
    server.exec("UPDATE people SET company = NULL, supervisor = NULL WHERE id = '101'");
    auto* company = new QLineEdit("old text", &window);
    auto* supervisor = new QCheckBox(&window);
    supervisor->setChecked(true);
    source.bind(company, "company");
    source.bind(supervisor, "supervisor");
    source.refresh();
    EXPECT_EQ(company->text(), "");
    EXPECT_FALSE(supervisor->isChecked());
    source.close();
    EXPECT_EQ(stored("company", "101"), "<null>"); // showing it changed nothing
}

TEST_P(DataSourceTest, AnEmptiedNumberBoxStoresNullAndBadTextIsRefused) {
    auto* speed = new QLineEdit(&window);
    source.bind(speed, "voicespeed");
    source.refresh();
    EXPECT_EQ(speed->text(), "150");

    speed->setText("fast");
    EXPECT_EQ(error_number([&] { source.update_record(); }), err::ConversionError);
    EXPECT_EQ(speed->text(), "150"); // shows what is stored
    EXPECT_EQ(stored("voicespeed", "101"), "150");

    speed->setText("");
    source.update_record();
    EXPECT_EQ(stored("voicespeed", "101"), "<null>");
}

TEST_P(DataSourceTest, DateBoxesStoreDates) {
    source.RecordSource = "select * from SchInterval where Peopleid = ? order by schID";
    source.Parameters = {"102"};
    auto* start = new QDateEdit(&window);
    source.bind(start, "startdate");
    source.refresh();
    EXPECT_EQ(start->date(), QDate(1996, 1, 1));
    start->setDate(QDate(2030, 7, 1));
    source.move_next();
    EXPECT_EQ(server.one("select startdate from SchInterval where Peopleid = '102' and schID = -1"),
              "2030-07-01 00:00:00");
    EXPECT_EQ(server.one("select startdate from SchInterval where Peopleid = '102' and schID = 0"),
              "1996-01-01 00:00:00");
}

TEST_P(DataSourceTest, TheWindowGoingAwayStoresTheRow) {
    auto* window2 = new QWidget;
    auto* name = new QLineEdit(window2);
    auto* source2 = new DataSource(window2);
    source2->DatabaseName = data.path();
    source2->RecordSource = "select * from people where id = ?";
    source2->Parameters = {"103"};
    source2->bind(name, "description");
    source2->refresh();
    name->setText("Cyrus");
    delete window2; // its controls go first, then the source
    EXPECT_EQ(stored("description", "103"), "Cyrus");
}

TEST_P(DataSourceTest, AFailureWhenTheSourceGoesAwayIsHandedOn) {
    auto db = data.open();
    auto* source2 = new DataSource;
    source2->DatabaseName = data.path();
    source2->RecordSource = "people";
    QLineEdit name;
    source2->bind(&name, "description");
    source2->refresh();
    name.setText("Changed");

    int failure = 0;
    DataSource::on_unload_failure = [&](const std::exception& e) {
        if (auto app = dynamic_cast<const AppError*>(&e)) failure = app->number();
    };
    storetest::OtherWriter other(data.path());
    ASSERT_TRUE(other.begin());
    other.exec("UPDATE people SET company = company");
    db->set_busy_timeout(50);
    delete source2;
    other.rollback();
    DataSource::on_unload_failure = nullptr;
    EXPECT_EQ(failure, err::Locked);
    EXPECT_EQ(stored("description", "101"), "Ann");
}

TEST_P(DataSourceTest, AColumnDroppedElsewhereMovesTheOthersAndTheBoxesFollow) {
    // The boxes find their fields by position once per set of columns; another program
    // dropping a column in front of them moves those positions.
    auto* name = new QLineEdit(&window);
    auto* fax = new QLineEdit(&window);
    source.bind(name, "description");
    source.bind(fax, "fax");
    source.refresh();
    EXPECT_EQ(fax->text(), "555-9");
    server.exec("ALTER TABLE people DROP COLUMN company");
    server.exec("UPDATE people SET fax = '555-1' WHERE id = '101'");
    source.refresh();
    EXPECT_EQ(name->text(), "Ann");
    EXPECT_EQ(fax->text(), "555-1");
    source.move_next();
    EXPECT_EQ(name->text(), "Bob");
    EXPECT_EQ(fax->text(), "555-9");
}
