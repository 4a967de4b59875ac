/*
 * Collects the modem line's settings and writes them to the installation's system row. The four
 * text boxes are bound to their columns through Data1, while the two number lists are not, so
 * nextbutton_Click passes their values to store_row by name. Form_Load opens the row behind the
 * bindings. OK checks the required entries, stores everything in one call and only then moves on
 * to velk6.
 */
#include "install/velk5.h"
#include "install/velk6.h"
#include "platform/closing.h"
#include "platform/named.h"
#include "platform/ui.h"
#include "startup/User.h"
#include "store/datasource.h"
#include "store/systemrow.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

const QString label_load = QStringLiteral("velk5_Form_Load ");
const QString label_ok = QStringLiteral("velk5_nextbutton_click ");

// Offers the numbers 1 to last with none selected, so an index below 0 means that the user has not
// answered. The item at index i reads i + 1: index 2 is "3".
QComboBox* number_list(QWidget* parent, const char* name, int last) {
    auto* list = named(new QComboBox(parent), name);
    for (int i = 1; i <= last; ++i)
        list->addItem(QString::number(i));
    list->setCurrentIndex(-1);
    return list;
}

} // namespace

velk5::velk5() : InstallPage(85000, 6075, CancelButton::First) {
    Label1 =
        page_label(this, "Label1", "Enter the following information about your modem setup.", true);
    ui::place_twips(Label1, 360, content_top, 5055, 480);
    Data1 = new DataSource(this);
    Data1->setObjectName("Data1");

    // Makes a box that is limited in length and bound to its column, so its text needs no mention
    // when the row is stored.
    auto text_box = [this](const char* name, const char* field, int length) {
        auto* box = named(new QLineEdit(this), name);
        box->setMaxLength(length);
        Data1->bind(box, field);
        return box;
    };
    txtmodemphone = text_box("txtmodemphone", "sysphonenumber", 80);
    Combo1 = number_list(this, "Combo1", 5);
    txtmodemdial = text_box("txtmodemdial", "sysfaxlocalprefix", 80);
    txtareacode = text_box("txtareacode", "sysfaxareacode", 3);
    txtld = text_box("txtld", "sysfaxlongprefix", 80);
    Combo2 = number_list(this, "Combo2", 10);

    struct Line {
        const char* caption;
        QWidget* field;
        double width;
    };
    // The order here sets both the rows from top to bottom and the tab order. A new line also
    // shifts the numbers in the caption names that follow.
    const Line lines[] = {
        {"Modem phone # :", txtmodemphone, 2160},
        {"Modem COM port :", Combo1, 855},
        {"Dial Prefix :", txtmodemdial, 1335},
        {"Area code :", txtareacode, 855},
        {"Before dialiing long distance, dial :", txtld, 1335},
    };
    // Rows are 480 twips apart: the five lines start at 1700, 2180, 2660, 3140 and 3620, which
    // leaves top at 4100 for the rings row below.
    double top = 1700;
    int n = 0;
    QWidget* previous = nullptr;
    for (const Line& l : lines) {
        auto* caption = new QLabel(l.caption, this);
        // The names run from Label2 to Label6. Label1 is the heading, and the rings row takes
        // Label7 and Label8.
        caption->setObjectName(QStringLiteral("Label%1").arg(n++ + 2));
        caption->setBuddy(l.field);
        ui::place_twips(caption, 360, top + 45, 2880, 300);
        ui::place_twips(l.field, 3240, top, l.width, 330);
        if (previous) setTabOrder(previous, l.field);
        previous = l.field;
        top += 480;
    }
    auto* before = named(new QLabel("Answer the phone after ", this), "Label7");
    auto* after = named(new QLabel("rings.", this), "Label8");
    before->setBuddy(Combo2);
    ui::place_twips(before, 360, top + 45, 2880, 300);
    ui::place_twips(Combo2, 3240, top, 855, 330);
    ui::place_twips(after, 4170, top + 45, 900, 300);
    // After the loop, previous is the last line's field, txtld, so the tab order goes on from
    // there to the rings list.
    setTabOrder(previous, Combo2);
    setTabOrder(Combo2, nextbutton);
    txtmodemphone->setFocus();
}

void velk5::Form_Load() {
    unsetCursor();
    load_step(label_load, [&] { store::open_system_source(*Data1, User::data_path); });
    InstallPage::Form_Load();
}

void velk5::nextbutton_Click() {
    // The rings are checked first although they stand last on the page. The two dial prefixes have
    // no check, as a line may need none.
    if (first_refusal({
            {Combo2->currentIndex() < 0,
             "You must indicate how many rings to wait before Notavo! answers the phone.", Combo2},
            {txtmodemphone->text().isEmpty(),
             "You must enter the phone number of the line connected to your modem.", txtmodemphone},
            {Combo1->currentIndex() < 0,
             "You must select the correct COM port for your modem from the list provided.", Combo1},
            {txtareacode->text().isEmpty(), "You must enter your area code.", txtareacode},
        }))
        return;
    // Nothing reaches the row before every check passed.
    const QString port = Combo1->currentText();
    // The one port choice goes into two columns, which must stay equal. It is the bare number, "3"
    // and not "COM3". If the save fails, the page stays open with its entries.
    if (!store_row(Data1, label_ok,
                   {{"sysportcommnumber", port},
                    {"sysfaxcommport", port},
                    {"sysintphonerings", Combo2->currentText()}}))
        return;
    forms::close_form(this);
    ui::show_modal(&forms::form<velk6>());
}
