#pragma once
// The logged-in user's e-mail filter row of a sender. The Add Originator dialog and the setup
// wizard find a sender's row this way, so that they agree on which row a sender has.
#include <QString>
#include <QVariant>

// The record id of the user's first row (by id) whose sender is the given text without regard
// to case (full case folding); Null when there is none. The data file's own comparison folds
// ASCII letters alone, so the match is made here.
QVariant filter_row_id(const QString& sender);
