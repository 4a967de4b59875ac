/*
 * Settles a shared login name by a typed ID. The dialog works on behalf of titlebox: it looks the
 * ID up in people, checks that the row carries the name typed there, and then points titlebox's
 * Data1 at that single row. A wrong ID leaves both the dialog and the login's rows as they were.
 */
#include "startup/frmchoose.h"
#include "platform/named.h"
#include "platform/textfold.h"
#include "platform/ui.h"
#include "startup/User.h"
#include "startup/basCommon.h"
#include "startup/titlebox.h"
#include "store/datasource.h"
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmchoose::frmchoose() {
    setAttribute(Qt::WA_DeleteOnClose);
    // A close box but no caption; not in the task bar.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    Label1 = named(new QLabel(this), "Label1");
    Label3 =
        named(new QLabel("Please enter your numeric ID below for identification.", this), "Label3");
    Label2 = named(new QLabel("ID : ", this), "Label2");
    id = named(new QLineEdit(this), "id");
    Label2->setBuddy(id);
    Command1 = named(new QPushButton("&OK", this), "Command1");
    Command1->setDefault(true);
    QFont system_font = font();
    system_font.setBold(true);
    for (auto* label : {Label1, Label3, Label2}) {
        label->setFont(system_font);
        label->setWordWrap(true);
    }

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0, 1, 3);
    grid->addWidget(Label3, 1, 0, 1, 3);
    grid->addWidget(Label2, 2, 0);
    grid->addWidget(id, 2, 1);
    grid->addWidget(Command1, 2, 2);
    setFixedWidth(ui::twips_to_px(5000));
    connect(Command1, &QPushButton::clicked, this, &frmchoose::Command1_Click);
}

void frmchoose::Form_Load() {
    Trap trap("frmchoose_form_load ");
    trap([&] {
        Label1->setText("There is more than one person on this installation of Notavo! with the "
                        "name you have entered.");
    });
    // Runs after the text is set, because the wrapped label decides the height.
    trap([&] {
        adjustSize();
        ui::fix_size(this);
        ui::centre_on_screen(this);
    });
}

void frmchoose::Command1_Click() {
    Trap trap("frmchoose_command1_click ");
    trap([&] {
        auto& box = forms::form<titlebox>();
        // The rows of the login stay as they were until an ID is accepted.
        Recordset rs(User::data_path, "select * from people where id = ?", {id->text()});
        // The ID alone is not enough: the row's description must also match the login name. If Ann
        // has IDs 7 and 9 and Bob has 8, typing 8 at Ann's login finds Bob's row, skips it and
        // ends up at the end, like an unknown ID.
        while (!rs.at_end() && !text::same(rs.text("description"), box.username->text()))
            rs.move_next();
        if (rs.at_end()) {
            ui::msg_box("That ID does not exist.");
            return;
        }
        box.Data1->RecordSource = "select * from people where id = ?";
        // Takes the id as the row holds it, not the typed text. Source and parameter must both be
        // set before refresh() runs the query.
        box.Data1->Parameters = {rs.field("id")};
        box.Data1->refresh();
        accept();
    });
}
