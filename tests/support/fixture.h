#pragma once
// A temporary installation folder: data/notavo.mdb made fresh for an edition (with or without
// users), a prompts folder beside data/ holding the greeting template, and the working
// folder set to it for the test's lifetime.
#include "platform/wave.h"
#include "store/delivered.h"
#include <QDir>
#include <QLocale>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// The program's locale for a test's length (sorted lists follow it), whatever the machine's;
// the one before comes back after.
class LocaleScope {
  public:
    explicit LocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(before_); }
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;

  private:
    QLocale before_;
};

// What TempInstall writes into notavo-install.ini.
inline constexpr const char* install_settings_text = "[Support]\n"
                                                     "FaxNumber=555-555-0142\n"
                                                     "Mailbox=support@example.org\n"
                                                     "SuggestionMailbox=ideas@example.org\n"
                                                     "AreaCode=555\n"
                                                     "RecipientName=Notavo Support\n";

// Where an installation keeps its data: the SQLite file data/notavo.mdb, or a fresh database
// on the test process's private PostgreSQL server, named by the [Database] section of the
// installation's notavo-install.ini.
enum class Engine { SQLite, PostgreSQL };
// The engine new installations get unless they name one (SQLite until a test changes it).
Engine default_engine();
// Sets the default engine for a scope (a test of both engines sets it from its parameter).
class EngineScope {
  public:
    explicit EngineScope(Engine engine);
    ~EngineScope();
    EngineScope(const EngineScope&) = delete;
    EngineScope& operator=(const EngineScope&) = delete;

  private:
    Engine outer_;
};
// Both engines, for INSTANTIATE_TEST_SUITE_P, and their names for the tests' names.
inline const std::vector<Engine> both_engines{Engine::SQLite, Engine::PostgreSQL};
std::string engine_name(const ::testing::TestParamInfo<Engine>& info);

// A fixture run once on each engine: the engine is set before the fixture's own SetUp makes
// its installation. Use as TEST_P(OnBothEngines<Fixture>-alias, Name) with
// INSTANTIATE_TEST_SUITE_P(BothEngines, alias, ::testing::ValuesIn(both_engines), engine_name).
template <class Fixture>
class OnBothEngines : public Fixture, public ::testing::WithParamInterface<Engine> {
  protected:
    void SetUp() override {
        scope_.emplace(GetParam());
        Fixture::SetUp();
    }
    void TearDown() override {
        Fixture::TearDown();
        scope_.reset();
    }

  private:
    std::optional<EngineScope> scope_;
};

class TempInstall {
  public:
    // with_data false: the folders alone, no data file (on a server: a database without
    // tables).
    explicit TempInstall(int product_no = 100, std::vector<store::NewUser> users = {},
                         bool with_data = true, Engine engine = default_engine());
    ~TempInstall();

    QString folder() const { return dir_.path(); }
    // The data path the start-up finds: the file's path, or the server database's data path.
    QString data_path() const { return data_path_; }
    Engine engine() const { return engine_; }
    // The server database's connection string (empty for a data file).
    QString conninfo() const { return conninfo_; }
    QString prompts() const { return dir_.path() + "/prompts"; }
    // The sound of the greeting template every installation folder gets.
    static wave::Sound template_greeting();

    // Adds lines to the installation's notavo-install.ini (a [Database] section, say).
    void append_install_settings(const QString& text) const;

    // Plain SQL on the data file, for checking what reached it.
    QVariant scalar(const QString& sql, const QVariantList& params = {}) const;
    void exec(const QString& sql, const QVariantList& params = {}) const;
    int count(const QString& sql, const QVariantList& params = {}) const;
    // Makes the data refuse every change of one kind ("insert", "update", "delete") to a
    // table, with a trigger on either engine.
    void refuse_changes(const QString& when, const QString& table) const;
    // The first column of every row a query selects, as text ("<null>" for Null).
    QStringList column(const QString& sql, const QVariantList& params = {}) const;

  private:
    QTemporaryDir dir_;
    QString old_cwd_;
    Engine engine_;
    QString data_path_;
    QString conninfo_;
};

} // namespace testsupport
