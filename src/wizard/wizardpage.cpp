#include "wizard/wizardpage.h"
#include "pictures/wizardpictures.h"
#include "platform/error.h"
#include "platform/events.h"
#include "platform/help.h"
#include "platform/named.h"
#include "platform/ui.h"
#include "startup/basCommon.h"
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <array>

namespace wizardchain {

namespace {

const QString help_file = QStringLiteral("user.hlp");

// Next, Back and Cancel of every page. Cancel closes the page and then its Back page when
// that one is showing, otherwise its Next page when that one is open; the welcome page closes
// only itself, and wizard3 both of the pages its Next may close.
enum class Cancel { Itself, Neighbour, Both };
struct Entry {
    Route route;
    Cancel cancel;
};
// Read the wizard3 row as: Next shows wizard4 and closes wizard2 if that is showing, otherwise
// wizard5; Back leads to wizard2; Cancel also closes both wizard2 and wizard5. The names are
// passed to forms::get, so they must be registered form names.
const std::array<Entry, 12> chain{{
    {{"wizard", 90000, "wizard2", nullptr, nullptr, nullptr, false, nullptr}, Cancel::Itself},
    {{"wizard2", 94000, "wizard3", nullptr, "wizard", nullptr, false, "wizard"}, Cancel::Neighbour},
    {{"wizard3", 95000, "wizard4", nullptr, "wizard2", "wizard5", false, "wizard2"}, Cancel::Both},
    {{"wizard4", 96000, "wizard5", nullptr, "wizard3", nullptr, false, "wizard3"},
     Cancel::Neighbour},
    {{"wizard5", 97000, "wizard6", "wizard3", "wizard4", nullptr, false, "wizard4"},
     Cancel::Neighbour},
    {{"wizard6", 98000, "wizard7", "wizard10", "wizard5", nullptr, false, "wizard5"},
     Cancel::Neighbour},
    {{"wizard7", 99000, "wizard8", nullptr, "wizard6", nullptr, false, "wizard6"},
     Cancel::Neighbour},
    {{"wizard8", 99500, "wizard9", nullptr, "wizard7", nullptr, false, "wizard7"},
     Cancel::Neighbour},
    {{"wizard9", 99750, "wizard10", nullptr, "wizard8", nullptr, false, "wizard8"},
     Cancel::Neighbour},
    {{"wizard10", 91000, "wizard11", nullptr, "wizard9", nullptr, false, "wizard9"},
     Cancel::Neighbour},
    {{"wizard11", 92000, "wizard12", nullptr, "wizard6", "wizard10", true, "wizard10"},
     Cancel::Neighbour},
    {{"wizard12", 93000, nullptr, nullptr, nullptr, nullptr, false, "wizard11"}, Cancel::Neighbour},
}};

// Throws for an unknown name. The reference points into the constant table, so it outlives the
// page it describes.
const Entry& entry(const QString& page) {
    for (const Entry& e : chain)
        if (page == QLatin1String(e.route.name)) return e;
    throw AppError(err::General, "No wizard page " + page + ".");
}

} // namespace

const Route& route(const QString& page) {
    return entry(page).route;
}

bool showing(const QString& page) {
    return forms::is_loaded(page) && forms::get(page)->isVisible();
}

void close_page(const QString& page) {
    if (!forms::is_loaded(page)) return;
    QWidget* w = forms::get(page);
    // A wizard page ignores a plain close(), so it must be closed through its own method, which
    // sets the flag first.
    if (auto* p = dynamic_cast<WizardPage*>(w))
        p->close_page();
    else
        w->close();
}

QWidget* show_page(const QString& page) {
    QWidget* w = forms::get(page);
    ui::centre_on_screen(w);
    ui::show_in_front(w);
    return w;
}

void cancel(const QString& page) {
    const Entry& e = entry(page);
    close_page(page);
    switch (e.cancel) {
    case Cancel::Itself:
        break;
    case Cancel::Both:
        // Each close has its own try, so a failure on wizard2 does not keep wizard5 open.
        for (const char* other : {e.route.closes_a, e.route.closes_b}) {
            try {
                close_page(other);
            } catch (const std::exception&) {
                // A page that cannot be closed is left as it is.
            }
        }
        break;
    case Cancel::Neighbour:
        // On wizard5 with wizard4 showing, only wizard4 is closed; with wizard4 gone, wizard6 is
        // closed if it is loaded, visible or not. The null test on next matters for wizard12,
        // which has none.
        if (e.route.back && showing(e.route.back))
            close_page(e.route.back);
        else if (e.route.next && forms::is_loaded(e.route.next))
            close_page(e.route.next);
        break;
    }
}

} // namespace wizardchain

