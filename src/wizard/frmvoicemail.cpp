/*
 * Hosts the greeting recorder in a dialog and ties it to the user's row. Form_Load opens the row
 * and then the greeting; after Stop the recorder calls back into store_leavemsg, which writes the
 * greeting's file name. Closing the dialog ends in done(), which shuts the recorder before the
 * window goes.
 */
#include "wizard/frmvoicemail.h"
#include "platform/help.h"
#include "platform/named.h"
#include "platform/ui.h"
#include "startup/User.h"
#include "startup/basCommon.h"
#include "startup/greeting.h"
#include "startup/mainwindowface.h"
#include "store/datasource.h"
#include "wizard/greetingrecorder.h"
#include "wizard/ownrow.h"
#include <QLabel>
#include <QPushButton>

void store_leavemsg(DataSource* row, const QString& label) {
    const QString name = greeting::file_name(User::cur_user_id);
    const bool stored = Trap(label)([&] {
        Recordset& rs = row->recordset();
        rs.edit();
        rs.set("leavemsg", name);
        rs.update_or_cancel();
    });
    if (!stored) ui::tell_not_saved("name of your greeting");
}

frmvoicemail::frmvoicemail() {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setWindowTitle("Voice Mail Settings");

    Label2 = named(new QLabel("To change your voice mail message, press the record button and "
                              "speak into your microphone.  When you are finished speaking, press "
                              "the stop button, then press play to test your new message.",
                              this),
                   "Label2");
    Label2->setWordWrap(true);
    ui::place_twips(Label2, 120, 120, 3855, 1095);
    recorder = named(new GreetingRecorder(this), "recorder");
    ui::place_twips(recorder, 240, 1320, 3735, 1740);
    SSCommand1 = named(new QPushButton("&OK", this), "SSCommand1");
    SSCommand1->setDefault(true);
    ui::place_twips(SSCommand1, 2880, 3240, 1095, 375);
    Data1 = named(new DataSource(this), "Data1");
    ui::fix_size(this, ui::twips_to_px(4215 - 90), ui::twips_to_px(4170 - 400));

    // The recorder knows nothing of the row, so it is handed this call. right_after_save stays
    // false here, so the name is written after the device is rewound.
    recorder->store_leavemsg = [this] {
        store_leavemsg(Data1, "frmvoicemail_mmcontrol1_stopclick ");
    };
    connect(SSCommand1, &QPushButton::clicked, this, &frmvoicemail::SSCommand1_Click);
}

void frmvoicemail::Form_Load() {
    Trap trap = Trap::silent();
    trap([&] { open_own_row(Data1); });
    trap([&] {
        if (auto* main = MainWindowFace::if_loaded()) main->place_dialog(this, 500, 300);
    });
    // A user without a greeting gets a copy of the template to play. Opening it does not write
    // leavemsg; that waits for Stop.
    trap([&] { recorder->open_greeting(true); });
    help::set_window_context(this, "user.hlp", 101000);
}

// On a visible dialog close() reaches done() by way of reject(), so the button, Esc and the close
// box take the same path.
void frmvoicemail::SSCommand1_Click() {
    close();
}

void frmvoicemail::done(int result) {
    // An unsaved take goes with the window; the greeting stays as it was.
    recorder->shut();
    QDialog::done(result);
}
