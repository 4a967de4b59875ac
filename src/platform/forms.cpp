#include "platform/forms.h"
#include "platform/error.h"
#include "platform/ui.h"
#include <QDialog>
#include <QDialogButtonBox>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

namespace {

struct Entry {
    std::function<QWidget*()> make;
    QPointer<QWidget> instance;
    bool delete_on_close = false;
};

QHash<QString, Entry>& registry() {
    static QHash<QString, Entry> r;
    return r;
}

// Forms closed or unloaded whose deletion Qt has deferred; unload_all() takes them too.
std::vector<QPointer<QWidget>>& leftovers() {
    static std::vector<QPointer<QWidget>> l;
    return l;
}

// Forms whose Form_Load is running: unloading one of them must not delete it under its feet.
std::vector<QWidget*>& loading() {
    static std::vector<QWidget*> l;
    return l;
}

void forget(Entry& e) {
    auto& l = leftovers();
    l.erase(
        std::remove_if(l.begin(), l.end(), [](const QPointer<QWidget>& p) { return p.isNull(); }),
        l.end());
    if (e.instance) l.push_back(e.instance);
    e.instance = nullptr;
}

// The loaded instance, or null. A form closed with WA_DeleteOnClose counts as unloaded at
// once, although Qt deletes it only when control returns to the event loop: Qt then has it
// hidden and has taken the attribute off.
QWidget* live(Entry& e) {
    QWidget* w = e.instance;
    if (w && e.delete_on_close && w->isHidden() && !w->testAttribute(Qt::WA_DeleteOnClose)) {
        w->setProperty(forms::unloaded_property, true);
        forget(e);
        return nullptr;
    }
    return w;
}

class Placeholder : public QDialog {
  public:
    Placeholder(const QString& name, const QString& description) {
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle(name);
        auto* layout = new QVBoxLayout(this);
        auto* text = new QLabel(description + " is not built yet.", this);
        text->setObjectName("message");
        text->setTextFormat(Qt::PlainText);
        layout->addWidget(text);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
        buttons->button(QDialogButtonBox::Ok)->setObjectName("okbutton");
        layout->addWidget(buttons);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    }
};

} // namespace

namespace forms {

QWidget* form_at(const QString& name, const QWidget* from, std::optional<double> down,
                 double right) {
    QWidget* form = get(name);
    if (!dynamic_cast<FormBase*>(form)) {
        if (down && from)
            ui::place_at_offset(form, from, *down, right);
        else
            ui::centre_on_screen(form);
    }
    return form;
}

QWidget* get(const QString& name) {
    auto it = registry().find(name);
    if (it == registry().end()) throw AppError(err::General, "No form is named " + name + ".");
    if (QWidget* w = live(*it)) return w;

    // Making a form may register others, which moves the entries about.
    const auto make = it->make;
    QWidget* w = make();
    if (!w) throw AppError(err::General, "The form " + name + " could not be made.");
    w->setObjectName(name);
    Entry& e = registry()[name];
    e.instance = w;
    e.delete_on_close = w->testAttribute(Qt::WA_DeleteOnClose);
    // A form that closes itself in its load and then runs a nested event loop (a modal window
    // of its own) is deleted inside that loop.
    const QPointer<QWidget> guard = w;

    if (auto* form = dynamic_cast<FormBase*>(w)) {
        loading().push_back(w);
        struct Pop {
            QWidget* w;
            ~Pop() {
                auto& l = loading();
                l.erase(std::find(l.begin(), l.end(), w));
            }
        } pop{w};
        form->Form_Load();
    }
    // The load may have unloaded the form, and a nested use may have loaded a new one.
    auto again = registry().find(name);
    if (again != registry().end())
        if (QWidget* current = live(*again)) return current;
    return guard.data();
}

bool is_loaded(const QString& name) {
    auto it = registry().find(name);
    return it != registry().end() && live(*it) != nullptr;
}

void unload(const QString& name) {
    auto it = registry().find(name);
    if (it == registry().end()) return;
    QWidget* w = live(*it);
    if (!w) return;
    const auto& l = loading();
    if (std::find(l.begin(), l.end(), w) != l.end()) {
        forget(*it);
        w->setProperty(unloaded_property, true);
        w->hide();
        w->deleteLater();
        return;
    }
    it->instance = nullptr;
    delete w;
}

void unload_all() {
    for (auto it = registry().begin(); it != registry().end(); ++it)
        forget(*it);
    std::vector<QPointer<QWidget>> all;
    all.swap(leftovers());
    for (const QPointer<QWidget>& w : all) {
        if (!w) continue;
        const auto& l = loading();
        if (std::find(l.begin(), l.end(), w.data()) != l.end()) {
            w->hide();
            w->deleteLater();
        } else {
            delete w.data();
        }
    }
}

void register_factory(const QString& name, std::function<QWidget*()> make) {
    registry()[name].make = std::move(make);
}

void register_placeholder(const QString& name, const QString& description) {
    register_factory(name, [name, description] { return new Placeholder(name, description); });
}

} // namespace forms
