/*
 * Shows and stores two kinds of data behind one OK button: the voice mail prompts, read and
 * written by prompt id, and the modem settings, bound field by field to the system row through
 * Data1. Form_Load() fills both, and show_prompts() serves the first load and any later reload.
 * pagerok_Click() writes both in one transaction on Data1's database, then either closes the
 * dialog or reloads the controls from the store. Whether a prompt is written depends on its box's
 * modified flag, which loading a text clears.
 */
#include "settings/frmadminvm.h"
#include "platform/closing.h"
#include "platform/help.h"
#include "platform/named.h"
#include "platform/ui.h"
#include "startup/User.h"
#include "startup/basCommon.h"
#include "store/convert.h"
#include "store/datasource.h"
#include "store/prompts.h"
#include "store/systemrow.h"
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

namespace {

constexpr int prompt_length = 80;

} // namespace

frmadminvm::frmadminvm() {
    settings::make_dialog(this, "Voice Mail Prompts", false);
    QFont bold = font();
    bold.setBold(true);

    Frame1 = named(new QGroupBox(this), "Frame1");
    ui::place_twips(Frame1, 120, 120, 3855, 4815);
    Frame2 = named(new QGroupBox(this), "Frame2");
    ui::place_twips(Frame2, 4080, 120, 3735, 4815);

    auto* intro = new QLabel("Enter the following information about your modem setup.", Frame1);
    intro->setFont(bold);
    intro->setWordWrap(true);
    ui::place_twips(intro, 120, 180, 3615, 480);

    double top = 840;
    // Puts a label and its control on the current line, then moves top down by 600 twips. The five
    // calls take it from 840 to 3840, where the rings line is placed by hand because it has text
    // on both sides of its box.
    auto row = [&](const char* text, QWidget* control, double width) {
        auto* label = new QLabel(text, Frame1);
        label->setWordWrap(true);
        ui::place_twips(label, 120, top, 1935, 480);
        ui::place_twips(control, 2100, top, width, 315);
        label->setBuddy(control);
        top += 600;
    };
    txtmodemphone = named(new QLineEdit(Frame1), "txtmodemphone");
    ui::limit_typing(txtmodemphone, 80);
    row("Modem phone # :", txtmodemphone, 1635);
    Combo1 = named(new QComboBox(Frame1), "Combo1");
    for (int port = 1; port <= 4; ++port)
        Combo1->addItem(QString::number(port), QString::number(port));
    row("Modem COM port :", Combo1, 735);
    txtmodemdial = named(new QLineEdit(Frame1), "txtmodemdial");
    ui::limit_typing(txtmodemdial, 80);
    row("Dial Prefix :", txtmodemdial, 1635);
    txtareacode = named(new QLineEdit(Frame1), "txtareacode");
    ui::limit_typing(txtareacode, 3);
    row("Area code :", txtareacode, 735);
    txtld = named(new QLineEdit(Frame1), "txtld");
    ui::limit_typing(txtld, 80);
    row("Before dialiing long distance, dial :", txtld, 1635);

    auto* answer = new QLabel("Answer the phone after ", Frame1);
    ui::place_twips(answer, 120, top + 30, 2175, 285);
    Combo2 = named(new QComboBox(Frame1), "Combo2");
    for (int rings = 1; rings <= 10; ++rings)
        Combo2->addItem(QString::number(rings), QString::number(rings));
    ui::place_twips(Combo2, 2340, top, 735, 315);
    answer->setBuddy(Combo2);
    auto* after = new QLabel("rings.", Frame1);
    ui::place_twips(after, 3135, top + 30, 600, 285);

    auto* opening = new QLabel("Enter the top-level voice mail prompt which callers will hear "
                               "when they call your place of work or home.  For example, "
                               "\"Thank you for calling XYZ corporation.\"",
                               Frame2);
    opening->setWordWrap(true);
    ui::place_twips(opening, 120, 180, 3495, 1080);
    Text4 = named(new QLineEdit(Frame2), "Text4");
    ui::limit_typing(Text4, prompt_length);
    ui::place_twips(Text4, 120, 1320, 3495, 315);
    opening->setBuddy(Text4);
    auto* closing = new QLabel("Enter the closing voice mail prompt which callers will hear if "
                               "they choose to stay on the line after leaving a message.  For "
                               "example, \"Thanks again for calling XYZ corporation. Goodbye.\"",
                               Frame2);
    closing->setWordWrap(true);
    ui::place_twips(closing, 120, 1860, 3495, 1080);
    Text1 = named(new QPlainTextEdit(Frame2), "Text1");
    // A plain text edit would otherwise take Tab as a character and hold the keyboard focus.
    Text1->setTabChangesFocus(true);
    ui::place_twips(Text1, 120, 3000, 3495, 1575);
    closing->setBuddy(Text1);

    pagerok = named(new QPushButton("&OK", this), "pagerok");
    ui::place_twips(pagerok, 6720, 5100, 1095, 375);
    pagerok->setDefault(true);

    Data1 = named(new DataSource(this), "Data1");
    Data1->bind(txtmodemphone, "sysphonenumber");
    Data1->bind_item_data(Combo1, "sysfaxcommport");
    Data1->bind(txtmodemdial, "sysfaxlocalprefix");
    Data1->bind(txtareacode, "sysfaxareacode");
    Data1->bind(txtld, "sysfaxlongprefix");
    Data1->bind_item_data(Combo2, "sysintphonerings");

    ui::fix_size(this, ui::twips_to_px(7935 - 60), ui::twips_to_px(5715 - 60));
    help::set_window_context(this, "user.hlp", 102000);

    ui::limit_typing(Text1, prompt_length);
    connect(pagerok, &QPushButton::clicked, this, &frmadminvm::pagerok_Click);
}

