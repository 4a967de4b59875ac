/*
 * Carries the program from finding its data file to handing a logged-in user to the main window.
 * Form_Load opens the file or the server database, fills in a remembered login, reads the
 * installation's switches and sends an installation without people into the first-time flow; after
 * that the OK button drives the login. Its steps share Data1, whose current row is the person
 * being checked, and the variables of User, where the installation's switches must stand before
 * good_login narrows them to the person's rights. Apart from opening the data, a start-up step
 * that fails is skipped, while a failing check in the login stops the attempt.
 */
#include "startup/titlebox.h"
#include "platform/closing.h"
#include "platform/error.h"
#include "platform/events.h"
#include "platform/named.h"
#include "platform/pinseal.h"
#include "platform/profile.h"
#include "platform/program.h"
#include "platform/textfold.h"
#include "platform/toolbar.h"
#include "platform/ui.h"
#include "startup/User.h"
#include "startup/basCommon.h"
#include "startup/dbasedir.h"
#include "startup/frmchoose.h"
#include "startup/installsettings.h"
#include "startup/mainwindowface.h"
#include "store/database.h"
#include "store/datasource.h"
#include "store/systemrow.h"
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <optional>

namespace {

// The profile and section in which good_login leaves the remembered login for prefill_login, and
// first_install_flow the first-time mark for good_login.
const QString ini = QStringLiteral("notavo.ini");
const QString user_info = QStringLiteral("User Info");

// A Null read leaves the variable as it was, like a failed read.
QVariant required(const Recordset& rs, const QString& field) {
    // Null arrives as an invalid variant. The throw comes before the caller's assignment, which is
    // what keeps the old value there.
    QVariant v = rs.field(field);
    if (!v.isValid()) throw AppError(94, "Invalid use of Null");
    return v;
}

// Goes by way of the text, so a number stored as text is read too, blanks around it included. An
// empty text, "3.5" or a value beyond int throws, and the caller's trap then skips the assignment.
int as_number(const QVariant& v) {
    bool ok = false;
    int n = v.toString().trimmed().toInt(&ok);
    if (!ok) throw AppError(13, "Type mismatch");
    return n;
}

} // namespace

// Only a forward slash counts as an ending, which fits the paths QDir gives. An empty folder leads
// to the root: "/notavo.mdb".
QString join_folder(const QString& folder, const QString& name) {
    return folder.endsWith('/') ? folder + name : folder + "/" + name;
}

// Reports every refusal by throwing, so a caller that assigns the result keeps its old database on
// failure, and the refused one is let go as db leaves scope.
std::shared_ptr<Database> open_data_file(const QString& path) {
    auto db = Database::open(path);
    // Every store would fail on a file this account may not write, and one without the
    // program's tables is some other database: both are named like a file that does not open.
    if (db->read_only())
        throw AppError(err::CouldNotOpen,
                       QStringLiteral("Couldn't write to '%1'; the file is read-only.").arg(path));
    // The start-up itself needs both tables, one for the switches and one for the logins.
    // open_server_database picks out this error number to word its own message.
    if (db->columns("system").empty() || db->columns("people").empty())
        throw AppError(err::Unrecognized,
                       QStringLiteral("'%1' is not a Notavo! data file.").arg(path));
    return db;
}

