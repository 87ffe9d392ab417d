// Builds embedded databases from SQL script files (db/schema.sql, the demo
// rows, test fixtures): the tests, the demo and the SQL tool use it.
#pragma once

#include <QString>
#include <QStringList>

namespace ado {

class Connection;

// The system's connection string for an embedded database file (a relative
// path is taken from the current folder, not the program folder).
QString EmbeddedConnectionString(const QString& dbPath);

// Why a script file cannot be read, in Spanish ("No se puede leer el
// archivo de script x.sql: el archivo no existe."), or "" when it can.
// Nothing is opened for the check.
QString ScriptUnreadable(const QString& path);

// Runs a script file statement by statement (statements end with ";",
// comments are dropped) through Connection::Execute. A failing statement
// throws its runtime::Error with the file name and the statement's line in
// front of the description; the statements before it stay done. Returns
// the number of statements run.
int RunScriptFile(Connection& connection, const QString& path);

// The same for a script held in memory; `name` stands for the file name in
// error descriptions.
int RunScript(Connection& connection, const QString& script, const QString& name);

// Creates a new embedded database file (and its folder; a relative path is
// taken from the current folder) and runs the scripts on it in order. An
// existing file is never overwritten; a failing script leaves no file
// behind. Throws runtime::Error.
void CreateDatabase(const QString& dbPath, const QStringList& scripts);

}  // namespace ado
