#include "wizard/wizard10.h"
#include "platform/named.h"
#include "platform/ui.h"
#include "startup/basCommon.h"
#include "store/datasource.h"
#include "wizard/frmvoicemail.h"
#include "wizard/greetingrecorder.h"
#include "wizard/ownrow.h"
#include "wizard/wizard9.h"
#include <QLabel>

wizard10::wizard10() : WizardPage(form_name()) {
    Label33 = text("Label33",
                   "For this step you will need to use your microphone to record your voice "
                   "message for your voice mail setup.  This is the message which callers will "
                   "hear when you are not home and your voice mail answers the line.  When you "
                   "are ready to record, press the RECORD button.  You may test and re-record "
                   "your message as many times as you like.",
                   120, 120, 4815, 1800, 9.75);
    Label1 = text("Label1",
                  "If your computer is not equipped with a microphone, you will be able to edit "
                  "your voice prompts from the telephone.  Please see the on-line help for the "
                  "Notavo! Velk Server for more information.",
                  120, 2040, 4815, 1080, 9.75);
    recorder = named(new GreetingRecorder(Frame1), "recorder");
    ui::place_twips(recorder, 480, 3000, 3735, 1740);
    // The recorder's constructor has already named these labels, so they are renamed here for this
    // page. recorder->Label1 is a different widget from the page's own Label1.
    Label38 = named(recorder->Label1, "Label38");
    Label39 = named(recorder->Label3, "Label39");
    named(recorder->Label5, "Label31");
    named(recorder->Label4, "Label34");
    named(recorder->Label6, "Label32");
    Data1 = named(new DataSource(this), "Data1");
    // Here leavemsg is written before the device is rewound; the dialog leaves this false and
    // writes it afterwards.
    recorder->right_after_save = true;
    // Inside the lambda the name store_leavemsg means the free function declared in
    // frmvoicemail.h, not the recorder's member.
    recorder->store_leavemsg = [this] { store_leavemsg(Data1, "wizard10_mmcontrol1_stopclick "); };
}

void wizard10::Form_Load() {
    WizardPage::Form_Load();
    Trap trap = Trap::silent();
    trap([&] { open_own_row(Data1); });
    // The greeting is opened as it is: a user without one has no device open until Record.
    trap([&] { recorder->open_greeting(false); });
}

void wizard10::Form_Unload() {
    // Leaving the page stops the device; a take not saved by Stop is dropped.
    recorder->shut();
}

bool wizard10::next_checks(QString&) {
    // Next checks nothing, but the page stays open beneath the voice page: the device must not
    // record on there, and a take not saved by Stop is dropped.
    recorder->back_to_greeting();
    return true;
}

void wizard10::backbutton_Click() {
    WizardPage::backbutton_Click();
    // The destination page's Next closed its view of the schedule row.
    Trap trap("wizard10_backbutton_click ");
    trap([&] {
        // When wizard9 is not loaded there is no view to reopen, and nothing is done.
        if (auto* destinations = forms::if_loaded<wizard9>()) destinations->open_schedule();
    });
}
