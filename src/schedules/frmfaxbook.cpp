/*
 * Fills a list with the people who have a number of the wanted kind, shows the number of the line
 * chosen and hands it over on OK. User::picker_mode selects a Mode at load, and the column names
 * of that Mode go into the queries of both Form_Load and combofaxbook_Click. The list holds names
 * and row keys but no numbers: the number is read from the data file at each choice, so the box
 * shows what is stored at that moment. With no Mode or no lines the form tells the user and
 * unloads itself.
 */
#include "schedules/frmfaxbook.h"
#include "pictures/devicepictures.h"
#include "platform/help.h"
#include "platform/named.h"
#include "platform/nameorder.h"
#include "platform/ui.h"
#include "startup/User.h"
#include "startup/basCommon.h"
#include "startup/booksuffix.h"
#include "store/convert.h"
#include "store/datasource.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>

// What the picker offers in each mode. The column names are fixed texts of the program,
// never a user's value.
struct frmfaxbook::Mode {
    // Compared with User::picker_mode, upper and lower case included.
    const char* name;
    const char* caption;
    const char* label;
    int help_context;
    // Column of peoplelist, while user_field is its counterpart in people. The two can differ:
    // mode "email" reads emailaddress for an address-book entry and pop3address for a user.
    const char* book_field;
    const char* user_field;
    // Told when neither table gives a line.
    const char* nothing;
};

namespace {

// Returns null for an unknown name. The table is static, so the pointer kept in mode_ stays valid
// after the call.
const frmfaxbook::Mode* mode_named(const QString& name) {
    static const frmfaxbook::Mode modes[] = {
        {"fax", "Personal Fax Numbers", "FAX #:", 15000, "faxnumber", "fax",
         "None of the entries in your Address Book or users of Notavo! have a fax number."},
        {"telephone", "Personal Phone Numbers", "Phone #:", 42000, "phonenumber", "phone",
         "None of the entries in your Address Book or users of Notavo! have a phone number."},
        {"email", "Personal Email addresses", "Email :", 43000, "emailaddress", "pop3address",
         "None of the entries in your Address Book or users of Notavo! have an email address."},
    };
    for (const auto& m : modes)
        if (name == QLatin1String(m.name)) return &m;
    return nullptr;
}

const QString help_file = QStringLiteral("user.hlp");

} // namespace

frmfaxbook::frmfaxbook() {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setWindowTitle("Personal Fax Numbers");

    Image1 = named(new QLabel(this), "Image1");
    Image1->setPixmap(devicepictures::address_book_picture(32));
    ui::place_twips(Image1, 120, 120, 480, 480);
    Label2 = named(new QLabel("Choose a name from your personal address book:", this), "Label2");
    Label2->setWordWrap(true);
    ui::place_twips(Label2, 720, 120, 4095, 480);

    combofaxbook = named(new QComboBox(this), "combofaxbook");
    combofaxbook->setEditable(false);
    // Long lists stay quick to fill and to open.
    combofaxbook->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combofaxbook->setMinimumContentsLength(20);
    Label4 = named(new QLabel("Name :", this), "Label4");
    Label4->setBuddy(combofaxbook);
    ui::place_twips(Label4, 120, 840, 795, 255);
    ui::place_twips(combofaxbook, 960, 800, 3855, 315);

    txtfax = named(new QLineEdit(this), "txtfax");
    txtfax->setReadOnly(true);
    Label1 = named(new QLabel("FAX #:", this), "Label1");
    Label1->setBuddy(txtfax);
    ui::place_twips(Label1, 120, 1300, 795, 255);
    ui::place_twips(txtfax, 960, 1260, 3855, 315);

    command3d1 = named(new QPushButton("&OK", this), "command3d1");
    command3d1->setDefault(true);
    ui::place_twips(command3d1, 2400, 1800, 1095, 375);
    cancelbutton = named(new QPushButton("&Cancel", this), "cancelbutton");
    // An autoDefault button becomes the default one when it gets the focus. With that off here,
    // Enter keeps meaning OK.
    cancelbutton->setAutoDefault(false);
    ui::place_twips(cancelbutton, 3720, 1800, 1095, 375);

    datfaxbook = named(new DataSource(this), "datfaxbook");

    ui::fix_size(this, ui::twips_to_px(4935), ui::twips_to_px(2295));
    connect(combofaxbook, &QComboBox::currentIndexChanged, this, &frmfaxbook::combofaxbook_Click);
    connect(command3d1, &QPushButton::clicked, this, &frmfaxbook::command3d1_Click);
    connect(cancelbutton, &QPushButton::clicked, this, &frmfaxbook::cancelbutton_Click);
}

