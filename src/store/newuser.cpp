#include "store/newuser.h"
#include "store/recordset.h"

namespace store {

void write_seed_rows(Database& db, const QString& people_id, const SeedOptions& options) {
    // A user without their schedules is of no use to the server: all rows or none.
    Transaction tx(db);
    auto shared = db.shared_from_this();
    {
        Recordset rs(shared, QStringLiteral("SchInterval"));
        for (int n = -1; n <= 9; ++n) {
            rs.add_new();
            rs.set("schID", n);
            rs.set("Peopleid", people_id);
            rs.set("schdname", QStringLiteral("Schedule ") + QString::number(n));
            for (const char* day : {"mon", "tue", "wed", "thu", "fri"})
                rs.set(day, true);
            rs.set("starttime", QStringLiteral("12:00 AM"));
            rs.set("endtime", QStringLiteral("11:45 PM"));
            rs.set("Startdate", QStringLiteral("01/01/96"));
            rs.set("enddate", QStringLiteral("12/31/99"));
            rs.set("active", false);
            rs.set("pagersend", options.pagersend);
            if (options.write_onhold) rs.set("onhold", false);
            if (options.pollmin) rs.set("pollmin", *options.pollmin);
            rs.update();
        }
    }
    {
        Recordset rs(shared, QStringLiteral("peoplefilter"));
        rs.add_new();
        rs.set("peopleid", people_id);
        rs.set("sender", any_originator);
        rs.set("subjects", QStringLiteral("URGENT"));
        rs.set("allemails", false);
        rs.update();
    }
    tx.commit();
}

QString conv_name(const QString& name) {
    // ITU-T E.161: ABC 2, DEF 3, GHI 4, JKL 5, MNO 6, PQRS 7, TUV 8, WXYZ 9.
    static const char keys[] = "22233344455566677778889999";
    QString digits;
    for (QChar c : name) {
        const char16_t u = c.toUpper().unicode();
        if (u >= 'A' && u <= 'Z') digits += QChar(keys[u - 'A']);
    }
    return digits;
}

} // namespace store
