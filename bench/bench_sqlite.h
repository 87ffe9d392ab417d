// What the database benchmarks share: a database file opened through the
// sqlite3 C API with the program's SQL functions, the project's schema
// loaded into it, statements run with every result row read, and a timer.
#pragma once

#include "platform/ado/sqlite_functions.h"

#include <QFile>
#include <QString>
#include <chrono>
#include <cstdio>
#include <sqlite3.h>

namespace bench {

// Runs one statement (or a script); every row is read, as a recordset
// snapshot reads it. Prints the error and the statement on failure.
inline bool Exec(sqlite3* db, const QString& sql) {
    char* err = nullptr;
    const auto lee = [](void*, int, char**, char**) { return 0; };
    if (sqlite3_exec(db, sql.toUtf8().constData(), lee, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n%s\n", err ? err : "?", sql.left(200).toUtf8().constData());
        sqlite3_free(err);
        return false;
    }
    return true;
}

inline sqlite3* Abre(const QString& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    ado::RegisterSqliteFunctions(db);
    return db;
}

// A new database at path with the project's schema; nullptr when that fails.
inline sqlite3* CreaConEsquema(const QString& path) {
    QFile f(QStringLiteral(TRESQUEL_SOURCE_DIR "/db/schema.sql"));
    if (!f.open(QIODevice::ReadOnly)) return nullptr;
    sqlite3* db = Abre(path);
    if (Exec(db, QString::fromUtf8(f.readAll()))) return db;
    sqlite3_close(db);
    return nullptr;
}

inline double Segundos(std::chrono::steady_clock::time_point desde) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - desde).count();
}

}  // namespace bench
