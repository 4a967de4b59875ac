#include "startup/basCommon.h"
#include "platform/error.h"
#include "platform/program.h"
#include "platform/speech.h"
#include "platform/ui.h"
#include "store/recordset.h"
#include <QCoreApplication>
#include <QDateTime>
#include <QTimer>
#include <deque>

ErrorInfo error_info(const std::exception& e) {
    if (auto app = dynamic_cast<const AppError*>(&e)) return {app->number(), app->text()};
    return {err::General, QString::fromLocal8Bit(e.what())};
}

namespace {

struct ErrorRow {
    QDateTime when;
    QString label;
    int number;
    QString text;
};

// Rows the data file did not take (the server held it) and rows logged inside a transaction,
// which must not join it (a rollback would take them along, a failed commit too): written with
// the next row that goes through, after the next store that succeeds, and when the program
// ends. The oldest go first when there are too many.
std::deque<ErrorRow>& unwritten() {
    static std::deque<ErrorRow> rows;
    // Kept for the data file they belong to only.
    static std::weak_ptr<Database> owner;
    if (owner.lock() != basCommon::app_db) {
        rows.clear();
        owner = basCommon::app_db;
    }
    return rows;
}
constexpr std::size_t max_unwritten = 100;
// A failed store has already waited out the lock: the logger does not wait it out again.
constexpr int logger_wait_ms = 200;

class ShortWait {
  public:
    ShortWait(Database& db, int ms) : db_(db), was_(db.busy_timeout()) { db.set_busy_timeout(ms); }
    ~ShortWait() { db_.set_busy_timeout(was_); }
    ShortWait(const ShortWait&) = delete;
    ShortWait& operator=(const ShortWait&) = delete;

  private:
    Database& db_;
    int was_;
};

// Writes the kept rows, oldest first, waiting at most wait_ms for a lock; stops at the first
// that the file does not take. Inside a transaction it writes nothing.
void write_kept_rows(int wait_ms) {
    auto db = basCommon::app_db;
    if (!db || db->in_transaction()) return;
    auto& rows = unwritten();
    if (rows.empty()) return;
    ShortWait wait(*db, wait_ms);
    Recordset rs(db, "Select * From zError");
    while (!rows.empty()) {
        const ErrorRow& row = rows.front();
        rs.add_new();
        rs.set("errdate", row.when);
        rs.set("errFunction", row.label);
        rs.set("ErrErr", row.number);
        rs.set("errError", row.text);
        rs.update_or_cancel();
        rows.pop_front();
    }
    rs.close();
}

bool flush_posted = false;

// After a store that went through, the kept rows follow it once the handler that stored is
// done (never in the middle of it: it may still read what its write left).
void after_store(Database& db) {
    if (flush_posted || &db != basCommon::app_db.get() || unwritten().empty()) return;
    auto* app = QCoreApplication::instance();
    if (!app) return;
    flush_posted = true;
    QTimer::singleShot(0, app, [] {
        flush_posted = false;
        try {
            write_kept_rows(logger_wait_ms);
        } catch (...) {
        }
    });
}

void hook_the_store() {
    static bool hooked = false;
    if (hooked) return;
    hooked = true;
    Database::after_write = after_store;
    // Rows still kept when the program ends get the stores' own wait.
    program::at_end([] {
        try {
            if (basCommon::app_db) write_kept_rows(basCommon::app_db->busy_timeout());
        } catch (...) {
        }
    });
}

} // namespace

std::size_t unwritten_error_rows() {
    if (!basCommon::app_db) return 0;
    return unwritten().size();
}

void log_error(const QString& label, int number, const QString& text) {
    // The logger must never fail towards its caller, nor log its own failures.
    try {
        auto db = basCommon::app_db;
        if (!db) return;
        hook_the_store();
        auto& rows = unwritten();
        rows.push_back({QDateTime::currentDateTime(), label, number, text});
        if (rows.size() > max_unwritten) rows.pop_front();
        write_kept_rows(logger_wait_ms);
    } catch (...) {
    }
    try {
        ui::do_events();
    } catch (...) {
    }
}

bool Trap::operator()(const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (const std::exception& e) {
        ++failures_;
        auto info = error_info(e);
        last_number_ = info.number;
        if (!silent_) log_error(label_, info.number, info.text);
    }
    return false;
}

bool basCommon::is_numeric(const QString& text) {
    const QString t = text.trimmed();
    qsizetype i = 0;
    const qsizetype n = t.size();
    auto digit = [&](qsizetype k) { return k < n && t[k] >= u'0' && t[k] <= u'9'; };
    if (i < n && (t[i] == u'+' || t[i] == u'-')) ++i;
    int digits = 0;
    bool point = false;
    for (; i < n; ++i) {
        if (digit(i)) {
            ++digits;
        } else if (t[i] == u'.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digits == 0) return false;
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        if (i < n && (t[i] == u'+' || t[i] == u'-')) ++i;
        if (!digit(i)) return false;
        while (digit(i))
            ++i;
    }
    return i == n;
}

void report_unhandled(const std::exception& e) {
    const auto info = error_info(e);
    log_error("unhandled ", info.number, info.text);
    ui::msg_box(QString::number(info.number) + ": " + info.text, QMessageBox::Ok,
                QMessageBox::Critical);
}

namespace basCommon {

namespace {

const QString tts_failed =
    QStringLiteral("Unable to test your TTS settings.  Please check your audio hardware.");
bool tts_open_refused = false;

} // namespace

void TTS_OPEN() {
    // The record the engine is opened with; its values mean nothing to this engine.
    struct {
        qint32 a = -1;
        qint16 b = 0;
        qint16 c = 1;
    } tts_open_params;
    (void)tts_open_params;
    tts_open_refused = speech::open(tts_handle) != 0;
    // The engine that cannot start is logged; the program goes on without speech.
    if (tts_open_refused) log_error("could not initialize TTS ENGINE", 0, "");
}

void tts_test(const QString& text) {
    TTS_OPEN();
    if (tts_open_refused) {
        ui::msg_box(tts_failed);
        return;
    }
    try {
        speech::set_voice(tts_handle, tts_voice);
        speech::set_speed(tts_handle, tts_speed);
        speech::set_pitch(tts_handle, tts_pitch);
        speech::set_volume(tts_handle, tts_volume);
        ui::do_events();
        speech::speak(tts_handle, text);
    } catch (...) {
        speech::close(tts_handle);
        ui::msg_box(tts_failed);
        return;
    }
    ui::msg_box("Speaking message.  Click any time to cancel.");
    speech::close(tts_handle);
}

QVariant null_to_empty(const QVariant& value) {
    return value.isValid() && !value.isNull() ? value : QVariant(QString());
}

} // namespace basCommon
