// The company-wide settings of the suite: key-value rows of TA_CONFIGURACION,
// read and written on the main connection (Cfg, GrabaDfg) and on the
// statistics connection (CfgKV, GrabaCfgKV). Nothing is cached: every read
// runs one single-row query.
#pragma once

#include <QString>
#include <QVariant>

// The settings table name both connections use. It starts empty; the
// readers and writers take "TA_CONFIGURACION" when it is blank, and the
// settings loader sets "ta_configuracion".
QString TablaConfiguracion();
void SetTablaConfiguracion(const QString& tabla);

// VALOR of the key (trimmed; "[FECHA DESDE]" and "[FECHA HASTA]" are looked
// up in capitals), with ValorAux in valorAux.
//   main connection not open     -> "" and valorAux untouched
//   no row                       -> " " (one blank) and ""
//   "THEME" blank or missing     -> "1"
//   a failure not ignored        -> "" (the operator's Retry also leaves)
// Failures go to ReportaError with the routine "Cfg"; only Ignore goes on.
QString Cfg(const QString& clave, QString& valorAux);
QString Cfg(const QString& clave);
// The same on the statistics connection, whose open flag it does not test.
QString CfgKV(const QString& clave, QString& valorAux);
QString CfgKV(const QString& clave);

// Inserts or updates the row of the key, which is looked up trimmed (and,
// through the column's collation, without regard to case) and stored
// trimmed and in capitals, so a key never gets a second row. Valor is
// trimmed when recorta; an empty valorAux leaves ValorAux as it was.
// A failing step is skipped without a word.
void GrabaDfg(const QString& clave, const QVariant& valor, const QString& valorAux,
              bool politicaNegocio, const QString& grupo, bool recorta);
void GrabaCfgKV(const QString& clave, const QVariant& valor, const QString& valorAux,
                bool politicaNegocio, const QString& grupo, bool recorta);
