/*
 * Fills the shared slot tags and entries of one date, then turns them into planner tasks. Interval
 * rows are appended to the slots they cover first, because a one-time row then looks at what its
 * slot already delivers before it goes in front or takes the slot over. A build yields to window
 * events between rows, so a new request can arrive in the middle: it is parked in pending and
 * moves generation on, and the running build unwinds with Stopped at its next check. The outermost
 * load_day_view then starts the parked request, so two builds never fill the slots at once.
 */
#include "schedules/dayview.h"
#include "platform/clock.h"
#include "platform/dayplanner.h"
#include "platform/error.h"
#include "platform/forms.h"
#include "platform/ui.h"
#include "startup/User.h"
#include "startup/basCommon.h"
#include "startup/mainwindowface.h"
#include "startup/timegrid.h"
#include "store/recordset.h"
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <map>
#include <memory>

namespace {

using Entry = User::SlotEntry;
using Device = Entry::Device;
using Source = Entry::Source;

const QString too_many_tasks = QStringLiteral(
    "You may not schedule more than 255 tasks for a given day.  Please remove some of your "
    "scheduled activity.");

// Sunday first, as QDate::dayOfWeek() % 7 counts.
const char* const weekday_fields[] = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};

int generation = 0; // moves on with every request, so a running build sees it is stale
bool running = false;
// The pointer clears itself when the planner is destroyed, so a request that outlives its planner
// can be skipped.
struct Request {
    QPointer<DayPlanner> planner;
    QDate date;
};
// Holds one request at most: a later one overwrites an earlier one that has not started yet.
std::optional<Request> pending;

// Ends a build: it was superseded, or its failure has been told.
struct Stopped {};

// The fields of one row that the build reads, copied out of the row set, so that the build can
// yield between rows without holding a statement open over the yields.
struct RowValues {
    std::map<QByteArray, QVariant> fields;
    // The lookup is case-sensitive, so a name must be spelt as in the lists below ("Alltimes" but
    // "alldates"). A name that was not copied gives an invalid value, which reads as false for a
    // flag and as no number.
    QVariant field(const char* name) const {
        const auto it = fields.find(QByteArray(name));
        return it == fields.end() ? QVariant() : it->second;
    }
};

const char* const interval_fields[] = {"ID",        "alldates",  "startdate", "enddate",
                                       "starttime", "endtime",   "pagersend", "faxsend",
                                       "faxnumber", "emailsend", "fwdemailaddress",
                                       "callsend",  "callnumber"};
const char* const once_fields[] = {"ID",        "starttime",       "Alltimes", "pagersend",
                                   "faxsend",   "faxnumber",       "emailsend",
                                   "fwdemailaddress", "callsend", "callnumber"};

// Collects the whole result into a fresh vector, so a read that fails halfway can be run again
// without doubling rows.
template <std::size_t N>
std::vector<RowValues> read_rows(const std::shared_ptr<Database>& db, const QString& query,
                                 const QVariantList& params, const char* const (&names)[N]) {
    std::vector<RowValues> rows;
    Recordset rs(db, query, params);
    for (; !rs.at_end(); rs.move_next()) {
        RowValues row;
        for (const char* name : names) row.fields.emplace(QByteArray(name), rs.field(name));
        rows.push_back(std::move(row));
    }
    rs.close();
    return rows;
}

// One row's part of a slot tag and its entries; "???" with one None entry when it gives no
// device.
struct RowText {
    QString text;
    std::vector<Entry> entries;
    bool none() const { return entries.size() == 1 && entries.front().device == Device::None; }
};

bool has_device(const std::vector<Entry>& entries, Device device) {
    for (const auto& e : entries)
        if (e.device == device) return true;
    return false;
}

