/*
 * Edits the pager columns of the user's row through two tick boxes, each with a group of fields
 * that is enabled only while its box is ticked. Ticks, message length and alert string are written
 * at once through store(), while the pager service waits for Next. Next checks the ticked group,
 * stores once more, sets up the fax printer and opens velk5. PagerTicks tells which kind is ticked
 * and what its number is, and admindata holds the row. The handlers write nothing while
 * User::admin_save_suspended is set.
 */
#include "install/velk4.h"
#include "install/velk5.h"
#include "pictures/installpictures.h"
#include "platform/closing.h"
#include "platform/named.h"
#include "platform/ui.h"
#include "startup/User.h"
#include "startup/basCommon.h"
#include "startup/faxsetup.h"
#include "startup/installsettings.h"
#include "startup/pagerticks.h"
#include "store/datasource.h"
#include "store/pagerservices.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <optional>

namespace {

const QString label_load = QStringLiteral("velk4_Form_Load ");
const QString label_numeric = QStringLiteral("Admin_optn_numericpager_click ");
const QString label_alpha = QStringLiteral("Admin_optn_alphapager_click");
const QString label_length = QStringLiteral("Admin_lengthcombo_lostfocus ");
const QString label_alert = QStringLiteral("Admin_alertstring_lostfocus ");
const QString label_ok = QStringLiteral("velk4_nextbutton_click ");

// An enabled group: black labels, white boxes; a disabled one: grey labels, light grey boxes.
void set_group(const std::vector<QLabel*>& labels, const std::vector<QWidget*>& fields, bool on) {
    for (QLabel* label : labels) {
        QPalette pal = label->palette();
        // setColor without a colour group applies to the disabled state as well, so these colours
        // replace the style's own greying.
        pal.setColor(QPalette::WindowText, on ? QColor(0, 0, 0) : QColor(128, 128, 128));
        label->setPalette(pal);
    }
    for (QWidget* field : fields) {
        field->setEnabled(on);
        QPalette pal = field->palette();
        pal.setColor(QPalette::Base, on ? QColor(255, 255, 255) : QColor(192, 192, 192));
        // Line edits paint their background with Base, but many styles draw a combo box with
        // Button, so both roles get the same colour.
        pal.setColor(QPalette::Button, on ? QColor(255, 255, 255) : QColor(192, 192, 192));
        pal.setColor(QPalette::Text, QColor(0, 0, 0));
        field->setPalette(pal);
    }
}

} // namespace

