/*
 * Runs SQL written for SQLite on a PostgreSQL server. The first part takes server paths and
 * connection strings apart. Then translate rewrites a statement's text, PgStatement prepares and
 * runs it, and PgConnection holds the libpq connection, the transaction state and the table
 * information the other two read. A failure goes through failure_of, statement_failed and error in
 * that order, because statement_failed sets the mark for a lost connection that error looks at. A
 * reconnection raises the generation, by which a statement knows that it must be prepared again.
 */
#include "store/pg_connection.h"
#include "platform/ui.h"
#include "store/convert.h"
#include "store/query.h"
#include <QRegularExpression>
#include <cstring>
#include <libpq-fe.h>

namespace store {

namespace {
const QString server_prefix = QStringLiteral("postgresql:");

// The keywords of a connection string, in order (empty when it does not parse).
std::vector<std::pair<QString, QString>> conninfo_options(const QString& conninfo) {
    std::vector<std::pair<QString, QString>> out;
    char* message = nullptr;
    PQconninfoOption* options = PQconninfoParse(conninfo.toUtf8().constData(), &message);
    // The message is freed unread, since a null list tells the caller enough. Freeing a null
    // message is allowed.
    PQfreemem(message);
    if (!options) return out;
    // libpq lists every keyword it knows, up to an entry with a null keyword. A null val means the
    // string did not set that one.
    for (PQconninfoOption* o = options; o->keyword; ++o)
        if (o->val) out.emplace_back(QString::fromUtf8(o->keyword), QString::fromUtf8(o->val));
    PQconninfoFree(options);
    return out;
}

// A keyword that is absent and one set to an empty value both give an empty text.
QString option(const QString& conninfo, const char* keyword) {
    for (const auto& [key, value] : conninfo_options(conninfo))
        if (key == QLatin1String(keyword)) return value;
    return {};
}
} // namespace

QString server_path(const QString& conninfo) {
    return server_prefix + conninfo;
}

bool is_server_path(const QString& path) {
    return path.startsWith(server_prefix);
}

QString server_conninfo(const QString& path) {
    return is_server_path(path) ? path.mid(server_prefix.size()) : QString();
}

// Checks the syntax and the keywords only; no server is contacted.
bool conninfo_valid(const QString& conninfo) {
    char* message = nullptr;
    PQconninfoOption* parsed = PQconninfoParse(conninfo.toUtf8().constData(), &message);
    PQfreemem(message);
    if (!parsed) return false;
    PQconninfoFree(parsed);
    return true;
}

// An empty password counts as well, because the keyword was given.
bool conninfo_has_password(const QString& conninfo) {
    for (const auto& [key, value] : conninfo_options(conninfo))
        if (key == QLatin1String("password")) return true;
    return false;
}

QString redacted(const QString& path_or_conninfo) {
    const bool path = is_server_path(path_or_conninfo);
    const QString conninfo = path ? server_conninfo(path_or_conninfo) : path_or_conninfo;
    QStringList kept;
    const auto options = conninfo_options(conninfo);
    // An empty string has no options and lands here too, as does error text from connect that does
    // not parse.
    if (options.empty()) {
        // Not a connection string libpq reads: drop anything that looks like a password.
        static const QRegularExpression secret(
            QStringLiteral(R"((password\s*=\s*)('(?:[^'\\]|\\.)*'|\S*))"),
            QRegularExpression::CaseInsensitiveOption);
        QString text = conninfo;
        text.replace(secret, QStringLiteral("\\1***"));
        static const QRegularExpression url_secret(QStringLiteral(R"((://[^:/@]*):[^@]*@)"));
        text.replace(url_secret, QStringLiteral("\\1@"));
        return path ? server_prefix + text : text;
    }
    for (const auto& [key, value] : options) {
        if (key == QLatin1String("password")) continue;
        QString v = value;
        // Backslashes are doubled first. The other way round, the backslash put before a quote
        // would be doubled too.
        v.replace('\\', QStringLiteral("\\\\")).replace('\'', QStringLiteral("\\'"));
        // An empty value, one with a space and one that was escaped need quotes: it's becomes
        // 'it\'s'.
        if (v.isEmpty() || v.contains(' ') || v != value) v = '\'' + v + '\'';
        kept << key + '=' + v;
    }
    return path ? server_prefix + kept.join(' ') : kept.join(' ');
}

// libpq's defaults: the database named like the user, the environment's server.
QString server_database(const QString& path) {
    const QString conninfo = is_server_path(path) ? server_conninfo(path) : path;
    QString db = option(conninfo, "dbname");
    if (db.isEmpty()) db = option(conninfo, "user");
    if (db.isEmpty()) db = qEnvironmentVariable("PGDATABASE");
    return db;
}

// The port is added only when the string names one: "host=db port=5433" gives "db:5433", while
// "host=db" gives "db".
QString server_host(const QString& path) {
    const QString conninfo = is_server_path(path) ? server_conninfo(path) : path;
    QString host = option(conninfo, "host");
    if (host.isEmpty()) host = option(conninfo, "hostaddr");
    if (host.isEmpty()) host = qEnvironmentVariable("PGHOST");
    if (host.isEmpty()) host = QStringLiteral("localhost");
    if (host.startsWith('/')) return host; // a socket folder
    const QString port = option(conninfo, "port");
    return port.isEmpty() ? host : host + ':' + port;
}

} // namespace store

