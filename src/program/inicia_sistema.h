// Start-up: the parameter string, both connections, the session values,
// the lookups and the report engine, the settings and the access-log row.
#pragma once

#include <QString>
#include <functional>

// Runs the start-up on DBPrincipal() and DBEstadisticas():
//  - AllowIni: with no parameter string, build one from the workstation's
//    connection entries of TV310HK.INI (the main form passes false);
//  - CadenaParametros: the parameter string; empty takes the command line;
//  - ConnString: a ready connection string for the main connection, or "";
//    a server marked "#" (Oracle) fills it when empty;
//  - CursorLocation: handed to the open (the main form passes 3).
// When the main connection is already open, the parse, the open, the
// statistics connection, the logged-in user, the time-out and the isolation
// are skipped. No connection after the open ends the program
// (runtime::End()). Every other failing step writes a line to KVERR.LOG
// (routine "IniciaSistema") and the next step runs; no box.
// Diferir receives the work a window's first paint does not need (the
// statistics connection, then its time-out on the main connection) to run
// later; without it that work runs at once in its place. Everything else,
// the access-log row last, runs in order before IniciaSistema returns, the
// main connection under TimeOutSesion as it stands.
using DiferirArranque = std::function<void(std::function<void()>)>;
void IniciaSistema(bool AllowIni, const QString& CadenaParametros, QString& ConnString,
                   int CursorLocation, const DiferirArranque& Diferir = {});

// The Oracle provider's connection string of the parameter string's values:
// "Provider=OraOLEDB.Oracle.1;Data Source=<base>;User Id=<user>;Password=<pw>;".
// The report engine's ODBC string of the session: "DSN=<base>; UID=<user>;
// PWD=<pw>". A value holding ";", "=", braces or outer blanks is braced
// (ado::QuoteConnectionValue), so a typed password cannot add a clause.
QString CadenaConexionOracle(const QString& base, const QString& usuario, const QString& password);
QString CadenaConexionODBC(const QString& dsn, const QString& usuario, const QString& password);

// Opens the statistics database QX_RENDIMIENTOS on the main server (its
// errors shown to nobody) and reads its setting "TimeOut" into
// TimeOutSesion: 360 when the database does not open or the value is 0,
// not a number or beyond 16 bits. A value reading 0 is written back as
// "TimeOut" = 0 in group "BaseDeDatos".
void ConectaEstadisticas();

// The command line as the parameter string: the arguments after the
// program's name joined by blanks. Tests put their own source in place
// (nullptr brings back QCoreApplication::arguments()).
QString LineaDeComandos();
void SetLineaDeComandos(std::function<QString()> fuente);

// The help file the start-up names: <program folder>/htmlhelp/quortexia.chm
// (kept only: there is no viewer for it here).
QString ArchivoAyuda();

// The settings file of the workstation, TV310HK.INI of the program folder.
QString ArchivoIniPuesto();
