#include "store/delivered.h"
#include "platform/error.h"
#include "store/convert.h"
#include "store/newuser.h"
#include "store/query.h"
#include "store/recordset.h"
#include "store/statement.h"
#include "store/voices.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <sqlite3.h>
#include <utility>

namespace store {

namespace {

constexpr int err_exists = 3204;
constexpr int sysgoschmin = 15;

using Fields = std::vector<std::pair<const char*, QVariant>>;

// Goes through the caller's connection, so the row belongs to the transaction open on it and
// disappears if that is rolled back.
void add_row(const std::shared_ptr<Database>& db, const QString& table, const Fields& fields) {
    Recordset rs(db, table);
    rs.add_new();
    for (const auto& [name, value] : fields)
        rs.set(name, value);
    rs.update();
}

void write_delivered_rows(const std::shared_ptr<Database>& db, int product_no,
                          const std::vector<NewUser>& users) {
    // Ids run 1, 2, 3 in table order and 3 is internet mail: the windows rely on both.
    const std::pair<const char*, int> mail_systems[] = {
        {"Workgroup Mail", 1}, {"Microsoft Exchange", 2}, {"Internet Mail (POP3/SMTP)", 3},
        {"EUDORA Mail", 1},    {"Profile Mail", 2},
    };
    // Counts up with the list, so the order of the entries decides their ids: the third gets 3,
    // the number that defemailserviceid and each user's emailserviceid refer to. Add new entries
    // at the end.
    int id = 1;
    for (const auto& [name, type] : mail_systems)
        add_row(db, "emailservice", {{"id", id++}, {"description", name}, {"type", type}});

    // A voice's place in table order is the number users store.
    for (const QString& voice : voice_names())
        add_row(db, "voicetype", {{"description", voice}});

    add_row(db, "pagerservice",
            {{"description", "Demo Paging Service"},
             {"phone", "555-0199"},
             {"password", ""},
             {"baud", "2400"},
             {"databits", "8"},
             {"parity", "NONE"},
             {"stopbits", "1"},
             {"protocal", "-1"}});

    add_row(
        db, "msgfiles",
        {{"id", 181},
         {"text01", "Thank you for calling Notavo!  Please leave your message after the tone."}});
    add_row(db, "msgfiles",
            {{"id", 184}, {"text01", "Thank you.  Your message has been recorded."}});

    const QVariant first_user = users.empty() ? QVariant() : QVariant(users.front().id);
    // Alerts go to the first supervisor, or to the first user when there is none. With users 4 (no
    // supervisor) and 7 (supervisor), sysPeopleID is 4 and alertidname is 7; with no users both
    // are Null.
    QVariant alert = first_user;
    for (const auto& user : users) {
        if (user.supervisor) {
            alert = user.id;
            break;
        }
    }
    add_row(db, "system",
            {{"productno", product_no},
             {"sysgofax", true},
             {"sysgopager", true},
             {"sysgocallfwd", true},
             {"sysgoemailfwd", true},
             {"sysgosch", true},
             {"sysgovmail", true},
             {"sysgofaxatt", true},
             {"sysfaxattlist", ".doc;.txt;"},
             {"sysgoschmin", sysgoschmin},
             {"sysphonenumber", "555-0100"},
             {"sysfaxareacode", "555"},
             {"sysfaxlocalprefix", ""},
             {"sysfaxlongprefix", "1"},
             {"sysfaxcommport", "1"},
             {"sysportcommnumber", "1"},
             {"sysintphonerings", "4"},
             {"sysintOCall_getsubject", false},
             {"sysintOcall_getID", true},
             {"sysPeopleID", first_user},
             {"alertidname", alert}, // Null: nobody chosen yet
             {"nextpeopleid", 100},
             {"defCompany", ""},
             {"defAddress1", ""},
             {"defAddress3", ""},
             {"defPhone", ""},
             {"defFax", ""},
             {"defPassword", "3861"},
             {"defemailserviceid", 3},
             {"defpagerserviceid", 1},
             {"defvoicetypeid", 0},
             {"defpagerenable", false},
             {"deffaxenable", false}});
}

void write_user(const std::shared_ptr<Database>& db, const NewUser& user) {
    add_row(db, "people",
            {{"id", user.id},
             {"description", user.name},
             {"password", user.pin},
             {"supervisor", user.supervisor},
             {"tuidescription", conv_name(user.name)},
             {"emailserviceid", 3},
             {"voicetypeid", 0},
             {"faxenable", true},
             {"faxsendenable", true},
             {"pagerenable", true},
             {"pagersendenable", true},
             {"callsendenable", true},
             {"emailsendenable", true},
             {"pagertype", 0},
             {"polling", true},
             {"leavemsg", ""}});
    SeedOptions seed;
    // The same constant as the system row's sysgoschmin, so a new user starts with the system's
    // value.
    seed.pollmin = sysgoschmin;
    write_seed_rows(*db, user.id, seed);
}

// Takes the new file away again unless the maker finished.
class NewFile {
  public:
    explicit NewFile(QString path) : path_(std::move(path)) {}
    // Also removes the files SQLite may keep beside the database; a leftover journal or log could
    // otherwise be taken for part of a later file of the same name.
    ~NewFile() {
        if (kept_) return;
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            QFile::remove(path_ + suffix);
    }
    void keep() { kept_ = true; }