// Only builds the window. Data1 gets its database name in Form_Load, so no data is touched here.
titlebox::titlebox() {
    // Closing deletes the box, so code that runs after another window was shown asks forms::loaded
    // before it touches a member.
    setAttribute(Qt::WA_DeleteOnClose);
    // No title bar and no close box; not in the task bar.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::MSWindowsFixedSizeDialogHint);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto* logo = named(new QLabel("Notavo!", this), "logo");
    QFont logo_font = logo->font();
    logo_font.setPointSize(24);
    logo_font.setBold(true);
    logo->setFont(logo_font);
    Label7 = named(new QLabel(this), "Label7");
    QFont serif("Times New Roman", 20);
    serif.setStyleHint(QFont::Serif);
    Label7->setFont(serif);

    username = named(new QLineEdit(this), "username");
    password = named(new QLineEdit(this), "password");
    ui::mask_secret(password);
    for (auto* box : {username, password}) {
        QFont bold = box->font();
        bold.setBold(true);
        box->setFont(bold);
    }
    remlogin = named(new QCheckBox("Remember name and password", this), "remlogin");
    okbutton = named(new QPushButton("&OK", this), "okbutton");
    // As the dialog's default button it is also pressed by Enter in either text box.
    okbutton->setDefault(true);
    canceltitle = named(new QPushButton("&Cancel", this), "canceltitle");
    Data1 = new DataSource(this);
    Data1->setObjectName("Data1");

    auto* name_label = named(new QLabel("Name:", this), "Label1");
    name_label->setBuddy(username);
    auto* pin_label = named(new QLabel("Password:", this), "Label2");
    pin_label->setBuddy(password);

    auto* top = new QHBoxLayout;
    top->addWidget(logo);
    top->addStretch();
    top->addWidget(Label7);
    auto* fields = new QFormLayout;
    fields->addRow(name_label, username);
    fields->addRow(pin_label, password);
    fields->addRow(QString(), remlogin);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okbutton);
    buttons->addWidget(canceltitle);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    // 5400 twips are 3.75 inches, at 1440 to the inch. The height follows the layout until
    // Form_Load fixes the size.
    setFixedWidth(ui::twips_to_px(5400));

    connect(okbutton, &QPushButton::clicked, this, &titlebox::okbutton_Click);
    connect(canceltitle, &QPushButton::clicked, this, &titlebox::canceltitle_Click);
    // A click or the focus arriving selects the whole text, so typing replaces it. The focus
    // selection waits for the event loop, after the click that brought it placed the caret.
    for (QLineEdit* box : {username, password}) {
        events::select_all_on_entry(box);
    }
    username->setFocus();
}

// The widgets and Data1 are children of the box, so Qt deletes them with it.
titlebox::~titlebox() = default;

void titlebox::reject() {}

void titlebox::show_first() {
    // A first install closes the box as it loads and runs the wizard's pages from there: the
    // box may be gone when its load returns.
    forms::register_factory(form_name(), [] { return new titlebox(); });
    QWidget* box = forms::get(form_name());
    // If the load closed the box, the pointer may already dangle. It is used only after
    // forms::loaded has confirmed that the box still exists.
    if (box && forms::loaded<titlebox>()) box->show();
}

// The order matters: read_system_row works on the database Data1 has opened, the product number it
// reads picks the edition, and first_install_flow chooses its path by that edition.
void titlebox::Form_Load() {
    // The start-up shows no errors of its own: a failing step is skipped.
    auto trap = Trap::silent();
    // Each call of trap is a step of its own that returns whether it went through, so a failure
    // here does not keep the later steps from running.
    trap([&] {
        adjustSize();
        ui::fix_size(this);
        ui::centre_on_screen(this);
        setCursor(Qt::WaitCursor);
    });
    locate_data_file();
    // The database is also missing after a server failure, which open_server_database has by then
    // told the user.
    if (!basCommon::app_db) return; // the user ended the program instead of naming a file
    trap([&] {
        Data1->DatabaseName = User::data_path;
        Data1->RecordSource = "system";
        Data1->refresh();
    });
    trap([&] { unsetCursor(); });
    trap([&] { prefill_login(); });
    read_system_row();
    trap([&] {
        // 500 is QIRA, 300 is Dornet and any other number is VELK. When the settings row could not
        // be read, the value product_no already had decides.
        if (User::product_no == 500) {
            User::edition = "qira";
            Label7->setText("QIRA");
        } else if (User::product_no == 300) {
            User::edition = "dornet";
            Label7->setText("Dornet");
        } else {
            User::edition = "velk";
            Label7->setText("VELK");
        }
    });
    bool empty = false;
    // The result of the trap tells an empty table from one that could not be read. Without it a
    // passing read failure could start the first-time flow on an installation that has people.
    bool read = trap([&] {
        Data1->RecordSource = "people";
        Data1->refresh();
        empty = Data1->recordset().count() == 0;
    });
    if (read && empty) first_install_flow();
}