WizardPage::WizardPage(const QString& name, bool finish) : name_(name) {
    setObjectName(name);
    // Qt deletes the page after it closes, so no pointer to it may be used past that.
    setAttribute(Qt::WA_DeleteOnClose);
    // A window of the main window: no caption bar, no close box, no task-bar button.
    const Qt::WindowFlags flags =
        Qt::Dialog | Qt::FramelessWindowHint | Qt::MSWindowsFixedSizeDialogHint;
    // The flags go in with the parent: setParent without them would make the page a child widget
    // inside the main window.
    if (forms::is_loaded("setup"))
        setParent(forms::get("setup"), flags);
    else
        setWindowFlags(flags);
    QFont design = font();
    design.setPointSizeF(8.25);
    setFont(design);
    ui::fix_size(this, ui::twips_to_px(width_twips), ui::twips_to_px(height_twips));

    ui::raised_border(this);

    // The name must be in the chain table, otherwise route throws here.
    const int help = wizardchain::route(name).help;
    picture = named(new QLabel(this), "Image1");
    picture->setFrameShape(QFrame::Box);
    ui::place_twips(picture, 120, 0, 2175, frame_height);
    picture->setPixmap(wizardpictures::panel(name, picture->width(), picture->height()));
    Frame1 = named(new QFrame(this), "Frame1");
    ui::place_twips(Frame1, 2400, 0, frame_width, frame_height);

    buttonbar = named(new QFrame(this), "buttonbar");
    buttonbar->setFrameShape(QFrame::HLine);
    ui::place_twips(buttonbar, 120, 4680, 7335, 975);
    // The bar's line runs along its top; the buttons stand on the page, at the bar's places.
    buttonbar->setFixedHeight(ui::twips_to_px(120));
    // left counts from the bar's own left edge at 120, so Next, given 1680, stands at 1800; the
    // buttons' top is 4680 + 240 = 4920.
    auto place = [](QWidget* b, double left, double width) {
        ui::place_twips(b, 120 + left, 4680 + 240, width, 615);
    };
    backbutton = named(new QPushButton("< &Back", this), "backbutton");
    place(backbutton, 120, 1215);
    // A finish page has no Next, so nextbutton is null there; its finish button gets neither a
    // caption nor a click handler here.
    if (finish) {
        nextbutton = nullptr;
        finishbutton = named(new QPushButton(this), "finishbutton");
        place(finishbutton, 1560, 1335);
        finishbutton->setDefault(true);
    } else {
        nextbutton = named(new QPushButton("&Next >", this), "nextbutton");
        place(nextbutton, 1680, 1215);
        nextbutton->setDefault(true);
        connect(nextbutton, &QPushButton::clicked, this, &WizardPage::nextbutton_Click);
    }
    cancelbutton = named(new QPushButton("&Cancel", this), "cancelbutton");
    place(cancelbutton, 4320, 1095);
    addhelpbutton = named(new QPushButton("&Help", this), "addhelpbutton");
    place(addhelpbutton, 5640, 975);
    // In a dialog a focused auto-default button takes over the Enter key; switching that off
    // leaves Enter to Next or Finish.
    for (QPushButton* b : {backbutton, cancelbutton, addhelpbutton})
        b->setAutoDefault(false);
    connect(backbutton, &QPushButton::clicked, this, &WizardPage::backbutton_Click);
    connect(cancelbutton, &QPushButton::clicked, this, &WizardPage::cancelbutton_Click);
    connect(addhelpbutton, &QPushButton::clicked, this, &WizardPage::addhelpbutton_Click);
    help::set_window_context(this, wizardchain::help_file, help);
}