// Devices in the tag's order: pager, fax, e-mail, phone. A one-time entry leaves out a device
// the slot delivers already (taken).
RowText row_text(const RowValues& rs, Source source, const std::vector<Entry>* taken) {
    // Interval row 7 with the pager and fax flags set and fax number 555 gives the text "7I- Pager
    // 7I- Fax 555 " and two entries; from a one-time row the lead would be "7S- ".
    RowText row;
    const qint64 id = rs.field("ID").toLongLong();
    const QString lead = QString::number(id) + (source == Source::Interval ? "I- " : "S- ");
    auto add = [&](Device device, const char* flag, const char* number_field, const char* word) {
        if (!rs.field(flag).toBool()) return;
        QString number;
        if (number_field) {
            const QVariant v = rs.field(number_field);
            // A device whose number field holds no value is left out even when its flag is set.
            if (!v.isValid()) return;
            number = v.toString();
        }
        if (taken && has_device(*taken, device)) return;
        row.text += lead + word + " " + (number_field ? number + " " : QString());
        row.entries.push_back(Entry{id, source, device, number, false});
    };
    add(Device::Pager, "pagersend", nullptr, "Pager");
    add(Device::Fax, "faxsend", "faxnumber", "Fax");
    add(Device::Email, "emailsend", "fwdemailaddress", "Email");
    add(Device::Phone, "callsend", "callnumber", "Phone");
    if (row.entries.empty()) {
        row.text = QStringLiteral("???");
        row.entries.push_back(Entry{id, source, Device::None, {}, false});
    }
    return row;
}

// The work for one request, run once. It fills User's slots directly, so a build that stops early
// leaves them partly filled until the next one clears them.
class Build {
  public:
    Build(DayPlanner& planner, int generation) : planner_(&planner), generation_(generation) {}

    void run(QDate date) {
        auto& tags = User::day_slots;
        auto& entries = User::day_slot_entries;
        planner().Tasks().RemoveAll();
        planner().refresh();
        tags.fill(QString());
        for (auto& e : entries) e.clear();

        if (!date.isValid()) date = appclock::today();
        const qint64 day = date.toJulianDay();
        // Sunday is day 7 and 7 % 7 gives index 0, "sun"; Wednesday is day 3 and gives "wed". The
        // result is a column name, which a query cannot take as a bound parameter, so it is joined
        // into the text below and must come from this fixed table.
        const QString weekday = weekday_fields[date.dayOfWeek() % 7];

        std::shared_ptr<Database> db;
        step([&] { db = Database::open(User::data_path); });

        // Interval schedules, in schedule order.
        std::vector<RowValues> rows;
        // The rows are replaced only after a complete read, which makes this step fit to be
        // retried.
        step([&] {
            rows = read_rows(db,
                             "select * from SchInterval where Peopleid = ? and active <> 0 and " +
                                 weekday + " <> 0 order by schID",
                             {User::cur_user_id}, interval_fields);
        });
        for (const RowValues& row : rows) {
            add_interval(row, day);
            yield();
        }
        yield();

        // One-time entries of the date, whatever their onhold.
        step([&] {
            // The upper bound is the next midnight and is excluded, so an entry stored with a time
            // of day, such as 23:59, still belongs to the date.
            rows = read_rows(db,
                             "select * from SchOnce where peopleid = ? and schdate >= ? and "
                             "schdate < ? order by ID",
                             {User::cur_user_id, QDateTime(date, QTime(0, 0)),
                              QDateTime(date.addDays(1), QTime(0, 0))},
                             once_fields);
        });
        for (const RowValues& row : rows) {
            add_one_time(row);
            yield();
        }

        // Tasks come last because a one-time row can still replace or extend the slots that the
        // intervals filled.
        add_tasks();
    }

  private:
    // Any yield or wait may destroy the planner, so it is fetched through here at each use; a
    // planner that is gone ends the build.
    DayPlanner& planner() {
        if (!planner_) throw Stopped{};
        return *planner_;
    }

    bool superseded() const { return generation_ != generation || !planner_; }

    // Handlers run inside do_events may ask for another date or close the window, so the check has
    // to follow it.
    void yield() {
        ui::do_events();
        if (superseded()) throw Stopped{};
    }

