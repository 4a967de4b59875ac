#pragma once
// The mail systems (emailservice rows, delivered with the data file and never written) and
// which of a user's mail boxes each one needs.
#include "store/database.h"
#include <QString>
#include <optional>
#include <vector>

namespace store {

struct MailSystem {
    qint64 id = 0;
    QString description;
    int type = 0; // 1 mailbox name, 2 profile and IVR profile, 3 internet mail
};

// Every mail system in table order.
std::vector<MailSystem> mail_systems(Database& db);

// The boxes of a user's mail account that a mail system enables.
struct MailSystemBoxes {
    bool mailbox = false;  // people.emailname
    bool profile = false;  // people.emailprofile
    bool ivr = false;      // people.ivrprofile
    bool internet = false; // pop3address, pop3hostname, pop3username, SMTPhostname
};

// None for a type other than 1, 2 or 3: the caller leaves its boxes as they are.
std::optional<MailSystemBoxes> mail_system_boxes(const MailSystem& row);

} // namespace store
