/*
 * Makes a temporary installation on disk, sets the working folder to it and gives tests plain SQL
 * access to its data. The constructor writes the prompt and the settings, then creates either a
 * SQLite file or a database on the shared PostgreSQL server; the SQL helpers afterwards work from
 * the resulting data path. The default engine is one process-wide variable, which EngineScope
 * changes for a while.
 */
#include "support/fixture.h"
#include "platform/wave.h"
#include "startup/User.h"
#include "store/database.h"
#include "store/recordset.h"
#include "support/pgserver.h"
#include <QFile>
#include <cmath>
#include <gtest/gtest.h>

namespace testsupport {

namespace {

Engine engine_in_use = Engine::SQLite;

} // namespace

Engine default_engine() {
    return engine_in_use;
}

// The old value is saved in the initialiser, before the body overwrites it. Nested scopes must end
// in reverse order, or an inner engine would outlive its scope.
EngineScope::EngineScope(Engine engine) : outer_(engine_in_use) {
    engine_in_use = engine;
}

EngineScope::~EngineScope() {
    engine_in_use = outer_;
}

// GoogleTest builds test names from this text, so it must differ per engine and hold only letters,
// digits or underscores.
std::string engine_name(const ::testing::TestParamInfo<Engine>& info) {
    return info.param == Engine::PostgreSQL ? "PostgreSQL" : "SQLite";
}

TempInstall::TempInstall(int product_no, std::vector<store::NewUser> users, bool with_data,
                         Engine engine)
    : engine_(engine) {
    QDir root(dir_.path());
    root.mkpath("data");
    root.mkpath("prompts");
    wave::write_file(prompts() + "/greeting.wav", template_greeting());
    // Fictitious support endpoints of the installation.
    QFile settings(dir_.path() + "/notavo-install.ini");
    if (settings.open(QIODevice::WriteOnly)) settings.write(install_settings_text);
    settings.close();
    if (engine == Engine::SQLite) {
        data_path_ = dir_.path() + "/data/notavo.mdb";
        if (with_data) store::create_data_file(data_path_, product_no, users);
    } else {
        conninfo_ = PgServer::shared().create_database();
        data_path_ = store::server_path(conninfo_);
        if (with_data && !conninfo_.isEmpty())
            store::create_server_database(conninfo_, product_no, users);
        // This must follow the writing of the base settings above, because that open truncates the
        // file.
        append_install_settings("[Database]\nEngine=postgresql\nConnection=" + conninfo_ + "\n");
        // Tests that set User::data_path themselves find the prompts and the installation
        // settings as the start-up would have pointed them.
        User::server_install_folder = dir_.path();
    }
    old_cwd_ = QDir::currentPath();
    QDir::setCurrent(dir_.path());
}

wave::Sound TempInstall::template_greeting() {
    // Half a second of a quiet 300 Hz tone: 8 kHz, 16-bit, mono, as delivered templates are.
    wave::Sound s;
    s.sample_rate = 8000;
    s.channels = 1;
    s.bits = 16;
    // 4000 samples of 2 bytes make 8000 bytes, and 4000 / 8000 Hz is half a second; this size and
    // the loop bound must change together.
    s.data.resize(8000);
    auto* samples = reinterpret_cast<qint16*>(s.data.data());
    for (int i = 0; i < 4000; ++i)
        samples[i] = qint16(std::lround(2000 * std::sin(2 * M_PI * 300 * i / 8000.0)));
    return s;
}

void TempInstall::append_install_settings(const QString& text) const {
    QFile settings(dir_.path() + "/notavo-install.ini");
    if (!settings.open(QIODevice::WriteOnly | QIODevice::Append) ||
        settings.write(text.toUtf8()) < 0)
        ADD_FAILURE() << "could not add to notavo-install.ini";
}

TempInstall::~TempInstall() {
    // Leaves the folder before dir_ is destroyed, which happens after this body and removes the
    // folder.
    QDir::setCurrent(old_cwd_);
}

QVariant TempInstall::scalar(const QString& sql, const QVariantList& params) const {
    return Database::open(data_path())->scalar(sql, params);
}

void TempInstall::exec(const QString& sql, const QVariantList& params) const {
    Database::open(data_path())->exec(sql, params);
}

int TempInstall::count(const QString& sql, const QVariantList& params) const {
    // The query becomes a subquery, so it must not end in a semicolon; PostgreSQL may insist on
    // the alias.
    return scalar("select count(*) from (" + sql + ") as counted", params).toInt();
}

void TempInstall::refuse_changes(const QString& when, const QString& table) const {
    const QString name = QStringLiteral("refuse_%1_%2").arg(when, table);
    if (engine_ == Engine::SQLite) {
        exec(QStringLiteral("create trigger %1 before %2 on %3 begin select raise(abort, "
                            "'refused'); end")
                 .arg(name, when, table));
        return;
    }
    // A PostgreSQL trigger calls a function, so one is made under the same name, such as
    // refuse_delete_system. Triggers on both engines fire per row, so a statement that touches no
    // row is not refused.
    const QString error = PgServer::shared().exec(
        store::server_database(data_path_),
        QStringLiteral("create function %1() returns trigger language plpgsql as $$ begin raise "
                       "exception 'refused'; end $$; create trigger %1 before %2 on %3 for each "
                       "row execute function %1()")
            .arg(name, when, table));
    if (!error.isEmpty()) ADD_FAILURE() << "refuse_changes: " << error.toStdString();
}

QStringList TempInstall::column(const QString& sql, const QVariantList& params) const {
    QStringList values;
    Recordset rs(data_path(), sql, params);
    for (; !rs.at_end(); rs.move_next()) {
        const QVariant v = rs.field_at(0);
        values << (v.isValid() ? v.toString() : QStringLiteral("<null>"));
    }
    return values;
}

} // namespace testsupport
