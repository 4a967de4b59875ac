// notavo-newdata: writes a new delivered data file for an edition, optionally with users; or
// the same into an empty database on a PostgreSQL server; or copies a data file to a server.
#include "platform/error.h"
#include "store/database.h"
#include "store/delivered.h"
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <cstdio>
#include <functional>
#include <sys/stat.h>
#include <vector>

namespace {

void usage() {
    std::fputs("usage: notavo-newdata PATH --product N [--user NAME ID PIN [--supervisor]]...\n"
               "       notavo-newdata --postgres CONNINFO --product N [--user ...]...\n"
               "       notavo-newdata --copy-from FILE --postgres CONNINFO\n"
               "  Writes a new data file at PATH for product number N (500 Qira, 300 Dornet,\n"
               "  310 or any other number Velk). ID and PIN are digits. An existing file is\n"
               "  never overwritten.\n"
               "  --postgres writes the same tables and rows into an existing empty database on\n"
               "  a PostgreSQL server (a libpq connection string, without a password: libpq\n"
               "  reads it from ~/.pgpass or the file PGPASSFILE names). --copy-from copies\n"
               "  every row of the data file FILE there instead. A database that holds tables\n"
               "  is never changed.\n",
               stderr);
}

// Accepts 1 to max_length characters, each an ASCII digit, so digits of other scripts are refused.
// With a max_length of 4, "0042" passes while "" and "12345" do not.
bool digits_only(const QString& text, int max_length) {
    if (text.isEmpty() || text.size() > max_length) return false;
    for (QChar c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// Errors go to stderr, which leaves stdout to the lines that report finished work.
void print_error(const QString& text) {
    std::fprintf(stderr, "notavo-newdata: %s\n", text.toLocal8Bit().constData());
}

// Runs the maker's work; a failure is printed. Whether it succeeded.
bool run(const std::function<void()>& work) {
    // The AppError handler stands first so that its own text is printed even if the type also
    // derives from std::exception. Anything thrown that is neither passes through to the caller.
    try {
        work();
        return true;
    } catch (const AppError& e) {
        print_error(e.text());
    } catch (const std::exception& e) {
        print_error(QString::fromLocal8Bit(e.what()));
    }
    return false;
}

// The count is cast to int because %d does not match a std::size_t. One user prints as "1 user",
// none as "0 users".
void print_written(const QString& where, int product, std::size_t users) {
    std::printf("notavo-newdata: wrote %s (product %d, %d user%s)\n",
                where.toLocal8Bit().constData(), product, int(users), users == 1 ? "" : "s");
}

} // namespace

// Reads the whole command line before any work starts, so a bad argument leaves nothing half made.
// Then it either fills a server database, copies a file to one, or writes a new file. Exit status
// 2 means the arguments were refused, 1 that the work failed, 0 success or help.
int main(int argc, char** argv) {
    // The data file and the folders made for it are the account's own (0600, 0700): the data
    // folder's permissions are what protects the file.
    ::umask(077);
    std::vector<QString> args;
    for (int i = 1; i < argc; ++i)
        args.push_back(QString::fromLocal8Bit(argv[i]));

    QString path;
    QString conninfo;
    QString copy_from;
    // The flags record that an option was given, whatever its value: an empty connection string or
    // product 0 still counts. copy_from has no flag, so an empty value there is the same as
    // leaving the option out.
    bool have_conninfo = false;
    bool have_product = false;
    int product = 0;
    std::vector<store::NewUser> users;
    // Options that take values move i forward themselves; the value is taken as it stands, even if
    // it begins with "--". When --product or --postgres is repeated, the last one wins, while each
    // --user adds another user.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == "--help" || a == "-h") {
            usage();
            return 0;
        }
        if (a == "--postgres" || a == "--copy-from") {
            if (i + 1 >= args.size()) {
                print_error(a + " needs a value.");
                usage();
                return 2;
            }
            if (a == "--postgres") {
                conninfo = args[++i];
                have_conninfo = true;
            } else {
                copy_from = args[++i];
            }
        } else if (a == "--product") {
            bool ok = false;
            // With no value left, ok stays false, so a missing number and an unreadable one end in
            // the same message.
            if (i + 1 < args.size()) product = args[++i].toInt(&ok);
            if (!ok) {
                print_error("--product needs a number.");
                usage();
                return 2;
            }
            have_product = true;
        } else if (a == "--user") {
            // The last of the three values sits at i + 3, which must be a valid index: a --user at
            // index 4 needs at least 8 arguments.
            if (i + 3 >= args.size()) {
                print_error("--user needs NAME ID PIN.");
                usage();
                return 2;
            }
            store::NewUser user;
            user.name = args[i + 1];
            user.id = args[i + 2];
            user.pin = args[i + 3];
            i += 3;
            // --supervisor is recognised only directly after a PIN and applies to that user; in an
            // option's place it is refused as unexpected.
            if (i + 1 < args.size() && args[i + 1] == "--supervisor") {
                user.supervisor = true;
                ++i;
            }
            // The name is trimmed only for this test and kept as typed. ID and PIN stay strings,
            // so leading zeros survive.
            if (user.name.trimmed().isEmpty() || !digits_only(user.id, 9) ||
                !digits_only(user.pin, 4)) {
                print_error("a user needs a name, an ID of digits and a PIN of one to four "
                            "digits.");
                usage();
                return 2;
            }
            users.push_back(user);
        } else if (a.startsWith("--") || !path.isEmpty()) {
            print_error("unexpected argument '" + a + "'.");
            usage();
            return 2;
        } else {
            path = a;
        }
    }
    if (have_conninfo || !copy_from.isEmpty()) {
        // Creating needs a product and copying must not have one, hence the comparison:
        // --copy-from with --product gives false != true and is refused. Copying also takes no
        // users, and neither server form takes a PATH.
        if (!have_conninfo || !path.isEmpty() || (copy_from.isEmpty() != have_product) ||
            (!copy_from.isEmpty() && !users.empty())) {
            usage();
            return 2;
        }
        if (!store::conninfo_valid(conninfo)) {
            print_error("the --postgres value is not a connection string libpq reads.");
            return 2;
        }
        // A password on the command line is seen by every user of the machine.
        if (store::conninfo_has_password(conninfo)) {
            print_error("the connection string holds a password; keep it in the password file "
                        "(~/.pgpass or PGPASSFILE) instead.");
            return 2;
        }
        // Messages name the database and host rather than repeating the connection string.
        const QString where = "database '" + store::server_database(conninfo) + "' on the server " +
                              store::server_host(conninfo);
        if (copy_from.isEmpty()) {
            if (!run([&] { store::create_server_database(conninfo, product, users); })) return 1;
            print_written(where, product, users.size());
            return 0;
        }
        QStringList not_copied;
        std::vector<std::pair<QString, int>> copied;
        // The lambda fills copied and not_copied by reference; after a failure the return comes
        // before either is read.
        if (!run([&] { copied = store::copy_data_file(copy_from, conninfo, &not_copied); }))
            return 1;
        int total = 0;
        QStringList counts;
        // Builds the total and the per-table list together: tables a and b with 3 and 4 rows give
        // 7 and "a 3, b 4".
        for (const auto& [table, rows] : copied) {
            total += rows;
            counts << table + " " + QString::number(rows);
        }
        std::printf("notavo-newdata: copied %s to %s: %d rows (%s)\n",
                    QFileInfo(copy_from).absoluteFilePath().toLocal8Bit().constData(),
                    where.toLocal8Bit().constData(), total,
                    counts.join(", ").toLocal8Bit().constData());
        // Columns left behind are reported but do not count as a failure; the exit status is still
        // 0.
        if (!not_copied.isEmpty())
            std::printf("notavo-newdata: columns the server's tables do not have, not "
                        "copied: %s\n",
                        not_copied.join(", ").toLocal8Bit().constData());
        return 0;
    }
    if (path.isEmpty() || !have_product) {
        usage();
        return 2;
    }

    const QFileInfo info(path);
    // exists() follows links and is false for one whose target is missing, so isSymLink() is
    // needed to refuse a dangling link too.
    if (info.exists() || info.isSymLink()) {
        print_error("'" + path + "' already exists; it was not overwritten.");
        return 1;
    }
    // Makes all missing parent folders and also succeeds when the folder is already there. It
    // comes after the check above so that a refused path leaves no new folders.
    if (!QDir().mkpath(info.absolutePath())) {
        print_error("could not make the folder '" + info.absolutePath() + "'.");
        return 1;
    }
    if (!run([&] { store::create_data_file(path, product, users); })) return 1;
    print_written(info.absoluteFilePath(), product, users.size());
    return 0;
}