// Tries notavo.mdb in the current folder, then data/notavo.mdb below it, then whatever path the
// dbasedir window leaves in User::data_path, until one opens or the program ends. A server
// location, or a refused one, takes the other road at once.
void titlebox::locate_data_file() {
    const QString folder = QDir::currentPath();
    const DataLocation where = data_location(folder);
    if (!where.refusal.isEmpty() || where.on_server) {
        open_server_database(folder, where);
        return;
    }
    // Stays empty for a local file; open_server_database fills it for a server.
    User::server_install_folder.clear();
    // On failure the reason goes to the caller's variable and app_db is left alone, because
    // open_data_file throws before the assignment.
    auto try_open = [](AppError* failure) {
        try {
            basCommon::app_db = open_data_file(User::data_path);
            return true;
        } catch (const AppError& e) {
            *failure = e;
        }
        return false;
    };
    AppError failure(0, QString());
    User::data_path = join_folder(folder, "notavo.mdb");
    bool opened = try_open(&failure);
    // The subfolder is tried only when the first file is missing. One that is there but damaged or
    // read-only keeps its failure, so the loop below names it instead of another file being opened
    // in its place.
    if (!opened && failure.number() == err::FileNotFound) {
        User::data_path = join_folder(folder, "data/notavo.mdb");
        opened = try_open(&failure);
    }
    while (!opened) {
        // A file that is there but does not open is named once, then the path is asked again;
        // it never counts as an empty installation.
        if (failure.number() != err::FileNotFound && failure.number() != err::InvalidPath)
            ui::msg_box("The data file " + User::data_path +
                            " could not be opened: " + failure.text(),
                        QMessageBox::Ok, QMessageBox::Critical);
        // Each round starts from the usual path again, not from the one that just failed.
        User::data_path = join_folder(folder, "data/notavo.mdb");
        ui::show_modal(&forms::form<dbasedir>());
        // The window can return because the program is ending. Without this test the loop would
        // try the path and ask again.
        if (program::ending()) return;
        opened = try_open(&failure);
    }
}

void titlebox::open_server_database(const QString& folder, const DataLocation& where) {
    // There is no file to pick on a server: a failure is told once and the program ends.
    basCommon::app_db.reset();
    auto give_up = [](const QString& message) {
        ui::msg_box(message, QMessageBox::Ok, QMessageBox::Critical);
        program::end_program();
    };
    // Returning together with the message keeps a refused location from ever reaching the
    // connection below.
    if (!where.refusal.isEmpty()) return give_up(where.refusal);
    User::server_install_folder = folder;
    // From here User::data_path holds a server path in the form open_data_file takes, so Data1 and
    // ids_named use it just as they use the path of a file.
    User::data_path = store::server_path(where.conninfo);
    const QString database = store::server_database(User::data_path);
    try {
        basCommon::app_db = open_data_file(User::data_path);
    } catch (const AppError& e) {
        // The text thrown for this case speaks of a data file and shows the whole path; here the
        // database is called by its name.
        if (e.number() == err::Unrecognized)
            return give_up(QStringLiteral("'%1' is not a Notavo! database.").arg(database));
        give_up(QStringLiteral("The Notavo! database '%1' on the database server %2 could not "
                               "be opened.\n\n%3")
                    .arg(database, store::server_host(User::data_path), e.text()));
    }
}

