#pragma once
// What every creator of a user writes besides the user's own row.
#include "store/database.h"
#include <QString>
#include <optional>

namespace store {

inline const QString any_originator = QStringLiteral("**ANY EMAIL ORIGINATOR**");

struct SeedOptions {
    bool pagersend = false;     // the first-time user form sets it
    bool write_onhold = true;   // the first-time user form leaves onhold unwritten
    std::optional<int> pollmin; // none: not written
};

// The eleven SchInterval rows (schID -1 to 9, in that order) and the peoplefilter row of a new
// user. Runs inside the caller's transaction when there is one.
void write_seed_rows(Database& db, const QString& people_id, const SeedOptions& options);

// A name spelled as telephone-keypad digits (letters A-Z only; everything else adds nothing).
QString conv_name(const QString& name);

} // namespace store
