/*
 * Checks the configured start PIN and falls back to a built-in one, so a caller gets four digits
 * in either case.
 */
#include "startup/initialpin.h"
#include "startup/basCommon.h"
#include "startup/installsettings.h"

QString initial_pin() {
    static const QString fallback = QStringLiteral("3861");
    const QString set = install_setting(QStringLiteral("Users"), QStringLiteral("InitialPIN"));
    if (set.isEmpty()) return fallback;
    // "386" fails on its length, "38a1" on its third character.
    bool digits = set.size() == 4;
    for (QChar c : set) digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (digits) return set;
    log_error(QStringLiteral("initial_pin "), 13,
              QStringLiteral("The InitialPIN setting is not four digits; the default is used."));
    return fallback;
}
