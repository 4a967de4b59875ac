#pragma once
// Gives a control its name (objectName), so that tests and screen readers find it by it.
#include <QObject>

template <class W> W* named(W* control, const char* name) {
    control->setObjectName(QString::fromLatin1(name));
    return control;
}