velk4::velk4() : InstallPage(84000, 6075, CancelButton::First) {
    Label1 = page_label(this, "Label1", "Please enter the information about your pager:");
    ui::place_twips(Label1, 360, content_top, 5055, 300);
    admindata = new DataSource(this);
    admindata->setObjectName("admindata");

    // Returns the tick box and hands back the picture and the caption through the last two
    // references, so that one call fills three members.
    auto tick = [this](const char* name, const char* image, const char* label, const char* text,
                       bool alpha, double top, QLabel*& img, QLabel*& lbl) {
        auto* box = named(new QCheckBox(this), name);
        ui::place_twips(box, 360, top + 150, 300, 300);
        img = named(new QLabel(this), image);
        img->setPixmap(installpictures::pager(ui::twips_to_px(540), alpha));
        ui::place_twips(img, 720, top, 540, 540);
        lbl = named(new QLabel(text, this), label);
        lbl->setBuddy(box);
        QFont bold = lbl->font();
        bold.setBold(true);
        lbl->setFont(bold);
        ui::place_twips(lbl, 1380, top + 150, 3000, 300);
        return box;
    };
    auto line = [this](const char* label_name, const QString& caption, QWidget* field, double top,
                       double width, QLabel*& label) {
        label = named(new QLabel(caption, this), label_name);
        label->setBuddy(field);
        ui::place_twips(label, 720, top + 45, 2040, 300);
        ui::place_twips(field, 2760, top, width, 330);
    };

    optn_numericpager = tick("optn_numericpager", "img_numericpager", "lbl_numericpager",
                             "Numeric Pager", false, 1380, img_numericpager, lbl_numericpager);
    txt_pagerphonenumber = named(new QLineEdit(this), "txt_pagerphonenumber");
    line("lbl_pagerphonenumber", "Pager Phone Number : ", txt_pagerphonenumber, 1980, 2400,
         lbl_pagerphonenumber);
    alertstring = named(new QLineEdit(this), "alertstring");
    line("lbl_numericstring", "Numeric Alert String :", alertstring, 2400, 2400, lbl_numericstring);

    optn_alphapager = tick("optn_alphapager", "img_alphapager", "lbl_alphapager",
                           "Alphanumeric Pager", true, 2880, img_alphapager, lbl_alphapager);
    lengthcombo = named(new QComboBox(this), "lengthcombo");
    for (const char* n : {"60", "80", "140", "160", "240", "480", "1000", "2000"})
        lengthcombo->addItem(n);
    // Adding the first item to an empty combo box selects it. Without this reset "60" would look
    // chosen and the length check in nextbutton_Click could never refuse.
    lengthcombo->setCurrentIndex(-1);
    line("lbl_maxlength", "Max Length : ", lengthcombo, 3480, 1200, lbl_maxlength);
    pagercombo = named(new QComboBox(this), "pagercombo");
    line("lbl_pagerservice", "Pager Service :", pagercombo, 3900, 2400, lbl_pagerservice);
    pagerphone = named(new QLineEdit(this), "pagerphone");
    pagerphone->setMaxLength(80);
    line("lbl_pagerid", "Pager ID :", pagerphone, 4320, 2400, lbl_pagerid);

    ticks =
        new PagerTicks(optn_numericpager, optn_alphapager, txt_pagerphonenumber, pagerphone, this);
    // Both groups start disabled to match the unticked boxes; after this they change only in the
    // two tick handlers.
    set_numeric_group(false);
    set_alpha_group(false);

    // The handlers are connected after the lists are filled and the groups set, so building the
    // page stores nothing.
    connect(ticks, &PagerTicks::Click, this, [this](int kind, bool on) {
        if (kind == PagerTicks::Numeric)
            optn_numericpager_Click(on);
        else
            optn_alphapager_Click(on);
    });
    connect(lengthcombo, &QComboBox::currentIndexChanged, this, [this](int i) {
        // Index -1 means that the selection was cleared, which is not a choice to store.
        if (i >= 0) lengthcombo_Click();
    });
    // Bound before the page's own handler, so the handler's store finds the box's text.
    admindata->bind(alertstring, "numberalert");
    // The service list is not bound: Next stores the choice, so a service only looked at
    // never reaches the row with the page's other writes.
    connect(alertstring, &QLineEdit::textChanged, this, &velk4::alertstring_Change);

    setTabOrder(optn_numericpager, txt_pagerphonenumber);
    setTabOrder(txt_pagerphonenumber, alertstring);
    setTabOrder(alertstring, optn_alphapager);
    setTabOrder(optn_alphapager, lengthcombo);
    setTabOrder(lengthcombo, pagercombo);
    setTabOrder(pagercombo, pagerphone);
    setTabOrder(pagerphone, nextbutton);
    optn_numericpager->setFocus();
}

void velk4::Form_Load() {
    InstallPage::Form_Load();
    // Filling the bound alert box raises textChanged, and alertstring_Change would write the row
    // straight back. The flag holds until both load steps are through.
    showing_ = true;
    load_step(label_load, [&] {
        for (const store::PagerService& s : store::pager_services(*basCommon::app_db))
            pagercombo->addItem(s.description, s.id);
        pagercombo->setCurrentIndex(-1);
    });
    load_step(label_load, [&] {
        open_user_row(admindata);
        // The number comes from the row, so the row has to be opened first.
        ticks->show_number(admindata->recordset().text("pagernumber"));
    });
    showing_ = false;
}

void velk4::set_numeric_group(bool on) {
    set_group({lbl_pagerphonenumber, lbl_numericstring}, {txt_pagerphonenumber, alertstring}, on);
}

void velk4::set_alpha_group(bool on) {
    set_group({lbl_maxlength, lbl_pagerservice, lbl_pagerid}, {lengthcombo, pagercombo, pagerphone},
              on);
}

// The fields come by value because the number is appended to them. With the numeric box ticked, a
// call with pagertype 1 passes on pagertype and pagernumber; with neither box ticked, pagernumber
// is not passed at all.
bool velk4::store(const QString& label, Fields fields) {
    // Both boxes stand for pagernumber: the ticked kind's box is the number.
    if (ticks->kind() != PagerTicks::None) fields.emplace_back("pagernumber", ticks->number());
    // Whatever the boxes change while the row is written, or while the number is put back below,
    // must not start another store from their handlers.
    showing_ = true;
    const bool stored = store_row(admindata, label, fields);
    if (!stored) {
        try {
            // After a failed store the boxes go back to the number in the row. If that cannot be
            // read either, the error is dropped and the caller just gets false.
            ticks->show_number(admindata->recordset().text("pagernumber"));
        } catch (...) {
        }
    }
    showing_ = false;
    return stored;
}

