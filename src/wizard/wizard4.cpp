#include "wizard/wizard4.h"
#include "platform/events.h"
#include "platform/named.h"
#include "platform/nameorder.h"
#include "platform/ui.h"
#include "startup/User.h"
#include "startup/basCommon.h"
#include "startup/filterrow.h"
#include "startup/subjectlist.h"
#include "store/recordset.h"
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

wizard4::wizard4() : WizardPage(form_name()) {
    allsomelabel =
        text("allsomelabel", "Please indicate your preference for:", 120, 120, 4815, 285, 9.75);
    Label14 = text("Label14", QString(), 120, 420, 4815, 285, 9.75, true);
    Label14->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    transferall =
        named(new QRadioButton("ALL emails from this person are important", Frame1), "transferall");
    ui::place_twips(transferall, 120, 780, 4815, 285);
    transferalllabel = text("transferalllabel", QString(), 480, 1080, 4455, 720);
    transfersome = option("transfersome",
                          "Only emails from this person with the following word(s) in the "
                          "subject are important:",
                          120, 1860, 4815, 480);
    subject = named(new QLineEdit(Frame1), "subject");
    ui::place_twips(subject, 480, 2460, 3135, 315);
    addsubject = named(new QPushButton("Add", Frame1), "addsubject");
    ui::place_twips(addsubject, 3780, 2430, 975, 375);
    subjlist = named(new QListWidget(Frame1), "subjlist");
    // Kept in name order by its adds (Qt's own sorting compares code points).
    subjlist->setSortingEnabled(false);
    subjlist->setUniformItemSizes(true);
    ui::place_twips(subjlist, 480, 2880, 3135, 1680);
    delsubject = named(new QPushButton("Delete", Frame1), "delsubject");
    ui::place_twips(delsubject, 3780, 2880, 975, 375);
    for (QPushButton* b : {addsubject, delsubject})
        b->setAutoDefault(false);

    transferall->setChecked(true);
    subject->setEnabled(false);
    subjlist->setEnabled(false);
    set_grey(subject, true);
    set_grey(subjlist, true);

    connect(transferall, &QRadioButton::toggled, this, [this](bool on) {
        if (on) transferall_Click();
    });
    connect(transfersome, &QRadioButton::toggled, this, [this](bool on) {
        if (on) transfersome_Click();
    });
    connect(addsubject, &QPushButton::clicked, this, &wizard4::addsubject_Click);
    connect(delsubject, &QPushButton::clicked, this, &wizard4::delsubject_Click);
    connect(subjlist, &QListWidget::itemClicked, this, &wizard4::subjlist_Click);
    connect(subjlist, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) subjlist_Click();
    });
    events::on_got_focus(subjlist, [this] { subjlist_GotFocus(); });

    Timer1 = named(new QTimer(this), "Timer1");
    Timer1->setSingleShot(true);
    Timer1->setInterval(1);
    connect(Timer1, &QTimer::timeout, this, &wizard4::Timer1_Timer);
    Timer1->start();
}

void wizard4::set_grey(QWidget* control, bool grey) {
    // &H00C0C0C0 when unusable, white when it takes input.
    QPalette p = control->palette();
    // Changes only the background; whether the control takes input is set separately, so callers
    // change both together.
    p.setColor(QPalette::Base, grey ? QColor(0xC0, 0xC0, 0xC0) : QColor(Qt::white));
    control->setPalette(p);
}

void wizard4::Timer1_Timer() {
    Timer1->stop();
    const QString originator = User::wizard_originator;
    subjlist->clear();
    Label14->setText(originator);
    transferalllabel->setText("By selecting this option, you are instructing Notavo! to consider "
                              "every email from " +
                              originator.toUpper() + " to be important.");
    Trap trap("wizard4_timer1_timer ");
    trap([&] {
        const QVariant id = filter_row_id(originator);
        if (!id.isValid()) return;
        Recordset rs(User::data_path, "select * from peoplefilter where id = ?", {id});
        if (!rs.has_current_row()) return;
        const QString subjects = rs.text("subjects");
        if (!subjects.isEmpty()) {
            transfersome->setChecked(true);
            for (const QString& entry : subjectlist::read(subjects))
                text::insert_by_name(subjlist, new QListWidgetItem(entry));
        } else if (rs.field("allemails").toBool()) {
            transferall->setChecked(true);
        }
    });
}

