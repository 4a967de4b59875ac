// Showing a user in the Administrator Utility on a PostgreSQL installation (the tests' private
// server) with 2,000 users, against plain prepared libpq statements reading the same rows into
// the same number of bare boxes; both print their exchanges with the server per user shown.
#include "admindata.h"
#include "app/forms_setup.h"
#include "pgtext.h"
#include "ratio_reporter.h"
#include "roundtrips.h"
#include "serverdata.h"
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

namespace {

using ServerData = benchsupport::OnServer<benchsupport::AdminData>;

ServerData& server_data() {
    static ServerData d("admin_server_bench");
    return d;
}

void BM_ShowUser_ServerProgram(benchmark::State& state) {
    admin& w = benchsupport::admin_window();
    benchsupport::RoundTrips trips(state, *server_data().data->db);
    int row = 0;
    for (auto _ : state) {
        w.userlist->setCurrentRow(row);
        row = (row + 1) % 500;
    }
}

// The reads the program makes to show a user: the user's row, and its pager service's name (the
// mail systems are listed once when the window opens).
void BM_ShowUser_ServerFloor(benchmark::State& state) {
    PGconn* c = server_data().raw;
    PQclear(PQprepare(c, "person", "SELECT * FROM people WHERE id = $1", 1, nullptr));
    PQclear(PQprepare(c, "pager", "SELECT description FROM pagerservice WHERE ID = $1", 1,
                      nullptr));
    QLineEdit boxes[20];
    qint64 exchanges = 0;
    benchsupport::RoundTrips trips(state, [&exchanges] { return exchanges; });
    int i = 0;
    for (auto _ : state) {
        const QByteArray id = QByteArray::number(1000 + i);
        i = (i + 1) % 500;
        const char* person_key[] = {id.constData()};
        PGresult* r = PQexecPrepared(c, "person", 1, person_key, nullptr, nullptr, 0);
        ++exchanges;
        if (PQntuples(r) == 1)
            for (int column = 0; column < 20; ++column)
                boxes[column].setText(benchsupport::pg_text(r, 0, column));
        else
            state.SkipWithError("no user");
        PQclear(r);
        const char* service_key[] = {"1"};
        r = PQexecPrepared(c, "pager", 1, service_key, nullptr, nullptr, 0);
        ++exchanges;
        if (PQntuples(r) == 1) boxes[0].setText(benchsupport::pg_text(r, 0, 0));
        PQclear(r);
    }
    for (const char* statement : {"person", "pager"})
        PQclear(PQexec(c, QByteArray("DEALLOCATE ") + statement));
}

BENCHMARK(BM_ShowUser_ServerProgram)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShowUser_ServerFloor)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    register_forms();
    benchsupport::RatioReporter reporter(
        "program", "plain libpq",
        {{"show a user on PostgreSQL", "BM_ShowUser_ServerProgram", "BM_ShowUser_ServerFloor"}});
    return benchsupport::bench_main(argc, argv, reporter, [] { server_data(); });
}
