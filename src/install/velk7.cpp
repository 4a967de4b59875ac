/*
 * Asks how often mail is to be downloaded over a dial-up connection and stores the answer in the
 * user's schedule row. Form_Load selects that row by the installing user's id. Each change in the
 * hours or minutes list passes through settle_interval_lists, which is given both lists and told
 * which one changed. OK turns the two lists into one number of minutes, or marks the row inactive,
 * and then goes on to velk4.
 */
#include "install/velk7.h"
#include "install/installation.h"
#include "platform/closing.h"
#include "platform/named.h"
#include "platform/ui.h"
#include "startup/User.h"
#include "startup/intervallists.h"
#include "store/datasource.h"
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

namespace {
const QString label_load = QStringLiteral("velk7_Form_Load ");
const QString label_ok = QStringLiteral("velk7_nextbutton_click ");
} // namespace

velk7::velk7() : InstallPage(87000, 6075, CancelButton::First) {
    Label1 = page_label(this, "Label1",
                        "If you are using Notavo! Velk with a dial-up internet connection, you "
                        "will need to indicate how often you would like Notavo! to download your "
                        "email, in order to keep your email inbox current.");
    ui::place_twips(Label1, 360, content_top + 120, 5055, 1200);
    Data1 = new DataSource(this);
    Data1->setObjectName("Data1");

    Option2 = named(new QRadioButton("Do NOT update my inbox", this), "Option2");
    ui::place_twips(Option2, 600, 2520, 4500, 330);
    Option1 = named(new QRadioButton("Update my inbox every:", this), "Option1");
    ui::place_twips(Option1, 600, 3000, 4500, 330);
    // Updating is the preset answer. Both radio buttons share this page as parent, so Qt lets only
    // one of them be checked.
    Option1->setChecked(true);

    Combo1 = named(new QComboBox(this), "Combo1");
    // Starting at 0 makes each item's index equal to its hours, and allows intervals shorter than
    // an hour.
    for (int h = 0; h <= 24; ++h)
        Combo1->addItem(QString::number(h));
    Label3 = named(new QLabel("hours and", this), "Label3");
    Combo2 = named(new QComboBox(this), "Combo2");
    for (const char* m : {"00", "15", "30", "45"})
        Combo2->addItem(m);
    Label4 = named(new QLabel("minutes.", this), "Label4");
    // Cleared before the signals are connected below, so that neither filling the lists nor this
    // reset runs the interval rule.
    Combo1->setCurrentIndex(-1);
    Combo2->setCurrentIndex(-1);
    ui::place_twips(Combo1, 900, 3480, 855, 330);
    ui::place_twips(Label3, 1830, 3525, 1000, 300);
    ui::place_twips(Combo2, 2850, 3480, 855, 330);
    ui::place_twips(Label4, 3780, 3525, 1000, 300);
    Label3->setBuddy(Combo2);

    // Every change of a selection, from code too, runs its list's rule.
    connect(Combo1, &QComboBox::currentIndexChanged, this, &velk7::combo1_Click);
    connect(Combo2, &QComboBox::currentIndexChanged, this, &velk7::Combo2_Click);
    setTabOrder(Option2, Option1);
    setTabOrder(Option1, Combo1);
    setTabOrder(Combo1, Combo2);
    setTabOrder(Combo2, nextbutton);
    Combo1->setFocus();
}

void velk7::Form_Load() {
    unsetCursor();
    load_step(label_load, [&] {
        Data1->DatabaseName = User::data_path;
        // Should there ever be two download rows under the id, the first by record id.
        Data1->RecordSource =
            "select * from SchInterval where Peopleid = ? and schID = -1 order by ID";
        // The value for the question mark in the query. It has to be in place before refresh runs
        // the query.
        Data1->Parameters = {install::user_id()};
        Data1->refresh();
    });
    InstallPage::Form_Load();
}

void velk7::combo1_Click() {
    // A cleared list has index -1 and gives the rule nothing to work on.
    if (Combo1->currentIndex() >= 0) settle_interval_lists(Combo1, Combo2, IntervalList::Hours);
}

void velk7::Combo2_Click() {
    if (Combo2->currentIndex() >= 0) settle_interval_lists(Combo1, Combo2, IntervalList::Minutes);
}

void velk7::nextbutton_Click() {
    Fields fields;
    if (Option1->isChecked()) {
        // Both lists must have a selection, even for a whole number of hours, where the minutes
        // are "00".
        if (Combo1->currentIndex() < 0 || Combo2->currentIndex() < 0) {
            ui::msg_box("You must enter the time interval in the area provided.", QMessageBox::Ok,
                        QMessageBox::Warning);
            Combo1->setFocus();
            return;
        }
        // The interval is stored in minutes: 1 hour and "30" give 1 * 60 + 30 = 90, and 0 hours
        // with "15" give 15.
        fields = {{"active", true},
                  {"pollmin", Combo1->currentText().toInt() * 60 + Combo2->currentText().toInt()}};
    } else {
        // Only the flag is written, so pollmin is not among the fields changed here.
        fields = {{"active", false}};
    }
    if (!store_row(Data1, label_ok, fields)) return;
    forms::close_form(this);
    // The pager page is fetched by its form name, so this file does not need velk4.h.
    ui::show_modal(forms::get("velk4"));
}