void titlebox::prefill_login() {
    const QString remember = profile::GetPrivateProfileString(user_info, "remember", "", ini);
    if (!remember.isEmpty()) {
        remlogin->setChecked(false);
        username->setText(profile::GetPrivateProfileString(user_info, "username", "", ini));
        const QString sealed = profile::GetPrivateProfileString(user_info, "password", "", ini);
        // The profile holds the password sealed. An empty value is not handed to pinseal, and one
        // that cannot be opened leaves the box empty, so the user has to type it.
        password->setText(sealed.isEmpty() ? QString() : pinseal::open(sealed).value_or(QString()));
        remlogin->setChecked(true);
    } else if (!User::install_user_name.isEmpty()) {
        // With an empty remember value, the name and PIN kept in User from the installation fill
        // the boxes, provided there is a name.
        username->setText(User::install_user_name);
        password->setText(User::install_user_pin);
        remlogin->setChecked(true);
    }
}

// Every field is a step of its own: one that is Null or unreadable leaves its variable as it was,
// and the others are still read.
void titlebox::read_system_row() {
    auto trap = Trap::silent();
    std::optional<store::SystemRow> row;
    // The row is built inside the trap but used after it, hence the optional. When it fails or the
    // table is empty, all the variables keep their values.
    if (!trap([&] { row.emplace(*Data1->recordset().database()); }) || !row->has_row()) return;
    auto field = [&](const char* name) {
        QVariant v = row->get(name);
        if (!v.isValid()) throw AppError(94, "Invalid use of Null");
        return v;
    };
    trap([&] { User::product_no = as_number(field("productno")); });
    // These switches tell what the installation can do at all. good_login asks for a person's own
    // right only where the switch is on, so they must be set before a login.
    trap([&] { User::can_send_fax = field("sysgofax").toBool(); });
    trap([&] { User::can_send_page = field("sysgopager").toBool(); });
    trap([&] { User::can_send_call = field("sysgocallfwd").toBool(); });
    trap([&] { User::can_send_email = field("sysgoemailfwd").toBool(); });
    trap([&] { User::sys_schedule = field("sysgosch").toBool(); });
    trap([&] { User::sys_phone = field("sysphonenumber").toString(); });
    trap([&] { User::sys_fax_area = as_number(field("sysfaxareacode")); });
}

// Goes one of three ways: QIRA keeps the box open with GUEST filled in, which okbutton_Click
// answers with the frmperson window; Dornet shows the admin window over the box; VELK closes the
// box and runs the velk1 window.
void titlebox::first_install_flow() {
    auto trap = Trap::silent();
    User::first_install = 1;
    // good_login reads this key back and offers the setup wizard unless the value starts with F.
    trap([&] { profile::WritePrivateProfileString(user_info, "firsttime", "True", ini); });
    if (User::edition == "qira") {
        username->setText("GUEST");
    } else if (User::edition == "dornet") {
        trap([&] {
            ui::msg_box("Your Notavo! Dornet install has no administrator!\n\nYou will be given "
                        "the opportunity to enter information regarding the administrator.  "
                        "Please be sure to give this person SUPERVISOR rights.",
                        QMessageBox::Ok, QMessageBox::NoIcon, "Notavo! Dornet First Time User");
        });
        trap([&] { ui::show_modal(forms::get("admin")); });
    } else {
        // The box may be deleted from here on, so the rest of this branch works with locals and
        // free functions only.
        trap([&] { forms::close_form(this); });
        bool stand_in = false;
        trap([&] {
            QWidget* wizard = forms::get("velk1");
            // Noted before the window is shown, because the widget may no longer exist when
            // show_modal returns.
            stand_in = !dynamic_cast<FormBase*>(wizard);
            ui::show_modal(wizard);
        });
        // The login box is gone: a stand-in for a window not built yet leaves nothing on
        // screen once closed, and nobody could go on or leave.
        if (stand_in && !ui::any_window_showing()) program::end_program();
    }
}

