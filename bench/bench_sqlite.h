// What the database benchmarks share: a database file opened through the
// sqlite3 C API with the program's SQL functions and the program's journal
// and sync settings, the project's schema loaded into it, statements run
// with every result row read, and a timer.
#pragma once

#include "bench_target.h"
#include "platform/ado/sqlite_functions.h"

#include <QByteArray>
#include <QFile>
#include <QList>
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

// Opened as the program's embedded engine opens a file: write-ahead log,
// sync at checkpoints only.
inline sqlite3* Abre(const QString& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    ado::RegisterSqliteFunctions(db);
    sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    return db;
}

// One statement prepared once, run with each row of values bound to it
// (texts), autocommitted as the program commits a single statement.
class Preparada {
public:
    Preparada(sqlite3* db, const QString& sql) {
        const QByteArray u = sql.toUtf8();
        if (sqlite3_prepare_v2(db, u.constData(), int(u.size()), &st_, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "%s\n%s\n", sqlite3_errmsg(db), u.left(200).constData());
    }
    ~Preparada() { sqlite3_finalize(st_); }
    bool Ejecuta(const QList<QByteArray>& valores) {
        for (int i = 0; i < valores.size(); ++i)
            sqlite3_bind_text(st_, i + 1, valores[i].constData(), int(valores[i].size()), SQLITE_STATIC);
        const int rc = sqlite3_step(st_);
        sqlite3_reset(st_);
        return rc == SQLITE_DONE;
    }

private:
    sqlite3_stmt* st_ = nullptr;
};

// A new database at path with the project's schema; nullptr when that fails.
inline sqlite3* CreaConEsquema(const QString& path) {
    QFile f(QStringLiteral(TRESQUEL_SOURCE_DIR "/db/schema.sql"));
    if (!f.open(QIODevice::ReadOnly)) return nullptr;
    sqlite3* db = Abre(path);
    if (Exec(db, QString::fromUtf8(f.readAll()))) return db;
    sqlite3_close(db);
    return nullptr;
}

}  // namespace bench
