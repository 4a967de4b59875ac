#pragma once
// The installation wizard's one write transaction. The first user page begins it when it saves
// the first user; every later page writes inside it, on the data file's shared connection; the
// last page commits it. Cancel rolls it back, and SQLite drops it if the program dies, so an
// installation is all or nothing: the start-up sees users only once it is finished.
#include <QString>
#include <functional>

class QWidget;

namespace install {

// An installation is under way: its transaction is open.
bool running();

// Runs one page's writes as a unit inside the installation, beginning the installation when
// it is not under way. Returns true when they are stored. A failure is logged under the label
// and told; the page's writes are undone (all of them when this save began the installation)
// and the page stays. When SQLite has dropped the whole installation by itself (a full disk,
// an I/O error), that is told and the program ends as Cancel ends it.
bool save_page(QWidget* page, const QString& label, const std::function<void()>& writes);

// Stores the installation for good. A failure is logged and told like a failed page; returns
// false then, and the installation stays under way when SQLite kept it.
bool commit(QWidget* page, const QString& label);

// The first user's id, once the first user page has saved that user; empty before.
QString user_id();
void set_user_id(const QString& id);

// Undoes everything the installation wrote (nothing when none is under way).
void roll_back();

// The Cancel button of every page: asks, and on OK undoes the installation and ends the
// program at once. Any other answer leaves the page as it is.
void cancel(QWidget* page);

// Drops what is typed into a page's bound boxes and not yet stored: the pages store only
// through their buttons and handlers.
void drop_typing(QWidget* page);

// The message for a page whose writes failed.
QString not_saved_text(const QString& failure);

} // namespace install
