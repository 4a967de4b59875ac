#include "wizard/wizard9.h"
#include "pictures/devicepictures.h"
#include "platform/named.h"
#include "platform/ui.h"
#include "startup/basCommon.h"
#include "startup/devicegate.h"
#include "store/datasource.h"
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

wizard9::wizard9() : SchedulePage(form_name()) {
    text("Label1",
         "The final step in setting up your schedule is to indicate where you would like to have "
         "your important emails delivered.  Important emails may be delivered to your pager, fax "
         "machine, another email address, or Notavo! can call your cell phone and notify you of "
         "a new email.  You may choose any combination of devices to receive your email.",
         120, 120, 4815, 1620);
    // tick, label and box are addresses of the page's member pointers, which the loop fills in;
    // box is null for the pager, which has nothing to type.
    struct Row {
        QCheckBox** tick;
        const char* tick_name;
        const char* caption;
        QLabel** label;
        const char* label_name;
        const char* label_text;
        QLineEdit** box;
        const char* box_name;
        QPixmap picture;
    };
    const Row rows[] = {
        {&pageroption, "pageroption", "Pager", &pagerlabel, "pagerlabel", "", nullptr, nullptr,
         devicepictures::pager()},
        {&faxoption, "faxoption", "Fax", &faxlabel, "faxlabel", "FAX #", &txtfaxnumber,
         "txtfaxnumber", devicepictures::fax()},
        {&SSCheck2, "SSCheck2", "Call", &phonelabel, "phonelabel", "Phone #:", &Text2, "Text2",
         devicepictures::telephone()},
        {&SSCheck1, "SSCheck1", "Email", &emaillabel, "emaillabel", "Email address", &Text3,
         "Text3", devicepictures::email()},
    };
    for (int i = 0; i < 4; ++i) {
        const Row& r = rows[i];
        // Rows are 690 twips apart: the fourth starts at 1860 + 3 * 690 = 3930, and its picture
        // ends at 4410, inside the frame's height of 4695.
        const double top = 1860 + i * 690;
        auto* picture = named(new QLabel(Frame1), "Image");
        picture->setPixmap(r.picture.scaled(ui::twips_to_px(480), ui::twips_to_px(480),
                                            Qt::KeepAspectRatio, Qt::SmoothTransformation));
        ui::place_twips(picture, 120, top, 480, 480);
        *r.tick = named(new QCheckBox(r.caption, Frame1), r.tick_name);
        ui::place_twips(*r.tick, 720, top + 90, 960, 315);
        *r.label = text(r.label_name, r.label_text, 1740, top + 120, 1275, 510);
        if (r.box) {
            *r.box = named(new QLineEdit(Frame1), r.box_name);
            ui::place_twips(*r.box, 3060, top + 90, 1875, 315);
            (*r.label)->setBuddy(*r.box);
        }
    }
}

void wizard9::Form_Load() {
    SchedulePage::Form_Load();
    Trap trap("wizard9_form_load ");
    trap([&] {
        datschedule->bind(pageroption, "pagersend");
        datschedule->bind(faxoption, "faxsend");
        datschedule->bind(txtfaxnumber, "faxnumber");
        datschedule->bind(SSCheck2, "callsend");
        datschedule->bind(Text2, "callnumber");
        datschedule->bind(SSCheck1, "emailsend");
        datschedule->bind(Text3, "fwdemailaddress");
        open_schedule();
    });
    // Runs after the schedule is opened, so it starts from the ticks as loaded. It does not use
    // follow, which would also move the focus to the box of a ticked device. Mind the names:
    // SSCheck2 goes with Text2, but SSCheck1 with Text3.
    const std::pair<QCheckBox*, QLineEdit*> pairs[] = {
        {faxoption, txtfaxnumber}, {SSCheck2, Text2}, {SSCheck1, Text3}};
    for (const auto& [tick, box] : pairs)
        box->setEnabled(tick->isChecked());
    // The administrator's switches: a device switched off cannot be ticked here.
    struct Gate {
        Device device;
        QCheckBox* tick;
        QLabel* label;
        QLineEdit* box;
    };
    const Gate gates[] = {{Device::Pager, pageroption, pagerlabel, nullptr},
                          {Device::Fax, faxoption, faxlabel, txtfaxnumber},
                          {Device::Telephone, SSCheck2, phonelabel, Text2},
                          {Device::Email, SSCheck1, emaillabel, Text3}};
    for (const Gate& g : gates) {
        const DeviceGate gate = device_gate(g.device);
        g.tick->setEnabled(gate.open);
        if (gate.open) continue;
        if (!gate.box_visible && g.box) g.box->hide();
        // The label moves up to the row's top and widens to 1740 + 3195 = 4935, the right edge of
        // the box column (3060 + 1875), to hold the gate's text. The tick's y gives the row, as
        // the tick was placed 90 twips below its top.
        ui::place_twips(g.label, 1740, ui::px_to_twips(g.tick->y()) - 90, 3195, 510);
        g.label->setText(gate.text);
    }
    // Connected last, so that ticks set while the schedule loads neither store anything nor move
    // the focus.
    connect(faxoption, &QCheckBox::toggled, this, &wizard9::faxoption_Click);
    connect(SSCheck2, &QCheckBox::toggled, this, &wizard9::SSCheck2_Click);
    connect(SSCheck1, &QCheckBox::toggled, this, &wizard9::SSCheck1_Click);
    // The pager has no box to follow, so its tick goes straight to storing.
    connect(pageroption, &QCheckBox::toggled, this,
            [this] { store_bound("wizard9_pageroption_click "); });
    // A number is stored when the user leaves its box.
    for (QLineEdit* box : {txtfaxnumber, Text2, Text3})
        connect(box, &QLineEdit::editingFinished, this,
                [this] { store_bound("wizard9_number_change "); });
}

namespace {

// Enables the box before giving it the focus, since a disabled widget cannot take it. Unticking
// disables the box but keeps its text.
void follow(QCheckBox* tick, QLineEdit* box) {
    box->setEnabled(tick->isChecked());
    if (tick->isChecked()) box->setFocus();
}

} // namespace

void wizard9::faxoption_Click() {
    follow(faxoption, txtfaxnumber);
    store_bound("wizard9_faxoption_click ");
}

void wizard9::SSCheck2_Click() {
    follow(SSCheck2, Text2);
    store_bound("wizard9_sscheck2_click ");
}

void wizard9::SSCheck1_Click() {
    follow(SSCheck1, Text3);
    store_bound("wizard9_sscheck1_click ");
}

bool wizard9::next_checks(QString&) {
    if (!pageroption->isChecked() && !faxoption->isChecked() && !SSCheck2->isChecked() &&
        !SSCheck1->isChecked()) {
        ui::msg_box("You must choose a destination for your important messages.");
        return false;
    }
    // A failed write is reported by store_step and keeps the user on this page with datschedule
    // not yet closed here, so Next can be pressed again.
    const bool stored = store_step("wizard9_nextbutton_click ", "schedule", [&] {
        datschedule->update_record_with({{"pagersend", pageroption->isChecked()},
                                         {"faxsend", faxoption->isChecked()},
                                         {"callsend", SSCheck2->isChecked()},
                                         {"emailsend", SSCheck1->isChecked()},
                                         {"faxnumber", txtfaxnumber->text()},
                                         {"callnumber", Text2->text()},
                                         {"fwdemailaddress", Text3->text()},
                                         {"active", true}});
    });
    if (!stored) return false;
    Trap::silent()([&] { datschedule->close(); });
    return true;
}
