#include "platform/help.h"
#include "platform/ui.h"
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextDocumentFragment>
#include <QTextStream>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

namespace {

const QString contents_topic = QStringLiteral("index.html");
const char* const file_property = "notavo_help_file";
const char* const context_property = "notavo_help_context";

QString root_override;

struct Keyword {
    QString text;
    QStringList topics; // topic references, in the order keywords.txt gives them
};

// One help set as its files hold it. It is read afresh whenever help is asked for: the files
// are small, and a set edited while the program runs shows at once.
struct HelpSet {
    QString file;   // the help file as the caller named it, without a folder (for messages)
    QString folder; // canonical
    QString title;
    QHash<int, QString> contexts;
    QList<Keyword> keywords; // each keyword once, in alphabetical order
};

// The name without any folder, also a Windows one.
QString file_part(const QString& file) {
    const QString name = file.trimmed();
    const qsizetype cut = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    return name.mid(cut + 1);
}

QString set_name(const QString& file) {
    QString name = file_part(file).toLower();
    if (name.endsWith(QLatin1String(".hlp"))) name.chop(4);
    if (name == QLatin1String(".") || name == QLatin1String("..")) return {};
    return name;
}

QString shown_name(const QString& file) {
    return file_part(file);
}

// The lines that say something: blank lines and "#" comments are left out.
QStringList read_lines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    QStringList lines;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty() && !trimmed.startsWith(u'#')) lines << line;
    }
    return lines;
}

