// A fresh embedded database for one test, built from db/schema.sql, with
// an open connection and small helpers to run statements and read values.
#pragma once

#include "platform/ado/connection.h"

#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <memory>

namespace testing_support {

class TestDatabase {
public:
    // The database file "test.db" in a temporary folder of its own.
    TestDatabase();
    // The database at the given file path (a file of a TempProgramFolder,
    // say); the file must not exist yet.
    explicit TestDatabase(const QString& filePath);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    QString path() const { return path_; }
    // The system's connection string of the database.
    QString connectionString() const;
    ado::Connection& connection() { return connection_; }

    // Runs a script file on the database (a path, or a path relative to the
    // source tree such as "db/demo.sql").
    void loadScript(const QString& path);
    // The demo rows of db/demo.sql.
    void loadDemo() { loadScript(QStringLiteral("db/demo.sql")); }

    // Runs a statement; returns the rows affected. Throws runtime::Error.
    long exec(const QString& sql);
    // The first column of the first row of a query; a null QVariant when
    // it gives no row. Throws runtime::Error.
    QVariant value(const QString& sql);

private:
    void create();

    std::unique_ptr<QTemporaryDir> dir_;
    QString path_;
    ado::Connection connection_;
};

}  // namespace testing_support