// QDialog sends both Escape and its close event through here, so the empty body also refuses a
// close request from the window manager.
void frmadminvm::reject() {}

void frmadminvm::Form_Load() {
    auto trap = Trap::silent();
    // The steps are trapped separately: a dialog that cannot be placed still loads its data.
    trap([&] { settings::place_by_admin(this); });
    show_prompts();
    trap([&] { store::open_system_source(*Data1, User::data_path); });
}

// Each prompt has its own trap, so one that cannot be read does not keep the other from showing.
// The read comes before the assignment: when it fails, the box keeps its text and its modified
// flag.
void frmadminvm::show_prompts() {
    auto trap = Trap::silent();
    trap([&] {
        Text4->setText(store::text_of(store::read_prompt(*basCommon::app_db, store::opening_prompt_id)));
        // setText() leaves the cursor at the end; moving it back shows the start of a prompt
        // longer than the box.
        Text4->setCursorPosition(0);
    });
    trap([&] {
        Text1->setPlainText(
            store::text_of(store::read_prompt(*basCommon::app_db, store::closing_prompt_id)));
    });
}

void frmadminvm::pagerok_Click() {
    // Blanks count as a prompt.
    if (Text4->text().isEmpty() || Text1->toPlainText().isEmpty()) {
        ui::msg_box("You must enter a message for each prompt.");
        Text4->setFocus();
        return;
    }
    // The prompts and the modem line are one store: both or neither.
    const bool stored = settings::store_or_tell("frmadminvm_pagerok_click ", "settings", [&] {
        // Taken from Data1's recordset, so that the prompt writes and update_record() below use
        // the database the transaction is on.
        Database& db = *Data1->recordset().database();
        Transaction transaction(db);
        // A prompt is written only when it was edited: one that the server or another
        // workstation wrote stays as it is.
        if (Text4->isModified())
            store::write_prompt(db, store::opening_prompt_id, Text4->text());
        if (Text1->document()->isModified())
            store::write_prompt(db, store::closing_prompt_id, Text1->toPlainText());
        Data1->update_record();
        transaction.commit();
    });
    // closing_ is told the outcome and decides. If the dialog stays open, its controls are loaded
    // again, each step trapped so that one failure does not stop the next; reloaded prompts count
    // as unedited, and the next OK writes only what is edited after that.
    if (!closing_.may_close(stored)) {
        auto trap = Trap::silent();
        trap([&] { Data1->update_controls(); });
        trap([&] { Data1->refresh(); });
        show_prompts();
        return;
    }
    auto trap = Trap::silent();
    // Trapped so that a failure to close the data source still lets the dialog go. close_form()
    // comes last because the dialog is deleted when it closes.
    trap([&] { Data1->close(); });
    forms::close_form(this);
}
