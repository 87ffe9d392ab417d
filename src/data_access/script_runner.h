// The transactional script runner: a list of statements runs as one script
// inside one transaction on the main connection. A failure is rolled back,
// written to AUX_ERR and (unless expected or silenced) shown to the operator.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// Masks of the dates and times the system writes into tables.
QString FormatoFechaHora();  // "dd/mm/yy hh:mm"
QString FormatoFecha();      // "dd/mm/yy"
QString FormatoHora();       // "hh:mm"

// Runs the non-blank statements of Sentencias (joined by CR, after
// "BEGIN TRANSACTION " CR CR) and commits, or rolls back on errors.
//   HayError      set when the database reported errors;
//   NumeroError   the native number of the first error, 0 without errors
//                 (untouched when there was nothing to run);
//   Script        the script as sent;
//   TextoError    "<native> : <description>" CRLF per error shown, or the
//                 first error's description alone when it was expected
//                 (2627 with DuplicadosEsperados, 547 with ConflictosEsperados).
// A failure writes an AUX_ERR row; the box "Aviso al Operador!" shows the
// error lines when MuestraMensaje and the error was not expected.
void GActualizarDatoScript(QStringList& Sentencias, bool& HayError, long& NumeroError,
                           bool DuplicadosEsperados, bool ConflictosEsperados, QString& Script,
                           QString& TextoError, bool MuestraMensaje);

// Writes one AUX_ERR row (process, date, error, description cut to 250
// characters, statement, workstation, database user). An empty Proceso
// becomes the program's executable name, also for the caller. Failing
// steps are skipped without a report.
void GrabaErrorAuxErr(const QString& Sentencia, QString& Proceso, long NumeroError,
                      const QVariant& Descripcion);
