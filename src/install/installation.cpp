#include "install/installation.h"
#include "platform/closing.h"
#include "platform/program.h"
#include "platform/ui.h"
#include "startup/basCommon.h"
#include "store/datasource.h"
#include <memory>

namespace install {

namespace {

struct Run {
    std::shared_ptr<Database> db; // kept open while the installation runs
    std::unique_ptr<Transaction> tx;
    QString user_id;
};

Run& run() {
    static Run r;
    return r;
}

// Takes off outer blanks and final full stops, because the messages add their own: "No data file
// is open." becomes "No data file is open".
QString sentence(const QString& text) {
    QString t = text.trimmed();
    while (t.endsWith('.'))
        t.chop(1);
    return t;
}

// The transaction must go before the connection, since it was made on that connection and needs it
// to roll back.
void drop() {
    Run& r = run();
    r.tx.reset(); // rolls back what is still open
    r.db.reset();
    r.user_id.clear();
}

// The installation was rolled back (by SQLite, or by the server with a lost connection):
// nothing of it can be saved any more.
void lost(QWidget* page, const QString& failure) {
    drop_typing(page);
    drop();
    ui::msg_box("The installation could not save this page: " + sentence(failure) +
                    ".  The installation so far is lost; Notavo! will close now.  Start Notavo! "
                    "again to begin the installation anew.",
                QMessageBox::Ok, QMessageBox::Critical);
    forms::close_form(page);
    program::end_program();
}

// The installation's transaction is gone: dropped by SQLite, or cut on the server with the
// connection (the server rolled it back; the store refuses everything until it is ended).
bool lost_run(const ErrorInfo& failure) {
    return !running() || failure.number == err::ConnectionLost;
}

} // namespace

// Does nothing for a null page. Each source has its own try, so one that fails does not keep the
// others from being reset.
void drop_typing(QWidget* page) {
    if (!page) return;
    for (DataSource* source : page->findChildren<DataSource*>()) {
        try {
            source->update_controls();
        } catch (...) {
        }
    }
}

QString not_saved_text(const QString& failure) {
    return "The installation could not save this page: " + sentence(failure) +
           ".  Nothing was saved; you can try again or press Cancel.";
}

// The tx object stays in place when SQLite rolls back by itself, so the connection is asked as
// well.
bool running() {
    const Run& r = run();
    return r.tx && r.db && r.db->in_transaction();
}

bool save_page(QWidget* page, const QString& label, const std::function<void()>& writes) {
    Run& r = run();
    // The first save begins the installation; once begun, an installation SQLite has dropped
    // by itself since the last page (an I/O error) is lost, never begun afresh.
    const bool fresh = !r.tx;
    if (!fresh && !running()) {
        const QString why = QStringLiteral("the data file dropped the installation");
        log_error(label, err::General, why);
        lost(page, why);
        return false;
    }
    ErrorInfo failure{0, {}};
    try {
        if (fresh) {
            drop();
            if (!basCommon::app_db) throw AppError(err::General, "No data file is open.");
            r.db = basCommon::app_db;
            r.tx = std::make_unique<Transaction>(*r.db);
        }
        Transaction page_writes(*r.db); // a savepoint: the page's writes stand or fall together
        writes();
        page_writes.commit();
        return true;
    } catch (const std::exception& e) {
        failure = error_info(e);
    }
    if (fresh) {
        // Only this page had written: the installation has not begun.
        drop();
    } else if (lost_run(failure)) {
        log_error(label, failure.number, failure.text);
        lost(page, failure.text);
        return false;
    }
    log_error(label, failure.number, failure.text);
    ui::msg_box(not_saved_text(failure.text), QMessageBox::Ok, QMessageBox::Warning);
    return false;
}

bool commit(QWidget* page, const QString& label) {
    Run& r = run();
    ErrorInfo failure{0, {}};
    try {
        if (!running()) throw AppError(err::General, "The installation is not under way.");
        r.tx->commit();
        drop();
        return true;
    } catch (const std::exception& e) {
        failure = error_info(e);
    }
    if (lost_run(failure)) {
        log_error(label, failure.number, failure.text);
        lost(page, failure.text);
        return false;
    }
    log_error(label, failure.number, failure.text);
    ui::msg_box(not_saved_text(failure.text), QMessageBox::Ok, QMessageBox::Warning);
    return false;
}

QString user_id() {
    return run().user_id;
}

void set_user_id(const QString& id) {
    run().user_id = id;
}

void roll_back() {
    drop();
}

void cancel(QWidget* page) {
    if (ui::msg_box("Are you sure you wish to cancel?  This will close Notavo!.",
                    QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    drop_typing(page);
    roll_back();
    forms::close_form(page);
    program::end_program();
}

} // namespace install