    // Runs a step that is harmless to run twice; a failure is retried while the build's
    // allowance lasts, then told.
    template <class F> void step(F&& f, bool data_step = true) {
        // The hook runs inside the try, so what it throws is treated like a failure of the step
        // itself. Too many tasks is passed on at once, since waiting would not make room; other
        // failures go to failed(), which returns for another turn or throws Stopped.
        for (;;) {
            try {
                if (data_step && dayview::step_hook) dayview::step_hook();
                f();
                return;
            } catch (const Stopped&) {
                throw;
            } catch (const AppError& e) {
                if (e.number() == err::TooManyTasks) throw;
                failed(e.text());
            } catch (const std::exception& e) {
                failed(error_info(e).text);
            }
        }
    }

    void failed(const QString& text) {
        // The allowance is shared by all steps: after ten retries the eleventh failure, whichever
        // step it comes from, is shown and ends the build. At 2000 ms a wait, that is about 20
        // seconds of waiting.
        if (retries_ >= dayview::MaxRetries) {
            ui::msg_box(text);
            throw Stopped{};
        }
        ++retries_;
        QElapsedTimer since;
        since.start();
        // A timer may fire a little early, so the elapsed time is checked again and the rest
        // waited out. The local event loop keeps the windows responsive meanwhile, which is why
        // the build can be stale afterwards.
        while (since.elapsed() < dayview::retry_wait_ms) {
            QEventLoop loop;
            QTimer::singleShot(int(dayview::retry_wait_ms - since.elapsed()), &loop,
                               &QEventLoop::quit);
            loop.exec();
        }
        if (superseded()) throw Stopped{};
    }

    // A row whose times or dates do not read shows nothing.
    void add_interval(const RowValues& rs, qint64 day) {
        // Both end dates are included, so a row whose first and last date are the same day shows
        // on that day.
        if (!rs.field("alldates").toBool()) {
            const auto first = timegrid::day_number(rs.field("startdate"));
            const auto last = timegrid::day_number(rs.field("enddate"));
            if (!first || !last || day < *first || day > *last) return;
        }
        const auto start = timegrid::minutes_of(rs.field("starttime"));
        const auto end = timegrid::minutes_of(rs.field("endtime"));
        if (!start || !end) return;
        const auto range = timegrid::covered_slots(*start, *end);
        if (!range) return;
        const RowText row = row_text(rs, Source::Interval, nullptr);
        // The range includes its last slot. Rows arrive in schID order and are appended, so a
        // slot's tag and its entries stay in that order together.
        for (int q = range->first; q <= range->last; ++q) {
            User::day_slots[std::size_t(q)] += row.text;
            auto& es = User::day_slot_entries[std::size_t(q)];
            es.insert(es.end(), row.entries.begin(), row.entries.end());
        }
    }

    void add_one_time(const RowValues& rs) {
        // A start time that reads is needed even for a row that applies to all times, because its
        // slot decides which devices are left out.
        const auto k = timegrid::time_slot(rs.field("starttime"));
        if (!k) return;
        auto& tags = User::day_slots;
        auto& entries = User::day_slot_entries;
        // The slot's entries are only read here and the result holds copies, so inserting into the
        // same slot below does not disturb the row.
        RowText row = row_text(rs, Source::OneTime, &entries[std::size_t(*k)]);
        if (rs.field("Alltimes").toBool()) {
            for (auto& e : row.entries) e.whole_day = true;
            for (int q = 0; q < timegrid::SlotCount; ++q) {
                // The row goes in front of what is there, so of several such rows the one with the
                // highest ID ends up first.
                tags[std::size_t(q)] = row.text + " " + tags[std::size_t(q)];
                auto& es = entries[std::size_t(q)];
                es.insert(es.begin(), row.entries.begin(), row.entries.end());
            }
            return;
        }
        auto& tag = tags[std::size_t(*k)];
        auto& es = entries[std::size_t(*k)];
        // A slot with a None entry is taken over whole, tag and entries alike. Otherwise the row
        // goes in front, and a row with nothing to deliver leaves the slot as it was.
        if (has_device(es, Device::None)) {
            tag = row.text;
            es = row.entries;
        } else if (!row.none()) {
            tag = row.text + " " + tag;
            es.insert(es.begin(), row.entries.begin(), row.entries.end());
        }
    }

