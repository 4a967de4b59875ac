#include "platform/nameorder.h"
#include <QCollator>
#include <QListWidget>
#include <numeric>
#include <optional>

namespace text {

namespace {

// Made again only when the program's locale changes. The C locale (no language set) collates
// by code point in Qt, so it takes the language-neutral order that English uses.
const QCollator& collator() {
    static std::optional<QCollator> made;
    static QLocale made_for = QLocale::c();
    const QLocale locale;
    if (!made || made_for != locale) {
        made_for = locale;
        made.emplace(locale.language() == QLocale::C ? QLocale(QLocale::English) : locale);
        made->setCaseSensitivity(Qt::CaseInsensitive);
    }
    return *made;
}

} // namespace

int compare_names(const QString& a, const QString& b) {
    return collator().compare(a, b);
}

std::vector<qsizetype> name_order(const QStringList& names) {
    // One sort key per name, then byte compares: far cheaper than collating each pair.
    const QCollator& c = collator();
    std::vector<QCollatorSortKey> keys;
    keys.reserve(std::size_t(names.size()));
    for (const QString& name : names)
        keys.push_back(c.sortKey(name));
    std::vector<qsizetype> order(std::size_t(names.size()));
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return keys[std::size_t(a)].compare(keys[std::size_t(b)]) < 0;
    });
    return order;
}

void insert_by_name(QListWidget* list, QListWidgetItem* item) {
    int low = 0, high = list->count();
    while (low < high) {
        const int mid = (low + high) / 2;
        if (compare_names(item->text(), list->item(mid)->text()) < 0)
            high = mid;
        else
            low = mid + 1;
    }
    list->insertItem(low, item);
}

} // namespace text
