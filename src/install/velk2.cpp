/*
 * Lets the first user fill in address details, held in boxes bound to that user's people row. The
 * constructor builds and binds the boxes from a table, Form_Load opens the row, and
 * nextbutton_Click stores it and opens velk3. The installation's user ID must be set before the
 * page loads, because the row is found by it.
 */
#include "install/velk2.h"
#include "install/velk3.h"
#include "platform/closing.h"
#include "platform/named.h"
#include "platform/ui.h"
#include "store/datasource.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString label_load = QStringLiteral("velk2_Form_Load ");
const QString label_ok = QStringLiteral("velk2_nextbutton_click ");
} // namespace

velk2::velk2() : InstallPage(82000, 6060, CancelButton::Second) {
    Label1 = page_label(this, "Label1",
                        "Please enter some basic information about yourself in the area provided.");
    ui::place_twips(Label1, 360, content_top, 5055, 480);
    Data1 = new DataSource(this);
    Data1->setObjectName("Data1");

    struct Row {
        QLineEdit** box;
        const char* name;
        const char* field;
        const char* caption;
    };
    // Two boxes feed fields of another name: address2 stores address3 and extension stores ext.
    // The order here sets both layout and tab order, and extension must directly follow phone.
    const Row rows[] = {
        {&company, "company", "company", "Company :"},
        {&address1, "address1", "address1", "Address :"},
        {&address2, "address2", "address3", "City State ZIP:"},
        {&phone, "phone", "phone", "Phone :"},
        {&extension, "extension", "ext", "Ext."},
        {&fax, "fax", "fax", "FAX :"},
    };
    double top = 1700;
    QWidget* previous = nullptr;
    for (const Row& r : rows) {
        auto* box = named(new QLineEdit(this), r.name);
        *r.box = box;
        auto* caption = new QLabel(r.caption, this);
        caption->setObjectName(QString("lbl_") + r.name);
        caption->setBuddy(box);
        // The extension shares the telephone's line.
        if (box == extension) {
            // top has already moved past the telephone: with phone at 3140 it is now 3620, so 480
            // comes off again. The box ends at 5415, level with the wide ones at 1680 + 3735.
            ui::place_twips(caption, 3660, top - 480 + 45, 420, 300);
            ui::place_twips(box, 4080, top - 480, 1335, 330);
        } else {
            const double width = box == phone ? 1935 : 3735;
            ui::place_twips(caption, 360, top + 45, 1320, 300);
            ui::place_twips(box, 1680, top, width, 330);
            top += 480;
        }
        Data1->bind(box, r.field);
        if (previous) setTabOrder(previous, box);
        previous = box;
    }
    setTabOrder(previous, nextbutton);
    company->setFocus();
}

void velk2::Form_Load() {
    unsetCursor();
    // load_step tells of a failure and returns, so the page is centred even when the row could not
    // be opened.
    load_step(label_load, [&] { open_user_row(Data1); });
    InstallPage::Form_Load();
}

void velk2::nextbutton_Click() {
    // The boxes are not tested here, so they may be left empty; only a failed save keeps the page
    // open.
    if (!store_row(Data1, label_ok)) return;
    setCursor(Qt::WaitCursor);
    forms::close_form(this);
    ui::show_modal(&forms::form<velk3>());
}
