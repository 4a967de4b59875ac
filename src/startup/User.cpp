#include "startup/User.h"

void User::reset_all() {
    data_path.clear();
    server_install_folder.clear();
    product_no = 0;
    edition.clear();
    first_install = 0;
    sys_schedule = false;
    sys_phone.clear();
    sys_fax_area = 0;
    can_send_fax = can_send_page = can_send_call = can_send_email = false;
    gets_fax = gets_pager = false;
    cur_user_name.clear();
    cur_user_id.clear();
    cur_supervisor = false;
    cur_email_service = 0;
    picker_mode.clear();
    picked_number.clear();
    edit_call_subject.clear();
    edit_call_subject_id.clear();
    email_pwd_only = false;
    support_mode.clear();
    install_user_name.clear();
    install_user_pin.clear();
    day_slots.fill(QString());
    for (auto& entries : day_slot_entries) entries.clear();
    wizard_originator.clear();
    mail_system_name.clear();
    saved_pin.clear();
    saved_name.clear();
    saved_remember.clear();
    bad_name_count = bad_pin_count = 0;
    admin_save_suspended = false;
    pager_svc_adding = 0;
    new_pager_svc_name.clear();
    keypad_digits.clear();
    person_cancelled = 0;
}
