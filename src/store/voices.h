#pragma once
// The ten speech voices, in the order whose positions users and the new-user defaults store
// (the voice index). The data-file maker writes voicetype in this order; the speech settings
// list the same names.
#include <QString>
#include <array>

namespace store {

inline const std::array<QString, 10>& voice_names() {
    static const std::array<QString, 10> names = {
        QStringLiteral("Peter"), QStringLiteral("Sidney"), QStringLiteral("Eddie"),
        QStringLiteral("Douglas"), QStringLiteral("Biff"), QStringLiteral("Amos"),
        QStringLiteral("Melvin"), QStringLiteral("Alex"), QStringLiteral("Wanda"),
        QStringLiteral("Julia")};
    return names;
}

} // namespace store
