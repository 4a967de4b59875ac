/*
 * Takes a typed or picked subject, adds it to the main window's current filter row and shows it in
 * that window's list. The combo is filled once by a short timer after opening, with a fixed entry
 * and the user's call subjects in upper case. okbutton_Click then sorts out the empty entry, the
 * keyword and duplicates before it stores anything, and the list changes only after the data file
 * has. It works on the loaded setup window's datsubjects record, so the wanted originator has to
 * be current there.
 */
#include "personal/newsubject.h"
#include "personal/setup.h"
#include "startup/subjectlist.h"
#include "platform/closing.h"
#include "platform/named.h"
#include "platform/ui.h"
#include "startup/User.h"
#include "startup/basCommon.h"
#include "store/datasource.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace {

// Compared after the entry has been put in upper case, so this text must stay in capitals; "all
// emails" typed small matches it as well.
const QString keyword_all = QStringLiteral("ALL EMAILS");

} // namespace

newsubject::newsubject() {
    setAttribute(Qt::WA_DeleteOnClose);
    // A title bar without a close box or window menu.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::CustomizeWindowHint);
    setWindowTitle("Add Subject");
    QFont bold = font();
    bold.setBold(true);
    bold.setPointSizeF(8.25);
    setFont(bold);

    Label1 = named(new QLabel("Please enter an Email subject.", this), "Label1");
    QFont heading = bold;
    heading.setPointSizeF(9.75);
    Label1->setFont(heading);
    Label1->setTextFormat(Qt::PlainText);
    ui::place_twips(Label1, 120, 120, 3855, 300);

    subj = named(new QComboBox(this), "subj");
    ui::plain_combo(subj);
    subj->setMaxVisibleItems(12);
    ui::place_twips(subj, 120, 480, 3855, 315);
    Label1->setBuddy(subj);

    okbutton = named(new QPushButton("&OK", this), "okbutton");
    ui::place_twips(okbutton, 1680, 960, 1095, 375);
    cancelbutton = named(new QPushButton("&Cancel", this), "cancelbutton");
    ui::place_twips(cancelbutton, 2880, 960, 1095, 375);
    Command1 = named(ui::hidden_default_button(this, "OK"), "Command1");
    // Keeps Command1 the default: an auto-default button would answer to Enter while it had the
    // focus.
    okbutton->setAutoDefault(false);
    cancelbutton->setAutoDefault(false);

    listdata = named(new DataSource(this), "listdata");
    Timer1 = named(new QTimer(this), "Timer1");
    // The one millisecond lets Form_Load and the first event handling come before the reading of
    // the data file, since the timeout is delivered by the event loop.
    Timer1->setInterval(1);
    Timer1->start();

    ui::fix_size(this, ui::twips_to_px(4095), ui::twips_to_px(1455));
    connect(Timer1, &QTimer::timeout, this, &newsubject::Timer1_Timer);
    connect(okbutton, &QPushButton::clicked, this, &newsubject::okbutton_Click);
    connect(Command1, &QPushButton::clicked, this, &newsubject::Command1_Click);
    connect(cancelbutton, &QPushButton::clicked, this, &newsubject::cancelbutton_Click);
}

// Sends Escape through the same path as the Cancel button, so both close the form alike.
void newsubject::reject() {
    cancelbutton_Click();
}

void newsubject::Form_Load() {
    Trap trap("newsubject_form_load ");
    trap([&] {
        if (setup* main = forms::if_loaded<setup>()) ui::place_at_offset(this, main, 500, 300);
    });
}

void newsubject::Timer1_Timer() {
    Trap trap("newsubject_timer1_timer ");
    ui::WaitCursor wait;
    // Added before the data file is opened, so this choice is there even when the user's own
    // subjects cannot be read.
    trap([&] { subj->addItem("VOICE MAIL"); });
    const bool opened = trap([&] {
        listdata->DatabaseName = User::data_path;
        listdata->RecordSource =
            "select * from peoplesubject where peopleid = ? order by listnumber";
        listdata->Parameters = {User::cur_user_id};
        listdata->refresh();
    });
    if (opened) {
        // Each step has its own trap. An unreadable subject is left out and the loop goes on, but
        // a failing end test or move ends it, as the loop would otherwise stay on the same row for
        // ever.
        for (;;) {
            bool more = false;
            if (!trap([&] { more = !listdata->recordset().at_end(); }) || !more) break;
            trap([&] { subj->addItem(listdata->recordset().text("subject").toUpper()); });
            if (!trap([&] { listdata->recordset().move_next(); })) break;
        }
        trap([&] { listdata->close(); });
    }
    trap([&] {
        subj->setFocus();
        // An empty combo selects the first item it is given, so the selection is cleared after the
        // filling; otherwise OK without typing would add "VOICE MAIL".
        subj->setCurrentIndex(-1);
        subj->setEditText(QString());
    });
    // The timer repeats until it is stopped; without this the subjects would be added again and
    // again.
    trap([&] { Timer1->stop(); });
}

void newsubject::okbutton_Click() {
    Trap trap("newsubject_okbutton_click ");
    setup* main = forms::if_loaded<setup>();
    if (!main) {
        forms::close_form(this);
        return;
    }
    QListWidget* list = main->subjectlist;
    QString s;
    trap([&] {
        // Stored as the list reads it back, so that it is found again to be deleted.
        s = subj->currentText().trimmed().toUpper();
        subj->setEditText(s);
    });

    // An empty entry is refused only while the originator has no subject at all. With at least one
    // in the list it simply closes the form, as Cancel does.
    if (s.isEmpty()) {
        if (list->count() == 0) {
            ui::msg_box("You must enter a subject.");
            subj->setFocus();
            return;
        }
        forms::close_form(this);
        return;
    }

    // The keyword is never stored as a subject: it switches the originator to all e-mails and
    // leaves the list's entries alone here.
    if (s == keyword_all) {
        trap([&] { main->select_allemailbox(); });
        if (list->count() > 0) trap([&] { list->setCurrentRow(0); });
        forms::close_form(this);
        return;
    }

    // Each entry is selected while it is compared; an equal one stays selected.
    for (int i = 0; i < list->count(); ++i) {
        trap([&] { list->setCurrentRow(i); });
        // Both sides are in upper case, so a plain comparison is enough: " sales " has become
        // "SALES" and meets an existing "SALES". Nothing is stored for a duplicate.
        if (list->item(i)->text() == s) {
            forms::close_form(this);
            return;
        }
    }

    // Stored first: the list shows only a subject that reached the data file.
    const bool stored = trap([&] {
        Recordset& row = main->datsubjects->recordset();
        const QString subjects = subjectlist::append(row.field("subjects"), s);
        row.edit();
        row.set("subjects", subjects);
        // Written in the same update as the subjects, so the row cannot end up with a new subject
        // while still marked as all e-mails.
        row.set("allemails", false);
        row.update_or_cancel();
    });
    if (!stored) {
        ui::msg_box("The subject could not be saved.  Nothing was changed; please try again.");
        forms::close_form(this);
        return;
    }
    trap([&] {
        list->addItem(s);
        main->addsubjects->setEnabled(true);
        main->delsubjects->setEnabled(true);
    });
    if (list->count() > 0) trap([&] { list->setCurrentRow(0); });
    forms::close_form(this);
}

void newsubject::Command1_Click() {
    okbutton_Click();
}

void newsubject::cancelbutton_Click() {
    forms::close_form(this);
}
