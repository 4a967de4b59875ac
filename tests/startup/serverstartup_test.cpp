// The start-up with the installation's data on a database server: the [Database] section of the
// start folder's notavo-install.ini, its refusals, and the one message a server that does not
// open gets before the program ends (no path dialog: there is no file to pick).
#include "platform/forms.h"
#include "startup/User.h"
#include "startup/basCommon.h"
#include "startup/greeting.h"
#include "startup/installsettings.h"
#include "startup/titlebox.h"
#include "store/database.h"
#include "support/fixture.h"
#include "support/hooks.h"
#include "support/pgserver.h"
#include "support/session.h"
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

using namespace testsupport;

namespace {

const std::vector<store::NewUser> one_user{{"Pat Smith", "101", "1234", true}};

// Loads the login box with the strict hooks answering exactly one message box, which must
// hold every part and none of the secrets; the program must end.
void expect_refused(const std::vector<QString>& parts, const std::vector<QString>& secrets) {
    MessageBoxScript boxes;
    boxes.expect(parts.front());
    forms::form<titlebox>();
    ASSERT_EQ(boxes.shown().size(), 1u);
    const QString text = boxes.shown().front().text;
    for (const QString& part : parts)
        EXPECT_TRUE(text.contains(part)) << text.toStdString();
    for (const QString& secret : secrets)
        EXPECT_FALSE(text.contains(secret)) << text.toStdString();
    EXPECT_TRUE(program::ending());
    EXPECT_FALSE(basCommon::app_db);
}

} // namespace

class ServerStartupTest : public SessionTest {};

