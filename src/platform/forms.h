#pragma once
// One program-wide instance per form: created and loaded (Form_Load run) when first used while
// not loaded, and again after it was unloaded. A form is unloaded when it is destroyed
// (closing a form destroys it: forms set Qt::WA_DeleteOnClose).
#include "platform/error.h"
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

// Forms derive from a Qt widget class and from FormBase.
class FormBase {
  public:
    virtual ~FormBase() = default;
    virtual void Form_Load() {}
};

namespace forms {

// The instance registered under a name, creating and loading it when it is not loaded; its
// objectName is the name. An unknown name throws AppError. A form that unloads itself in its
// Form_Load is returned all the same, but is_loaded() is then false; null when it was already
// deleted by then (it closed itself and ran an event loop, as a modal window's).
QWidget* get(const QString& name);
// Set on a form that was unloaded while its deletion waits: ui::show_modal shows no such form.
inline constexpr char unloaded_property[] = "notavo_unloaded";
bool is_loaded(const QString& name);
// Destroys the form now (its close handlers do not run); nothing when it is not loaded.
// A form ending itself from one of its own handlers closes instead (WA_DeleteOnClose: it is
// unloaded at once and deleted when control returns to the event loop). Unloaded during its
// own Form_Load, a form is hidden at once and deleted from the event loop.
void unload(const QString& name);
void unload_all();

// The form of that name, loaded. One not built yet (a placeholder) is put where the form will
// place itself: down and right (twips) of the top-left corner of `from`, or centred when no
// offset is given; a built form places itself when it loads.
QWidget* form_at(const QString& name, const QWidget* from, std::optional<double> down = std::nullopt,
                 double right = 0);

// Registers how a form is made. Forms that are not built yet are registered as placeholders
// that say so in one line.
void register_factory(const QString& name, std::function<QWidget*()> make);
void register_placeholder(const QString& name, const QString& description);

// The typed form: F must have a static QString form_name() and derive from FormBase.
template <class F> F& form() {
    static const bool registered = (register_factory(F::form_name(), [] { return new F(); }), true);
    (void)registered;
    QWidget* w = get(F::form_name());
    if (!w) throw AppError(err::General, "The form " + F::form_name() + " closed as it loaded.");
    if (auto* f = dynamic_cast<F*>(w)) return *f;
    // A placeholder made before the real form was first used.
    unload(F::form_name());
    if (auto* f = dynamic_cast<F*>(get(F::form_name()))) return *f;
    throw AppError(err::General, "The form " + F::form_name() + " is of another kind.");
}
template <class F> bool loaded() {
    return is_loaded(F::form_name());
}
// The loaded instance, or null when the form is not loaded (nothing is loaded by asking).
template <class F> F* if_loaded() {
    return loaded<F>() ? &form<F>() : nullptr;
}

} // namespace forms