namespace {

// Names the place in the error log for login_step, and good_login gives its trap the same label.
const QString label_ok = QStringLiteral("titlebox_okbutton_click ");
const QString too_many = QStringLiteral(
    "You have exceeded the maximum number of errors.  Please consult your administrator for "
    "further assistance.");

// Runs one step of the login; a failure is logged, named to the user, and reported to the
// caller, which lets nobody in.
bool login_step(const std::function<void()>& step) {
    // Catching std::exception takes in failures from the libraries as well as AppError. Any of
    // them ends in false, which each check of the login must treat as a refusal.
    try {
        step();
        return true;
    } catch (const std::exception& e) {
        const ErrorInfo info = error_info(e);
        log_error(label_ok, info.number, info.text);
        ui::msg_box("The login could not be checked: " + info.text, QMessageBox::Ok,
                    QMessageBox::Critical);
    }
    return false;
}

} // namespace

// Settles the special names first, then the name, then the password. Every early return after the
// wait cursor is set either restores it, here or in the method called, or comes with the end of
// the program.
void titlebox::okbutton_Click() {
    // Only two empty boxes stop here. A name alone goes on and, when it is found, fails at the
    // password test.
    if (username->text().isEmpty() && password->text().isEmpty()) {
        ui::msg_box("You must enter your name and password!");
        return;
    }
    setCursor(Qt::WaitCursor);
    // Set before anything is checked, so it holds the typed name even after a failed attempt.
    User::cur_user_name = username->text();
    const QString typed = username->text();
    const QString upper = typed.toUpper();

    // In QIRA, SUPERVISOR is looked up like any other name, and so is GUEST in the other editions.
    if (upper == "SUPERVISOR" && User::edition != "qira") {
        supervisor_bootstrap();
        return;
    }
    if (upper == "GUEST" && User::edition == "qira") {
        login_step([] {
            ui::msg_box("As a first time user, you must first enter some basic information about "
                        "yourself in order to use Notavo!",
                        QMessageBox::Ok, QMessageBox::NoIcon, "Notavo! First Time User");
        });
        setCursor(Qt::WaitCursor);
        login_step([] { ui::show_modal(forms::get("frmperson")); });
        unsetCursor();
        return;
    }

    // No failure in finding the user or testing the PIN lets anyone in. The name is matched
    // here, not by the data file, whose comparison folds ASCII letters alone.
    QVariantList ids;
    // A failed lookup returns without counting: bad_name_count rises only for a name that was
    // looked for and not found.
    if (!login_step([&] {
            ids = ids_named(typed);
            Data1->DatabaseName = User::data_path;
            Data1->RecordSource = "select * from people where id = ?";
            // Without a match the id is bound as Null, which equals no row, so Data1 ends up empty
            // instead of keeping the person of an earlier attempt. With several matches it stands
            // on the lowest id.
            Data1->Parameters = {ids.isEmpty() ? QVariant() : ids.first()};
            Data1->refresh();
        })) {
        unsetCursor();
        return;
    }
    // Counted from ids, because the query above asks for a single id and cannot show that several
    // people share the name.
    const qsizetype rows = ids.size();
    if (rows == 0) {
        name_not_found();
        return;
    }
    // The steps below read the person from Data1's current row, so the choice must have reached
    // Data1 by the time this window closes.
    if (rows > 1 && !login_step([] { ui::show_modal(&forms::form<frmchoose>()); })) {
        unsetCursor();
        return;
    }
    QString stored_pin;
    if (!login_step([&] {
            Recordset& rs = Data1->recordset();
            // Stored before the password is tested, so a filled cur_user_id does not by itself
            // mean that somebody is logged in.
            User::cur_user_id = rs.field("id").toString();
            stored_pin = rs.text("password");
        })) {
        unsetCursor();
        return;
    }
    const QString typed_pin = password->text();
    // Two empty texts would compare as equal, so emptiness is refused first, and a person without
    // a stored password cannot log in. Case is ignored: "blue7" matches "BLUE7".
    if (typed_pin.isEmpty() || stored_pin.isEmpty() ||
        typed_pin.compare(stored_pin, Qt::CaseInsensitive) != 0) {
        wrong_pin();
        return;
    }
    good_login();
}

