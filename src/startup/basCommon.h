#pragma once
// The shared procedures: the open data file, the error logger, the handler trap and the
// speech settings handed to a spoken test.
#include "store/database.h"
#include <QString>
#include <QVariant>
#include <cstddef>
#include <functional>
#include <memory>

namespace basCommon {

// The data file opened by the start-up, held open until the program ends.
inline std::shared_ptr<Database> app_db;

// Speech settings set by a caller just before it asks for a spoken test.
inline int tts_speed = 0;
inline int tts_pitch = 0;
inline int tts_volume = 0;
inline int tts_voice = 0;
inline QString tts_text;
inline long tts_handle = 0;

// True when the text reads as a number: blanks around it, an optional sign, digits with at
// most one decimal point (at least one digit), and an optional exponent (e or E, an optional
// sign, digits). Nothing else passes.
bool is_numeric(const QString& text);

// Opens the speech engine into tts_handle. A refusal is logged; the caller goes on.
void TTS_OPEN();
// Speaks `text` with the speech settings while the speaking box is up; closing the box stops it.
// Without an engine or a sound output the user is told so instead.
void tts_test(const QString& text);
// A Null (invalid) value reads as the empty text; any other value is returned unchanged.
QVariant null_to_empty(const QVariant& value);

} // namespace basCommon

// Appends one zError row (errdate now, errFunction the label as passed, ErrErr, errError),
// then yields to pending window events. Never fails towards its caller; with no data file
// open it writes nothing.
void log_error(const QString& label, int number, const QString& text);
// The rows log_error keeps in memory: the data file did not take them (another program held
// it), or a transaction was open on it (the row is not the transaction's to keep or drop).
// They are written with the next row that goes through, once the handler of the next store
// that succeeds is done (after the transaction's commit or rollback), and when the program
// ends.
std::size_t unwritten_error_rows();
// Some callers pass a fourth value, which is ignored.
template <class T> void log_error(const QString& label, int number, const QString& text, const T&) {
    log_error(label, number, text);
}

// A handler's error trap. Each step runs in turn; a step that throws is logged under the
// handler's label (number and text) and the next step runs. The silent form skips a failing
// step without logging it.
class Trap {
  public:
    explicit Trap(QString label) : label_(std::move(label)) {}
    static Trap silent() { return Trap(); }

    // Runs a step; returns false when it failed.
    bool operator()(const std::function<void()>& step);
    bool failed() const { return failures_ > 0; }
    int failures() const { return failures_; }
    // The error number of the last step that failed (0 while none has).
    int last_number() const { return last_number_; }

  private:
    Trap() : silent_(true) {}
    QString label_;
    bool silent_ = false;
    int failures_ = 0;
    int last_number_ = 0;
};

// The program's top-level guard: logs a failure that no handler traps (label "unhandled ")
// and shows its number and text, so that nothing claims success.
void report_unhandled(const std::exception& e);

// The number and text of a failure, as they are logged.
struct ErrorInfo {
    int number;
    QString text;
};
ErrorInfo error_info(const std::exception& e);
