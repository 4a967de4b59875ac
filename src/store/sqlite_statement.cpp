#include "store/sqlite_statement.h"
#include "store/convert.h"
#include "store/query.h"
#include <sqlite3.h>

namespace store::detail {

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(stmt_);
}

int SqliteStatement::parameter_count() const {
    return sqlite3_bind_parameter_count(stmt_);
}

void SqliteStatement::bind(int index, const QVariant& value) {
    int rc = SQLITE_OK;
    if (!value.isValid() || value.typeId() == QMetaType::Nullptr) {
        rc = sqlite3_bind_null(stmt_, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
            rc = sqlite3_bind_int64(stmt_, index, value.toBool() ? -1 : 0);
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::ULong:
        case QMetaType::ULongLong:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
            rc = sqlite3_bind_int64(stmt_, index, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(stmt_, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            rc = sqlite3_bind_blob64(stmt_, index, bytes.constData(), sqlite3_uint64(bytes.size()),
                                     SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QDate:
        case QMetaType::QTime:
        case QMetaType::QDateTime: {
            const QVariant stored = store::to_stored(value, ColumnKind::DateTime);
            if (!stored.isValid()) {
                rc = sqlite3_bind_null(stmt_, index);
                break;
            }
            const QString text = stored.toString();
            rc = sqlite3_bind_text16(stmt_, index, text.utf16(), int(text.size() * 2),
                                     SQLITE_TRANSIENT);
            break;
        }
        default: {
            // A null QString is an empty text, not Null: only an invalid QVariant is Null.
            const QString text = value.toString();
            static const char16_t empty[1] = {0};
            const void* data = text.isEmpty() ? static_cast<const void*>(empty) : text.utf16();
            rc = sqlite3_bind_text16(stmt_, index, data, int(text.size() * 2), SQLITE_TRANSIENT);
            break;
        }
        }
    }
    if (rc != SQLITE_OK)
        throw AppError(err::General, QStringLiteral("Could not bind parameter %1.").arg(index));
}

void SqliteStatement::bind_int64(int index, qint64 value) {
    sqlite3_bind_int64(stmt_, index, value);
}

Statement::Step SqliteStatement::step() {
    rc_ = sqlite3_step(stmt_);
    if (rc_ == SQLITE_ROW) return Step::Row;
    if (rc_ == SQLITE_DONE) return Step::Done;
    return Step::Failed;
}

AppError SqliteStatement::failure(const QString& what) const {
    return db_.error(rc_, what);
}

void SqliteStatement::reset() {
    sqlite3_reset(stmt_);
}

void SqliteStatement::clear_bindings() {
    sqlite3_clear_bindings(stmt_);
}

bool SqliteStatement::read_only() const {
    return sqlite3_stmt_readonly(stmt_) != 0;
}

int SqliteStatement::column_count() const {
    return sqlite3_column_count(stmt_);
}

QString SqliteStatement::column_name(int index) const {
    return QString::fromUtf8(sqlite3_column_name(stmt_, index));
}

ColumnKind SqliteStatement::declared_kind(int index) const {
    const char* declared = sqlite3_column_decltype(stmt_, index);
    if (!declared) return ColumnKind::Other;
    return kind_of_declared_type(QString::fromUtf8(declared), false);
}

bool SqliteStatement::is_null(int index) const {
    return sqlite3_column_type(stmt_, index) == SQLITE_NULL;
}

qint64 SqliteStatement::int64(int index) const {
    return sqlite3_column_int64(stmt_, index);
}

QVariant SqliteStatement::raw(int index) const {
    return raw_column(stmt_, index);
}

QString SqliteStatement::text(int index) const {
    // Long name lists read thousands of these: straight from the column's UTF-8.
    if (sqlite3_column_type(stmt_, index) == SQLITE_TEXT)
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, index)),
                                 sqlite3_column_bytes(stmt_, index));
    return Statement::text(index);
}

QVariant SqliteStatement::read(int index, ColumnKind kind) const {
    return read_column(stmt_, index, kind);
}

} // namespace store::detail
