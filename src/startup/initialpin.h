#pragma once
// The PIN that self-registered users start with: one value for the whole installation, the
// key InitialPIN of section [Users] in the installation's settings file, 3861 when unset.
#include <QString>

// Four ASCII digits. A set value that is not four digits is logged (never shown) and the
// default used.
QString initial_pin();