TEST_F(ServerStartupTest, SettingsThatCannotBeUsedAreToldWithoutTheirValuesAndTheProgramEnds) {
    struct Case {
        const char* name;
        QString section;
        std::vector<QString> parts;
    };
    const QString secret = QStringLiteral("s3cr\u00e9t;'pw");
    const std::vector<Case> cases{
        {"password key",
         "Engine=postgresql\nConnection=host=db.example.org dbname=notavo\n"
         "Password=" +
             secret + "\n",
         {"Password", "[Database]", "notavo-install.ini"}},
        {"password key without an engine", "password=" + secret + "\n", {"Password"}},
        {"password in the connection string",
         "Engine=postgresql\nConnection=host=db.example.org dbname=notavo password='s3cr\u00e9t;"
         "\\'pw'\n",
         {"Connection", "password"}},
        {"password in a connection URI",
         "Engine=PostgreSQL\nConnection=postgresql://clerk:s3cret@db.example.org/notavo\n",
         {"Connection", "password"}},
        {"unknown engine",
         "Engine=postgres-ql\nConnection=dbname=notavo\n",
         {"Engine", "postgresql"}},
        {"no connection", "Engine=postgresql\n", {"Connection"}},
        {"connection string that does not parse",
         "Engine=postgresql\nConnection=host=db.example.org dbname " + secret + "\n",
         {"not a valid connection string"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        forms::unload_all();
        basCommon::app_db.reset();
        program::set_end_hook({});
        SessionTest::TearDown();
        SessionTest::SetUp();
        // A data file is there too: a refused server setting never falls back to it.
        TempInstall install(100, one_user);
        install.append_install_settings("[Database]\n" + c.section);
        expect_refused(c.parts, {secret, "s3cret", QStringLiteral("s3cr\u00e9t")});
        EXPECT_FALSE(User::data_path.endsWith("notavo.mdb"));
    }
}

TEST_F(ServerStartupTest, APasswordFileOthersMayReadIsRefusedNamingTheFile) {
    TempInstall install(100, {}, false);
    const QString passfile = install.folder() + "/pgpass";
    QFile f(passfile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("*:*:*:clerk:s3cret\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    install.append_install_settings(
        "[Database]\nEngine=postgresql\nConnection=dbname=notavo user=clerk\nPassFile=pgpass\n");
    expect_refused({passfile, "PassFile", "0600"}, {"s3cret"});
}

TEST_F(ServerStartupTest, ConnectionIsTakenWholeWithThePasswordFileAdded) {
    QTemporaryDir start;
    auto write = [&](const QString& text) {
        QFile f(start.path() + "/notavo-install.ini");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    };
    // Without the section, or without an engine, the data is the notavo.mdb file.
    write("[Support]\nFaxNumber=1\n");
    EXPECT_FALSE(data_location(start.path()).on_server);
    write("[Database]\nConnection=dbname=x\n");
    EXPECT_FALSE(data_location(start.path()).on_server);
    EXPECT_TRUE(data_location(start.path()).refusal.isEmpty());
    EXPECT_FALSE(data_location(start.path() + "/nowhere").on_server);

    // A long string is never cut (the profile functions' 254-character cap would change the
    // database it names).
    const QString long_conninfo = "host=db.example.org port=5433 user=clerk sslmode=verify-full "
                                  "application_name=" +
                                  QString(300, 'a') + " dbname=notavo_office";
    write("[database]\nengine=postgresql\nconnection=" + long_conninfo + "\n");
    DataLocation where = data_location(start.path());
    EXPECT_TRUE(where.on_server);
    EXPECT_TRUE(where.refusal.isEmpty());
    EXPECT_EQ(where.conninfo, long_conninfo);
    EXPECT_EQ(store::server_database(store::server_path(where.conninfo)), "notavo_office");
    EXPECT_EQ(store::server_host(store::server_path(where.conninfo)), "db.example.org:5433");

    // The password file, relative to the start folder, goes into the string in its own form.
    QFile pass(start.path() + "/pass file's");
    ASSERT_TRUE(pass.open(QIODevice::WriteOnly));
    pass.close();
    pass.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    write("[Database]\nEngine=postgresql\nConnection=dbname=notavo\nPassFile=pass file's\n");
    where = data_location(start.path());
    EXPECT_TRUE(where.refusal.isEmpty()) << where.refusal.toStdString();
    EXPECT_TRUE(store::conninfo_valid(where.conninfo)) << where.conninfo.toStdString();
    EXPECT_TRUE(where.conninfo.startsWith("dbname=notavo passfile="));
    write("[Database]\nEngine=postgresql\nConnection=postgresql://clerk@db.example.org/notavo\n"
          "PassFile=" +
          pass.fileName() + "\n");
    where = data_location(start.path());
    EXPECT_TRUE(store::conninfo_valid(where.conninfo)) << where.conninfo.toStdString();
    EXPECT_TRUE(where.conninfo.startsWith("postgresql://clerk@db.example.org/notavo?passfile="));
}

TEST_F(ServerStartupTest, OnAServerTheStartFolderIsTheInstallationFolder) {
    TempInstall install(100, {}, false);
    User::server_install_folder = install.folder();
    User::data_path = store::server_path("host=db.example.org dbname=notavo");
    EXPECT_EQ(installation_folder(), install.folder());
    EXPECT_EQ(install_settings_path(), install.folder() + "/notavo-install.ini");
    EXPECT_EQ(install_setting("Support", "FaxNumber"), "555-555-0142");
    EXPECT_EQ(greeting::prompts_folder(), install.folder() + "/prompts");
    EXPECT_EQ(greeting::template_path(), install.folder() + "/prompts/greeting.wav");
}

TEST_F(ServerStartupTest, AServerThatCannotBeReachedIsNamedOnceAndTheProgramEnds) {
    TempInstall install(100, one_user);
    QTemporaryDir nobody_listens;
    install.append_install_settings(
        "[Database]\nEngine=postgresql\nConnection=host=" + nobody_listens.path() +
        " port=5999 dbname=office_data user=clerk\n");
    expect_refused({"office_data", nobody_listens.path(), "could not be opened"}, {});
    EXPECT_TRUE(store::is_server_path(User::data_path));
    EXPECT_EQ(User::first_install, 0);
}
// On the private server: the start-up opens the installation's database, reads it as it reads
// a file, and tells a database that does not open once.
class OnServerStartupTest : public SessionTest {
  protected:
    titlebox& box() { return forms::form<titlebox>(); }
};

TEST_F(OnServerStartupTest, OpensTheServerDatabaseAndNeverLooksForTheFile) {
    TempInstall install(300, one_user, true, Engine::PostgreSQL);
    // A data file where the start-up would look: it is never opened.
    store::create_data_file(install.folder() + "/notavo.mdb", 500, {});
    auto& b = box(); // the strict hooks fail on any message box or modal form
    EXPECT_EQ(User::data_path, install.data_path());
    ASSERT_TRUE(basCommon::app_db);
    EXPECT_EQ(basCommon::app_db->path(), install.data_path());
    EXPECT_EQ(User::product_no, 300);
    EXPECT_EQ(User::edition, "dornet");
    EXPECT_EQ(b.Label7->text(), "Dornet");
    EXPECT_EQ(User::first_install, 0);
    EXPECT_EQ(greeting::prompts_folder(), install.folder() + "/prompts");
    EXPECT_EQ(install_setting("Support", "Mailbox"), "support@example.org");
}

TEST_F(OnServerStartupTest, ADatabaseWithoutTheProgramsTablesIsNamedAndNothingIsCreated) {
    TempInstall install(100, {}, false, Engine::PostgreSQL);
    const QString database = PgServer::shared().last_database();
    expect_refused({"'" + database + "' is not a Notavo! database."}, {});
    EXPECT_EQ(PgServer::shared().scalar(
                  database, "select count(*) from pg_tables where schemaname = 'public'"),
              "0");
}

TEST_F(OnServerStartupTest, ARefusedLoginNamesServerAndDatabaseNeverThePassword) {
    PgServer& server = PgServer::shared();
    TempInstall install(100, one_user, true, Engine::PostgreSQL);
    const QString database = server.last_database();
    ASSERT_EQ(server.exec(database, "create role clerk_" + database +
                                        " login password 'right-one'; grant all on all tables "
                                        "in schema public to clerk_" +
                                        database),
              "");
    QFile pass(install.folder() + "/pgpass");
    ASSERT_TRUE(pass.open(QIODevice::WriteOnly));
    pass.write(QStringLiteral("*:*:*:clerk_%1:wrong-one\n").arg(database).toUtf8());
    pass.close();
    pass.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    // The installation's settings name the clerk's role and its password file.
    QFile ini(install.folder() + "/notavo-install.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(QStringLiteral("[Database]\nEngine=postgresql\nConnection=%1\nPassFile=pgpass\n")
                  .arg(server.conninfo(database, "clerk_" + database))
                  .toUtf8());
    ini.close();
    expect_refused({database, server.socket_dir(), "could not be opened"},
                   {"wrong-one", "right-one"});

    // With the right password in the file the same settings open the database.
    forms::unload_all();
    program::set_end_hook([] {});
    ASSERT_TRUE(pass.open(QIODevice::WriteOnly | QIODevice::Truncate));
    pass.write(QStringLiteral("*:*:*:clerk_%1:right-one\n").arg(database).toUtf8());
    pass.close();
    box();
    EXPECT_FALSE(program::ending());
    ASSERT_TRUE(basCommon::app_db);
    EXPECT_EQ(User::first_install, 0);
}

TEST_F(OnServerStartupTest, ADeliveredDatabaseWithoutUsersStartsTheEditionsFirstRun) {
    {
        TempInstall install(500, {}, true, Engine::PostgreSQL);
        EXPECT_EQ(box().username->text(), "GUEST");
        EXPECT_EQ(User::first_install, 1);
    }
    forms::unload_all();
    User::first_install = 0;
    TempInstall install(300, {}, true, Engine::PostgreSQL);
    MessageBoxScript boxes;
    boxes.expect("Your Notavo! Dornet install has no administrator!");
    ModalScript modals;
    modals.expect("admin");
    box();
    EXPECT_TRUE(modals.done());
    EXPECT_EQ(User::first_install, 1);
}
