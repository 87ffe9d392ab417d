// Maps the engines' own errors to ADO's numbers and SQL Server's native
// numbers, so that callers test one set of numbers whatever the engine.
#pragma once

#include "platform/runtime/error.h"

#include <QString>

#include <functional>

class QSqlError;

namespace ado {

// ADO numbers of this layer that runtime::err does not carry.
namespace adoerr {
constexpr long DB_E_BADINITSTRING = -2147217805;   // 0x80040E73 malformed connection string
constexpr long DB_E_ROWNOTFOUND = -2147217864;     // 0x80040E38 row gone before an update
constexpr long DB_E_DELETEDROW = -2147217885;      // 0x80040E23 current row was deleted
constexpr long XACT_E_NOTRANSACTION = -2147168242; // 0x8004D00E no transaction to end
}  // namespace adoerr

constexpr const char* kSourceSqlite = "Motor SQLite";
constexpr const char* kSourceOdbc = "ODBC";
constexpr const char* kSourceConnection = "ADODB.Connection";
constexpr const char* kSourceRecordset = "ADODB.Recordset";
constexpr const char* kSourceField = "ADODB.Field";

// An error of the embedded engine: SQLite's extended result code and its
// message. The message tells a syntax error from a missing table (both are
// code 1).
runtime::Error MapSqliteError(int extendedCode, const QString& message);

// An error that came through QODBC: only the native code and the texts are
// there. SQL Server (FreeTDS) gives its own native numbers; the SQLite ODBC
// driver gives SQLite's codes and text, read as the embedded engine's.
runtime::Error MapOdbcError(const QSqlError& error);
runtime::Error MapOdbcError(const QString& nativeCode, const QString& databaseText,
                            const QString& driverText);

// A connect that failed in the ODBC driver, as ADO gives it: E_FAIL, the
// driver's text without its bracketed tags after a Spanish lead-in, and
// the state and native number of its cause: "08001" the server not reached,
// "HYT00" no answer in time, "28000" the login refused, "42000" with 4060
// the database missing (or closed to the login), else "HY000". The cause is
// read from SQL Server's and FreeTDS's numbers, and from the text where the
// driver manager hands on only the last record's number.
runtime::Error MapOdbcConnectError(const QString& nativeCodes, const QString& databaseText,
                                   const QString& driverText);

// A statement refused because another program holds the database (SQLite's
// busy file, SQL Server's lock request time-out): ADO's time-out number
// with SQL Server's native number of a lock waited for in vain.
constexpr long kNativoBaseEnUso = 1222;
bool IsDatabaseInUse(const runtime::Error& e);
// The same error once the operator chose Cancelar on it: the operation that
// met it ends, and nobody asks again (its SQLState is "HY008", cancelled).
bool IsWaitGivenUp(const runtime::Error& e);
runtime::Error WaitGivenUp(const runtime::Error& inUse);

// Asked when a statement, a transaction's start or an open found the
// database held by another program for the few seconds it waits: true waits
// again (the same statement, in the same transaction), false gives the
// operation up (the error becomes WaitGivenUp). Unset: it fails as in use.
void SetPreguntaBaseEnUso(std::function<bool(const runtime::Error&)> pregunta);
// The question set above (empty when none).
const std::function<bool(const runtime::Error&)>& PreguntaBaseEnUso();
// Once the operator chose Cancelar, the operation that asked is over: until
// EsperasReanudadas, a database in use is neither waited for nor asked
// about again, and fails at once as given up. The program calls it when
// control is back in its event loop; SetPreguntaBaseEnUso calls it too.
void EsperasAbandonadas();
void EsperasReanudadas();
bool EsperasAbandonadasAhora();

// SQLite refused at once what a wait could not mend: a transaction whose
// read snapshot another program's commit made stale, or two transactions
// that would wait on each other. SQL Server's deadlock victim (1205,
// "40001"): the operation starts again from its beginning, never Reintentar.
runtime::Error SqliteConflictError(const QString& message);
// An embedded database file that is not one: `cause` says why (empty,
// not a database, damaged, missing, unreadable); never a server's words.
runtime::Error EmbeddedFileError(const QString& path, const QString& cause);

// The errors this layer raises itself.
runtime::Error ConnectionClosedError();             // 3709
runtime::Error ObjectClosedError(const QString& source);  // 3704
runtime::Error ObjectOpenError(const QString& source);  // 3705
runtime::Error NoCurrentRecordError();              // 3021
runtime::Error ReadOnlyRecordsetError();            // 3251
runtime::Error ItemNotFoundError(const QString& name);  // 3265
// A statement that ran past the connection's CommandTimeout.
runtime::Error QueryTimeoutError(int seconds, const QString& source);

}  // namespace ado
