// Secured views: for users who are not administrators, queries read the
// "SS_" views of the tables that carry confidential rows instead of the
// tables. A table written with the marker "@Admin_" in front escapes the
// rewrite and reaches the server as the plain table.
#pragma once

#include <QString>
#include <QStringList>

class DB_Dll;

// The text with the secured views in place of the tables; the markers are
// removed in every case. db gives gEsAdmin; the flag SS_CONFIDENCIALIDAD of
// the settings record decides the account-entry rule.
//
// A table name is rewritten where it stands as a whole word outside quoted
// literals and names: after the start of the text, white space, a comment,
// "(" or "," and before the end of the text, white space, a comment, ".",
// ")", "," or ";"; also as "{MA_CUENTAS.".
QString SinonimosSeguros(const DB_Dll& db, const QString& sql);

// The sibling programs exempt from the warehouse view (V_TA_DEPOSITO) and
// from the family view (V_TA_FAMILIAS); compared with the executable name
// without regard to case.
QStringList ProgramasSinDepositoSeguro();
QStringList ProgramasSinFamiliaSegura();
void SetProgramasExentos(const QStringList& sinDeposito, const QStringList& sinFamilia);