// Each step has its own trap, so a failing one leaves the later ones to run: if the address book
// cannot be read, the users are still offered.
void frmfaxbook::Form_Load() {
    Trap trap("frmfaxbook_load ");
    trap([&] {
        mode_ = mode_named(User::picker_mode);
        // The surrounding trap catches this, so loading goes on with mode_ null. Both queries are
        // then skipped, the list stays empty, and the end of the method tells the user and unloads
        // the form.
        if (!mode_) throw AppError(err::General, "No number picker mode " + User::picker_mode + ".");
    });
    if (mode_) {
        trap([&] {
            setWindowTitle(mode_->caption);
            Label1->setText(mode_->label);
            help::set_window_context(this, help_file, mode_->help_context);
        });
    }
    trap([&] { ui::centre_on_screen(this); });
    trap([&] { datfaxbook->DatabaseName = User::data_path; });

    // Each line keeps the row it stands for, so that names shared by several rows each show
    // their own number. The lines are made apart from the list and handed to it at once, which
    // keeps a long list quick to fill.
    QSignalBlocker quiet(combofaxbook);
    auto* lines = new QStandardItemModel(combofaxbook);
    auto add_line = [&](const QString& text, LineKind kind, const QVariant& row) {
        auto* line = new QStandardItem(text);
        line->setData(kind, kind_role);
        line->setData(row, row_role);
        lines->appendRow(line);
    };
    // Each half in the order of names; the data file's own order folds ASCII letters alone.
    struct Half {
        QString name;
        QVariant row;
    };
    auto add_half = [&](std::vector<Half>& half, LineKind kind) {
        // The order goes by the bare name. booksuffix::add is applied afterwards, to the shown
        // text alone, and has no say in it.
        text::sort_by_name(half, [](const Half& h) { return h.name; });
        for (const Half& h : half)
            add_line(kind == BookEntry ? booksuffix::add(h.name) : h.name, kind, h.row);
    };
    if (mode_) {
        trap([&] {
            // SQL cannot bind a column name as a parameter, so it is joined into the text, while
            // the user id is bound. A row with Null in the column drops out as well as an empty
            // one, since comparing Null with '' is not true in SQL.
            const QString field = mode_->book_field;
            Recordset rs(User::data_path,
                         "select rowid, listname from peoplelist where peopleid = ? and " + field +
                             " <> '' order by rowid",
                         {User::cur_user_id});
            std::vector<Half> book;
            for (; !rs.at_end(); rs.move_next())
                book.push_back({rs.text("listname"), rs.field("rowid")});
            // Added before the users are read, so all address-book lines stand above the user
            // lines; the two halves are not merged by name.
            add_half(book, BookEntry);
        });
        trap([&] {
            const QString field = mode_->user_field;
            Recordset rs(User::data_path, "select id, description from people where " + field +
                                              " <> '' order by rowid");
            std::vector<Half> users;
            for (; !rs.at_end(); rs.move_next())
                users.push_back({rs.text("description"), rs.text("id")});
            add_half(users, UserLine);
        });
    }
    // A combo box makes the first line of a new model current and would signal it. The blocker
    // holds that back, and the direct call below shows the first number once.
    combofaxbook->setModel(lines);
    if (combofaxbook->count() > 0) {
        trap([&] { combofaxbook->setCurrentIndex(0); });
        quiet.unblock();
        combofaxbook_Click();
        return;
    }
    trap([&] { ui::msg_box(mode_ ? mode_->nothing : "There is nothing to choose from."); });
    forms::unload(form_name());
}

void frmfaxbook::combofaxbook_Click() {
    Trap trap("frmfaxbook_combofaxbook_click");
    // Emptied first, so that a lookup that fails cannot leave the number of the line chosen before
    // beside the new name.
    trap([&] { txtfax->clear(); });
    const int line = combofaxbook->currentIndex();
    if (line < 0 || !mode_) return;
    trap([&] {
        const QVariant row = combofaxbook->itemData(line, row_role);
        QVariant number;
        if (combofaxbook->itemData(line, kind_role).toInt() == BookEntry) {
            datfaxbook->RecordSource = QStringLiteral("select ") + mode_->book_field +
                                       " from peoplelist where rowid = ? and peopleid = ?";
            // The owner is asked for beside the row id, so the entry is found only while it still
            // belongs to the current user.
            datfaxbook->Parameters = {row, User::cur_user_id};
            datfaxbook->refresh();
            if (datfaxbook->has_row()) number = datfaxbook->recordset().field(mode_->book_field);
        } else {
            datfaxbook->RecordSource =
                QStringLiteral("select ") + mode_->user_field + " from people where id = ?";
            datfaxbook->Parameters = {row};
            datfaxbook->refresh();
            if (datfaxbook->has_row()) number = datfaxbook->recordset().field(mode_->user_field);
        }
        txtfax->setText(store::text_of(number));
    });
}

void frmfaxbook::command3d1_Click() {
    Trap trap("frmfaxbook_command3d1_click ");
    // The number must be out of the form before accept(), which also gets a dialog with
    // WA_DeleteOnClose deleted.
    trap([&] { User::picked_number = txtfax->text(); });
    accept();
}

void frmfaxbook::cancelbutton_Click() {
    reject();
}
