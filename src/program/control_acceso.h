// The access log: one Control_Acceso row per program start (workstation,
// user, program, the user's menu task for it, date and time).
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// Writes the row of this start. An empty NombrePrograma is the executable's
// name (data_access::NombreEjecutable()). UsuarioLogeado becomes the main
// connection's user. Each failing step is passed over; a failing INSERT is
// rolled back, written to AUX_ERR and shown ("Aviso al Operador!").
void RegistraControlAcceso(const QString& NombrePrograma);

// The suite's name lists, compared without regard to case:
//  - sibling programs whose menu entry starts another program's name
//    (a variant such as a copy ending in "H"), variant -> that name;
//  - sibling programs that write their row without looking up a task;
//  - sibling programs that write no row at all (the backup tool).
// This program is in none of them. The suite's main menu program is
// "TV310HK": without a task row its task is "Menu Principal".
QMap<QString, QString> ProgramasEquivalentes();
void SetProgramasEquivalentes(const QMap<QString, QString>& mapa);
QStringList ProgramasSinTarea();
void SetProgramasSinTarea(const QStringList& nombres);
QStringList ProgramasSinRegistro();
void SetProgramasSinRegistro(const QStringList& nombres);
// Empties the three lists (tests).
void ReiniciaListasPrograma();
