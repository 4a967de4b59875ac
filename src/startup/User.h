#pragma once
// The program-wide variables: what the start-up and the login establish for the whole run,
// and the small hand-overs between windows. Nothing here is saved when the program ends.
#include <QString>
#include <QtGlobal>
#include <array>
#include <vector>

namespace User {

// One delivery the day view found in a quarter hour: which row gave it, and the device with
// its number or address. A row that gives no device has one entry of device None (the slot
// tag's "???").
struct SlotEntry {
    enum class Source { Interval, OneTime };
    enum class Device { None, Pager, Fax, Email, Phone };
    qint64 record_id = 0;
    Source source = Source::Interval;
    Device device = Device::None;
    QString number;         // fax or telephone number, or e-mail address; empty for the pager
    bool whole_day = false; // a one-time entry for every slot of its date
};

// State of the run, set each time the login box loads, and by the login.
inline QString data_path;
// The installation folder (the start folder) when the data is on a database server; with a
// data file the installation folder is the one above the file's folder.
inline QString server_install_folder;
inline int product_no = 0;
inline QString edition;       // "qira", "dornet" or "velk"
inline int first_install = 0; // 1 once a loading found no user; never set back
inline bool sys_schedule = false;
inline QString sys_phone;
inline int sys_fax_area = 0;
inline bool can_send_fax = false;
inline bool can_send_page = false;
inline bool can_send_call = false;
inline bool can_send_email = false;
inline bool gets_fax = false;
inline bool gets_pager = false;
inline QString cur_user_name;
// The user's id as stored in people.id ("012" stays "012"): every per-user query and file
// name uses this text. cur_user_id_number() gives the number where a number is stored.
inline QString cur_user_id;
inline bool cur_supervisor = false;
inline int cur_email_service = 0;

// Hand-overs between windows.
inline QString picker_mode; // "fax", "telephone" or "email"
inline QString picked_number;
inline QString edit_call_subject;
inline QString edit_call_subject_id;
inline qint64 edit_call_subject_row = 0; // the record id of the call subject being edited
inline bool email_pwd_only = false;
inline QString support_mode; // "fax" or "email"
inline QString install_user_name;
inline QString install_user_pin;
inline std::array<QString, 97> day_slots;
// Beside each slot tag, its entries in the tag's order: every reader takes devices, numbers
// and record ids from these, never by cutting the tag apart.
inline std::array<std::vector<SlotEntry>, 97> day_slot_entries;
inline QString wizard_originator;
inline QString mail_system_name; // "POP3" or "MAPI"

// Variables of one window, kept here since several of them outlive their window.
inline QString saved_pin;
inline QString saved_name;
inline QString saved_remember;
inline int bad_name_count = 0;
inline int bad_pin_count = 0;
inline bool admin_save_suspended = false;
inline int pager_svc_adding = 0;
inline QString new_pager_svc_name;
inline QString keypad_digits;
inline int person_cancelled = 0;

// The logged-in user's id as a number (for fields that store a number, such as logsend.peopleid).
inline long cur_user_id_number() {
    return cur_user_id.toLong();
}

// Every variable back to its starting value (a new run; used by the tests).
void reset_all();

} // namespace User
