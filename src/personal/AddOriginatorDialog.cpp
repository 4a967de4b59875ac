/*
 * Lets the current user pick or type an e-mail sender and adds it to peoplefilter. The pick list
 * is filled by a timer just after the dialog starts, not in Form_Load. OK and the hidden default
 * button both end in emaillist_dblclick, which looks for a duplicate, stores the row and then
 * updates the setup window if one is loaded. listdata serves the list queries as well as the
 * insert, so each use sets its source and parameters and refreshes before touching the recordset.
 */
#include "personal/AddOriginatorDialog.h"
#include "personal/setup.h"
#include "platform/closing.h"
#include "platform/named.h"
#include "platform/nameorder.h"
#include "platform/textfold.h"
#include "platform/ui.h"
#include "startup/User.h"
#include "startup/basCommon.h"
#include "startup/filterrow.h"
#include "store/datasource.h"
#include "store/newuser.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {} // namespace

AddOriginatorDialog::AddOriginatorDialog() {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setWindowTitle("Add Originator");
    QFont bold = font();
    bold.setBold(true);
    bold.setPointSizeF(8.25);
    setFont(bold);

    Label1 = named(new QLabel("Please enter the name of the originator, or select one from the "
                              "list.  The name must be as it appears on an email from this "
                              "originator.",
                              this),
                   "Label1");
    QFont heading = bold;
    heading.setPointSizeF(9.75);
    Label1->setFont(heading);
    Label1->setWordWrap(true);
    Label1->setTextFormat(Qt::PlainText);
    // As high as its text needs in the font at hand; what lies below follows it.
    ui::place_twips(Label1, 120, 120, 4695, 735);
    Label1->resize(Label1->width(), Label1->heightForWidth(Label1->width()));
    const int below = ui::twips_to_px(120);
    const int combo_top = Label1->geometry().bottom() + below;

    emailcombo = named(new QComboBox(this), "emailcombo");
    // What is typed is the sender, as typed; it never joins the pick list.
    ui::plain_combo(emailcombo);
    emailcombo->setMaxVisibleItems(12);
    emailcombo->setGeometry(ui::twips_to_px(120), combo_top, ui::twips_to_px(4695),
                            emailcombo->sizeHint().height());
    // Positions are chained: the combo box hangs below the label, the buttons below the combo box,
    // and the window's height is taken from the buttons. A larger font therefore moves everything
    // down together.
    const int buttons_top = emailcombo->geometry().bottom() + 2 * below;
    Label1->setBuddy(emailcombo);

    okbutton = named(new QPushButton("&OK", this), "okbutton");
    okbutton->setGeometry(ui::twips_to_px(2520), buttons_top, ui::twips_to_px(1095),
                          ui::twips_to_px(375));
    pagecancel = named(new QPushButton("&Cancel", this), "pagecancel");
    pagecancel->setGeometry(ui::twips_to_px(3720), buttons_top, ui::twips_to_px(1095),
                            ui::twips_to_px(375));
    Command1 = named(ui::hidden_default_button(this, "OK"), "Command1");
    // Enter in the pick list goes to the default button, not to a focused OK or Cancel.
    okbutton->setAutoDefault(false);
    pagecancel->setAutoDefault(false);

    listdata = named(new DataSource(this), "listdata");
    Timer1 = named(new QTimer(this), "Timer1");
    // The timer can fire only once the event loop runs, so the constructor returns without waiting
    // for the queries.
    Timer1->setInterval(1);
    Timer1->start();

    ui::fix_size(this, ui::twips_to_px(4935), okbutton->geometry().bottom() + below);
    connect(Timer1, &QTimer::timeout, this, &AddOriginatorDialog::Timer1_Timer);
    connect(okbutton, &QPushButton::clicked, this, &AddOriginatorDialog::okbutton_Click);
    connect(Command1, &QPushButton::clicked, this, &AddOriginatorDialog::Command1_Click);
    connect(pagecancel, &QPushButton::clicked, this, &AddOriginatorDialog::pagecancel_Click);
}

void AddOriginatorDialog::Form_Load() {
    Trap trap("emailusers_form_load ");
    trap([&] {
        // Without a loaded setup window there is nothing to place the dialog against, and it stays
        // where it would open anyway.
        if (setup* main = forms::if_loaded<setup>()) ui::place_at_offset(this, main, 500, 400);
    });
}

