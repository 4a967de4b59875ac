#pragma once
// The remembered PIN is kept sealed (authenticated encryption) with a key of its own, kept
// in the settings folder and readable by the user alone. The sealed text holds neither the
// PIN nor anything that opens without the key.
#include <QString>
#include <optional>

namespace pinseal {

// Base64 text of nonce and sealed PIN; the key file is made on first use.
QString seal(const QString& pin);
// The PIN, or nothing when the text was not sealed with this user's key or was altered.
std::optional<QString> open(const QString& sealed);
QString key_path();

} // namespace pinseal