void velk4::optn_numericpager_Click(bool on) {
    // The group is enabled before the focus moves, since a disabled box cannot take the focus.
    set_numeric_group(on);
    if (on) {
        txt_pagerphonenumber->setFocus();
        ticks->clear_other(PagerTicks::Numeric);
    }
    // The screen has already followed the tick by now; suspension skips only the write.
    if (User::admin_save_suspended) return;
    store(label_numeric, {{"pagertype", on ? 1 : 0}});
}

void velk4::optn_alphapager_Click(bool on) {
    set_alpha_group(on);
    // The other tick is cleared before the store, so the 2 written below comes after any write
    // that unticking leads to.
    if (on) ticks->clear_other(PagerTicks::Alpha);
    if (User::admin_save_suspended) return;
    // pagertype is 0 for no pager, 1 for numeric and 2 for alphanumeric. Unticking this box writes
    // 0 only when the numeric box is not ticked either. If it is, the type is left out, so that
    // moving from alphanumeric to numeric does not reset the type to 0.
    if (on)
        store(label_alpha, {{"pagertype", 2}});
    else if (!optn_numericpager->isChecked())
        store(label_alpha, {{"pagertype", 0}});
    else
        store(label_alpha, {});
}

void velk4::lengthcombo_Click() {
    if (showing_ || User::admin_save_suspended) return;
    // Stores the entry's text, for example "240", not its index.
    store(label_length, {{"msglength", lengthcombo->currentText()}});
}

void velk4::alertstring_Change() {
    if (showing_ || User::admin_save_suspended) return;
    // No fields are passed because the box is bound to numberalert, so the row takes the text from
    // there. This runs on each change of the text, not once when the user leaves the box.
    store(label_alert, {});
}

void velk4::nextbutton_Click() {
    const bool numeric = optn_numericpager->isChecked();
    const bool alpha = optn_alphapager->isChecked();
    // Each check applies only while its kind is ticked, so a page with no tick passes them all and
    // is stored with pagertype 0. For an alphanumeric pager the service is asked for first, then
    // the length, then the ID.
    if (first_refusal({
            {numeric && txt_pagerphonenumber->text().isEmpty(),
             "You must enter the phone number of your numeric pager.", txt_pagerphonenumber},
            {numeric && alertstring->text().isEmpty(),
             "You must enter the numeric alert string you would like to receive.", alertstring},
            {alpha && pagercombo->currentIndex() < 0,
             "You must select a pager service from the list box.  If your pager service is not "
             "listed, you will be given the opportunity to add your service later.",
             pagercombo},
            {alpha && lengthcombo->currentIndex() < 0,
             "You must select a maximum message length from the list provided.  This number "
             "indicates the maximum number of characters supported by your pager in one message.",
             lengthcombo},
            {alpha && pagerphone->text().isEmpty(),
             "You must enter the ID of your pager.  This information is available to you from your "
             "pager service representative.",
             pagerphone},
        }))
        return;
    // The service id goes along only for an alphanumeric pager, where the checks above made sure
    // that an entry is selected.
    Fields fields{{"pagertype", alpha ? 2 : numeric ? 1 : 0}};
    if (alpha) fields.emplace_back("pagerserviceid", pagercombo->currentData());
    if (!store(label_ok, fields)) return; // the printer is not tried

    // Held in an optional so that the wait cursor can be ended by reset() before velk5 or a
    // message box appears, while result stays in scope.
    std::optional<ui::WaitCursor> hourglass(std::in_place);
    const FaxSetup result = setup_fax_printer();
    hourglass.reset();
    if (result.ok()) {
        forms::close_form(this);
        ui::show_modal(&forms::form<velk5>());
        return;
    }
    // In both failure cases the page stays open with the row already stored, so pressing Next
    // again stores it again and makes a new attempt at the printer.
    if (result.failed == FaxSetup::Step::Driver)
        ui::msg_box("Printer Driver Installation Failed", QMessageBox::Ok, QMessageBox::Critical,
                    "Error!");
    else
        ui::msg_box("An attempt to set up the Notavo! Fax Printer has failed.  Please notify " +
                        install_setting("Support", "Mailbox") + ".",
                    QMessageBox::Ok, QMessageBox::Critical, "Error!");
}