void AddOriginatorDialog::Timer1_Timer() {
    Trap trap("emailusers_timer1 ");
    ui::WaitCursor wait;
    // A row whose text cannot be read is left out; a walk ends at its first failing move.
    auto walk = [&](const QString& query, const QVariantList& params,
                    const std::function<void(const Recordset&)>& take) {
        // A query that fails ends only this walk; the other source and the fixed entry are still
        // added.
        if (!trap([&] {
                listdata->DatabaseName = User::data_path;
                listdata->RecordSource = query;
                listdata->Parameters = params;
                listdata->refresh();
            }))
            return;
        for (;;) {
            bool more = false;
            // more starts as false and a failed test also returns, so the loop goes on only when a
            // row is known to be there.
            if (!trap([&] { more = !listdata->recordset().at_end(); }) || !more) return;
            trap([&] { take(listdata->recordset()); });
            // Going on after a failed move would read the same row again without end.
            if (!trap([&] { listdata->recordset().move_next(); })) return;
        }
    };
    walk("select * from emailusers", {},
         [&](const Recordset& rs) { emailcombo->addItem(rs.text("description").toUpper()); });
    // The address book's entries in the order of their names, whatever each one shows.
    struct Entry {
        QString name, shown;
    };
    std::vector<Entry> book;
    // With POP3, an entry named "Sales" that has an address shows the address in capitals but is
    // still sorted under "Sales". Without an address, or with another mail system, it shows
    // "SALES".
    const bool pop3 = User::mail_system_name == "POP3";
    walk("select * from peoplelist where peopleid = ? order by rowid", {User::cur_user_id},
         [&](const Recordset& rs) {
             const QString name = rs.text("listname");
             const QString address = rs.text("emailaddress");
             book.push_back({name, (pop3 && !address.isEmpty() ? address : name).toUpper()});
         });
    text::sort_by_name(book, [](const Entry& e) { return e.name; });
    for (const Entry& entry : book)
        trap([&] { emailcombo->addItem(entry.shown); });
    // Added after both sorted and unsorted sources, so this entry stands last in the list.
    trap([&] { emailcombo->addItem(store::any_originator); });
    trap([&] {
        emailcombo->setFocus();
        // The first added item became the current one. Clearing the index and the text leaves the
        // box empty, so OK pressed straight away adds nobody.
        emailcombo->setCurrentIndex(-1);
        emailcombo->setEditText(QString());
    });
    // The timer repeats, so without this the list would be filled again and again. The steps
    // before it are trapped one by one so that a failure still leads here.
    trap([&] { Timer1->stop(); });
}

void AddOriginatorDialog::okbutton_Click() {
    // The dialog closes whatever comes of this call, including an empty box, a sender already
    // listed or a failed save.
    emaillist_dblclick();
    forms::close_form(this);
}

void AddOriginatorDialog::Command1_Click() {
    okbutton_Click();
}

void AddOriginatorDialog::pagecancel_Click() {
    forms::close_form(this);
}

void AddOriginatorDialog::emaillist_dblclick() {
    Trap trap("emailusers_emaillist_dblclick ");
    const QString sender = emailcombo->currentText();
    if (sender.isEmpty()) return;

    // Every sender of the user, compared here so that case is ignored beyond ASCII too. A list
    // that cannot be read adds nothing: the sender might be there already.
    bool known = false;
    // A valid id means that the sender already has a row. The trap's result is tested apart from
    // known, since a failed lookup also leaves known false.
    if (!trap([&] { known = filter_row_id(sender).isValid(); })) {
        ui::tell_not_saved("originator");
        return;
    }
    if (known) {
        ui::msg_box("This person is already in your list of originators.");
        return;
    }
    // This only warns; after the message the entry is stored like any other sender.
    if (text::same(sender, store::any_originator))
        ui::msg_box("WARNING! Adding ANY EMAIL ORIGINATOR with a subject criteria of ALL EMAILS "
                    "will override all other originator/subject criteria.",
                    QMessageBox::Ok, QMessageBox::Warning);

    // Declared outside the trapped step because the list item made at the end carries it.
    QVariant id;
    const bool stored = trap([&] {
        listdata->DatabaseName = User::data_path;
        listdata->RecordSource = "select * from peoplefilter where peopleid = ?";
        listdata->Parameters = {User::cur_user_id};
        // Opens the user's own rows, which gives add_new a recordset to add to.
        listdata->refresh();
        Recordset& rs = listdata->recordset();
        rs.add_new();
        rs.set("sender", sender);
        rs.set("allemails", true);
        rs.set("peopleid", User::cur_user_id);
        rs.update_or_cancel();
        // Read after the update, because the new row has no id before it is written.
        id = rs.last_added_id();
    });
    // The main window shows only what reached the data file.
    if (!stored) {
        ui::tell_not_saved("originator");
        return;
    }

    setup* main = forms::if_loaded<setup>();
    // The row is already stored, so without the setup window there is nothing left to do.
    if (!main) return;
    trap([&] { main->subjectdata->refresh(); });
    trap([&] {
        for (QWidget* w : std::initializer_list<QWidget*>{main->allemailbox, main->somemailbox,
                                                          main->deloriginator, main->addsubjects,
                                                          main->originatorlist, main->subjectlist})
            w->setEnabled(true);
    });
    // As typed, and not selected: the frame keeps the originator it shows.
    trap([&] {
        auto* item = new QListWidgetItem(sender);
        // The item keeps the row's id next to its text, so the entry can be traced to its
        // peoplefilter row.
        item->setData(setup::RecordId, id);
        // addItem hands the item over to the list widget, which deletes it later.
        main->originatorlist->addItem(item);
    });
}
