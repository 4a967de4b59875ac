#pragma once
// Another workstation on the same data file: a SQLite connection of its own, as the program
// running elsewhere (or the server) has one. Its writes can be made at once, or made inside
// its write lock held for a while on a thread of its own, so that this program meets the
// lock and the change lands while it waits.
#include <QString>
#include <thread>

struct sqlite3;

namespace testsupport {

class OtherWorkstation {
  public:
    explicit OtherWorkstation(const QString& data_path);
    ~OtherWorkstation();
    OtherWorkstation(const OtherWorkstation&) = delete;
    OtherWorkstation& operator=(const OtherWorkstation&) = delete;

    // Runs the statements now, in one transaction; fails the test when they fail.
    void exec(const QString& sql);
    // Takes the write lock, runs the statements in it, and returns once they ran; the lock is
    // released by a commit hold_ms later, on a thread of its own.
    void hold_then_commit(const QString& sql, int hold_ms);
    // Waits for a held lock's commit.
    void wait();

  private:
    sqlite3* db_ = nullptr;
    std::thread holder_;
};

} // namespace testsupport
