// The system's ADO connection strings, read and turned into what the
// engines open: a SQLite file or an ODBC connection string.
//
//   "PROVIDER=SQLOLEDB;Server=srv;Database =db;UId=u;Pwd=p;"  SQL Server
//       Server "SQLITE" (any case): the embedded engine; Database is a file
//       path, or a bare name that becomes "<program folder>/<name>.db".
//       When an ODBC data source named after the database is registered
//       (odbc.ini: ODBCINI, ~/.odbc.ini, /etc/odbc.ini) it is used; one whose
//       driver is SQLite opens its database file with the embedded engine.
//       Otherwise QODBC with the driver TRESQUEL_SQLSERVER_DRIVER (default
//       "FreeTDS"); "host:port" or "host,port" gives the port.
//   "Provider=OraOLEDB.Oracle.1;Data Source=db;User Id=u;Password=p;"
//       ODBC on the data source named by Data Source.
//   "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=file.mdb" (and 3.51)
//       the file opened as a SQLite database.
//   "PROVIDER=MSDASQL;DSN=..." or "Driver={...};..." without a provider
//       handed to QODBC clause by clause (the provider clause removed), each
//       value written the ODBC way (quoted values braced).
//
// Keys are read without regard to case and blanks ("Database =",
// "User Id"); values may be quoted with "..", '..' or {..}.
#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace ado {

// The key-value pairs in their order. Keys are normalised (lower case, no
// blanks); values keep their text without the surrounding blanks and quotes.
// Throws runtime::Error (DB_E_BADINITSTRING) on a malformed string.
QList<QPair<QString, QString>> ParseConnectionString(const QString& text);
QString ConnectionValue(const QList<QPair<QString, QString>>& pairs, const QString& key);

// The SQL dialect a connection speaks: the embedded engine, a SQL Server,
// an Oracle server or a Jet file (opened by the embedded engine).
enum class Dialect { Embedded, SqlServer, Oracle, Jet };

// A value for a connection string, quoted the way ODBC reads it: braced
// ("}" doubled) when it holds ";", "=", "{", "}", starts with a quote or has
// blanks around it; as it is otherwise. The system's own parser reads the
// same form, so every string built from typed values goes through here.
QString QuoteConnectionValue(const QString& value);
// "key=value;" with the value quoted as above.
QString ConnectionClause(const QString& key, const QString& value);

struct ConnectionTarget {
    enum class Engine { Sqlite, Odbc };
    Engine engine = Engine::Sqlite;
    QString provider;      // as the string gives it ("SQLOLEDB", "OraOLEDB.Oracle.1", ...)
    QString sqlitePath;    // Engine::Sqlite: the database file
    QString odbcString;    // Engine::Odbc: the string QODBC opens
    QString database;      // the default database name
    QString user;
    QString password;
    bool oracle = false;
    Dialect dialect = Dialect::Embedded;
};

// A SQL Server's "host,port" or "host:port" split at its last separator:
// true with the two parts trimmed; false (host: the whole text, trimmed;
// port empty) when the text names no port.
bool SplitServerPort(const QString& server, QString* host, QString* port);

// Resolves a connection string (user and password, when given, win over
// the string's own). Throws runtime::Error with a clear description.
ConnectionTarget ResolveConnectionString(const QString& text, const QString& user = {},
                                         const QString& password = {});

// The dialect a connection string names, read from its provider and
// server alone (no file is read): what a connection not yet opened speaks.
// A string that cannot be read names the SQL Server dialect.
Dialect DialectNamed(const QString& text);

// A bare name becomes "<program folder>/<name>.db"; a path stays a path
// ("\" separators read as "/").
QString EmbeddedDatabasePath(const QString& nameOrPath);

// The odbc.ini file unixODBC reads for the user (ODBCINI, else ~/.odbc.ini
// when present, else the system one) and the driver a data source names.
QString OdbcIniFile();
QString OdbcDataSourceValue(const QString& dsn, const QString& key);
bool OdbcDriverIsSqlite(const QString& driver);

}  // namespace ado
