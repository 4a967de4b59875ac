/*
 * Keeps the people table in step with the five tables whose rows hang on its text id. Creating,
 * deleting and renaming a user each run in a Transaction, so leaving before commit writes nothing.
 * Delete and rename walk the same table list. The supervisor rule is judged apart from
 * delete_user, which does not check it.
 */
#include "store/people.h"
#include "platform/error.h"
#include "store/recordset.h"
#include "store/rowinsert.h"
#include "store/statement.h"
#include "store/systemrow.h"
#include <QSet>

namespace store {

// A table missing from this list would keep rows under a deleted or former id. The names are
// pasted into SQL text, so they must be fixed identifiers.
const std::vector<std::pair<QString, QString>>& user_row_tables() {
    static const std::vector<std::pair<QString, QString>> tables = {
        {QStringLiteral("SchInterval"), QStringLiteral("Peopleid")},
        {QStringLiteral("SchOnce"), QStringLiteral("peopleid")},
        {QStringLiteral("peoplefilter"), QStringLiteral("peopleid")},
        {QStringLiteral("peoplesubject"), QStringLiteral("peopleid")},
        {QStringLiteral("peoplelist"), QStringLiteral("peopleid")},
    };
    return tables;
}

// A null except_id asks about every row. Any other value, even an empty one, leaves out the row
// with exactly that id, so a user being edited does not collide with itself.
bool id_in_use(Database& db, const QString& id, const QString& except_id) {
    // Bound as text, so "012" and "12" are different ids.
    if (except_id.isNull())
        return db.scalar(QStringLiteral("SELECT count(*) FROM people WHERE id = ?"), {id}).toInt() >
               0;
    return db.scalar(QStringLiteral("SELECT count(*) FROM people WHERE id = ? AND id <> ?"),
                     {id, except_id})
               .toInt() > 0;
}

// With 100, 101 and 103 stored, a start of 100 gives "102". Ids are compared as text, so a stored
// "0102" does not block 102. Nothing is reserved by asking.
QString free_people_id(Database& db, qint64 from) {
    QSet<QString> used;
    {
        StatementLease lease(db, QStringLiteral("SELECT id FROM people"));
        while (lease->step() == detail::Statement::Step::Row)
            used.insert(lease->text(0));
        lease->reset();
    }
    qint64 n = from;
    while (used.contains(QString::number(n)))
        ++n;
    return QString::number(n);
}

void read_people_names(Database& db, std::vector<PersonName>& out) {
    StatementLease lease(db, QStringLiteral("SELECT id, description FROM people"));
    detail::Statement* st = lease.get();
    detail::Statement::Step step;
    while ((step = st->step()) == detail::Statement::Step::Row) {
        PersonName row{st->text(0), std::nullopt};
        if (!st->is_null(1)) row.description = st->text(1);
        out.push_back(std::move(row));
    }
    if (step == detail::Statement::Step::Failed) {
        // Taken before the reset, while the statement still stands at the failed step.
        const AppError failure = st->failure(QStringLiteral("people"));
        st->reset();
        throw failure;
    }
    st->reset();
}

int supervisors_besides(Database& db, const QString& except_id) {
    return db
        .scalar(QStringLiteral("SELECT count(*) FROM people WHERE supervisor <> 0 AND id <> ?"),
                {except_id})
        .toInt();
}

int supervisor_count(Database& db) {
    return db.scalar(QStringLiteral("SELECT count(*) FROM people WHERE supervisor <> 0")).toInt();
}

int user_count(Database& db) {
    return db.scalar(QStringLiteral("SELECT count(*) FROM people")).toInt();
}

// The order of the tests decides the answer: a user without the right gives None even when alone,
// and a lone supervisor gives OnlyUser rather than LastSupervisor.
SupervisorLoss supervisor_loss(Database& db, const QString& id) {
    // The same test of the flag as the count of the others.
    if (db.scalar(QStringLiteral("SELECT count(*) FROM people WHERE id = ? AND supervisor <> 0"),
                  {id})
            .toInt() == 0)
        return SupervisorLoss::None;
    if (user_count(db) <= 1) return SupervisorLoss::OnlyUser;
    if (supervisors_besides(db, id) == 0) return SupervisorLoss::LastSupervisor;
    return SupervisorLoss::None;
}

bool delete_user_keeping_a_supervisor(Database& db, const QString& id) {
    // Judgement and delete share this transaction; the one inside delete_user nests in it.
    // Returning false leaves it uncommitted.
    Transaction tx(db);
    if (supervisor_loss(db, id) != SupervisorLoss::None) return false;
    delete_user(db, id);
    tx.commit();
    return true;
}

void delete_user(Database& db, const QString& id) {
    Transaction tx(db);
    for (const auto& [table, column] : user_row_tables())
        db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, column), {id});
    db.exec(QStringLiteral("DELETE FROM people WHERE id = ?"), {id});
    tx.commit();
}

// Expects new_id to be free; it is not checked here.
void change_user_id(Database& db, const QString& old_id, const QString& new_id) {
    if (old_id == new_id) return;
    Transaction tx(db);
    db.exec(QStringLiteral("UPDATE people SET id = ? WHERE id = ?"), {new_id, old_id});
    for (const auto& [table, column] : user_row_tables())
        db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?").arg(table, column),
                {new_id, old_id});
    SystemRow sys(db);
    // Each reference is tested by itself, since both may name this user. Without a system row
    // there is nothing to change.
    if (sys.has_row()) {
        for (const char* field : {"alertidname", "sysPeopleID"})
            if (sys.text(field) == old_id) sys.set(field, new_id);
        sys.store();
    }
    tx.commit();
}

void create_user(Database& db, const UserFields& fields, const SeedOptions& seeds) {
    QString id, name;
    bool has_keypad = false;
    for (const auto& [field, value] : fields) {
        if (field.compare(QLatin1String("id"), Qt::CaseInsensitive) == 0) id = value.toString();
        if (field.compare(QLatin1String("description"), Qt::CaseInsensitive) == 0)
            name = value.toString();
        if (field.compare(QLatin1String("tuidescription"), Qt::CaseInsensitive) == 0)
            has_keypad = true;
    }
    if (id.isEmpty() || name.isEmpty())
        throw AppError(err::General, QStringLiteral("A new user needs an id and a name."));
    // A field named twice takes its last value, as a row set's fields do.
    QStringList names;
    QVariantList values;
    // With {"id", "7"} and {"ID", "8"} the row gets one column with "8". The scan above keeps the
    // last match too, so the seed rows go under the same id.
    const auto put = [&](const QString& field, const QVariant& value) {
        for (int i = 0; i < names.size(); ++i) {
            if (names[i].compare(field, Qt::CaseInsensitive) == 0) {
                values[i] = value;
                return;
            }
        }
        names << field;
        values << value;
    };
    for (const auto& [field, value] : fields)
        put(field, value);
    // A keypad field that was given counts even when its value is empty.
    if (!has_keypad) put(QStringLiteral("tuidescription"), conv_name(name));
    Transaction tx(db);
    RowInserter row(db, QStringLiteral("people"), names);
    row.insert(values);
    write_seed_rows(db, id, seeds);
    tx.commit();
}

} // namespace store
