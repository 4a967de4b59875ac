/*
 * Writes the rows a new user starts with and spells names as keypad digits. The schedules and the
 * filter row go in under one transaction, committed only after the last insert. Each table has its
 * own inserter, whose column list fixes the order in which values must be given.
 */
#include "store/newuser.h"
#include "store/convert.h"
#include "store/rowinsert.h"
#include <QDateTime>

namespace store {

namespace {
using Fields = std::vector<std::pair<QString, QVariant>>;
} // namespace

void write_seed_rows(Database& db, const QString& people_id, const SeedOptions& options) {
    // A user without their schedules is of no use to the server: all rows or none.
    Transaction tx(db);
    {
        // The eleven schedules differ only in schID and schdname, the first two columns.
        Fields fixed = {{"Peopleid", people_id},
                        {"mon", true},
                        {"tue", true},
                        {"wed", true},
                        {"thu", true},
                        {"fri", true},
                        // 12:00 AM to 11:45 PM, 01/01/96 to 12/31/99.
                        {"starttime", QDateTime(time_only_date, QTime(0, 0))},
                        {"endtime", QDateTime(time_only_date, QTime(23, 45))},
                        {"Startdate", QDateTime(QDate(1996, 1, 1), QTime(0, 0))},
                        {"enddate", QDateTime(QDate(1999, 12, 31), QTime(0, 0))},
                        {"active", false},
                        {"pagersend", options.pagersend}};
        // An option that is not written is left out of the column list altogether, so the column
        // takes its default instead of an explicit value.
        if (options.write_onhold) fixed.emplace_back("onhold", false);
        if (options.pollmin) fixed.emplace_back("pollmin", *options.pollmin);
        QStringList names = {QStringLiteral("schID"), QStringLiteral("schdname")};
        for (const auto& field : fixed) names << field.first;
        RowInserter schedules(db, QStringLiteral("SchInterval"), names);
        QVariantList values(names.size());
        // The shared values are prepared once, before the loop. Slots 0 and 1 belong to schID and
        // schdname, so fixed field i lands in slot i + 2, matching the order of names.
        for (int i = 0; i < int(fixed.size()); ++i)
            values[i + 2] = schedules.stored(i + 2, fixed[std::size_t(i)].second);
        // Only the first two slots change per row: "Schedule -1" comes first, "Schedule 9" last.
        for (int n = -1; n <= 9; ++n) {
            values[0] = schedules.stored(0, n);
            values[1] = schedules.stored(1, QStringLiteral("Schedule ") + QString::number(n));
            schedules.insert_stored(values);
        }
    }
    RowInserter filter(db, QStringLiteral("peoplefilter"),
                       {QStringLiteral("peopleid"), QStringLiteral("sender"),
                        QStringLiteral("subjects"), QStringLiteral("allemails")});
    filter.insert({people_id, any_originator, QStringLiteral("URGENT"), false});
    tx.commit();
}

QString conv_name(const QString& name) {
    // ITU-T E.161: ABC 2, DEF 3, GHI 4, JKL 5, MNO 6, PQRS 7, TUV 8, WXYZ 9.
    static const char keys[] = "22233344455566677778889999";
    QString digits;
    for (QChar c : name) {
        const char16_t u = c.toUpper().unicode();
        // "Anna" gives 2662. A letter outside A-Z after upper-casing is skipped, so a name without
        // such letters gives an empty string.
        if (u >= 'A' && u <= 'Z') digits += QChar(keys[u - 'A']);
    }
    return digits;
}

} // namespace store
