#pragma once
// The outgoing-message queue: the rows this program hands to the server, which sends them.
// This is the only code that touches the table, and it only appends: a row is built by the
// builder of its writer, and a list of rows is stored in order, all or none.
#include "store/database.h"
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

namespace logsend {

// The fields a writer sets; every other field stays unset (Null).
struct Row {
    std::vector<std::pair<const char*, QVariant>> fields;
    QVariant value(const char* field) const; // invalid when the row leaves it unset
};

// What every composer row carries.
struct Message {
    QString sender;    // the logged-in user's name
    QString recipient; // the recipient's name without the address-book suffix
    QString subject;
    QString text;
    QString people_id; // the sender's id as stored ("012"); the row stores the number
};

struct Page {
    int pagertype = 1; // 1 numeric, 2 alphanumeric
    QString number;
    int service = 0; // alphanumeric pages only
    int msglength = 0;
};

// The composer's rows; "now" is the moment the row is built, from the program's clock.
Row composer_page(const Message& m, const Page& page, const QDateTime& now);
Row composer_fax(const Message& m, const QString& fax_number, const QDateTime& now);
Row composer_email(const Message& m, const QString& address, int email_service,
                   const QDateTime& now);

// A support request: the From box, the chosen subject and the request text.
struct Request {
    QString sender;
    QString subject;
    QString text;
};
Row support_fax(const Request& r, const QString& recipient_name, const QString& fax_number,
                const QDateTime& now);
Row support_email(const Request& r, const QString& mailbox, const QDateTime& now);

// The text of a support request, its parts joined as the server's recipients read them.
QString request_text(const QString& description, const QString& company, const QString& phone,
                     const QString& ext, const QString& fax, const QString& email);

// Stores the rows in order in one transaction; throws (and stores nothing) when any fails.
void append(Database& db, const std::vector<Row>& rows);

} // namespace logsend