void wizard4::transferall_Click() {
    addsubject->setEnabled(false);
    delsubject->setEnabled(false);
    addsubject->setDefault(false);
    // With Add switched off, Enter goes to Next.
    nextbutton->setDefault(true);
    subject->setEnabled(false);
    subjlist->setEnabled(false);
    set_grey(subject, true);
    set_grey(subjlist, true);
}

void wizard4::transfersome_Click() {
    if (!transfersome->isChecked()) return;
    addsubject->setEnabled(true);
    nextbutton->setDefault(false);
    // Enter now adds the typed word instead of leaving the page, so several words can be typed in
    // a row.
    addsubject->setDefault(true);
    delsubject->setEnabled(true);
    subject->setEnabled(true);
    subjlist->setEnabled(true);
    set_grey(subject, false);
    set_grey(subjlist, false);
    subject->setFocus();
}

void wizard4::addsubject_Click() {
    if (subject->text().isEmpty()) {
        subject->setEnabled(true);
        subject->setFocus();
        return;
    }
    const QString entry = subject->text().toUpper();
    if (entry == "ALL EMAILS") {
        ui::msg_box("If you would like to have all emails from " +
                        User::wizard_originator.toUpper() +
                        " transferred, you may choose that option above.",
                    QMessageBox::Ok, QMessageBox::NoIcon, "TRANSFER ALL EMAILS?");
        subject->clear();
        subject->setFocus();
        return;
    }
    // A word already listed is dropped without a word.
    if (subjlist->findItems(entry, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty())
        text::insert_by_name(subjlist, new QListWidgetItem(entry));
    subject->clear();
    subject->setFocus();
}

void wizard4::delsubject_Click() {
    QListWidgetItem* item = subjlist->currentItem();
    // The current item need not be selected; only a selected one is deleted.
    if (!item || !item->isSelected()) return;
    // takeItem() hands the item over to the caller, so it has to be deleted here.
    delete subjlist->takeItem(subjlist->row(item));
    subject->setFocus();
    // This has to come after the removal: taking the item out can make a neighbour current, and
    // the row signal then switches Delete on again through subjlist_Click().
    delsubject->setEnabled(false);
}

void wizard4::subjlist_Click() {
    delsubject->setEnabled(true);
}

void wizard4::subjlist_GotFocus() {
    // A selection can outlast a loss of focus, and returning to the list with the Tab key sends no
    // click.
    if (!subjlist->selectedItems().isEmpty()) delsubject->setEnabled(true);
}

bool wizard4::next_checks(QString&) {
    const QString originator = User::wizard_originator;
    if (transfersome->isChecked() && subjlist->count() == 0) {
        ui::msg_box("You must add subjects to your subject list, or or indicate that all emails "
                    "from " +
                        originator + " are important.",
                    QMessageBox::Ok, QMessageBox::NoIcon, "Add Subjects");
        return false;
    }
    QStringList subjects;
    for (int i = 0; i < subjlist->count(); ++i)
        subjects.append(subjlist->item(i)->text());
    // Becomes null if the page is destroyed while the store runs, so the cursor is reset only on a
    // page that still exists.
    const QPointer<wizard4> alive = this;
    setCursor(Qt::WaitCursor);
    // The old row goes only together with the new one's store.
    const bool stored = store_step("wizard4_nextbutton_click ", "originator", [&] {
        // Serves only to add the new row and to supply the connection for the steps below.
        Recordset rows(User::data_path, "select * from peoplefilter where id = ?", {-1});
        Transaction batch(*rows.database());
        const QVariant old_id = filter_row_id(originator);
        if (old_id.isValid()) {
            // Opened on the same connection, so that the removal belongs to the transaction. An
            // exception before commit() leaves the old row in place.
            Recordset old(rows.database(), "select * from peoplefilter where id = ?", {old_id});
            if (old.has_current_row()) old.remove();
        }
        rows.add_new();
        rows.set("peopleid", User::cur_user_id);
        rows.set("sender", originator);
        // Just one of the two fields is set, which is how Timer1_Timer() tells the options apart.
        // Words still in the list are not stored when all e-mails are chosen.
        if (transferall->isChecked())
            rows.set("allemails", true);
        else
            rows.set("subjects", subjectlist::write(subjects));
        rows.update();
        batch.commit();
    });
    if (alive) unsetCursor();
    return stored;
}
