#pragma once
// Names sorted as the floors sort them: by a plain QCollator of the benchmarks' locale, letter
// case aside, through one sort key per name (the work the windows' sorted lists do).
#include <QCollator>
#include <QStringList>
#include <algorithm>
#include <numeric>
#include <vector>

namespace benchsupport {

inline std::vector<qsizetype> collated_order(const QStringList& names) {
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<QCollatorSortKey> keys;
    keys.reserve(std::size_t(names.size()));
    for (const QString& name : names)
        keys.push_back(collator.sortKey(name));
    std::vector<qsizetype> order(std::size_t(names.size()));
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return keys[std::size_t(a)].compare(keys[std::size_t(b)]) < 0;
    });
    return order;
}

inline QStringList collated(const QStringList& names) {
    QStringList out;
    out.reserve(names.size());
    for (qsizetype at : collated_order(names))
        out << names[at];
    return out;
}

} // namespace benchsupport