    void add_tasks() {
        // Stopping before LastRow keeps q + 1, the end of the task's time, from going past it.
        for (int q = 0; q < DayPlanner::LastRow; ++q) {
            if (User::day_slots[std::size_t(q)].isEmpty()) continue;
            const auto& es = User::day_slot_entries[std::size_t(q)];
            // The first entry of a device gives its task; its number ends with a blank when
            // another delivery follows it in the slot.
            auto text_of = [&](Device device, const char* word) -> std::optional<QString> {
                // With a fax to 555 followed by an e-mail the fax task reads "FAX 555 "; with
                // nothing or only a None entry after it, "FAX 555".
                for (std::size_t i = 0; i < es.size(); ++i) {
                    if (es[i].device != device) continue;
                    bool follows = false;
                    for (std::size_t j = i + 1; j < es.size(); ++j)
                        follows = follows || es[j].device != Device::None;
                    return QString(word) + es[i].number + (follows ? " " : "");
                }
                return std::nullopt;
            };
            const QString from = DayPlanner::TimeFromIndex(q);
            const QString to = DayPlanner::TimeFromIndex(q + 1);
            std::vector<std::pair<QString, std::optional<QColor>>> tasks;
            if (has_device(es, Device::Pager)) tasks.push_back({"PAGE ", QColor(255, 0, 0)});
            if (auto t = text_of(Device::Fax, "FAX ")) tasks.push_back({*t, std::nullopt});
            if (auto t = text_of(Device::Phone, "PHONE ")) tasks.push_back({*t, std::nullopt});
            if (auto t = text_of(Device::Email, "EMAIL ")) tasks.push_back({*t, std::nullopt});
            for (const auto& [text, colour] : tasks) {
                try {
                    // The false keeps the test hook out, as no data file is touched. The one
                    // AppError that step lets through is the task limit, so the catch below needs
                    // no check of the number.
                    step([&] { planner().Tasks().Add(from, to, text, colour); }, false);
                } catch (const AppError&) { // the planner's limit of tasks a day
                    // Shows the tasks that did fit before the message box blocks.
                    planner().refresh();
                    ui::msg_box(too_many_tasks);
                    throw Stopped{};
                }
            }
        }
        planner().refresh();
    }

    QPointer<DayPlanner> planner_;
    int generation_;
    // Never reset during a build; the next request starts with a new Build and a full allowance.
    int retries_ = 0;
};

} // namespace

// A call made while a build runs returns at once, before its date is shown; the outer call returns
// when no request is left. If dates B and C are asked for during the build of A, A stops, B is
// overwritten and C is built.
void load_day_view(DayPlanner& planner, QDate date) {
    ++generation;
    pending = Request{&planner, date};
    if (running) return; // the running build gives way at its next yield
    running = true;
    // Clears the flag on every way out, including an exception other than Stopped; left set, it
    // would make all later requests return without building.
    struct Done {
        ~Done() { running = false; }
    } done;
    while (pending) {
        const Request request = *pending;
        // Emptied before the build starts, so that anything found here afterwards was asked for
        // during it.
        pending.reset();
        if (!request.planner) continue;
        Build build(*request.planner, generation);
        try {
            build.run(request.date);
        } catch (const Stopped&) {
        }
    }
}

// Does nothing when the main window is not loaded.
void load_day_view(QDate date) {
    if (auto* main = MainWindowFace::if_loaded()) main->rebuild_day_view(date);
}

// Stays true between a build that gave way and the one that replaces it.
bool dayview::building() {
    return running;
}
