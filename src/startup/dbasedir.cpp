/*
 * Asks for the path of the data file and hands the answer back through User::data_path. The
 * constructor builds the widgets and connects the three buttons; Form_Load then sets the title and
 * prompt for the product number and sizes the window. A path typed or picked with Browse stays in
 * Text1 until OK copies it out and accepts the dialog. Cancel does not return an answer: it calls
 * program::end_program.
 */
#include "startup/dbasedir.h"
#include "platform/named.h"
#include "platform/program.h"
#include "platform/ui.h"
#include "startup/User.h"
#include "startup/basCommon.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

dbasedir::dbasedir() {
    // The dialog deletes itself once it closes, accept() included, so it has to be created with
    // new and Text1 must not be read afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    Label1 = named(new QLabel(this), "Label1");
    Label2 =
        named(new QLabel("To prevent this problem from occurring in the future, change the START "
                         "IN: directory to reflect the directory in which the notavo.mdb file is "
                         "located.",
                         this),
              "Label2");
    for (auto* label : {Label1, Label2}) {
        label->setWordWrap(true);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
    }
    Text1 = named(new QLineEdit(this), "Text1");
    Text1->setAccessibleName("Database path");
    Label1->setBuddy(Text1);
    Command1 = named(new QPushButton("&Browse", this), "Command1");
    okbutton = named(new QPushButton("&OK", this), "okbutton");
    okbutton->setDefault(true);
    pagecancel = named(new QPushButton("&Cancel", this), "pagecancel");

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0, 1, 2);
    grid->addWidget(Text1, 1, 0);
    grid->addWidget(Command1, 1, 1);
    grid->addWidget(Label2, 2, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okbutton);
    buttons->addWidget(pagecancel);
    grid->addLayout(buttons, 3, 0, 1, 2);
    // Only the width is fixed here. The height depends on how Label1's wrapped text breaks, and
    // that text is not set until Form_Load.
    setFixedWidth(ui::twips_to_px(6600));

    connect(Command1, &QPushButton::clicked, this, &dbasedir::Command1_Click);
    connect(okbutton, &QPushButton::clicked, this, &dbasedir::okbutton_Click);
    connect(pagecancel, &QPushButton::clicked, this, &dbasedir::pagecancel_Click);
}

void dbasedir::Form_Load() {
    Trap trap("dbasedir_form_load ");
    trap([&] {
        if (User::product_no == 300) {
            setWindowTitle("Notavo! Database");
            Label1->setText("The Notavo! database (notavo.mdb) was not found in the specified "
                            "directory.  Please indicate the directory where the NOTAVO.MDB file "
                            "can be found :");
        } else if (User::product_no == 310) {
            setWindowTitle("Talkpath Database");
            Label1->setText("The Talkpath database (notavo.mdb) was not found in the specified "
                            "directory.  Please indicate the directory where the talkpath.MDB "
                            "file can be found :");
        } else {
            setWindowTitle("Database not found");
            Label1->setText("The database file (notavo.mdb) was not found in the specified "
                            "directory.  Please indicate the directory where this file can be "
                            "found :");
        }
    });
    // A step of its own, so the window is still sized and centred when setting the texts failed.
    // The order matters: adjustSize needs the final prompt, and centring needs the final size.
    trap([&] {
        adjustSize();
        ui::fix_size(this);
        ui::centre_on_screen(this);
    });
}

void dbasedir::Command1_Click() {
    Trap trap("dbasedir_command1_click ");
    trap([&] {
        QString chosen = ui::choose_open_file(this, "Notavo! database not found", "*.*", "*.mdb");
        // An empty result leaves whatever path is already in the box.
        if (!chosen.isEmpty()) Text1->setText(chosen);
    });
}

void dbasedir::okbutton_Click() {
    Trap trap("dbasedir_okbutton_click ");
    trap([&] {
        // Only an empty box is turned down, and the dialog then stays open for another try. The
        // return leaves just this step, which is the last one.
        if (Text1->text().isEmpty()) {
            ui::msg_box("You must enter a database path!");
            return;
        }
        // Set before accept(), so the path is in place when the dialog closes.
        User::data_path = Text1->text();
        accept();
    });
}

void dbasedir::pagecancel_Click() {
    program::end_program();
}