  private:
    QString path_;
    bool kept_ = false;
};

void make_schema(const QString& path) {
    sqlite3* raw = nullptr;
    // Opened without the create flag: the caller has already made the file, and SQLite takes an
    // empty file for an empty database.
    int rc =
        sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    char* message = nullptr;
    // Must run before BEGIN, since SQLite cannot switch to WAL inside a transaction.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(raw, "PRAGMA journal_mode=WAL", nullptr, nullptr, &message);
    if (rc == SQLITE_OK) {
        // One transaction around the whole script: if a statement fails, COMMIT is not reached and
        // closing the connection rolls the tables back.
        const QByteArray script = QByteArray("BEGIN;") + schema_sql() + "COMMIT;";
        rc = sqlite3_exec(raw, script.constData(), nullptr, nullptr, &message);
    }
    // Copied before the message is freed. A failure to open leaves no message, so the text for the
    // result code is used.
    const QString detail =
        message ? QString::fromUtf8(message) : QString::fromUtf8(sqlite3_errstr(rc));
    sqlite3_free(message);
    sqlite3_close_v2(raw);
    if (rc != SQLITE_OK)
        throw AppError(err::General, QStringLiteral("Couldn't create '%1': %2").arg(path, detail));
}

// The schema's tables, in the order it makes them.
QStringList schema_tables() {
    static const QRegularExpression table(QStringLiteral(R"(CREATE TABLE (\w+))"));
    QStringList names;
    auto it = table.globalMatch(QString::fromLatin1(schema_sql()));
    while (it.hasNext())
        names << it.next().captured(1);
    return names;
}

// A value of the file as the server's column takes it. SQLite keeps what a writer gave in
// whatever form (the text "true" in a yes/no field, "1/1/96" in a date field); the server
// takes only the stored forms, so those are converted as the store converts on storing.
// Values already in their form are copied as they are.
QVariant copied_value(const QVariant& raw, ColumnKind kind) {
    if (raw.typeId() != QMetaType::QString) {
        const bool number =
            raw.typeId() == QMetaType::LongLong || raw.typeId() == QMetaType::Double;
        if (kind == ColumnKind::DateTime && number) return to_stored(raw, kind);
        return raw;
    }
    const QString text = raw.toString();
    switch (kind) {
    case ColumnKind::DateTime: {
        const QByteArray bytes = text.toLatin1();
        if (detail::fast_stored_datetime(reinterpret_cast<const unsigned char*>(bytes.constData()),
                                         int(bytes.size())))
            return raw;
        break;
    }
    case ColumnKind::YesNo:
    case ColumnKind::Integer:
    case ColumnKind::Long:
    case ColumnKind::Counter:
        break;
    default:
        return raw;
    }
    try {
        return to_stored(from_stored(raw, kind), kind);
    } catch (const AppError&) {
        return raw; // the server refuses it, and the copy with it
    }
}

// Writes the schema into a server database that has no tables yet (inside tx).
void make_server_schema(Database& db, const QString& conninfo) {
    const qlonglong tables =
        db.scalar("SELECT count(*) FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n "
                  "ON n.oid = c.relnamespace WHERE n.nspname = current_schema() "
                  "AND c.relkind IN ('r', 'p', 'v', 'm', 'f')")
            .toLongLong();
    if (tables > 0)
        throw AppError(err_exists,
                       QStringLiteral("The database '%1' on the server %2 already holds tables; "
                                      "it was not changed.")
                           .arg(server_database(conninfo), server_host(conninfo)));
    db.exec_script(pg_schema_sql());
}

} // namespace

void create_server_database(const QString& conninfo, int product_no,
                            const std::vector<NewUser>& users) {
    auto db = Database::open_empty_server(conninfo);
    Transaction tx(*db);
    make_server_schema(*db, conninfo);
    write_delivered_rows(db, product_no, users);
    for (const auto& user : users)
        write_user(db, user);
    tx.commit();
}

std::vector<std::pair<QString, int>> copy_data_file(const QString& file, const QString& conninfo,
                                                    QStringList* not_copied) {
    if (is_server_path(file))
        throw AppError(err::InvalidPath,
                       QStringLiteral("'%1' isn't a valid path.").arg(redacted(file)));
    auto from = Database::open(file);
    auto to = Database::open_empty_server(conninfo);
    std::vector<std::pair<QString, int>> copied;
    Transaction tx(*to);
    make_server_schema(*to, conninfo);
    for (const QString& table : schema_tables()) {
        QStringList names;
        QString counter;
        for (const QString& column : to->columns(table))
            if (to->column_kind(table, column) == ColumnKind::Counter) counter = column;
        for (const QString& column : from->columns(table)) {
            if (to->find_column(table, column))
                names << column;
            else if (not_copied)
                *not_copied << table + '.' + column;
        }
        int rows = 0;
        if (!names.isEmpty()) {
            QStringList quoted, marks;
            for (const QString& name : names) {
                quoted << detail::quote_identifier(name);
                marks << QStringLiteral("?");
            }
            // A table without a counter keeps SQLite's row ids: they give the table's order.
            const QString key = counter.isEmpty() ? QStringLiteral("rowid") : QString();
            const QString insert =
                QStringLiteral("INSERT INTO %1 (%2%3) VALUES (%4%5)")
                    .arg(detail::quote_identifier(table), quoted.join(", "),
                         key.isEmpty() ? QString() : ", " + key, marks.join(", "),
                         key.isEmpty() ? QString() : QStringLiteral(", ?"));
            StatementLease read(*from,
                                QStringLiteral("SELECT rowid, %1 FROM %2 ORDER BY rowid")
                                    .arg(quoted.join(", "), detail::quote_identifier(table)));
            std::vector<ColumnKind> kinds;
            for (const QString& name : names)
                kinds.push_back(to->column_kind(table, name));
            detail::Statement::Step step;
            while ((step = read->step()) == detail::Statement::Step::Row) {
                StatementLease write(*to, insert);
                for (int i = 0; i < names.size(); ++i)
                    write->bind(i + 1, copied_value(read->raw(i + 1), kinds[std::size_t(i)]));
                if (!key.isEmpty()) write->bind(int(names.size()) + 1, read->raw(0));
                write->run("copy " + table);
                ++rows;
            }
            if (step == detail::Statement::Step::Failed) throw read->failure("copy " + table);
        }
        // Counters go on after the highest value the file ever gave, as SQLite's would.
        const QString key = counter.isEmpty() ? QStringLiteral("rowid") : counter;
        qlonglong top = to->scalar(QStringLiteral("SELECT max(%1) FROM %2")
                                       .arg(key.toLower(), detail::quote_identifier(table)))
                            .toLongLong();
        if (!counter.isEmpty()) {
            try {
                top = std::max(
                    top, from->scalar("SELECT seq FROM sqlite_sequence WHERE name = ?", {table})
                             .toLongLong());
            } catch (const AppError&) {
                // A file without any counter row yet has no sqlite_sequence.
            }
        }
        to->exec(QStringLiteral("SELECT setval(pg_get_serial_sequence(?, ?), ?, ?)"),
                 {table.toLower(), key.toLower(), std::max<qlonglong>(top, 1),
                  top > 0 ? QStringLiteral("true") : QStringLiteral("false")});
        copied.emplace_back(table, rows);
    }
    tx.commit();
    return copied;
}

void create_data_file(const QString& path, int product_no, const std::vector<NewUser>& users) {
    const QFileInfo info(path);
    const AppError invalid(err::InvalidPath, QStringLiteral("'%1' isn't a valid path.").arg(path));
    // A folder is tested here, before the test for existing files, so it is reported as an invalid
    // path and not as an existing database.
    if (path.trimmed().isEmpty() || path.endsWith('/') || info.isDir()) throw invalid;
    const AppError exists(err_exists, QStringLiteral("Database '%1' already exists.").arg(path));
    // exists() follows a link to its target, so a link that points nowhere is caught only by
    // isSymLink().
    if (info.exists() || info.isSymLink()) throw exists;
    if (!info.absoluteDir().exists()) throw invalid;

    QFile file(path);
    // NewOnly: a file that appears meanwhile is never overwritten.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        // Asks the file system afresh, to tell a file that has just appeared from a folder that
        // cannot be written.
        if (QFileInfo::exists(path)) throw exists;
        throw AppError(err::CouldNotOpen, QStringLiteral("Couldn't create '%1'.").arg(path));
    }
    file.close();
    // Created only once this call has made the file itself, so the guard cannot delete a file that
    // was there before.
    NewFile guard(path);
    make_schema(path);
    {
        // The inner block closes this connection before the guard runs. On an exception the
        // transaction rolls back first, then the database is let go, and then the files are
        // removed.
        auto db = Database::open(path);
        Transaction tx(*db);
        write_delivered_rows(db, product_no, users);
        for (const auto& user : users)
            write_user(db, user);
        tx.commit();
    }
    guard.keep();
}

} // namespace store
