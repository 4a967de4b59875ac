#include "startup/booksuffix.h"

namespace {
const QString marker = QStringLiteral("(address book)");
}

namespace booksuffix {

QString add(const QString& name) {
    return name + u' ' + marker;
}

bool is_entry(const QString& text) {
    return text.endsWith(marker);
}

QString name_of(const QString& text) {
    if (!is_entry(text)) return text;
    QString name = text.left(text.size() - marker.size());
    // Cutting a fixed 15 characters would eat the last letter of a name typed against the
    // marker ("Bob(address book)").
    if (name.endsWith(u' ')) name.chop(1);
    return name;
}

} // namespace booksuffix