QVariantList ids_named(const QString& name) {
    QVariantList ids;
    // Uses a recordset of its own, so Data1 keeps its place. The order by id makes the first entry
    // the same on every call.
    Recordset rs(User::data_path, "select id, description from people order by id");
    for (; !rs.at_end(); rs.move_next())
        if (text::same(rs.text("description"), name)) ids << rs.field("id");
    return ids;
}

// The name SUPERVISOR opens the admin window only while no person has the supervisor flag. Once
// somebody has, the name is refused and that person is named.
void titlebox::supervisor_bootstrap() {
    // The check fails closed: when the supervisors cannot be read, nobody gets in.
    int supervisors = 0;
    QString first;
    if (!login_step([&] {
            Data1->DatabaseName = User::data_path;
            // Any non-zero flag is a supervisor, not only the -1 this program writes.
            Data1->RecordSource = "select * from people where supervisor <> 0";
            // An earlier attempt may have left an id here, and this statement has no "?" to take
            // it.
            Data1->Parameters = {};
            Data1->refresh();
            supervisors = Data1->recordset().count();
            if (supervisors > 0) first = Data1->recordset().text("description");
        })) {
        unsetCursor();
        return;
    }
    if (supervisors > 0) {
        ui::msg_box("You may not log in as SUPERVISOR.  \n\n" + first +
                        " is the supervisor for this installation of Notavo!",
                    QMessageBox::Ok, QMessageBox::Warning, "Invalid Login");
        username->clear();
        unsetCursor();
        return;
    }
    login_step([] {
        ui::msg_box("Please take a moment to enter information about the person who will be the "
                    "Notavo! supervisor.  Make sure this person is given supervisory rights.");
    });
    login_step([] { ui::show_modal(forms::get("admin")); });
    // The admin window may have led to this box being closed, and its cursor must then not be
    // touched.
    if (forms::loaded<titlebox>()) unsetCursor();
}

// The count rises before the test, so two wrong passwords get the message and the third ends the
// program. Unknown names are counted apart: two of each still leave the box open.
void titlebox::wrong_pin() {
    if (++User::bad_pin_count >= 3) {
        too_many_failures();
        return;
    }
    ui::msg_box("That password is not valid.  Please enter the correct password.", QMessageBox::Ok,
                QMessageBox::Warning);
    unsetCursor();
    password->clear();
    password->setFocus();
}

void titlebox::name_not_found() {
    if (++User::bad_name_count >= 3) {
        too_many_failures();
        return;
    }
    // The typed name is left in the box for correction, whereas wrong_pin empties the password.
    ui::msg_box("That user name is not valid.  Please enter a valid user name.", QMessageBox::Ok,
                QMessageBox::Warning);
    unsetCursor();
    username->setFocus();
}

void titlebox::too_many_failures() {
    ui::msg_box(too_many, QMessageBox::Ok, QMessageBox::Warning);
    // The box may be gone after this call, so only the free function follows.
    forms::close_form(this);
    program::end_program();
}