void WizardPage::Form_Load() {
    ui::centre_on_screen(this);
}

bool WizardPage::next_checks(QString&) {
    return true;
}

void WizardPage::nextbutton_Click() {
    QString go;
    if (!next_checks(go)) return;
    go_on(go);
}

void WizardPage::go_on(const QString& go) {
    const wizardchain::Route& r = wizardchain::route(name_);
    // With closes_both, as on wizard11, both named pages go; with no closes_b, closes_a goes if
    // there is one, so the welcome page closes nothing. Only wizard3 names two pages without
    // closes_both and reaches the choice below.
    if (r.closes_both || !r.closes_b) {
        for (const char* page : {r.closes_a, r.closes_b})
            if (page) wizardchain::close_page(page);
    } else if (wizardchain::showing(r.closes_a)) {
        wizardchain::close_page(r.closes_a);
    } else {
        wizardchain::close_page(r.closes_b);
    }
    wizardchain::show_page(go.isEmpty() ? QString(r.next) : go);
}

void WizardPage::backbutton_Click() {
    const wizardchain::Route& r = wizardchain::route(name_);
    if (!r.back) return;
    // Copied before the page closes, as the rest must not depend on a page that is about to be
    // deleted.
    const QString back = r.back;
    close_page();
    if (!wizardchain::showing(back)) wizardchain::show_page(back);
}

void WizardPage::close_page() {
    closing_ = true;
    close();
}

void WizardPage::closeEvent(QCloseEvent* event) {
    // Neither Alt+F4 nor the window manager closes a page; nor does QDialog's own reject.
    if (!closing_) {
        event->ignore();
        return;
    }
    Form_Unload();
    // Goes past QDialog::closeEvent: that one calls reject(), which does nothing here, and would
    // then ignore the event because the dialog is still visible.
    QWidget::closeEvent(event);
}

void WizardPage::cancelbutton_Click() {
    wizardchain::cancel(name_);
}

void WizardPage::addhelpbutton_Click() {
    // The help viewer tells what is missing; the page stays either way.
    try {
        help::show_context(this, wizardchain::help_file, wizardchain::route(name_).help);
    } catch (const std::exception&) {
    }
}

QLabel* WizardPage::text(const char* name, const QString& caption, double left, double top,
                         double width, double height, double points, bool bold) {
    auto* label = named(new QLabel(caption, Frame1), name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont f = label->font();
    f.setPointSizeF(points);
    f.setBold(bold);
    label->setFont(f);
    ui::place_twips(label, left, top, width, height);
    return label;
}

QRadioButton* WizardPage::option(const char* name, const QString& caption, double left, double top,
                                 double width, double height) {
    // The button carries no caption, since a radio button does not wrap its text; the label beside
    // it takes the remaining width - 300 twips. All options share Frame1 as parent, so choosing
    // one clears the others.
    auto* button = named(new QRadioButton(Frame1), name);
    ui::place_twips(button, left, top, 300, 285);
    QLabel* label = text((QByteArray(name) + "label").constData(), caption, left + 300, top + 15,
                         width - 300, height);
    label->setBuddy(button);
    events::on_click(label, [button] { button->setChecked(true); });
    button->setAccessibleName(caption);
    return button;
}

bool WizardPage::store_step(const QString& label, const QString& what,
                            const std::function<void()>& step, const QString& row) {
    try {
        step();
        return true;
    } catch (const std::exception& e) {
        const ErrorInfo info = error_info(e);
        log_error(label, info.number, info.text);
        if (info.number == err::RecordDeleted)
            ui::tell_deleted_elsewhere(row.isEmpty() ? what : row);
        else
            ui::tell_not_saved(what);
    }
    return false;
}
