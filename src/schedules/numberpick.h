#pragma once
// The number picker's hand-over: the callers' one way to ask for a number.
#include <QString>
#include <optional>

// Sets User::picker_mode ("fax", "telephone" or "email") and shows the picker modally. The
// number or address comes back only when the user pressed OK; Cancel, or a picker that had
// nothing to offer and closed itself, gives none, and User::picked_number keeps its value.
std::optional<QString> pick_number(const QString& mode);
