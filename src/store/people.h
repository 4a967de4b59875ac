#pragma once
// The rules of the user table: ids are text and unique, a user's rows in other tables hang
// on that text, at least one user keeps the supervisor right.
#include "store/database.h"
#include "store/newuser.h"
#include <QString>
#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

namespace store {

// The tables that keep rows for a user under its id (as text), with the column that holds it.
const std::vector<std::pair<QString, QString>>& user_row_tables();

// A row other than except_id's has this id (compared as stored text).
bool id_in_use(Database& db, const QString& id, const QString& except_id = {});
// The first number from `from` on that no row has as its id (the ids read in one query).
QString free_people_id(Database& db, qint64 from);
// A user's id and name as the list of users shows them (no name for a Null one).
struct PersonName {
    QString id;
    std::optional<QString> description;
};
// Every user's id and name in one reused query, appended to `out` as read: rows read before
// a failure stay there, and the failure goes on to the caller.
void read_people_names(Database& db, std::vector<PersonName>& out);

// Users with the supervisor right, less the one with except_id.
int supervisors_besides(Database& db, const QString& except_id);
int supervisor_count(Database& db);
int user_count(Database& db);

// What taking the supervisor right from the user (or the user itself) would leave: nothing
// lost when the user does not hold it or another user does. Asked inside the write
// transaction that takes it, the answer holds until that write commits, whatever another
// workstation does meanwhile.
enum class SupervisorLoss { None, OnlyUser, LastSupervisor };
SupervisorLoss supervisor_loss(Database& db, const QString& id);
// Deletes the user as delete_user does, unless it is the last holder of the supervisor right
// (then nothing is written and the answer is false); judged inside the delete's transaction.
bool delete_user_keeping_a_supervisor(Database& db, const QString& id);

// Removes the user's row and every row kept for it, in one transaction (a savepoint of the
// caller's): a later holder of the id inherits nothing.
void delete_user(Database& db, const QString& id);
// Gives the user a new id: its row, its rows in other tables and the system row's references
// (alertidname, sysPeopleID), in one transaction (a savepoint of the caller's).
void change_user_id(Database& db, const QString& old_id, const QString& new_id);

// A new user's fields by column name; "id" and "description" are required.
using UserFields = std::vector<std::pair<QString, QVariant>>;
// Writes the user's row with its keypad digits (unless given) and its seed rows, as one
// savepoint of the caller's transaction (or a transaction of its own). No greeting file.
void create_user(Database& db, const UserFields& fields, const SeedOptions& seeds);

} // namespace store
