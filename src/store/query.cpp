#include "store/query.h"
#include <QRegularExpression>
#include <type_traits>

namespace store::detail {

namespace {

QChar as_qchar(QChar c) {
    return c;
}
QChar as_qchar(QLatin1Char c) {
    return QChar(c);
}

// Names that compare equal must fold to the same units here; otherwise a lookup would start
// probing at the wrong slot.
char16_t folded(QChar c) {
    const char16_t u = c.unicode();
    if (u < 128) return (u >= 'A' && u <= 'Z') ? char16_t(u + ('a' - 'A')) : u;
    return c.toCaseFolded().unicode();
}

// Case-folded hash of a name from its length and three of its characters: a table's forty
// names spread well enough, and a lookup costs the same for long names as for short ones.
template <typename View> std::size_t folded_hash(View name) {
    const auto n = std::size_t(name.size());
    // An empty name has no characters to index, so it must leave before the reads below.
    if (n == 0) return 0;
    const std::size_t first = folded(as_qchar(name[0]));
    // For "pin" the length is 3 and the positions are 0, 1 and 2; a one-letter name uses its
    // letter three times. The result covers the full range, and the callers mask it to the table
    // size.
    const std::size_t middle = folded(as_qchar(name[qsizetype(n / 2)]));
    const std::size_t last = folded(as_qchar(name[qsizetype(n - 1)]));
    return (n * 0x9E3779B1u) ^ (first * 31) ^ (middle * 1031) ^ (last * 65537);
}

// Without an alias, SQLite may report rowid under the name of the table's INTEGER PRIMARY KEY
// column.
const QString rowid_alias = QStringLiteral("notavo_rowid");

} // namespace

Columns::Columns(std::vector<QString> names, std::vector<ColumnKind> kinds, int rowid)
    : names_(std::move(names)), kinds_(std::move(kinds)), rowid_(rowid) {
    // The size is a power of two, so a mask can replace the modulo, and at least twice the number
    // of names, so a free slot is left to end each probe. Fourteen names go from 8 through 16 to
    // 32 slots.
    std::size_t size = 8;
    while (size < names_.size() * 2)
        size *= 2;
    slots_.assign(size, 0);
    for (std::size_t i = 0; i < names_.size(); ++i) {
        std::size_t at = folded_hash(QStringView(names_[i])) & (size - 1);
        bool taken = false;
        while (slots_[at] != 0) {
            // "SELECT *" over a join may give a name twice; the first one wins.
            if (QStringView(names_[std::size_t(slots_[at] - 1)])
                    .compare(names_[i], Qt::CaseInsensitive) == 0) {
                taken = true;
                break;
            }
            // Steps to the next slot and wraps from the last one to 0.
            at = (at + 1) & (size - 1);
        }
        // A repeated name gets no slot: its column can be reached by index but not by name.
        if (!taken) slots_[at] = int(i) + 1;
    }
}

namespace {

// Names are ASCII nearly always; comparing them by hand is much cheaper than Qt's general
// case-insensitive compare. 1 same, 0 not, -1 for a name beyond ASCII (Qt's compare decides;
// it folds one code unit at a time, so a difference between two ASCII units settles it).
template <typename Char> int ascii_same(const QString& column, const Char* b, qsizetype n) {
    if (column.size() != n) return 0;
    const QChar* a = column.constData();
    for (qsizetype i = 0; i < n; ++i) {
        char16_t x = a[i].unicode();
        // Plain char may be signed; without the unsigned step a byte such as 0xE9 would widen to
        // 0xFFE9 and pass for another character.
        auto y = char16_t(std::make_unsigned_t<Char>(b[i]));
        if (x >= 128 || y >= 128) return -1;
        if (x >= 'A' && x <= 'Z') x = char16_t(x + 32);
        if (y >= 'A' && y <= 'Z') y = char16_t(y + 32);
        if (x != y) return 0;
    }
    return 1;
}

const char16_t* units(QStringView name) {
    return name.utf16();
}
const char* units(QLatin1StringView name) {
    return name.data();
}

// The fast comparison settles ASCII names; only its -1 reaches Qt's slower one.
template <typename View> bool same_name(const QString& column, View name) {
    const int same = ascii_same(column, units(name), name.size());
    if (same >= 0) return same == 1;
    return QStringView(column).compare(name, Qt::CaseInsensitive) == 0;
}

} // namespace

template <typename View> int Columns::find_in(View name) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = folded_hash(name) & mask;
    // Slots are never freed after construction, so the first free one proves the name absent.
    while (slots_[at] != 0) {
        const int index = slots_[at] - 1;
        if (same_name(names_[std::size_t(index)], name)) return index;
        at = (at + 1) & mask;
    }
    return -1;
}

