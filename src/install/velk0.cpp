/*
 * Collects the first user's name, ID and password and writes that user to the database.
 * nextbutton_Click has refused() check the boxes, then runs save_first_user() inside
 * install::save_page. Only after a successful save are the ID, name and password handed to install
 * and User, and velk2 shown. save_first_user reads the boxes again and tests nothing itself, so it
 * relies on the check made just before it.
 */
#include "install/velk0.h"
#include "install/installation.h"
#include "install/velk2.h"
#include "platform/closing.h"
#include "platform/named.h"
#include "platform/ui.h"
#include "startup/User.h"
#include "startup/basCommon.h"
#include "store/people.h"
#include "store/systemrow.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString label_ok = QStringLiteral("velk0_nextbutton_click ");

// The width of people.description.
constexpr int name_length = 80;

} // namespace

// Compares against the range '0' to '9' instead of using QChar::isDigit, which also accepts digits
// of other scripts. "007" passes and "1 2" fails. Empty text fails too, so an ID left blank gets
// the "numeric only" message, not the one about length.
bool all_digits(const QString& text) {
    if (text.isEmpty()) return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9') return false;
    return true;
}

velk0::velk0() : InstallPage(81000, 6075, CancelButton::First) {
    Label1 = page_label(this, "Label1",
                        "Please enter your name in the space provided.  This is the name you will "
                        "use when logging into the Notavo! Personal Setup.");
    ui::place_twips(Label1, 360, content_top, 5055, 720);
    Label5 = page_label(this, "Label5", "Name:");
    ui::place_twips(Label5, 360, 1890, 1200, 300);
    username = named(new QLineEdit(this), "username");
    username->setMaxLength(name_length);
    ui::place_twips(username, 1560, 1845, 3855, 330);
    Label5->setBuddy(username);

    Label4 = page_label(this, "Label4",
                        "Please enter a 3-digit numeric ID number, and a 4-digit numeric "
                        "password.  This is the ID and password you will use when you call "
                        "Notavo! from any touch-tone phone.  Do NOT forget your password.");
    ui::place_twips(Label4, 360, 2400, 5055, 1080);
    Label6 = page_label(this, "Label6", "ID :");
    ui::place_twips(Label6, 360, 3650, 1200, 300);
    idtext = named(new QLineEdit(this), "idtext");
    // The box takes no fourth character, so refused() only has to test for too few; the password
    // box works the same way with four.
    idtext->setMaxLength(3);
    ui::place_twips(idtext, 1560, 3605, 855, 330);
    Label6->setBuddy(idtext);
    Label7 = page_label(this, "Label7", "Password :");
    ui::place_twips(Label7, 360, 4130, 1200, 300);
    passwordtext = named(new QLineEdit(this), "passwordtext");
    passwordtext->setMaxLength(4);
    ui::mask_secret(passwordtext);
    ui::place_twips(passwordtext, 1560, 4085, 855, 330);
    Label7->setBuddy(passwordtext);

    // Each call puts its second widget right after its first, so the pairs must run in chain
    // order: name, ID, password, Next.
    setTabOrder(username, idtext);
    setTabOrder(idtext, passwordtext);
    setTabOrder(passwordtext, nextbutton);
    username->setFocus();
}

void velk0::Form_Load() {
    auto trap = Trap::silent();
    trap([&] { InstallPage::Form_Load(); });
}

// The order of the rows decides which message appears when several checks fail. With ID "12" and
// password "12a4", the password's digit test precedes the ID's length test, so the user first
// reads that the password must be numeric.
bool velk0::refused() {
    const QString name = username->text();
    const QString id = idtext->text();
    const QString pin = passwordtext->text();
    // Both character tests come before both length tests.
    return first_refusal({
        {name.isEmpty() || basCommon::is_numeric(name),
         "You must enter your name in the space provided", username},
        {!all_digits(id), "Your ID must be numeric only.", idtext},
        {!all_digits(pin), "Your password must be numeric only", passwordtext},
        {id.size() < 3, "Your ID must be 3 digits.", idtext},
        {pin.size() < 4, "Your password must be 4 digits long.", passwordtext},
    });
}

void velk0::nextbutton_Click() {
    if (refused()) return;
    const QString name = username->text();
    const QString id = idtext->text();
    const QString pin = passwordtext->text();
    {
        // A failed save returns here with the page still open and nothing handed over. The wait
        // cursor lives inside the callback, so it ends with the save.
        if (!install::save_page(this, label_ok, [&] {
                ui::WaitCursor hourglass;
                save_first_user();
            }))
            return;
        // velk6 reads this ID back through install::user_id() to give the user a greeting, so it
        // must be set before the chain goes on.
        install::set_user_id(id);
        // The hand-over to the login box, once the first user is saved.
        User::install_user_name = name;
        User::install_user_pin = pin;
    }
    forms::close_form(this);
    ui::show_modal(&forms::form<velk2>());
}

void velk0::save_first_user() {
    Database& db = *basCommon::app_db;
    const QString id = idtext->text();
    // Rows an older program left under this ID belong to no user while people is empty.
    db.exec("delete from SchInterval where Peopleid = ?", {id});
    // Same reason as the delete above: create_user starts with no rows of this ID in either table.
    db.exec("delete from peoplefilter where peopleid = ?", {id});

    store::UserFields fields{
        {"id", id},
        {"description", username->text()},
        {"password", passwordtext->text()},
        {"supervisor", true},
    };
    // These six columns are all switched on for the first user, in addition to the supervisor flag
    // above.
    for (const char* right : {"pagerenable", "faxenable", "pagersendenable", "faxsendenable",
                              "emailsendenable", "callsendenable"})
        fields.emplace_back(right, true);
    store::SeedOptions seeds;
    seeds.pagersend = false;
    seeds.write_onhold = true;
    seeds.pollmin = 15;
    store::create_user(db, fields, seeds);

    store::SystemRow row(db);
    for (const char* on : {"sysgosch", "sysgoemailfwd", "sysgofax", "sysgopager", "sysgocallfwd",
                           "sysgovmail", "sysintOcall_getID", "sysgofaxatt"})
        row.set(on, true);
    row.set("sysgoschmin", 15);
    row.set("sysintOCall_getsubject", false);
    // Ties the settings row to the user created just above, which is why create_user runs first.
    row.set("sysPeopleID", id);
    row.set("sysfaxlocalprefix", ",");
    row.set("sysfaxlongprefix", ",1,");
    row.store();
}
