/*
 * Builds rows for the outgoing-message queue as plain lists of field names and values, then writes
 * such lists to the logsend table. Composer and support builders alike start from base, which
 * supplies the channel, the status and the time stamps, and add their own fields after it.
 * Building a row touches no database, so a caller can prepare several rows first and pass them to
 * append as one list.
 */
#include "contacts/logsend.h"
#include "store/recordset.h"

namespace logsend {

namespace {

constexpr int Queued = 10;
constexpr int CallId = 100;
// The channel is stored in logtype. Each builder passes the value that matches the fields it adds,
// so the two must be changed together.
constexpr int PageType = 100, FaxType = 200, EmailType = 300;

// The fields of every row, with its channel and stamps.
Row base(int logtype, const QDateTime& now, const QDateTime& received, const QVariant& edited) {
    Row row;
    row.fields = {{"logtype", logtype},
                  {"logstat", Queued},
                  {"callid", CallId},
                  {"logdate", now},
                  {"emaildatereceived", received}};
    // An invalid value keeps editdate out of the row altogether, so append never sets it.
    // support_fax relies on this.
    if (edited.isValid()) row.fields.push_back({"editdate", edited});
    return row;
}

// The date moves along when the step crosses midnight: 00:03 gives 23:58 of the day before.
QDateTime five_minutes_before(const QDateTime& now) {
    return now.addSecs(-5 * 60);
}

Row composer_base(int logtype, const Message& m, const QDateTime& now) {
    Row row = base(logtype, now, now, five_minutes_before(now));
    row.fields.push_back({"emailsender", m.sender});
    row.fields.push_back({"emailrecipient", m.recipient});
    row.fields.push_back({"msgtosend", m.text});
    // The id is held as text and stored as a number: "012" becomes 12, and text that is no number
    // becomes 0.
    row.fields.push_back({"peopleid", m.people_id.toLongLong()});
    return row;
}

} // namespace

// Compares the characters of the names, not their pointers, and the first match wins. A builder
// should therefore add a field once: with a second pair of the same name, this would still return
// the first value while append sets both.
QVariant Row::value(const char* field) const {
    for (const auto& [name, v] : fields)
        if (qstrcmp(name, field) == 0) return v;
    return {};
}

Row composer_page(const Message& m, const Page& page, const QDateTime& now) {
    Row row = composer_base(PageType, m, now);
    const bool alpha = page.pagertype == 2;
    // A numeric pager shows no subject and needs no paging service.
    if (alpha) row.fields.push_back({"emailsubject", m.subject});
    // Any type other than 2 is stored as 1, so the row agrees with the fields chosen by alpha.
    row.fields.push_back({"pagertype", alpha ? 2 : 1});
    row.fields.push_back({"pagernumber", page.number});
    if (alpha) row.fields.push_back({"pagerserviceid", page.service});
    row.fields.push_back({"pagermsglength", page.msglength});
    return row;
}

Row composer_fax(const Message& m, const QString& fax_number, const QDateTime& now) {
    Row row = composer_base(FaxType, m, now);
    row.fields.push_back({"emailsubject", m.subject});
    row.fields.push_back({"faxnumber", fax_number});
    return row;
}

Row composer_email(const Message& m, const QString& address, int email_service,
                   const QDateTime& now) {
    // composer_base has already put the recipient's name into the row. The loop below overwrites
    // that pair in place instead of adding a second emailrecipient.
    Row row = composer_base(EmailType, m, now);
    // The e-mail goes to the address shown, not to a name.
    for (auto& [name, v] : row.fields)
        if (qstrcmp(name, "emailrecipient") == 0) v = address;
    row.fields.push_back({"emailsubject", m.subject});
    row.fields.push_back({"emailserviceid", email_service});
    return row;
}

Row support_fax(const Request& r, const QString& recipient_name, const QString& fax_number,
                const QDateTime& now) {
    Row row = base(FaxType, now, now, QVariant());
    row.fields.push_back({"emailsender", r.sender});
    row.fields.push_back({"emailsubject", r.subject});
    row.fields.push_back({"emailrecipient", recipient_name});
    row.fields.push_back({"faxnumber", fax_number});
    row.fields.push_back({"msgtosend", r.text});
    return row;
}

Row support_email(const Request& r, const QString& mailbox, const QDateTime& now) {
    const QDateTime earlier = five_minutes_before(now);
    // Only logdate holds the present moment here; emaildatereceived and editdate are both set five
    // minutes back. In support_fax the received stamp is the present moment and editdate is left
    // out.
    Row row = base(EmailType, now, earlier, earlier);
    row.fields.push_back({"emailsender", r.sender});
    row.fields.push_back({"emailsubject", r.subject});
    row.fields.push_back({"emailrecipient", mailbox});
    row.fields.push_back({"msgtosend", r.text});
    return row;
}

QString request_text(const QString& description, const QString& company, const QString& phone,
                     const QString& ext, const QString& fax, const QString& email) {
    // An empty part still leaves its label in the text, so the order and number of labels stay the
    // same for each request.
    return "DESCRIPTION : " + description + ".     COMPANY : " + company + " PHONE : " + phone +
           " EXT : " + ext + " FAX : " + fax + "  Email : " + email;
}

void append(Database& db, const std::vector<Row>& rows) {
    // The commit comes after the loop, so an exception from any row leaves before it and the
    // earlier rows are not kept either. An empty list commits without writing a row.
    Transaction tx(db);
    for (const Row& row : rows) {
        // Each row gets a recordset of its own. shared_from_this needs a Database already owned by
        // a shared_ptr; an object on the stack would make it throw.
        Recordset rs(db.shared_from_this(), "logsend");
        rs.add_new();
        for (const auto& [name, value] : row.fields)
            rs.set(name, value);
        rs.update();
        rs.close();
    }
    tx.commit();
}

} // namespace logsend
