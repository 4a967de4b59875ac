/*
 * Acts as a second program writing to the same SQLite file, either at once or holding the write
 * lock for a while from a thread.
 */
#include "support/workstation.h"
#include <QFile>
#include <chrono>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace testsupport {

namespace {

bool run(sqlite3* db, const QByteArray& sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) ADD_FAILURE() << sql.constData() << ": " << (message ? message : "");
    sqlite3_free(message);
    return rc == SQLITE_OK;
}

} // namespace

OtherWorkstation::OtherWorkstation(const QString& data_path) {
    sqlite3_open_v2(QFile::encodeName(data_path).constData(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    // A statement that meets another connection's lock retries for up to 10 seconds before failing
    // as busy.
    sqlite3_busy_timeout(db_, 10000);
}

OtherWorkstation::~OtherWorkstation() {
    wait();
    sqlite3_close_v2(db_);
}

void OtherWorkstation::exec(const QString& sql) {
    wait();
    // IMMEDIATE takes the write lock here, not at the first write.
    run(db_, "BEGIN IMMEDIATE");
    if (run(db_, sql.toUtf8()))
        run(db_, "COMMIT");
    else
        run(db_, "ROLLBACK");
}

void OtherWorkstation::hold_then_commit(const QString& sql, int hold_ms) {
    wait();
    run(db_, "BEGIN IMMEDIATE");
    run(db_, sql.toUtf8());
    holder_ = std::thread([db = db_, hold_ms] {
        std::this_thread::sleep_for(std::chrono::milliseconds(hold_ms));
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    });
}

void OtherWorkstation::wait() {
    // Joining first keeps the connection's next transaction from starting inside the held one.
    if (holder_.joinable()) holder_.join();
}

} // namespace testsupport