namespace store::detail {

namespace {

constexpr int err_connection_lost = err::ConnectionLost;
constexpr int err_null_key = 3058;
// The installation's writer lock: one key for every workstation of the database.
constexpr const char* lock_key = "7809644097925615";

// Space also covers comments. Quoted holds the bare name without its quotes; the other tokens keep
// their text as written.
enum class TokenType { Word, Quoted, String, Param, Space, Other };
struct Token {
    TokenType type;
    QString text;
};

// Splits the text so that a rewrite cannot touch the inside of a literal: in SELECT 'a?b', ? only
// the second question mark is a Param. Nothing is checked, and a literal or name left open runs to
// the end of the text.
std::vector<Token> tokenize(const QString& sql) {
    std::vector<Token> out;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    auto push = [&](TokenType type, qsizetype from, qsizetype to) {
        out.push_back({type, sql.mid(from, to - from)});
    };
    while (i < n) {
        const QChar c = sql[i];
        const qsizetype start = i;
        if (c.isSpace()) {
            while (i < n && sql[i].isSpace())
                ++i;
            push(TokenType::Space, start, i);
        } else if (c == '\'') {
            ++i;
            while (i < n) {
                if (sql[i] == '\'') {
                    // A doubled quote belongs to the literal, so 'it''s' stays one token.
                    if (i + 1 < n && sql[i + 1] == '\'') {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            push(TokenType::String, start, i);
        } else if (c == '"' || c == '[' || c == '`') {
            const QChar close = c == '[' ? QChar(']') : c;
            ++i;
            QString name;
            while (i < n) {
                if (sql[i] == close) {
                    if (c == '"' && i + 1 < n && sql[i + 1] == '"') {
                        name += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                name += sql[i++];
            }
            out.push_back({TokenType::Quoted, name});
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            while (i < n && sql[i] != '\n')
                ++i;
            push(TokenType::Space, start, i);
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            i += 2;
            while (i + 1 < n && !(sql[i] == '*' && sql[i + 1] == '/'))
                ++i;
            // In an unclosed comment i + 2 would lie past the end of the text.
            i = std::min(n, i + 2);
            push(TokenType::Space, start, i);
        } else if (c == '?') {
            ++i;
            while (i < n && sql[i].isDigit())
                ++i;
            push(TokenType::Param, start, i);
        } else if (c.isLetter() || c == '_') {
            while (i < n && (sql[i].isLetterOrNumber() || sql[i] == '_' || sql[i] == '$'))
                ++i;
            push(TokenType::Word, start, i);
        } else {
            // One character per token: >= and 12 each become two. As translate copies them one
            // after the other, they come out unchanged.
            ++i;
            push(TokenType::Other, start, i);
        }
    }
    return out;
}

// The server folds unquoted names to lower case, so a table made as People is found as "people".
// Quoting the name without lowering it would miss that table.
QString quoted(const QString& name) {
    QString q = name.toLower();
    q.replace('"', QStringLiteral("\"\""));
    return '"' + q + '"';
}

// Quoted names never match, so a column written as "order" is not taken for the keyword.
bool is_word(const Token& t, const char* word) {
    return t.type == TokenType::Word &&
           t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// This test and the three after it know the server's built-in types by their fixed oids. The oids
// are the same in every database.
bool is_text_type(Oid type) {
    return type == 25 || type == 1043 || type == 1042 || type == 19;
}
bool is_int_type(Oid type) {
    return type == 20 || type == 21 || type == 23 || type == 26;
}
bool is_float_type(Oid type) {
    return type == 700 || type == 701 || type == 1700;
}
bool is_datetime_type(Oid type) {
    return type == 1114 || type == 1184 || type == 1082 || type == 1083;
}

// Works on catalog names because yesno and longtext are no built-in types, and kind_of_oid cannot
// give them. Identity comes before the type: an int4 identity column is a Counter, not an Integer.
ColumnKind kind_of_pg_type(const QString& name, bool identity) {
    if (identity) return ColumnKind::Counter;
    if (name == QLatin1String("yesno")) return ColumnKind::YesNo;
    if (name == QLatin1String("longtext")) return ColumnKind::LongText;
    if (name == QLatin1String("text") || name == QLatin1String("varchar") ||
        name == QLatin1String("bpchar"))
        return ColumnKind::Text;
    if (name == QLatin1String("int2") || name == QLatin1String("int4")) return ColumnKind::Integer;
    if (name == QLatin1String("int8")) return ColumnKind::Long;
    if (name == QLatin1String("timestamp") || name == QLatin1String("timestamptz") ||
        name == QLatin1String("date") || name == QLatin1String("time"))
        return ColumnKind::DateTime;
    return ColumnKind::Other;
}

// The fallback for result columns without a known table column, such as expressions. It never
// gives Counter, YesNo or LongText.
ColumnKind kind_of_oid(Oid type) {
    if (is_text_type(type)) return ColumnKind::Text;
    if (type == 21 || type == 23) return ColumnKind::Integer;
    if (type == 20) return ColumnKind::Long;
    if (is_datetime_type(type)) return ColumnKind::DateTime;
    return ColumnKind::Other;
}

// Expects an optional minus followed by digits, as the server writes integers: "-12" goes through
// 1 and 12 and is negated at the end. An empty text, which libpq gives for a Null, comes out as 0.
qint64 parse_int(const char* s, int n) {
    qint64 v = 0;
    bool negative = false;
    int i = 0;
    if (i < n && s[i] == '-') {
        negative = true;
        ++i;
    }
    for (; i < n; ++i)
        v = v * 10 + (s[i] - '0');
    return negative ? -v : v;
}

// A result that frees itself.
struct Result {
    PGresult* r;
    explicit Result(PGresult* result) : r(result) {}
    ~Result() { PQclear(r); }
    // A second owner would clear the same result twice.
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
};

// libpq reports a null result as a fatal error, so a lost connection counts as a failure here.
bool succeeded(PGresult* r) {
    const auto status = PQresultStatus(r);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

} // namespace

// Statements that PgConnection runs or answers by itself return early with little more than their
// kind. The others are rebuilt token by token, with parameters numbered, names folded and rowid
// replaced. Looking up the table's key may itself query the server, and so may throw.
PgText translate(const QString& sql, PgConnection& pg) {
    PgText out;
    std::vector<Token> tokens = tokenize(sql);
    // Trailing semicolons are no part of the statement.
    while (!tokens.empty() &&
           (tokens.back().type == TokenType::Space ||
            (tokens.back().type == TokenType::Other && tokens.back().text == ";")))
        tokens.pop_back();
    // The checks look at neighbours through this list, so blanks and comments between two words do
    // not matter. The rebuilding below goes over all tokens and keeps them.
    std::vector<std::size_t> sig; // significant tokens
    for (std::size_t i = 0; i < tokens.size(); ++i)
        if (tokens[i].type != TokenType::Space) sig.push_back(i);
    if (sig.empty()) {
        out.sql = sql.toUtf8();
        return out;
    }
    const Token& first = tokens[sig[0]];
    const auto next_is = [&](std::size_t k, const char* word) {
        return k + 1 < sig.size() && is_word(tokens[sig[k + 1]], word);
    };
    // Words after BEGIN are dropped: BEGIN IMMEDIATE is a plain Begin, as begin() takes the
    // writers' lock in any case.
    if (is_word(first, "begin") || is_word(first, "end") ||
        (is_word(first, "commit") && sig.size() <= 2)) {
        out.kind = is_word(first, "begin") ? PgText::Kind::Begin : PgText::Kind::Commit;
        return out;
    }
    // ROLLBACK TO x and ROLLBACK TRANSACTION TO x only go back to a savepoint. They must not end
    // the transaction, so they fall through to Control.
    if (is_word(first, "rollback") && !next_is(0, "to") &&
        !(sig.size() > 2 && is_word(tokens[sig[2]], "to"))) {
        out.kind = PgText::Kind::Rollback;
        return out;
    }
    if (is_word(first, "savepoint") || is_word(first, "release") || is_word(first, "rollback")) {
        out.kind = PgText::Kind::Control;
    }
    // Only the bare call is caught, such as SELECT last_insert_rowid(), which is exactly four
    // significant tokens.
    if (is_word(first, "select") && sig.size() == 4 && tokens[sig[2]].text == "(" &&
        tokens[sig[3]].text == ")") {
        if (is_word(tokens[sig[1]], "last_insert_rowid")) {
            out.kind = PgText::Kind::LastId;
            out.read_only = true;
            return out;
        }
        if (is_word(tokens[sig[1]], "changes")) {
            out.kind = PgText::Kind::Changes;
            out.read_only = true;
            return out;
        }
    }
    out.read_only = is_word(first, "select") || is_word(first, "with") || is_word(first, "values");
    const bool insert = is_word(first, "insert");

    // The table the statement is about: the first one named after FROM, UPDATE or INTO.
    QString table;
    // INSERT INTO a SELECT x FROM b gives a. In SELECT x FROM (SELECT y FROM t) the first FROM is
    // followed by a bracket, so the search goes on and finds t.
    for (std::size_t k = 0; k + 1 < sig.size() && table.isEmpty(); ++k) {
        const Token& t = tokens[sig[k]];
        if (is_word(t, "from") || is_word(t, "update") || is_word(t, "into")) {
            const Token& name = tokens[sig[k + 1]];
            if (name.type == TokenType::Word || name.type == TokenType::Quoted) table = name.text;
        }
    }
    QString key;
    // The key is the table's identity column and stands in for SQLite's rowid. Without one, rowid
    // stays as written and neither an order nor RETURNING is added.
    if (!table.isEmpty() && out.kind == PgText::Kind::Plain) key = pg.table(table).key;
    // A query of one table's rows without an order gives them in table order, as SQLite's
    // do; the server's would come in whatever order its storage holds them.
    bool add_order = is_word(first, "select") && !key.isEmpty();
    bool before_from = true;
    // SELECT id FROM people passes and gets the order. SELECT count(*) FROM people stops at the
    // bracket before FROM, and SELECT x FROM a, b at the comma after it.
    for (std::size_t k = 1; k < sig.size() && add_order; ++k) {
        const Token& t = tokens[sig[k]];
        if (is_word(t, "from")) {
            if (before_from &&
                !(k + 1 < sig.size() && (tokens[sig[k + 1]].type == TokenType::Word ||
                                         tokens[sig[k + 1]].type == TokenType::Quoted)))
                add_order = false;
            before_from = false;
        } else if (before_from && t.text == "(") {
            add_order = false; // a function of the rows (count, max, ...)
        } else if (is_word(t, "order") || is_word(t, "group") || is_word(t, "limit") ||
                   is_word(t, "union") || is_word(t, "distinct") || is_word(t, "join") ||
                   is_word(t, "offset") || is_word(t, "having") ||
                   (!before_from && t.text == ",")) {
            add_order = false;
        }
    }

    QString text;
    int param = 0;
    bool has_returning = false;
    std::size_t s = 0; // index into sig of the current significant token
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.type != TokenType::Space) {
            // Brings s to this token's place in sig, so that sig[s - 1] and sig[s + 1] are its
            // neighbours without blanks.
            while (s < sig.size() && sig[s] < i)
                ++s;
        }
        switch (t.type) {
        case TokenType::Param:
            // Numbered by position, to match the index bind takes: a = ? AND b = ? becomes a = $1
            // AND b = $2.
            text += '$' + QString::number(++param);
            break;
        case TokenType::Quoted:
            // SQLite takes a quoted rowid for the row id as well. In a table whose identity column
            // is id, both spellings become "id".
            if (t.text.compare(QLatin1String("rowid"), Qt::CaseInsensitive) == 0 && !key.isEmpty())
                text += quoted(key);
            else
                text += quoted(t.text);
            break;
        case TokenType::Word:
            if (t.text.compare(QLatin1String("rowid"), Qt::CaseInsensitive) == 0 && !key.isEmpty())
                text += quoted(key);
            else {
                if (is_word(t, "returning")) has_returning = true;
                text += t.text;
            }
            break;
        case TokenType::Other:
            // A star in the select list stands between SELECT or a comma and FROM or a comma. In
            // count(*) its neighbours are brackets and in a * b they are names, so those do not
            // count.
            if (t.text == "*" && key == QLatin1String("rowid") && s > 0 && s + 1 < sig.size()) {
                const Token& before = tokens[sig[s - 1]];
                const Token& after = tokens[sig[s + 1]];
                if ((is_word(before, "select") || before.text == ",") &&
                    (is_word(after, "from") || after.text == ","))
                    out.hides_rowid = true;
            }
            text += t.text;
            break;
        default:
            text += t.text;
            break;
        }
    }
    // Can go at the very end because a LIMIT, GROUP BY or ORDER BY has switched add_order off, and
    // trailing comments and semicolons are already cut.
    if (add_order) text += QStringLiteral(" ORDER BY ") + quoted(key);
    // The returned key is what a later last_insert_rowid() answers with. An INSERT with a
    // RETURNING of its own keeps it, and its rows reach the caller.
    if (insert && !key.isEmpty() && !has_returning) {
        text += QStringLiteral(" RETURNING ") + quoted(key);
        out.returns_key = true;
    }
    out.parameters = param;
    out.sql = text.toUtf8();
    return out;
}

namespace {

// A prepared statement used as an SQLite one is: bind, step until Done, reset, bind again. The
// first step after a reset runs it and holds the whole result, so later steps only move row_.
// Columns may be read only while the last step gave Row. It refers to pg_, which must outlive it.
class PgStatement final : public Statement {
  public:
    PgStatement(PgConnection& pg, PgText text) : pg_(pg), text_(std::move(text)) {
        values_.resize(std::size_t(text_.parameters));
        // A parameter that is never bound is sent as Null.
        nulls_.assign(std::size_t(text_.parameters), true);
        // These two never go to the server, so their single column is described by hand.
        if (text_.kind == PgText::Kind::LastId || text_.kind == PgText::Kind::Changes) {
            names_ = {text_.kind == PgText::Kind::LastId ? QStringLiteral("last_insert_rowid()")
                                                         : QStringLiteral("changes()")};
            types_ = {20};
            kinds_ = {ColumnKind::Other};
            return;
        }
        // Begin, Commit and Rollback are calls on the connection: there is nothing to prepare and
        // there are no columns.
        if (text_.kind != PgText::Kind::Plain && text_.kind != PgText::Kind::Control) return;
        prepare_on_server(true);
    }
    ~PgStatement() override {
        clear();
        // A name from before a reconnection went with the old session. Freeing it now would be a
        // request for a statement the server does not know.
        if (!name_.isEmpty() && generation_ == pg_.generation()) pg_.forget_statement(name_);
    }

    int parameter_count() const override { return text_.parameters; }

    // Values are kept as text until the step that sends them. Indexes start at 1, as in SQLite.
    void bind(int index, const QVariant& value) override {
        if (index < 1 || index > text_.parameters)
            throw AppError(err::General, QStringLiteral("Could not bind parameter %1.").arg(index));
        auto& slot = values_[std::size_t(index - 1)];
        bool null = false;
        if (!value.isValid() || value.typeId() == QMetaType::Nullptr) {
            null = true;
        } else {
            switch (value.typeId()) {
            case QMetaType::Bool:
                // Yes is written as -1, while read takes any number other than 0 as yes.
                slot = value.toBool() ? "-1" : "0";
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                // 17 significant digits bring a double back exactly: 0.1 is sent as
                // 0.10000000000000001.
                slot = QByteArray::number(value.toDouble(), 'g', 17);
                break;
            case QMetaType::QDate:
            case QMetaType::QTime:
            case QMetaType::QDateTime: {
                const QVariant stored = store::to_stored(value, ColumnKind::DateTime);
                // A date or time without a stored form is bound as Null.
                null = !stored.isValid();
                slot = stored.toString().toUtf8();
                break;
            }
            default:
                // A null QString is an empty text, not Null: only an invalid QVariant is Null.
                slot = value.toString().toUtf8();
                break;
            }
        }
        nulls_[std::size_t(index - 1)] = null;
    }
    void bind_int64(int index, qint64 value) override { bind(index, QVariant(qlonglong(value))); }

    // row_ starts at -1, so the first increment reaches row 0. A local answer has one row, and a
    // statement without a result is Done at once. After Failed the statement does not run again
    // until reset.
    Step step() override {
        if (!executed_) {
            executed_ = true;
            row_ = -1;
            if (!execute()) return Step::Failed;
        }
        if (local_) return ++row_ == 0 ? Step::Row : Step::Done;
        if (!result_) return Step::Done;
        ++row_;
        return row_ < PQntuples(result_) ? Step::Row : Step::Done;
    }

    // An error thrown while executing is already worded and passed on as it is. Only a failure
    // reported by the server is worded here, with `what`.
    AppError failure(const QString& what) const override {
        if (thrown_) return *thrown_;
        return pg_.error(failure_, what);
    }

    // Drops the result but keeps the bindings and the prepared name, so the next step runs with
    // the same values unless they are bound anew.
    void reset() override {
        clear();
        executed_ = false;
        row_ = -1;
    }
    void clear_bindings() override {
        for (auto& v : values_)
            v.clear();
        nulls_.assign(nulls_.size(), true);
    }
    bool read_only() const override { return text_.read_only; }
    int column_count() const override { return int(names_.size()); }
    QString column_name(int index) const override { return names_[std::size_t(index)]; }
    ColumnKind declared_kind(int index) const override { return kinds_[std::size_t(index)]; }
    bool is_null(int index) const override {
        if (local_) return false;
        return PQgetisnull(result_, row_, field(index)) != 0;
    }
    qint64 int64(int index) const override {
        if (local_) return local_value_;
        const int f = field(index);
        return parse_int(PQgetvalue(result_, row_, f), PQgetlength(result_, row_, f));
    }
    QVariant raw(int index) const override {
        if (local_) return QVariant(qlonglong(local_value_));
        const int f = field(index);
        if (PQgetisnull(result_, row_, f)) return {};
        const char* v = PQgetvalue(result_, row_, f);
        const int n = PQgetlength(result_, row_, f);
        const Oid type = types_[std::size_t(index)];
        if (is_int_type(type)) return QVariant(qlonglong(parse_int(v, n)));
        if (is_float_type(type)) return QVariant(QByteArray(v, n).toDouble());
        // A server boolean is given as -1 or 0, the same numbers bind writes for one.
        if (type == 16) return QVariant(qlonglong(v[0] == 't' ? -1 : 0));
        return QVariant(QString::fromUtf8(v, n));
    }
    // Each quick path needs the kind and the server's type to fit together. Any other pair, such
    // as a YesNo column held as text, goes through raw and from_stored.
    QVariant read(int index, ColumnKind kind) const override {
        if (local_) return number_value(local_value_);
        const int f = field(index);
        if (PQgetisnull(result_, row_, f)) return {};
        const char* v = PQgetvalue(result_, row_, f);
        const int n = PQgetlength(result_, row_, f);
        const Oid type = types_[std::size_t(index)];
        switch (kind) {
        case ColumnKind::Text:
        case ColumnKind::LongText:
            if (is_text_type(type)) return QVariant(QString::fromUtf8(v, n));
            break;
        case ColumnKind::YesNo:
            if (is_int_type(type)) return QVariant(parse_int(v, n) != 0);
            break;
        case ColumnKind::Integer:
        case ColumnKind::Long:
        case ColumnKind::Counter:
        case ColumnKind::Other:
            if (is_int_type(type)) return number_value(parse_int(v, n));
            break;
        case ColumnKind::DateTime:
            if (type == 1114) {
                // A text the fast reader declines falls through to the general conversion below.
                if (auto dt = fast_stored_datetime(reinterpret_cast<const unsigned char*>(v), n))
                    return QVariant(*dt);
            }
            break;
        }
        return from_stored(raw(index), kind);
    }

  private:
    // The result's field of a column the caller sees.
    int field(int index) const { return fields_[std::size_t(index)]; }

    void clear() {
        if (result_) PQclear(result_);
        result_ = nullptr;
        local_ = false;
    }

    // Parses the statement on the server (again after a reconnection); the first time also
    // learns its result columns.
    bool prepare_on_server(bool describe) {
        PGconn* conn = pg_.live();
        // Within the same session the old name is freed before a new one is taken.
        if (!name_.isEmpty() && generation_ == pg_.generation()) pg_.forget_statement(name_);
        name_ = pg_.next_name();
        // A statement the server refuses inside a transaction must not spoil the transaction.
        Result prepared(
            pg_.protect_statements()
                ? guarded(conn,
                          [&] {
                              PQsendPrepare(conn, name_.constData(), text_.sql.constData(), 0,
                                            nullptr);
                          })
                : PQprepare(conn, name_.constData(), text_.sql.constData(), 0, nullptr));
        // guarded counts its own exchange, so only the direct call is counted here.
        if (!pg_.protect_statements()) pg_.counted();
        if (!succeeded(prepared.r)) {
            PgFailure f = failure_of(prepared.r);
            // With the name emptied, neither the destructor nor a later preparation frees a
            // statement that was never made.
            name_.clear();
            pg_.statement_failed(f);
            throw pg_.error(f, QString::fromUtf8(text_.sql).simplified().left(80));
        }
        // Set only after success: it tells which session knows name_.
        generation_ = pg_.generation();
        // After a reconnection the columns learnt the first time stay in use.
        if (!describe) return true;
        Result described(PQdescribePrepared(conn, name_.constData()));
        pg_.counted();
        if (!succeeded(described.r)) {
            PgFailure f = failure_of(described.r);
            pg_.statement_failed(f);
            throw pg_.error(f, QString::fromUtf8(text_.sql).simplified().left(80));
        }
        names_.clear();
        types_.clear();
        kinds_.clear();
        fields_.clear();
        const int fields = PQnfields(described.r);
        // "select *" gives the table's own row id too, which SQLite's leaves out.
        int hidden = -1;
        // With the fields rowid, id and name, hidden is 0, fields_ becomes {1, 2} and the caller
        // sees id as column 0. Every read goes through fields_ for this reason.
        if (text_.hides_rowid)
            for (int i = 0; i < fields; ++i)
                if (std::strcmp(PQfname(described.r, i), "rowid") == 0) hidden = i;
        for (int i = 0; i < fields; ++i) {
            if (i == hidden) continue;
            fields_.push_back(i);
            names_.push_back(QString::fromUtf8(PQfname(described.r, i)));
            const Oid type = PQftype(described.r, i);
            types_.push_back(type);
            ColumnKind kind = ColumnKind::Other;
            const Oid table = PQftable(described.r, i);
            const int column = PQftablecol(described.r, i);
            // A column taken straight from a table has the kind declared there, which the type
            // alone may not tell. An expression has no table and goes by its type.
            if (table != InvalidOid && column > 0) kind = pg_.column_kind(table, column);
            if (kind == ColumnKind::Other) kind = kind_of_oid(type);
            kinds_.push_back(kind);
        }
        return true;
    }

    PgFailure failure_of(PGresult* r) const { return pg_.failure_of(r); }

    // The server answers with this state when a prepared statement would now return other columns.
    // It uses it for other unsupported requests as well; those fail again on the second run and
    // are then reported.
    static bool replanned(PGresult* r) {
        const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
        return state && std::strcmp(state, "0A000") == 0;
    }

    // An AppError does not leave this method: it is kept in thrown_, step answers Failed and
    // failure hands it out.
    bool execute() {
        clear();
        failure_ = {};
        thrown_.reset();
        try {
            switch (text_.kind) {
            case PgText::Kind::Begin:
                pg_.begin();
                return true;
            case PgText::Kind::Commit:
                pg_.commit();
                return true;
            case PgText::Kind::Rollback:
                pg_.rollback();
                return true;
            case PgText::Kind::LastId:
            case PgText::Kind::Changes:
                // Known here: no exchange with the server.
                local_value_ =
                    text_.kind == PgText::Kind::LastId ? pg_.last_insert_id() : pg_.changes();
                local_ = true;
                return true;
            default:
                break;
            }
            // This comes first because it may reconnect. A new session has lost both the lock
            // timeout and the prepared statements, so these are looked at only afterwards.
            PGconn* conn = pg_.live();
            pg_.apply_lock_timeout();
            if (generation_ != pg_.generation()) prepare_on_server(false);
            // libpq takes a null pointer as Null, while an empty text is a pointer to an empty
            // string. The pointers lead into values_, which must not change before the statement
            // is sent.
            std::vector<const char*> values(values_.size());
            for (std::size_t i = 0; i < values_.size(); ++i)
                values[i] = nulls_[i] ? nullptr : values_[i].constData();
            // Control statements must run bare. Releasing a savepoint also removes those made
            // after it, so a guard around SAVEPOINT x would take x away again at once.
            const bool guard = pg_.protect_statements() && text_.kind == PgText::Kind::Plain;
            const auto run = [&] {
                if (guard) return run_guarded(conn, values);
                pg_.counted();
                return PQexecPrepared(conn, name_.constData(), int(values.size()), values.data(),
                                      nullptr, nullptr, 0);
            };
            PGresult* r = run();
            if (!succeeded(r) && replanned(r)) {
                // Another program changed the table's columns since the statement was made:
                // made again, it returns them as they are now (as SQLite's statements do).
                PQclear(r);
                prepare_on_server(true);
                r = run();
            }
            if (!succeeded(r)) {
                failure_ = failure_of(r);
                PQclear(r);
                pg_.statement_failed(failure_);
                return false;
            }
            result_ = r;
            const char* tuples = PQcmdTuples(r);
            // libpq gives an empty text for a command that has no row count, which becomes 0.
            const qint64 changed = (tuples && *tuples) ? QByteArray(tuples).toLongLong() : 0;
            if (text_.returns_key) {
                std::optional<qint64> id;
                // An INSERT that adds no row leaves id empty, and set_last then keeps the previous
                // id.
                if (PQntuples(r) > 0 && !PQgetisnull(r, 0, 0))
                    id = parse_int(PQgetvalue(r, 0, 0), PQgetlength(r, 0, 0));
                pg_.set_last(changed, id);
                // The caller ran an INSERT: it sees no rows, as on SQLite.
                clear();
            } else if (!text_.read_only) {
                // Reading statements do not come here, so a SELECT leaves the count for changes()
                // as it was.
                pg_.set_last(changed, std::nullopt);
            }
            return true;
        } catch (const AppError& e) {
            thrown_ = e;
            return false;
        }
    }

    // Inside a transaction a failing statement must not spoil the rest of it (on SQLite the
    // transaction goes on): a savepoint around it, all in one exchange with the server.
    PGresult* run_guarded(PGconn* conn, const std::vector<const char*>& values) {
        return guarded(conn, [&] {
            PQsendQueryPrepared(conn, name_.constData(), int(values.size()), values.data(), nullptr,
                                nullptr, 0);
        });
    }

    // Queues a savepoint, the caller's query and the release, then reads the results in that
    // order. send must queue exactly one query, because the result at position 1 is taken to be
    // its own. The caller clears the returned result, which is null when the connection failed
    // first.
    template <typename Send> PGresult* guarded(PGconn* conn, Send send) {
        PQenterPipelineMode(conn);
        PQsendQueryParams(conn, "SAVEPOINT notavo_statement", 0, nullptr, nullptr, nullptr, nullptr,
                          0);
        send();
        PQsendQueryParams(conn, "RELEASE SAVEPOINT notavo_statement", 0, nullptr, nullptr, nullptr,
                          nullptr, 0);
        PQpipelineSync(conn);
        pg_.counted();
        // Each query's result is followed by a null, then comes the end of the pipeline.
        PGresult* mine = nullptr;
        bool failed = true;
        for (int query = 0; query < 3; ++query) {
            PGresult* r = PQgetResult(conn);
            if (!r) break; // the connection failed
            if (query == 1) {
                mine = r;
                failed = !succeeded(r);
            } else {
                // After a failed query the server skips the release and reports it as aborted. The
                // savepoint therefore still exists for the undo below.
                PQclear(r);
            }
            if (PGresult* extra = PQgetResult(conn)) PQclear(extra);
        }
        // Reads on to the sync and then leaves pipeline mode, which must happen before the PQexec
        // below, as libpq refuses that call in the mode. The bound of 8 keeps the loop finite.
        for (int left = 0; left < 8 && PQpipelineStatus(conn) != PQ_PIPELINE_OFF; ++left) {
            PGresult* r = PQgetResult(conn);
            const bool sync = r && PQresultStatus(r) == PGRES_PIPELINE_SYNC;
            PQclear(r);
            if (sync || !r) PQexitPipelineMode(conn);
            if (PQstatus(conn) != CONNECTION_OK) break;
        }
        // If the fifth of ten inserts fails, this returns to the state after the fourth and the
        // sixth can run. Without it the server would refuse everything up to the end of the
        // transaction.
        if (failed && PQstatus(conn) == CONNECTION_OK) {
            PGresult* undo = PQexec(
                conn, "ROLLBACK TO SAVEPOINT notavo_statement; RELEASE SAVEPOINT notavo_statement");
            pg_.counted();
            PQclear(undo);
        }
        return mine;
    }

    PgConnection& pg_;
    PgText text_;
    QByteArray name_;
    // The connection's generation in which name_ was prepared; -1 before the first time.
    int generation_ = -1;
    std::vector<QByteArray> values_;
    std::vector<bool> nulls_;
    std::vector<QString> names_;
    std::vector<Oid> types_;
    std::vector<ColumnKind> kinds_;
    // For each column the caller sees, its number in the libpq result.
    std::vector<int> fields_;
    PGresult* result_ = nullptr;
    int row_ = -1;
    bool executed_ = false;
    bool local_ = false;
    // The only value of a local answer, valid while local_ is set.
    qint64 local_value_ = 0;
    PgFailure failure_;
    // Goes before failure_ when both could be asked for; cleared at the start of each run.
    std::optional<AppError> thrown_;
};

} // namespace

// Takes over conn, which the destructor closes.
PgConnection::PgConnection(PGconn* conn, QString conninfo)
    : conn_(conn), conninfo_(std::move(conninfo)) {}

PgConnection::~PgConnection() {
    PQfinish(conn_);
}

std::unique_ptr<PgConnection> PgConnection::connect(const QString& conninfo) {
    const QByteArray info = conninfo.toUtf8();
    // The connection string's own settings come last, so they win.
    const char* keys[] = {"connect_timeout", "fallback_application_name", "dbname",
                          "client_encoding", nullptr};
    // client_encoding stands after the connection string and overrides it, because all text here
    // is read as UTF-8. The two settings before the string are only defaults.
    const char* values[] = {"10", "notavo", info.constData(), "UTF8", nullptr};
    // The 1 makes libpq read the value of dbname as a whole connection string.
    PGconn* conn = PQconnectdbParams(keys, values, 1);
    const QString where = QStringLiteral("database '%1' on the server '%2'")
                              .arg(store::server_database(conninfo), store::server_host(conninfo));
    // Null means libpq could not even make the connection object. A refused connection comes back
    // as an object with a bad status.
    if (!conn)
        throw AppError(err::CouldNotOpen, QStringLiteral("Couldn't connect to the %1.").arg(where));
    if (PQstatus(conn) != CONNECTION_OK) {
        // Copied before PQfinish, as the text belongs to the connection.
        QString reason = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
        PQfinish(conn);
        // libpq's reason names the server and the user, never the password.
        reason = store::redacted(reason);
        throw AppError(err::CouldNotOpen,
                       QStringLiteral("Couldn't connect to the %1: %2").arg(where, reason));
    }
    // From here the object owns conn, so a throw from setup_session closes it.
    std::unique_ptr<PgConnection> pg(new PgConnection(conn, conninfo));
    pg->setup_session();
    return pg;
}

// Settings end with the session, so both connect and live call this.
void PgConnection::setup_session() {
    // The stored forms: ISO dates as the data file keeps them.
    Result r(PQexec(conn_, "SET DateStyle = 'ISO, MDY'; SET IntervalStyle = 'postgres'"));
    ++round_trips_;
    // The new session has the server's own timeout. This value makes the next apply_lock_timeout
    // send ours.
    applied_lock_timeout_ = -1;
    if (!succeeded(r.r)) {
        PgFailure f = failure_of(r.r);
        statement_failed(f);
        throw error(f, QStringLiteral("session"));
    }
}

// Must be called before r is cleared, because its texts belong to it. With a null result the state
// is empty and the message comes from the connection.
PgFailure PgConnection::failure_of(PGresult* r) const {
    PgFailure f;
    const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    const char* primary = r ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    f.sqlstate = QString::fromLatin1(state ? state : "");
    f.message = QString::fromUtf8(primary ? primary : "");
    if (f.message.isEmpty()) f.message = QString::fromUtf8(PQerrorMessage(conn_)).trimmed();
    return f;
}

// Gives a connection that libpq holds to be good, after one try to reconnect if it is not. A line
// that has just dropped may show only when the next query fails, so callers still pass failures to
// statement_failed.
PGconn* PgConnection::live() {
    if (PQstatus(conn_) == CONNECTION_OK) return conn_;
    // Until the transaction the connection was lost in is ended, nothing may run: what the
    // transaction wrote is gone, and what followed must not be written on its own.
    if (broken_) throw lost_error();
    PQreset(conn_);
    ++round_trips_;
    if (PQstatus(conn_) != CONNECTION_OK) {
        lost_reason_ = QString::fromUtf8(PQerrorMessage(conn_)).trimmed();
        throw lost_error();
    }
    // Makes the names prepared in the old session count as gone; each statement prepares itself
    // again at its next run.
    ++generation_;
    lost_reason_.clear();
    ui::note_connection_back();
    setup_session();
    return conn_;
}

void PgConnection::apply_lock_timeout() {
    const int wanted = db_ ? db_->busy_timeout() : 5000;
    if (wanted == applied_lock_timeout_) return;
    // On the server 0 means waiting without limit, so a wanted 0 is sent as 1 millisecond.
    const QByteArray sql = "SET lock_timeout = " + QByteArray::number(std::max(wanted, 1));
    Result r(PQexec(conn_, sql.constData()));
    ++round_trips_;
    // After a refused SET the old value stays remembered, so the next statement tries again.
    if (succeeded(r.r)) applied_lock_timeout_ = wanted;
}

void PgConnection::set_last(qint64 changes, std::optional<qint64> inserted) {
    changes_ = changes;
    if (inserted) last_insert_id_ = *inserted;
}

// Leaves an ordinary refusal as it is. For a lost connection it marks the failure and keeps the
// first line of the reason. An open transaction is marked broken, so that live, prepare and commit
// refuse to go on until rollback is called.
void PgConnection::statement_failed(PgFailure& failure) {
    if (PQstatus(conn_) == CONNECTION_OK) return;
    failure.lost = true;
    QString reason = QString::fromUtf8(PQerrorMessage(conn_)).trimmed();
    if (reason.isEmpty()) reason = failure.message;
    lost_reason_ = reason.section('\n', 0, 0);
    failure.message = lost_reason_;
    if (tx_open_) broken_ = true;
}

// For refusals that have no result of their own to report: it uses the reason remembered from the
// loss. Making the error also tells the user interface.
AppError PgConnection::lost_error() const {
    QString text = QStringLiteral("The connection to the database server was lost.");
    if (!lost_reason_.isEmpty()) text += ' ' + lost_reason_;
    ui::note_connection_lost(text);
    return AppError(err_connection_lost, text);
}

// Gives server failures the program's own error numbers, so callers can treat them like those of a
// data file. Loss is tested first, since a lost connection may leave no state to go by.
AppError PgConnection::error(const PgFailure& f, const QString& what) const {
    if (f.lost) {
        QString text = QStringLiteral("The connection to the database server was lost.");
        if (!f.message.isEmpty()) text += ' ' + f.message;
        ui::note_connection_lost(text);
        return AppError(err_connection_lost, text);
    }
    const QString& s = f.sqlstate;
    if (s == QLatin1String("23505"))
        return AppError(err::DuplicateKey,
                        QStringLiteral("The changes you requested to the table were not "
                                       "successful because they would create duplicate "
                                       "values in the index, primary key, or relationship. "
                                       "(%1)")
                            .arg(f.message));
    if (s == QLatin1String("23502"))
        return AppError(err_null_key,
                        QStringLiteral("Index or primary key cannot contain a Null value. (%1)")
                            .arg(f.message));
    // Lock not available, deadlock, serialization failure and a cancelled query: in each case the
    // statement gave way or its wait was cut short, so all are reported as a lock.
    if (s == QLatin1String("55P03") || s == QLatin1String("40P01") || s == QLatin1String("40001") ||
        s == QLatin1String("57014"))
        return AppError(err::Locked, QStringLiteral("Could not update; currently locked."));
    if (s == QLatin1String("42501") || s == QLatin1String("25006"))
        return AppError(err::CouldNotOpen,
                        QStringLiteral("Couldn't write to '%1'; permission denied.")
                            .arg(db_ ? db_->display_name() : QString()));
    // The messages of data errors quote the value.
    if (s.startsWith(QLatin1String("22")))
        return AppError(err::ConversionError, QStringLiteral("Data type conversion error."));
    // A failure with this state brings its complete message, so `what` is not put before it.
    if (s == QLatin1String("notavo")) return AppError(err::General, f.message);
    return AppError(err::General, QStringLiteral("%1: %2").arg(what, f.message));
}

void PgConnection::simple(const char* sql, const QString& what) {
    PGconn* conn = live();
    Result r(PQexec(conn, sql));
    ++round_trips_;
    if (!succeeded(r.r)) {
        PgFailure f = failure_of(r.r);
        statement_failed(f);
        throw error(f, what);
    }
}

// One step of taking the writers' lock; a failure ends the transaction begun.
PGresult* PgConnection::locking(PGconn* conn, const QByteArray& sql) {
    PGresult* r = PQexec(conn, sql.constData());
    ++round_trips_;
    if (succeeded(r)) return r;
    PgFailure f = failure_of(r);
    PQclear(r);
    statement_failed(f);
    // The second step fails with tx_open_ already set, and a lost connection may have set broken_.
    // The caller never got a transaction, so both are cleared before the throw.
    tx_open_ = false;
    broken_ = false;
    if (!f.lost) {
        // Needed after the first step too: BEGIN may have worked and only the lock query after it
        // failed.
        PQclear(PQexec(conn, "ROLLBACK"));
        ++round_trips_;
    }
    throw error(f, QStringLiteral("BEGIN"));
}

// Starts the transaction and takes the writers' lock, so one workstation writes at a time. The
// first step only tries for the lock, in the same exchange as BEGIN; if it is taken, the second
// step waits. The lock belongs to the transaction, and the server lets go of it at commit or
// rollback.
void PgConnection::begin() {
    PGconn* conn = live();
    // Set before the wait below, which it limits.
    apply_lock_timeout();
    {
        // Read committed whatever the server's default: each statement after the lock sees
        // what the writer before stored, so a rule checked here holds.
        Result r(locking(conn, QByteArray("BEGIN ISOLATION LEVEL READ COMMITTED; "
                                          "SELECT pg_try_advisory_xact_lock(") +
                                   lock_key + ")"));
        tx_open_ = true;
        // PQexec returns the result of the last statement, here the SELECT: 't' means the lock is
        // ours.
        if (PQgetvalue(r.r, 0, 0)[0] == 't') return;
    }
    // Another workstation is writing: wait for it, as long as a lock is waited for.
    ui::show_busy_until_idle();
    Result r(locking(conn, QByteArray("SELECT pg_advisory_xact_lock(") + lock_key + ")"));
}

void PgConnection::commit() {
    if (broken_) throw lost_error();
    if (!tx_open_) throw AppError(err::General, QStringLiteral("COMMIT: no transaction is active"));
    Result r(PQexec(conn_, "COMMIT"));
    ++round_trips_;
    if (!succeeded(r.r)) {
        PgFailure f = failure_of(r.r);
        statement_failed(f);
        // Whether the server still stored the changes cannot be told from here. The transaction is
        // over in any case, so the state is cleared and a later call may reconnect.
        if (f.lost) {
            tx_open_ = false;
            broken_ = false;
        }
        throw error(f, QStringLiteral("COMMIT"));
    }
    tx_open_ = false;
    // A transaction that failed on the server ends with ROLLBACK: nothing was stored.
    if (std::strcmp(PQcmdStatus(r.r), "ROLLBACK") == 0)
        throw AppError(err::General, QStringLiteral("COMMIT: the transaction was rolled back."));
}

void PgConnection::rollback() {
    const bool was_broken = broken_;
    // Clearing this is what lets live reconnect after a transaction was lost.
    broken_ = false;
    // Without an open transaction this does nothing, so it may be called after a failed begin.
    if (!tx_open_) return;
    tx_open_ = false;
    // The server undoes a SET made inside the transaction along with it, so the remembered value
    // may no longer hold.
    applied_lock_timeout_ = -1;
    if (was_broken || PQstatus(conn_) != CONNECTION_OK) return; // the server rolled it back
    Result r(PQexec(conn_, "ROLLBACK"));
    ++round_trips_;
    if (!succeeded(r.r)) {
        PgFailure f = failure_of(r.r);
        statement_failed(f);
        // A connection lost at this point is no error, since the server drops the transaction by
        // itself.
        if (!f.lost) throw error(f, QStringLiteral("ROLLBACK"));
    }
}

// The constructor prepares on the server, so SQL the server refuses throws here and not at the
// first step. The new statement belongs to the caller.
Statement* PgConnection::prepare(const QString& sql) {
    if (broken_) throw lost_error();
    PgText text = translate(sql, *this);
    return new PgStatement(*this, std::move(text));
}

// Only tidies up, so the outcome is not looked at. Prepared names end with the session, and in a
// failed transaction the server would refuse the command.
void PgConnection::forget_statement(const QByteArray& name) {
    if (closing_ || PQstatus(conn_) != CONNECTION_OK) return;
    if (PQtransactionStatus(conn_) == PQTRANS_INERROR) return;
    const QByteArray sql = "DEALLOCATE " + name;
    PQclear(PQexec(conn_, sql.constData()));
    ++round_trips_;
}

// One query fills two things: the TableInfo returned, by column name, and kinds_by_table_, by
// column number, for column_kind. A table that is not found gives an empty TableInfo and no error.
Database::TableInfo PgConnection::read_table(const QString& table) {
    Database::TableInfo info;
    PGconn* conn = live();
    const QByteArray name = table.toUtf8();
    const char* values[] = {name.constData()};
    Result r(PQexecParams(
        conn,
        "SELECT c.oid, a.attnum, a.attname, t.typname, a.attidentity <> '' "
        "FROM pg_catalog.pg_class c "
        "JOIN pg_catalog.pg_attribute a ON a.attrelid = c.oid "
        "JOIN pg_catalog.pg_type t ON t.oid = a.atttypid "
        "WHERE c.relname = lower($1) AND c.relkind IN ('r', 'p', 'v') "
        "AND pg_catalog.pg_table_is_visible(c.oid) AND a.attnum > 0 AND NOT a.attisdropped "
        "ORDER BY a.attnum",
        1, nullptr, values, nullptr, nullptr, 0));
    ++round_trips_;
    if (!succeeded(r.r)) {
        PgFailure f = failure_of(r.r);
        statement_failed(f);
        throw error(f, "table_info " + table);
    }
    std::vector<ColumnKind> by_number;
    unsigned oid = 0;
    for (int i = 0; i < PQntuples(r.r); ++i) {
        oid = unsigned(QByteArray(PQgetvalue(r.r, i, 0)).toULong());
        const int number = QByteArray(PQgetvalue(r.r, i, 1)).toInt();
        const QString column = QString::fromUtf8(PQgetvalue(r.r, i, 2));
        const bool identity = PQgetvalue(r.r, i, 4)[0] == 't';
        const ColumnKind kind = kind_of_pg_type(QString::fromUtf8(PQgetvalue(r.r, i, 3)), identity);
        // Column numbers start at 1 and a dropped column leaves a gap. With number 2 dropped, 1
        // and 3 are filled in and 2 stays Other, so the index always equals the server's number.
        if (int(by_number.size()) <= number)
            by_number.resize(std::size_t(number) + 1, ColumnKind::Other);
        by_number[std::size_t(number)] = kind;
        // The first identity column becomes the key that translate puts in place of rowid.
        if (identity && info.key.isEmpty()) info.key = column;
        // The row id that stands for SQLite's own is no column of the table's.
        if (column == QLatin1String("rowid") && identity) continue;
        info.columns.push_back(column);
        info.kinds.insert(column, kind);
    }
    // oid is still 0 when no row came, and then nothing is remembered.
    if (oid) kinds_by_table_.insert(oid, std::move(by_number));
    return info;
}

// The first question about a table costs two queries, one for its name and one in read_table;
// later ones are answered from memory.
ColumnKind PgConnection::column_kind(unsigned table_oid, int column) {
    auto it = kinds_by_table_.constFind(table_oid);
    if (it == kinds_by_table_.constEnd()) {
        // Read by the table's name, as every other reading of it is.
        PGconn* conn = live();
        const QByteArray oid = QByteArray::number(table_oid);
        const char* values[] = {oid.constData()};
        Result r(PQexecParams(conn, "SELECT relname FROM pg_catalog.pg_class WHERE oid = $1", 1,
                              nullptr, values, nullptr, nullptr, 0));
        ++round_trips_;
        if (!succeeded(r.r) || PQntuples(r.r) == 0) return ColumnKind::Other;
        read_table(QString::fromUtf8(PQgetvalue(r.r, 0, 0)));
        // Looked up again because read_table goes by name: a table of the same name in another
        // schema could have been the one read.
        it = kinds_by_table_.constFind(table_oid);
        if (it == kinds_by_table_.constEnd()) return ColumnKind::Other;
    }
    // A column added since the table was read has a higher number than the list holds. It gives
    // Other, and prepare_on_server then goes by its type.
    if (column < 0 || column >= int(it->size())) return ColumnKind::Other;
    return (*it)[std::size_t(column)];
}

// The whole script is one PQexec, which the server runs as one transaction unless the script has
// its own BEGIN or COMMIT. A failing statement thus undoes those before it.
void PgConnection::exec_script(const QByteArray& sql) {
    simple(sql.constData(), QStringLiteral("schema"));
}

} // namespace store::detail