QString topic_title(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QString html = QString::fromUtf8(f.read(64 * 1024));
    static const QRegularExpression title(QStringLiteral("<title>(.*?)</title>"),
                                          QRegularExpression::CaseInsensitiveOption |
                                              QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = title.match(html);
    if (!m.hasMatch()) return {};
    return QTextDocumentFragment::fromHtml(m.captured(1)).toPlainText().simplified();
}

std::optional<HelpSet> load_set(const QString& file) {
    const QString folder = help::help_folder(file);
    if (folder.isEmpty()) return std::nullopt;
    HelpSet set;
    set.file = shown_name(file);
    set.folder = QFileInfo(folder).canonicalFilePath();
    set.title = topic_title(set.folder + u'/' + contents_topic);
    if (set.title.isEmpty()) set.title = set.file;

    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    for (const QString& line : read_lines(set.folder + QStringLiteral("/contexts.txt"))) {
        const QStringList parts = line.trimmed().split(blanks);
        bool ok = false;
        const int number = parts.value(0).toInt(&ok);
        if (ok && parts.size() >= 2) set.contexts.insert(number, parts.at(1));
    }

    QHash<QString, qsizetype> seen; // keyword in lower case -> its place in set.keywords
    for (const QString& line : read_lines(set.folder + QStringLiteral("/keywords.txt"))) {
        const qsizetype tab = line.indexOf(u'\t');
        if (tab < 0) continue;
        const QString text = line.left(tab).trimmed();
        const QString topic = line.mid(tab + 1).trimmed();
        if (text.isEmpty() || topic.isEmpty()) continue;
        const QString key = text.toLower();
        if (!seen.contains(key)) {
            seen.insert(key, set.keywords.size());
            set.keywords.append({text, {}});
        }
        Keyword& k = set.keywords[seen.value(key)];
        if (!k.topics.contains(topic)) k.topics << topic;
    }
    std::stable_sort(set.keywords.begin(), set.keywords.end(),
                     [](const Keyword& a, const Keyword& b) {
                         return a.text.compare(b.text, Qt::CaseInsensitive) < 0;
                     });
    return set;
}

// A topic file must lie in its help set's folder; a link cannot lead out of it.
bool inside_set(const HelpSet& set, const QString& local_path) {
    const QFileInfo info(local_path);
    return info.isFile() && info.canonicalFilePath().startsWith(set.folder + u'/');
}

// The URL of a topic reference ("file.html" or "file.html#anchor"), or an empty URL when the
// file is not in the set.
QUrl topic_url(const HelpSet& set, const QString& ref) {
    const qsizetype hash = ref.indexOf(u'#');
    const QString path = hash < 0 ? ref : ref.left(hash);
    if (path.isEmpty()) return {};
    QUrl url = QUrl::fromLocalFile(QDir(set.folder).absoluteFilePath(path));
    if (hash >= 0 && hash + 1 < ref.size()) url.setFragment(ref.mid(hash + 1));
    return inside_set(set, url.toLocalFile()) ? url : QUrl();
}

void tell(const QString& text) {
    ui::msg_box(text, QMessageBox::Ok, QMessageBox::Warning);
}

void tell_missing_topic(const HelpSet& set, const QString& ref) {
    const QString path = ref.left(ref.indexOf(u'#') < 0 ? ref.size() : ref.indexOf(u'#'));
    tell(QStringLiteral("The help topic %1 could not be found in the help file %2.")
             .arg(path, set.file));
}

// A keyword is offered for a partial key when the keyword, or one of its words, begins with
// it, so that "sched" finds "delivery schedule" as well as "schedule switch".
bool offered(const QString& keyword, const QString& key) {
    if (key.isEmpty()) return true;
    if (keyword.startsWith(key, Qt::CaseInsensitive)) return true;
    for (qsizetype i = 1; i < keyword.size(); ++i) {
        const QChar before = keyword.at(i - 1);
        if (!before.isLetterOrNumber() && keyword.at(i).isLetterOrNumber() &&
            QStringView(keyword).mid(i).startsWith(key, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

class HelpWindow : public QWidget {
  public:
    HelpWindow() {
        setObjectName(QStringLiteral("helpwindow"));
        setWindowFlag(Qt::Window);
        // Help does not keep the program running once its last window has closed.
        setAttribute(Qt::WA_QuitOnClose, false);

        auto* contentsbutton = new QPushButton(QStringLiteral("&Contents"), this);
        contentsbutton->setObjectName(QStringLiteral("contentsbutton"));
        auto* searchbutton = new QPushButton(QStringLiteral("&Search"), this);
        searchbutton->setObjectName(QStringLiteral("searchbutton"));
        backbutton = new QPushButton(QStringLiteral("< &Back"), this);
        backbutton->setObjectName(QStringLiteral("backbutton"));
        backbutton->setEnabled(false);
        forwardbutton = new QPushButton(QStringLiteral("&Forward >"), this);
        forwardbutton->setObjectName(QStringLiteral("forwardbutton"));
        forwardbutton->setEnabled(false);
        for (QPushButton* b : {contentsbutton, searchbutton, backbutton, forwardbutton})
            b->setAutoDefault(false);

        searchpanel = new QWidget(this);
        searchpanel->setObjectName(QStringLiteral("searchpanel"));
        auto* keylabel =
            new QLabel(QStringLiteral("&Type the first letters of the word you are looking for:"),
                       searchpanel);
        keylabel->setWordWrap(true);
        keyedit = new QLineEdit(searchpanel);
        keyedit->setObjectName(QStringLiteral("keyedit"));
        keylabel->setBuddy(keyedit);
        keywordlist = new QListWidget(searchpanel);
        keywordlist->setObjectName(QStringLiteral("keywordlist"));
        keywordlist->setUniformItemSizes(true);
        auto* topiclabel = new QLabel(QStringLiteral("T&opics:"), searchpanel);
        topiclist = new QListWidget(searchpanel);
        topiclist->setObjectName(QStringLiteral("topiclist"));
        topiclist->setUniformItemSizes(true);
        topiclabel->setBuddy(topiclist);
        auto* displaybutton = new QPushButton(QStringLiteral("&Display"), searchpanel);
        displaybutton->setObjectName(QStringLiteral("displaybutton"));
        displaybutton->setAutoDefault(false);

        auto* panel = new QVBoxLayout(searchpanel);
        panel->setContentsMargins(0, 0, 0, 0);
        panel->addWidget(keylabel);
        panel->addWidget(keyedit);
        panel->addWidget(keywordlist, 3);
        panel->addWidget(topiclabel);
        panel->addWidget(topiclist, 1);
        panel->addWidget(displaybutton, 0, Qt::AlignRight);
        searchpanel->hide();

        topicview = new QTextBrowser(this);
        topicview->setObjectName(QStringLiteral("topicview"));
        // Links are followed here, so that none leads out of the help set and none is handed
        // to another program.
        topicview->setOpenLinks(false);
        topicview->setOpenExternalLinks(false);
        topicview->document()->setDefaultStyleSheet(
            QStringLiteral("h1 { color: #1f3f7f; } h2 { color: #1f3f7f; } "
                           "p.see { margin-top: 12px; } td { padding: 2px 8px 2px 0px; } "
                           "th { padding: 2px 8px 2px 0px; text-align: left; }"));

        splitter = new QSplitter(Qt::Horizontal, this);
        splitter->setObjectName(QStringLiteral("splitter"));
        splitter->addWidget(searchpanel);
        splitter->addWidget(topicview);
        splitter->setStretchFactor(0, 0);
        splitter->setStretchFactor(1, 1);
        splitter->setChildrenCollapsible(false);

        auto* buttons = new QHBoxLayout;
        buttons->addWidget(contentsbutton);
        buttons->addWidget(searchbutton);
        buttons->addWidget(backbutton);
        buttons->addWidget(forwardbutton);
        buttons->addStretch(1);
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(buttons);
        layout->addWidget(splitter, 1);

        connect(contentsbutton, &QPushButton::clicked, this, [this] { open(contents_topic); });
        connect(searchbutton, &QPushButton::clicked, this, [this] {
            if (searchpanel->isVisible()) {
                searchpanel->hide();
            } else {
                searchpanel->show();
                keyedit->setFocus(Qt::OtherFocusReason);
            }
        });
        connect(backbutton, &QPushButton::clicked, topicview, &QTextBrowser::backward);
        connect(forwardbutton, &QPushButton::clicked, topicview, &QTextBrowser::forward);
        connect(topicview, &QTextBrowser::backwardAvailable, backbutton, &QWidget::setEnabled);
        connect(topicview, &QTextBrowser::forwardAvailable, forwardbutton, &QWidget::setEnabled);
        connect(topicview, &QTextBrowser::anchorClicked, this, &HelpWindow::follow);
        connect(keyedit, &QLineEdit::textChanged, this, &HelpWindow::fill_keywords);
        connect(keyedit, &QLineEdit::returnPressed, this, &HelpWindow::display);
        connect(keywordlist, &QListWidget::currentRowChanged, this, &HelpWindow::fill_topics);
        connect(keywordlist, &QListWidget::itemActivated, this, &HelpWindow::display);
        connect(topiclist, &QListWidget::itemActivated, this, &HelpWindow::display);
        connect(displaybutton, &QPushButton::clicked, this, &HelpWindow::display);
        keyedit->installEventFilter(this);
    }

    const HelpSet& help_set() const { return set; }
    bool has_topic() const { return showing; }

    void use(const HelpSet& s) {
        const bool other_set = s.folder != set.folder;
        set = s;
        setWindowTitle(set.title);
        if (other_set) {
            topicview->clear();
            showing = false;
            forget_history = true;
        }
        fill_keywords();
    }

    bool open(const QString& ref) {
        const QUrl url = topic_url(set, ref);
        if (url.isEmpty()) {
            tell_missing_topic(set, ref);
            return false;
        }
        topicview->setSource(url);
        showing = true;
        // Back never leads into another help set. The history keeps the topic just shown, so
        // it is cleared once that topic is in place.
        if (forget_history) {
            topicview->clearHistory();
            forget_history = false;
        }
        return true;
    }

    void open_search(const QString& key) {
        searchpanel->show();
        if (keyedit->text() == key)
            fill_keywords();
        else
            keyedit->setText(key);
        keyedit->setFocus(Qt::OtherFocusReason);
        keyedit->end(false);
    }

    // Shows the window in front. While a modal window is up the help belongs to it: a window
    // of its own would be blocked by it, and the user could not scroll or follow a link.
    void present(QWidget* parent) {
        belong_to(QApplication::activeModalWidget());
        if (!placed) {
            placed = true;
            resize(ui::twips_to_px(10800), ui::twips_to_px(7800));
            splitter->setSizes({ui::twips_to_px(3600), ui::twips_to_px(7200)});
            const QWidget* near = parent ? parent->window() : nullptr;
            if (near && near->isVisible())
                ui::place_at_offset(this, near, 400, 400);
            else
                ui::centre_on_screen(this);
        }
        show();
        raise();
        activateWindow();
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == owner && e->type() == QEvent::Hide && owner->isHidden()) {
            // The modal window that the help belonged to goes: the help stays open, under the
            // modal window beneath it or on its own.
            QWidget* next = QApplication::activeModalWidget();
            if (next == owner || (next && next->isHidden())) next = nullptr;
            belong_to(next);
        } else if (watched == keyedit && e->type() == QEvent::KeyPress) {
            // The arrow keys walk the keyword list while the key is typed.
            switch (static_cast<QKeyEvent*>(e)->key()) {
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
                QCoreApplication::sendEvent(keywordlist, e);
                return true;
            default:
                break;
            }
        }
        return QWidget::eventFilter(watched, e);
    }

  private:
    void belong_to(QWidget* new_owner) {
        if (new_owner == owner) return;
        if (owner) owner->removeEventFilter(this);
        const bool was_visible = isVisible();
        const QPoint at = pos();
        setParent(new_owner, windowFlags() | Qt::Window);
        owner = new_owner;
        if (owner) owner->installEventFilter(this);
        if (placed) move(at);
        if (was_visible) show();
    }

    void fill_keywords() {
        const QString key = keyedit->text().trimmed();
        keywordlist->clear();
        int first_begun = -1; // the first keyword that begins with the key itself
        for (qsizetype i = 0; i < set.keywords.size(); ++i) {
            const QString& text = set.keywords.at(i).text;
            if (!offered(text, key)) continue;
            auto* item = new QListWidgetItem(text, keywordlist);
            item->setData(Qt::UserRole, static_cast<int>(i));
            if (first_begun < 0 && text.startsWith(key, Qt::CaseInsensitive))
                first_begun = keywordlist->count() - 1;
        }
        if (keywordlist->count() > 0)
            keywordlist->setCurrentRow(first_begun >= 0 ? first_begun : 0);
        else
            fill_topics(-1);
    }

    void fill_topics(int row) {
        topiclist->clear();
        const QListWidgetItem* item = row >= 0 ? keywordlist->item(row) : nullptr;
        if (!item) return;
        const Keyword& k = set.keywords.at(item->data(Qt::UserRole).toInt());
        for (const QString& ref : k.topics) {
            const QUrl url = topic_url(set, ref);
            QString title = url.isEmpty() ? QString() : topic_title(url.toLocalFile());
            if (title.isEmpty()) title = ref;
            auto* t = new QListWidgetItem(title, topiclist);
            t->setData(Qt::UserRole, ref);
        }
        topiclist->setCurrentRow(0);
    }

    void display() {
        const QListWidgetItem* item = topiclist->currentItem();
        if (item) open(item->data(Qt::UserRole).toString());
    }

    void follow(const QUrl& link) {
        const QUrl target = topicview->source().resolved(link);
        if (!target.isLocalFile()) {
            tell(QStringLiteral("The help cannot open %1.").arg(link.toString()));
            return;
        }
        if (!inside_set(set, target.toLocalFile())) {
            tell_missing_topic(set, link.toString(QUrl::RemoveFragment));
            return;
        }
        topicview->setSource(target);
    }

    HelpSet set;
    bool showing = false; // a topic of the set is shown
    bool forget_history = false;
    QPointer<QWidget> owner; // the modal window the help belongs to, if any
    bool placed = false;
    QSplitter* splitter;
    QPushButton* backbutton;
    QPushButton* forwardbutton;
    QWidget* searchpanel;
    QLineEdit* keyedit;
    QListWidget* keywordlist;
    QListWidget* topiclist;
    QTextBrowser* topicview;
};

QPointer<HelpWindow> help_window;

// The help set that `file` names; telling the user when there is none.
std::optional<HelpSet> find_set(const QString& file) {
    if (set_name(file).isEmpty()) {
        tell(QStringLiteral("No help file was named."));
        return std::nullopt;
    }
    std::optional<HelpSet> set = load_set(file);
    if (!set) tell(QStringLiteral("The help file %1 could not be found.").arg(shown_name(file)));
    return set;
}

// The one help window, made when first needed, now on `set`.
HelpWindow* window_on(const HelpSet& set) {
    if (!help_window) {
        help_window = new HelpWindow;
        static const bool closes_at_end =
            (QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, &help::close_window),
             true);
        (void)closes_at_end;
    }
    help_window->use(set);
    return help_window;
}

// Shows a topic of the set. A topic that is missing is told before the window is touched, so
// that what it shows stays as it was.
bool show_topic(QWidget* parent, const HelpSet& set, const QString& ref) {
    if (topic_url(set, ref).isEmpty()) {
        tell_missing_topic(set, ref);
        return false;
    }
    HelpWindow* w = window_on(set);
    if (!w->open(ref)) return false;
    w->present(parent);
    return true;
}

} // namespace

namespace help {

bool show_contents(QWidget* parent, const QString& file) {
    const std::optional<HelpSet> set = find_set(file);
    return set && show_topic(parent, *set, contents_topic);
}

bool show_file(QWidget* parent, const QString& file) {
    const QString folder = help_folder(file);
    if (help_window && help_window->isVisible() && help_window->has_topic() && !folder.isEmpty() &&
        QFileInfo(folder).canonicalFilePath() == help_window->help_set().folder) {
        help_window->present(parent);
        return true;
    }
    return show_contents(parent, file);
}

bool show_search(QWidget* parent, const QString& file, const QString& key) {
    const std::optional<HelpSet> set = find_set(file);
    if (!set) return false;
    HelpWindow* w = window_on(*set);
    // The search opens beside the contents when nothing is shown yet; a missing contents page
    // does not keep the search from opening.
    if (!w->has_topic() && !topic_url(*set, contents_topic).isEmpty()) w->open(contents_topic);
    w->open_search(key);
    w->present(parent);
    return true;
}

bool show_context(QWidget* parent, const QString& file, int context) {
    const std::optional<HelpSet> set = find_set(file);
    if (!set) return false;
    const auto found = set->contexts.constFind(context);
    if (found == set->contexts.constEnd()) {
        tell(QStringLiteral("The help file %1 has no topic for context number %2.")
                 .arg(set->file)
                 .arg(context));
        return false;
    }
    return show_topic(parent, *set, found.value());
}

void set_window_context(QWidget* window, const QString& file, int context) {
    if (!window) return;
    window->setProperty(file_property, file);
    window->setProperty(context_property, context);
    const QString name = QStringLiteral("help_f1");
    if (window->findChild<QShortcut*>(name, Qt::FindDirectChildrenOnly)) return;
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), window);
    f1->setObjectName(name);
    f1->setContext(Qt::WindowShortcut);
    QObject::connect(f1, &QShortcut::activated, window, [window] {
        show_context(window, window->property(file_property).toString(),
                     window->property(context_property).toInt());
    });
}

QString help_folder(const QString& file) {
    const QString name = set_name(file);
    if (name.isEmpty()) return {};
    const QDir root(help_root());
    if (QFileInfo(root.filePath(name)).isDir()) return root.absoluteFilePath(name);
    // A folder named in another case is the same help set.
    const QStringList folders = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& folder : folders)
        if (folder.compare(name, Qt::CaseInsensitive) == 0) return root.absoluteFilePath(folder);
    return {};
}

void set_help_root(const QString& folder) {
    root_override = folder;
}

QString help_root() {
    if (!root_override.isEmpty()) return root_override;
    const QString env = qEnvironmentVariable("NOTAVO_HELP_DIR");
    if (!env.isEmpty()) return env;
    // A program run from its build folder has its help beside it; an installed one (P/bin)
    // finds it in P/share/notavo.
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/help");
    if (QFileInfo(beside).isDir()) return beside;
    const QString installed = QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                              QStringLiteral("/../share/notavo/help"));
    if (QFileInfo(installed).isDir()) return installed;
    return beside;
}

QWidget* window() {
    return help_window.data();
}

void close_window() {
    delete help_window.data();
}

} // namespace help
