#pragma once
// The upkeep of the user's one-time entries when the interval schedules editor closes: a
// device an active interval schedule already delivers in the entry's quarter hour is cleared,
// then entries left without a device and entries more than 14 days old are deleted.
#include <QDate>

class Database;
class Trap;

// All of it is one transaction, so the server never sees half of it; inside it each flag
// change and each delete is its own statement in the order given, and a failing one is logged
// through the trap while the rest go on.
void keep_one_time_entries(Database& db, Trap& trap, QDate today);
