#pragma once
// The upkeep of the user's one-time entries when the interval schedules editor closes: a
// device an active interval schedule already delivers in the entry's quarter hour is cleared,
// then entries left without a device and entries more than 14 days old are deleted.
#include <QDate>

class Database;
class Trap;

// All of it is one transaction or nothing: the server never sees half of it, and when the
// transaction cannot begin within the data file's wait (another workstation holds the lock)
// or a step fails, that is logged through the trap, nothing is changed, and the next close
// does the upkeep.
void keep_one_time_entries(Database& db, Trap& trap, QDate today);
