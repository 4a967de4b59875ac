#pragma once
// Holds a counter up for a scope: a window's selection handlers do nothing while it is up, so
// that lists and grids changed by code run none of them.
#include <QScopeGuard>

inline auto hold(int& counter) {
    ++counter;
    return qScopeGuard([&counter] { --counter; });
}
