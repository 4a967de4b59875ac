#include "store/prompts.h"

namespace store {

// Should an id occur more than once, the row with the lowest rowid is the one read.
QVariant read_prompt(Database& db, int id) {
    return db.scalar(QStringLiteral("SELECT text01 FROM msgfiles WHERE id = ? ORDER BY rowid LIMIT 1"),
                     {id});
}

void write_prompt(Database& db, int id, const QString& text) {
    const bool present =
        db.scalar(QStringLiteral("SELECT count(*) FROM msgfiles WHERE id = ?"), {id}).toInt() > 0;
    if (present)
        db.exec(QStringLiteral("UPDATE msgfiles SET text01 = ? WHERE id = ?"), {text, id});
    else
        db.exec(QStringLiteral("INSERT INTO msgfiles (id, text01) VALUES (?, ?)"), {id, text});
}

void write_prompts(Database& db, const QString& opening, const QString& closing) {
    Transaction transaction(db);
    write_prompt(db, opening_prompt_id, opening);
    write_prompt(db, closing_prompt_id, closing);
    transaction.commit();
}

} // namespace store
