/*
 * Edits the default values for new users, held in the system row, through a data source bound to
 * the controls. Opening fills the three lists first and then the row, with a flag that keeps the
 * lists' change signals from storing anything meanwhile. After that, a choice in a list stores the
 * row at once, together with text edits still pending. OK, Cancel and Escape share one closing
 * path, which stores what is pending before the dialog goes.
 */
#include "settings/frmsysdef.h"
#include "platform/closing.h"
#include "platform/help.h"
#include "platform/named.h"
#include "platform/ui.h"
#include "startup/User.h"
#include "startup/basCommon.h"
#include "store/datasource.h"
#include "store/pagerservices.h"
#include "store/systemrow.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmsysdef::frmsysdef() {
    settings::make_dialog(this, "Default Info", false);
    QFont bold = font();
    bold.setBold(true);

    auto* icon = named(new QLabel(this), "Image1");
    icon->setPixmap(settings::picture(settings::Picture::Person));
    ui::place_twips(icon, 120, 120, 480, 480);
    Label1 = named(new QLabel("New User Defaults", this), "Label1");
    QFont heading = bold;
    heading.setPointSize(12);
    Label1->setFont(heading);
    QPalette blue = Label1->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    Label1->setPalette(blue);
    ui::place_twips(Label1, 720, 180, 3615, 375);

    double top = 840;
    // Lays out one labelled line and moves down 400 twips for the next. The first control is at
    // 840 and the ninth at 840 + 8 * 400 = 4040; it ends at 4355, just above the buttons at 4440.
    auto row = [&](const char* text, QWidget* control) {
        auto* label = new QLabel(text, this);
        label->setFont(bold);
        ui::place_twips(label, 120, top + 30, 1500, 285);
        ui::place_twips(control, 1680, top, 2655, 315);
        if (qobject_cast<QLineEdit*>(control) || qobject_cast<QComboBox*>(control))
            label->setBuddy(control);
        top += 400;
    };
    txtcompanydef = named(new QLineEdit(this), "txtcompanydef");
    row("Company :", txtcompanydef);
    Text2 = named(new QLineEdit(this), "Text2");
    row("Address :", Text2);
    Text3 = named(new QLineEdit(this), "Text3");
    row("City State Zip :", Text3);
    Text4 = named(new QLineEdit(this), "Text4");
    row("Phone :", Text4);
    Text5 = named(new QLineEdit(this), "Text5");
    row("FAX : ", Text5);
    emailcombo = named(new QComboBox(this), "emailcombo");
    row("Email Service :", emailcombo);
    pagercombo = named(new QComboBox(this), "pagercombo");
    row("Pager Service :", pagercombo);
    Text8 = named(new QLineEdit(this), "Text8");
    ui::mask_secret(Text8);
    row("Password :", Text8);
    voicecombo = named(new QComboBox(this), "voicecombo");
    row("Voice:", voicecombo);

    Command1 = named(new QPushButton("&OK", this), "command1");
    ui::place_twips(Command1, 2040, 4440, 1095, 375);
    Command2 = named(new QPushButton("&Cancel", this), "command2");
    ui::place_twips(Command2, 3240, 4440, 1095, 375);
    Command1->setDefault(true);

    Data1 = named(new DataSource(this), "Data1");
    Data1->bind(txtcompanydef, "defCompany");
    Data1->bind(Text2, "defAddress1");
    Data1->bind(Text3, "defAddress3");
    Data1->bind(Text4, "defPhone");
    Data1->bind(Text5, "defFax");
    Data1->bind(Text8, "defPassword");
    // These bind the data attached to the chosen entry, not its text, so the values added in
    // Form_Load must be the ones the columns store.
    Data1->bind_item_data(emailcombo, "defemailserviceid");
    Data1->bind_item_data(pagercombo, "defpagerserviceid");
    Data1->bind_item_data(voicecombo, "defvoicetypeid");

    ui::fix_size(this, ui::twips_to_px(4575 - 60), ui::twips_to_px(4965 - 60));
    help::set_window_context(this, "user.hlp", 40000);

    // By mouse or keyboard; the opening's selections run under the loading flag.
    connect(emailcombo, &QComboBox::currentIndexChanged, this, &frmsysdef::emailcombo_Click);
    connect(pagercombo, &QComboBox::currentIndexChanged, this, &frmsysdef::pagercombo_Click);
    connect(voicecombo, &QComboBox::currentIndexChanged, this, &frmsysdef::voicecombo_Click);
    connect(Command1, &QPushButton::clicked, this, &frmsysdef::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmsysdef::Command2_Click);
}

void frmsysdef::reject() {
    Command2_Click();
}

void frmsysdef::Form_Load() {
    Trap trap("frmsysdef_form_load ");
    trap([&] { settings::place_by_admin(this); });
    // Must be set before the first addItem: Qt makes the first entry of an empty combo box current
    // and signals the change, which would otherwise store the row before it is open.
    loading_ = true;
    ui::WaitCursor hourglass;
    // The lists are filled before the row is shown, so that each shows its stored entry.
    trap([&] {
        Recordset rs(basCommon::app_db, "select * from emailservice order by rowid");
        // Each row has its own trap, so one unreadable service is skipped and the rest are still
        // listed.
        for (; !rs.at_end(); rs.move_next())
            trap([&] { emailcombo->addItem(rs.text("description"), rs.field("id")); });
    });
    trap([&] {
        for (const store::PagerService& s : store::pager_services(*basCommon::app_db))
            pagercombo->addItem(s.description, s.id);
    });
    trap([&] {
        Recordset rs(basCommon::app_db, "select * from voicetype order by rowid");
        // A voice is stored as its position in rowid order, not as an id. The loop header advances
        // the position even when a row fails: if the second of three is unreadable, the others
        // keep 0 and 2.
        for (int position = 0; !rs.at_end(); rs.move_next(), ++position)
            trap([&] { voicecombo->addItem(rs.text("description"), position); });
    });
    // A failure here still lets loading_ be cleared below; left set, it would make the lists
    // ignore later choices.
    trap([&] { store::open_system_source(*Data1, User::data_path); });
    loading_ = false;
}

// The label tells which list the store was for; the work is the same for the three.
void frmsysdef::list_click(const QString& label) {
    if (loading_) return;
    // The list's choice is pending in the data source; it goes with the pending text edits.
    settings::store_or_tell(label, "setting", [&] { Data1->update_record(); });
}

void frmsysdef::emailcombo_Click() {
    list_click("frmsysdef_emailcombo_click ");
}

void frmsysdef::pagercombo_Click() {
    list_click("frmsysdef_pagercombo_click ");
}

void frmsysdef::voicecombo_Click() {
    list_click("frmsysdef_voicecombo_click ");
}

void frmsysdef::close_storing(const QString& label) {
    // Closing the data source is what stores the pending edits, so its result must be known before
    // may_close decides whether the dialog may go.
    const bool stored = settings::store_or_tell(label, "settings", [&] { Data1->close(); });
    if (!closing_.may_close(stored)) {
        // Shows the row as stored again; the next press closes.
        auto trap = Trap::silent();
        // The user has already been told of the failed store, so a failure of this refresh is
        // passed over.
        trap([&] { Data1->refresh(); });
        return;
    }
    forms::close_form(this);
}

// Differs from Command2_Click in the label alone.
void frmsysdef::Command1_Click() {
    close_storing("frmsysdef_command1_click ");
}

void frmsysdef::Command2_Click() {
    // Cancel undoes nothing: the pending text edits are stored as the dialog closes.
    close_storing("frmsysdef_command2_click ");
}
