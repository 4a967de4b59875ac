#pragma once
// The program's help viewer. A help file name ("user.hlp", "User.hlp", also given with a folder)
// names a help set: the folder help/<name>/ beside the executable, the name taken in lower case
// and without ".hlp". A help set holds
//   index.html     the contents page,
//   *.html         one topic per window, linked to each other by relative links,
//   contexts.txt   lines "number topic-file", the topic of each help context number,
//   keywords.txt   lines "keyword<TAB>topic-file", the index of the search.
// A topic file may carry an anchor ("picker.html#fax"). Lines starting with "#" are comments.
// One help window serves every caller; it is reused, never stacked. Whatever is missing (the
// set, a context number, a topic) is told in a message box, and the caller goes on.
#include <QString>

class QWidget;

namespace help {

// The contents page (the Windows help command 3).
bool show_contents(QWidget* parent, const QString& file);
// Brings up the help set (command 9, force file): the window is left as it is when it already
// shows this set, otherwise it opens at the contents.
bool show_file(QWidget* parent, const QString& file);
// The search (command 261, partial key): the keyword index with `key` typed, the list narrowed
// to the keywords that it begins or of which a word begins with it.
bool show_search(QWidget* parent, const QString& file, const QString& key = {});
// The topic of a help context number (the context-help command).
bool show_context(QWidget* parent, const QString& file, int context);

// F1 anywhere in `window` opens the topic of `context` in `file`. Calling it again changes the
// context (a window that changes its topic by mode calls it each time).
void set_window_context(QWidget* window, const QString& file, int context);

// The folder of the help set that `file` names, or empty when there is none.
QString help_folder(const QString& file);
// Where the help sets lie: the folder set here when not empty, else the environment variable
// NOTAVO_HELP_DIR when set, else "help" beside the executable, else share/notavo/help beside the
// executable's folder (where an installation puts it).
void set_help_root(const QString& folder);
QString help_root();

// The help window while it exists (tests look into it), and closing it (at program end).
QWidget* window();
void close_window();

} // namespace help