// The template body lives in this source file only, so callers elsewhere go through these two
// overloads.
int Columns::find(QStringView name) const {
    return find_in(name);
}

int Columns::find(QLatin1StringView name) const {
    return find_in(name);
}

// An embedded quote is doubled: a"b becomes "a""b".
QString quote_identifier(const QString& name) {
    QString quoted = name;
    quoted.replace('"', QStringLiteral("\"\""));
    return '"' + quoted + '"';
}

// The order of the tests matters: exact names come first, the loose "contains" tests last.
// VARCHAR(50) passes them all until CHAR makes it Text.
ColumnKind kind_of_declared_type(const QString& declared, bool primary_key) {
    const QString t = declared.trimmed().toUpper();
    if (t.isEmpty()) return ColumnKind::Other;
    // Only the exact type INTEGER as primary key is SQLite's row id; without the key it falls
    // through to Integer below.
    if (t == "INTEGER" && primary_key) return ColumnKind::Counter;
    if (t == "LONGTEXT" || t == "MEMO") return ColumnKind::LongText;
    if (t == "YESNO" || t == "BOOLEAN" || t == "BIT") return ColumnKind::YesNo;
    if (t == "DATETIME" || t == "DATE" || t == "TIME") return ColumnKind::DateTime;
    // Must precede the INT test, which LONGINT and BIGINT would also satisfy.
    if (t == "LONGINT" || t == "LONG" || t == "BIGINT") return ColumnKind::Long;
    if (t.contains("INT")) return ColumnKind::Integer;
    if (t.contains("CHAR") || t.contains("TEXT") || t.contains("CLOB")) return ColumnKind::Text;
    return ColumnKind::Other;
}

QueryPlan plan_query(const QString& query) {
    static const QString ident =
        QStringLiteral(R"((\[[^\]]+\]|"(?:[^"]|"")+"|`[^`]+`|[A-Za-z_][A-Za-z0-9_]*))");
    static const QRegularExpression table_alone(QStringLiteral(R"(^\s*)") + ident +
                                                    QStringLiteral(R"(\s*;?\s*$)"),
                                                QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression select_star(QStringLiteral(R"(^\s*select\s+\*\s+from\s+)") +
                                                    ident + QStringLiteral(R"((.*?)\s*;?\s*$)"),
                                                QRegularExpression::CaseInsensitiveOption |
                                                    QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression clause(QStringLiteral(R"(^(\s+(where|order)\b.*)?$)"),
                                           QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::DotMatchesEverythingOption);

    auto unquote = [](QString name) {
        if (name.startsWith('[') || name.startsWith('`')) return name.mid(1, name.size() - 2);
        if (name.startsWith('"')) return name.mid(1, name.size() - 2).replace("\"\"", "\"");
        return name;
    };

    QueryPlan plan;
    QString rest;
    bool single = false;
    if (auto m = table_alone.match(query); m.hasMatch() && m.captured(1).toLower() != "select") {
        plan.table = unquote(m.captured(1));
        single = true;
    } else if (auto s = select_star.match(query);
               s.hasMatch() && clause.match(s.captured(2)).hasMatch()) {
        plan.table = unquote(s.captured(1));
        rest = s.captured(2).trimmed();
        single = true;
    }
    if (single) {
        plan.quoted_table = quote_identifier(plan.table);
        const QString tail = rest.isEmpty() ? QString() : ' ' + rest;
        plan.run_sql = "SELECT *, rowid AS " + rowid_alias + " FROM " + plan.quoted_table + tail;
        plan.count_sql =
            "SELECT count(*) FROM (SELECT * FROM " + plan.quoted_table + tail + ") AS selected";
        plan.row_sql =
            "SELECT *, rowid AS " + rowid_alias + " FROM " + plan.quoted_table + " WHERE rowid = ?";
    } else {
        QString sql = query.trimmed();
        while (sql.endsWith(';'))
            sql.chop(1);
        plan.run_sql = sql;
        plan.count_sql = "SELECT count(*) FROM (" + sql + ") AS selected";
    }
    return plan;
}

} // namespace store::detail
