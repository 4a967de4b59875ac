/*
 * Offers the fax printer setup on a button, apart from the OK that leads to the modem page velk5.
 * OK checks and stores nothing, so the page can be left whether or not the button was pressed.
 */
#include "install/velk8.h"
#include "install/velk5.h"
#include "platform/closing.h"
#include "platform/named.h"
#include "platform/ui.h"
#include "startup/faxsetup.h"
#include <QLabel>
#include <QPushButton>

velk8::velk8() : InstallPage(51001, 6075, CancelButton::First) {
    Label1 = page_label(this, "Label1",
                        "Notavo! sends faxes through its own fax printer.  Press the button below "
                        "to set it up.");
    ui::place_twips(Label1, 360, content_top + 240, 5055, 720);
    Command1 = named(new QPushButton("&Setup Fax Printer Driver", this), "Command1");
    ui::place_twips(Command1, 1440, 2520, 2895, 615);
    connect(Command1, &QPushButton::clicked, this, &velk8::Command1_Click);
}

void velk8::Command1_Click() {
    // No result is examined here, and the page stays open afterwards.
    install_fax_printer();
}

void velk8::nextbutton_Click() {
    forms::close_form(this);
    ui::show_modal(&forms::form<velk5>());
}