// Runs once the password has matched. It saves or clears the remembered login, settles the
// person's rights, prepares the main window and only then closes Data1 and the box. A failing step
// is passed over and does not take the login back.
void titlebox::good_login() {
    Trap trap(label_ok);
    trap([&] {
        // The three keys are written only with a sealed PIN; a PIN that cannot be sealed is
        // not remembered, and the user is told so.
        const QString sealed = remlogin->isChecked() ? pinseal::seal(password->text()) : QString();
        if (remlogin->isChecked() && sealed.isEmpty()) {
            User::saved_pin.clear();
            User::saved_name.clear();
            User::saved_remember = "false";
            profile::WritePrivateProfileString(user_info, "remember", User::saved_remember, ini);
            ui::msg_box("Your name and password could not be remembered on this workstation.",
                        QMessageBox::Ok, QMessageBox::Warning);
            return;
        }
        if (remlogin->isChecked()) {
            User::saved_pin = password->text();
            User::saved_name = username->text();
            User::saved_remember = "true";
            profile::WritePrivateProfileString(user_info, "password", sealed, ini);
        } else {
            User::saved_pin.clear();
            User::saved_name.clear();
            User::saved_remember = "false";
            profile::WritePrivateProfileString(user_info, "password", "", ini);
        }
        // saved_name is empty when the box is not ticked, so this line also wipes a name
        // remembered earlier.
        profile::WritePrivateProfileString(user_info, "username", User::saved_name, ini);
        profile::WritePrivateProfileString(user_info, "remember", User::saved_remember, ini);
    });

    // Rights, narrowed by the installation's switches; a field without a value leaves its
    // variable as it was.
    Recordset* row = nullptr;
    // If the recordset cannot be had, row stays null and every field read below throws within its
    // own trap, leaving the variables as they were.
    trap([&] { row = &Data1->recordset(); });
    auto field = [&](const char* name) {
        if (!row) throw AppError(err::NoCurrentRecord, "No current record.");
        return required(*row, name);
    };
    auto flag = [&](const char* name) { return field(name).toBool(); };
    // can_send_fax changes its meaning here: going in it says whether the installation has fax,
    // coming out whether this person may send. With the switch on and faxsendenable off it ends
    // false. The switch must therefore be tested before it is overwritten, and when it is off
    // receiving is off too, whatever the person's row says.
    if (User::can_send_fax) {
        trap([&] { User::gets_fax = flag("faxenable"); });
        trap([&] { User::can_send_fax = flag("faxsendenable"); });
    } else {
        User::gets_fax = false;
    }
    if (User::can_send_page) {
        trap([&] { User::gets_pager = flag("pagerenable"); });
        trap([&] { User::can_send_page = flag("pagersendenable"); });
    } else {
        User::gets_pager = false;
    }
    if (User::can_send_call) trap([&] { User::can_send_call = flag("callsendenable"); });
    if (User::can_send_email) trap([&] { User::can_send_email = flag("emailsendenable"); });
    trap([&] { User::cur_supervisor = flag("supervisor"); });
    trap([&] { User::cur_email_service = as_number(field("emailserviceid")); });

    MainWindowFace* main = nullptr;
    trap([&] { main = &MainWindowFace::load(); });
    if (main) {
        // These steps depend on the rights settled above; run any earlier, they would go by the
        // installation's switches and not by the person's.
        trap([&] { main->offer_administrator(User::cur_supervisor); });
        trap([&] { main->offer_download_schedule(User::cur_email_service != 3); });
        trap([&] {
            // One of e-mail, fax or pager is enough to keep the composer; the right to forward
            // calls does not count.
            if (!User::can_send_email && !User::can_send_fax && !User::can_send_page)
                main->hide_composer();
        });
    }
    // row points into Data1's recordset, so no field may be read after this.
    trap([&] { Data1->close(); });
    // From here on only locals and free functions are used, since the box may be deleted.
    trap([&] { forms::close_form(this); });
    if (main) {
        trap([&] { main->open_after_login(); });
    }
    trap([&] {
        const QString firsttime = profile::GetPrivateProfileString(user_info, "firsttime", "", ini);
        // A missing key reads as empty text, so it brings the question too. "False" is written
        // below whichever answer is given, and the question does not come back.
        if (!firsttime.startsWith('F')) {
            auto answer = ui::msg_box(
                "Since this is your first time using the Notavo! Personal Setup, would you like "
                "to run the Personal Setup Wizard?  This wizard will walk you through the various "
                "steps of setting up your account, so you can begin using Notavo! immediately.",
                QMessageBox::Yes | QMessageBox::No);
            // Trapped on its own, so the key is still written when the wizard cannot be opened.
            if (answer == QMessageBox::Yes) trap([] { forms::get("wizard")->show(); });
            profile::WritePrivateProfileString(user_info, "firsttime", "False", ini);
        }
    });
    if (main) trap([&] { main->as_widget()->setWindowTitle("otavo!"); });
}

void titlebox::canceltitle_Click() {
    program::end_program();
}
