#pragma once
// A benchmark's data on a private PostgreSQL server (the tests' own): one fresh database that
// Data's constructor fills from its connection string, and a plain libpq connection beside it
// for the floors. A machine without the server ends the benchmark with the reason.
#include "support/pgserver.h"
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <libpq-fe.h>
#include <memory>

namespace benchsupport {

template <class Data>
struct OnServer {
    testsupport::PgServer server;
    QString conninfo;
    std::unique_ptr<Data> data;
    PGconn* raw = nullptr;

    explicit OnServer(const char* benchmark) : conninfo(server.create_database()) {
        if (conninfo.isEmpty()) {
            std::fprintf(stderr, "%s: no PostgreSQL server: %s\n", benchmark,
                         server.failure().toLocal8Bit().constData());
            std::exit(1);
        }
        data = std::make_unique<Data>(conninfo);
        raw = PQconnectdb(conninfo.toUtf8().constData());
    }
    ~OnServer() { PQfinish(raw); }
    OnServer(const OnServer&) = delete;
    OnServer& operator=(const OnServer&) = delete;
};

} // namespace benchsupport
